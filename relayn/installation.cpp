/*
 * Fetches a program and its signature into memory and touches the installed file only after the
 * signature, file name, version and first bytes have all passed. A failed step throws Error before
 * replaceFile is reached, so the target stays as it was. The name and version come from the
 * comment that Signature::verify returns, so verification has to run before they are read.
 */
#include "installation.h"

#include "base/error.h"
#include "net/httpclient.h"
#include "releaseversion.h"
#include "replacement.h"
#include "signature.h"

#include <QCoreApplication>

namespace {
constexpr qint64 maxProgramBytes = 512LL * 1024 * 1024;
constexpr qint64 maxSignatureBytes = 64 * 1024;

// Starts from the client's own options, so its redirect rule and stall timeout stay in force and
// only the size limit changes. A failure is thrown again with the address added.
QByteArray download(HttpClient &http, const QString &address, qint64 maxBytes)
{
    HttpOptions options = http.options();
    options.maxBytes = maxBytes;
    try {
        return http.get(QUrl(address), options).body;
    } catch (const Error &error) {
        throw Error(QStringLiteral("Не удалось загрузить %1: %2").arg(address, error.text()));
    }
}
} // namespace

QByteArray executableMagic()
{
#ifdef _WIN32
    return QByteArrayLiteral("MZ");
#else
    return QByteArrayLiteral("\x7f\x45\x4c\x46"); // 0x7F "ELF"
#endif
}

QString sitelarkFileName()
{
#ifdef _WIN32
    return QStringLiteral("Sitelark.exe");
#else
    return QStringLiteral("Sitelark");
#endif
}

QString installedSitelark()
{
    return QCoreApplication::applicationDirPath() + u'/' + sitelarkFileName();
}

void installUpdate(HttpClient &http, const QString &site, const QString &target, const QString &runningVersion,
                   const QByteArray &publicKey)
{
    const QString programAddress = site + QStringLiteral("/sl.exe");
    const QByteArray program = download(http, programAddress, maxProgramBytes);
    const QByteArray signature = download(http, programAddress + QStringLiteral(".minisig"), maxSignatureBytes);
    const QString comment = Signature::verify(program, signature, publicKey);
    // A signed file of another name (an installer, an older tool) must not pass for the program.
    if (ReleaseVersion::commentField(comment, QLatin1StringView("file")) != QLatin1String("sl.exe"))
        throw Error(QStringLiteral("Подпись сделана не для файла sl.exe."));
    // A signed old build must never come back: the signature names its version.
    const QString version = ReleaseVersion::fromComment(comment);
    if (version.isEmpty())
        throw Error(QStringLiteral("Подпись не называет версию обновления."));
    // An equal version is refused too: with 121.0 running, a signed 121.0 or 120.1 stops here.
    if (!ReleaseVersion::isNewer(version, runningVersion))
        throw Error(QStringLiteral("Версия обновления (%1) не новее установленной (%2).").arg(version, runningVersion));
    // The checks above do not tell the platform: on Linux a signed file that begins with "MZ" is
    // stopped here.
    if (!program.startsWith(executableMagic()))
        throw Error(QStringLiteral("Загруженный файл — не программа для этой системы."));
    replaceFile(target, program);
}
