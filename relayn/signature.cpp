/*
 * Checks data against a signature file of four lines and returns the trusted comment only when two
 * signatures hold. verify decodes the key and signature blocks with decoded(), compares their key
 * ids, hashes the data and gives both signature checks to verifyDetached. The first signature
 * covers the hash; the second covers the first signature together with the comment, so a comment
 * cannot be moved to another file's signature.
 */
#include "signature.h"

#include "base/error.h"

#include <QList>
#include <sodium.h>

namespace Signature {

namespace {
constexpr qsizetype keyIdBytes = 8;
// Two marker bytes, the key id and the key: 2 + 8 + 32 = 42 bytes. A signature block is 2 + 8 + 64
// = 74.
constexpr qsizetype publicKeyBytes = 2 + keyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr qsizetype signatureBytes = 2 + keyIdBytes + crypto_sign_BYTES;

// The exact size matters because verifyDetached hands signature and key to libsodium as bare
// pointers, and it reads 64 and 32 bytes there without knowing their length.
QByteArray decoded(const QByteArray &base64, qsizetype size, const QString &what)
{
    const auto result = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        throw Error(QStringLiteral("%1 повреждён.").arg(what));
    return result.decoded;
}

bool verifyDetached(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}
} // namespace

QString verify(const QByteArray &data, const QByteArray &signatureFile, const QByteArray &publicKey)
{
    // Returns 1 when the library is already initialised, so only a negative result is a failure
    // and verify may be called repeatedly.
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Проверка подписи недоступна."));
    if (publicKey.trimmed().isEmpty())
        throw Error(QStringLiteral("В эту сборку не встроен ключ издателя: обновление нельзя проверить."));
    const QByteArray keyBlock = decoded(publicKey, publicKeyBytes, QStringLiteral("Ключ издателя"));
    if (!keyBlock.startsWith("Ed"))
        throw Error(QStringLiteral("Ключ издателя повреждён."));
    const QByteArray key = keyBlock.mid(2 + keyIdBytes);

    // A carriage return left at the end of the third line would count as part of the comment and
    // break the second signature.
    QList<QByteArray> lines = signatureFile.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QByteArray commentPrefix = "trusted comment: ";
    // The size test comes first, as it guards the indexes up to lines[3]. Further lines, such as
    // the empty one after a final newline, are ignored.
    if (lines.size() < 4 || !lines[0].startsWith("untrusted comment:") || !lines[2].startsWith(commentPrefix))
        throw Error(QStringLiteral("Файл подписи повреждён."));
    const QByteArray signatureBlock = decoded(lines[1], signatureBytes, QStringLiteral("Файл подписи"));
    // Letter case counts: the key block is marked "Ed", a signature over the file's hash "ED".
    if (!signatureBlock.startsWith("ED"))
        throw Error(QStringLiteral("Подпись сделана не в том формате (нужна подпись хэша файла)."));
    // Equal ids prove nothing yet; this test only names a wrong key more clearly than the failed
    // check below would.
    if (signatureBlock.mid(2, keyIdBytes) != keyBlock.mid(2, keyIdBytes))
        throw Error(QStringLiteral("Подпись сделана чужим ключом."));
    const QByteArray signature = signatureBlock.mid(2 + keyIdBytes);

    // 64 bytes, left uninitialised because crypto_generichash fills them all.
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()),
                       reinterpret_cast<const unsigned char *>(data.constData()),
                       static_cast<unsigned long long>(data.size()), nullptr, 0);
    if (!verifyDetached(signature, hash, key))
        throw Error(QStringLiteral("Подпись не подходит к загруженному файлу."));

    const QByteArray comment = lines[2].mid(commentPrefix.size());
    const QByteArray globalSignature = decoded(lines[3], crypto_sign_BYTES, QStringLiteral("Файл подписи"));
    // The signed message is the 64 raw signature bytes followed by the comment without its prefix.
    if (!verifyDetached(globalSignature, signature + comment, key))
        throw Error(QStringLiteral("Доверенный комментарий подписи изменён."));
    return QString::fromUtf8(comment);
}

} // namespace Signature
