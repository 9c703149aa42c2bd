#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Test fixtures signed by the signing tool itself.
namespace MinisignTool {

inline bool run(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(MINISIGN), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

struct KeyPair
{
    QString secretKey;    // file name
    QByteArray publicKey; // the base64 line
};

// A new key pair without a password in the folder; an empty public key when the tool failed.
inline KeyPair generate(const QString &folder, const QString &name)
{
    const QString base = QDir(folder).filePath(name);
    KeyPair pair{base + QStringLiteral(".key"), {}};
    if (!run({QStringLiteral("-G"), QStringLiteral("-f"), QStringLiteral("-W"), QStringLiteral("-p"),
              base + QStringLiteral(".pub"), QStringLiteral("-s"), pair.secretKey}))
        return pair;
    QFile file(base + QStringLiteral(".pub"));
    if (file.open(QIODevice::ReadOnly))
        pair.publicKey = file.readAll().split('\n').value(1);
    return pair;
}

// Signs the file with the secret key into the signature file; returns its bytes, empty on failure.
inline QByteArray sign(const QString &secretKey, const QString &file, const QString &trustedComment,
                       const QString &signature, bool legacy = false)
{
    QStringList arguments{QStringLiteral("-S"),
                          QStringLiteral("-s"),
                          secretKey,
                          QStringLiteral("-m"),
                          file,
                          QStringLiteral("-x"),
                          signature,
                          QStringLiteral("-t"),
                          trustedComment};
    if (legacy)
        arguments << QStringLiteral("-l");
    if (!run(arguments))
        return {};
    QFile result(signature);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

} // namespace MinisignTool
