#include "base/urlcodec.h"

#include <array>
#include <cstring>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// What one byte becomes: up to three characters and their count, stored so that a loop can copy
// four bytes unconditionally and advance by the count.
struct Escape
{
    std::array<char, 4> text;
    quint8 length;
};

using EscapeTable = std::array<Escape, 256>;

constexpr bool isPlain(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '/'
        || c == ':' || c == '_';
}

constexpr EscapeTable makeEscapes(bool query)
{
    EscapeTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        if (isPlain(c) || (query && (c == '&' || c == '=' || c == '?')))
            table[c] = {{char(c), 0, 0, 0}, 1};
        else if (c == ' ')
            table[c] = {{'+', 0, 0, 0}, 1};
        else
            table[c] = {{'%', HexDigits[c >> 4], HexDigits[c & 15], 0}, 3};
    }
    return table;
}

constexpr EscapeTable PlainEscapes = makeEscapes(false);
constexpr EscapeTable QueryEscapes = makeEscapes(true);

constexpr quint8 NotHex = 0xFF;

constexpr std::array<quint8, 256> makeHexValues()
{
    std::array<quint8, 256> table{};
    for (unsigned c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            table[c] = quint8(c - '0');
        else if (c >= 'A' && c <= 'F')
            table[c] = quint8(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            table[c] = quint8(c - 'a' + 10);
        else
            table[c] = NotHex;
    }
    return table;
}

constexpr std::array<quint8, 256> HexValues = makeHexValues();

} // namespace

QByteArray CharToHex(char c)
{
    const auto b = static_cast<unsigned char>(c);
    const char escape[3] = {'%', HexDigits[b >> 4], HexDigits[b & 15]};
    return QByteArray(escape, 3);
}

char HexToChar(char high, char low)
{
    const quint8 h = HexValues[static_cast<unsigned char>(high)];
    const quint8 l = HexValues[static_cast<unsigned char>(low)];
    return h == NotHex || l == NotHex ? char(0) : char((h << 4) | l);
}

char GetCh(const QByteArray &Str, qsizetype pos)
{
    return pos >= 0 && pos < Str.size() ? Str.at(pos) : char(0);
}

QByteArray UrlEncode(const QByteArray &Str, qint8 option)
{
    const EscapeTable &table = option == 1 ? QueryEscapes : PlainEscapes;
    const auto *in = reinterpret_cast<const unsigned char *>(Str.constData());
    const qsizetype n = Str.size();
    // Worst case three characters a byte, plus room for the last unconditional four-byte copy.
    QByteArray result(n * 3 + 1, Qt::Uninitialized);
    char *out = result.data();
    char *const start = out;
    for (qsizetype i = 0; i < n; ++i) {
        const Escape &e = table[in[i]];
        std::memcpy(out, e.text.data(), 4);
        out += e.length;
    }
    result.truncate(out - start);
    if (result.capacity() > 2 * result.size() + 64)
        result.squeeze(); // mostly ASCII input: give back the unused worst-case room
    return result;
}

QByteArray UrlDecode(const QByteArray &Str)
{
    const char *in = Str.constData();
    const qsizetype n = Str.size();
    QByteArray result(n, Qt::Uninitialized);
    char *out = result.data();
    char *const start = out;
    qsizetype i = 0;
    while (i < n) {
        const char c = in[i];
        if (c == '%') {
            if (n - i < 3) {
                // Too short for an escape: keep the rest as it is.
                std::memcpy(out, in + i, size_t(n - i));
                out += n - i;
                break;
            }
            *out++ = HexToChar(in[i + 1], in[i + 2]);
            i += 3;
        } else if (c == '+') {
            *out++ = ' ';
            ++i;
        } else if (c == 0) {
            break;
        } else {
            *out++ = c;
            ++i;
        }
    }
    result.truncate(out - start);
    return result;
}
