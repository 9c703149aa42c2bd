// The updater's signature check against one genuine signature (made once with the signing tool;
// the seeds in corpus/fuzz_signature hold it, a legacy one and one by another key). The first
// byte says what the rest replaces: the signature file, the public key line or the signed data.
// A changed input is rejected with Error and never crashes; whatever is accepted carries the
// genuine key, data and trusted comment, since nothing else can verify.
#include "base/error.h"
#include "fuzzcheck.h"
#include "signature.h"

namespace {

const QByteArray genuineData("Sitelark update 121.0\n");
const QByteArray genuineKey("RWRO2QyqiA+hZXoZPP5a6I/H5n9BaoYCt7ZWPaZ4FjBfYQlHmteGsGcg");
const QByteArray genuineSignature(
    "untrusted comment: signature from minisign secret key\n"
    "RURO2QyqiA+hZUMGMka4d0i7M3n3zLCVGpU43VEXWtfGXXa6oEYwwuVMFrA2F8Ibo1bzLTgIEtZoGb7flDngTKaDsiJQhagbOwg=\n"
    "trusted comment: version:121.0\n"
    "9wrdukj32G7tXpXmfTciSJHLpTovQfpwH28I3C1jFG4IzdbkcROtLNCBl431+WdCN+D/KDb7XvpFK+dk63zjDA==\n");
const QString genuineComment = QStringLiteral("version:121.0");

enum Replaced { SignatureFile, PublicKey, Data };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool genuineVerifies = [] {
        FUZZ_CHECK(Signature::verify(genuineData, genuineSignature, genuineKey) == genuineComment);
        return true;
    }();
    FUZZ_CHECK(genuineVerifies);
    if (size == 0)
        return 0;

    const auto replaced = Replaced(data[0] % 3);
    const QByteArray input = fuzzBytes(data + 1, size - 1);
    QString comment;
    try {
        switch (replaced) {
        case SignatureFile: comment = Signature::verify(genuineData, input, genuineKey); break;
        case PublicKey: comment = Signature::verify(genuineData, genuineSignature, input); break;
        case Data: comment = Signature::verify(input, genuineSignature, genuineKey); break;
        }
    } catch (const Error &error) {
        FUZZ_CHECK(!error.text().isEmpty());
        return 0;
    }
    FUZZ_CHECK(comment == genuineComment);
    if (replaced == PublicKey)
        FUZZ_CHECK(QByteArray::fromBase64(input.trimmed()) == QByteArray::fromBase64(genuineKey));
    if (replaced == Data)
        FUZZ_CHECK(input == genuineData);
    return 0;
}
