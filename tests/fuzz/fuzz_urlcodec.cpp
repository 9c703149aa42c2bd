// The URL codec on arbitrary bytes: decoding follows its documented rules exactly, the appending
// forms agree with the plain ones (also when the buffer is the input itself), and
// decode(encode(x)) == x in both encoding options.
#include "base/urlcodec.h"
#include "fuzzcheck.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The decoding rules, written the simple way.
QByteArray referenceDecode(const QByteArray &in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == 0)
            break;
        if (c == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            out += char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += c == '+' ? ' ' : c;
        }
    }
    return out;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Only letters, digits, ". / : _", "+" and well-formed escapes; with option 1 also "& = ?".
bool encodedIsClean(const QByteArray &encoded, qint8 option)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/'
            || c == ':' || c == '_' || c == '+')
            continue;
        if (option == 1 && (c == '&' || c == '=' || c == '?'))
            continue;
        if (c != '%' || i + 2 >= encoded.size() || !isHex(encoded[i + 1]) || !isHex(encoded[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);

    const QByteArray decoded = UrlDecode(input);
    FUZZ_CHECK(decoded == referenceDecode(input));
    FUZZ_CHECK(decoded.size() <= input.size());
    // A byte of value 0 comes only from its escape.
    FUZZ_CHECK(decoded.count('\0') <= input.count("%00"));

    QByteArray appended("kept");
    UrlDecodeAppend(input, appended);
    FUZZ_CHECK(appended == "kept" + decoded);
    QByteArray self = input;
    UrlDecodeAppend(self, self);
    FUZZ_CHECK(self == input + decoded);

    for (const qint8 option : {qint8(0), qint8(1)}) {
        const QByteArray encoded = UrlEncode(input, option);
        FUZZ_CHECK(encoded.size() >= input.size() && encoded.size() <= 3 * input.size());
        FUZZ_CHECK(encodedIsClean(encoded, option));
        FUZZ_CHECK(UrlDecode(encoded) == input);
        QByteArray buffer = input;
        UrlEncodeAppend(buffer, option, buffer);
        FUZZ_CHECK(buffer == input + encoded);
    }
    return 0;
}
