#include "base/urlcodec.h"

#include <QtEndian>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// What one byte becomes: up to three characters and their count, stored so that a loop can copy
// four bytes unconditionally and advance by the count. Eight bytes each, so that an entry is found
// by a shift.
struct alignas(8) Escape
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

constexpr EscapeTable makeEscapes(bool query, bool lines)
{
    EscapeTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        if (isPlain(c) || (query && (c == '&' || c == '=' || c == '?')) || (lines && c == '\n'))
            table[c] = {{char(c), 0, 0, 0}, 1};
        else if (lines && c == '\r')
            table[c] = {{0, 0, 0, 0}, 0};
        else if (c == ' ')
            table[c] = {{'+', 0, 0, 0}, 1};
        else
            table[c] = {{'%', HexDigits[c >> 4], HexDigits[c & 15], 0}, 3};
    }
    return table;
}

// Indexed by the option and, for text of many lines, 2 more: a line feed stays as it is and a CR
// is dropped.
constexpr std::array<EscapeTable, 4> Escapes
    = {makeEscapes(false, false), makeEscapes(true, false), makeEscapes(false, true), makeEscapes(true, true)};

// What two bytes become (the first in the low byte of the index): up to six characters and, in the
// last of eight bytes, their count. Half a megabyte each, made on first use.
struct alignas(8) PairEscape
{
    std::array<char, 7> text;
    quint8 length;
};

using PairEscapeTable = std::array<PairEscape, 65536>;

std::unique_ptr<const PairEscapeTable> makePairEscapes(const EscapeTable &single)
{
    auto table = std::make_unique<PairEscapeTable>();
    for (unsigned i = 0; i < 65536; ++i) {
        const Escape &first = single[i & 0xFF];
        const Escape &second = single[i >> 8];
        PairEscape &pair = (*table)[i];
        pair = {};
        std::memcpy(pair.text.data(), first.text.data(), first.length);
        std::memcpy(pair.text.data() + first.length, second.text.data(), second.length);
        pair.length = quint8(first.length + second.length);
        static_assert(sizeof(PairEscape) == 8 && offsetof(PairEscape, length) == 7);
    }
    return table;
}

const PairEscapeTable &pairEscapes(int table)
{
    static std::array<std::unique_ptr<const PairEscapeTable>, 4> pairs;
    static std::array<std::once_flag, 4> made;
    std::call_once(made[size_t(table)], [&] { pairs[size_t(table)] = makePairEscapes(Escapes[size_t(table)]); });
    return *pairs[size_t(table)];
}

// Two bytes a look-up while a byte is left after them: the eight-byte copies then stay within the
// room that the last byte needs. The length is the top byte of the copied eight.
char *encodeWith(int table, const unsigned char *bytes, qsizetype size, char *out)
{
    qsizetype i = 0;
    if (size > 2) {
        const PairEscapeTable &pairs = pairEscapes(table);
        const auto copyPair = [&](unsigned index) {
            quint64 escape;
            std::memcpy(&escape, &pairs[index], 8);
            std::memcpy(out, &escape, 8);
            out += qFromLittleEndian(escape) >> 56;
        };
        for (; i + 4 < size; i += 4) {
            quint32 four;
            std::memcpy(&four, bytes + i, 4);
            four = qFromLittleEndian(four);
            copyPair(four & 0xFFFF);
            copyPair(four >> 16);
        }
        for (; i + 2 < size; i += 2)
            copyPair(bytes[i] | (unsigned(bytes[i + 1]) << 8));
    }
    for (; i < size; ++i) {
        const Escape &e = Escapes[size_t(table)][bytes[i]];
        std::memcpy(out, e.text.data(), 4);
        out += e.length;
    }
    return out;
}

int tableFor(qint8 option)
{
    return option == 1 ? 1 : 0;
}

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

// The byte that two hexadecimal digits stand for, indexed by the two bytes as read little-endian (the
// first one low), or NotHexPair when either is not a digit: one load and one look-up for an escape.
constexpr quint16 NotHexPair = 0x100;

constexpr std::array<quint16, 65536> makeHexPairs()
{
    std::array<quint16, 65536> table{};
    for (unsigned i = 0; i < 65536; ++i) {
        const quint8 high = HexValues[i & 0xFF];
        const quint8 low = HexValues[i >> 8];
        table[i] = high == NotHex || low == NotHex ? NotHexPair : quint16((high << 4) | low);
    }
    return table;
}

// Constant-initialised where the compiler evaluates the whole table at compile time, made at start
// where its evaluation limit is lower (clang).
const std::array<quint16, 65536> HexPairs = makeHexPairs();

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

char *UrlEncodeTo(const char *in, qsizetype size, qint8 option, char *out)
{
    return encodeWith(tableFor(option), reinterpret_cast<const unsigned char *>(in), size, out);
}

char *UrlEncodeLinesTo(const char *in, qsizetype size, qint8 option, char *out)
{
    return encodeWith(tableFor(option) + 2, reinterpret_cast<const unsigned char *>(in), size, out);
}

char *UrlEncodeUtf16To(QStringView text, qint8 option, char *out)
{
    const EscapeTable &table = Escapes[size_t(tableFor(option))];
    const auto put = [&](char32_t byte) {
        const Escape &e = table[byte];
        std::memcpy(out, e.text.data(), 4);
        out += e.length;
    };
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char32_t c = *p++;
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | c >> 6);
            put(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(char16_t(c), *p++);
            put(0xF0 | u >> 18);
            put(0x80 | (u >> 12 & 0x3F));
            put(0x80 | (u >> 6 & 0x3F));
            put(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            put('?'); // as QString::toUtf8 writes a lone surrogate
        } else {
            put(0xE0 | c >> 12);
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void UrlEncodeAppend(const QByteArray &Str, qint8 option, QByteArray &out)
{
    const QByteArray source = Str; // shared, not copied: stays valid when Str is out itself
    const qsizetype kept = out.size();
    // Worst case three characters a byte, plus room for the last unconditional four-byte copy.
    out.resize(kept + source.size() * 3 + 1);
    char *const start = out.data() + kept;
    const char *const end = UrlEncodeTo(source.constData(), source.size(), option, start);
    out.truncate(kept + (end - start));
}

QByteArray UrlEncode(const QByteArray &Str, qint8 option)
{
    QByteArray result;
    UrlEncodeAppend(Str, option, result);
    if (result.capacity() > 2 * result.size() + 64)
        result.squeeze(); // mostly ASCII input: give back the unused worst-case room
    return result;
}

namespace {

// Decoding; text of many lines (Lines) has each CR that ends a line dropped, and is refused (null)
// at a CR that does not or at a byte 0, which stops reading a line, not the text.
template <bool Lines> char *decode(const char *in, qsizetype size, char *out, bool &surelyUtf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in);
    const auto *const end = p + size;
    // Before the last two bytes every "%" has two bytes after it: no length check in the hot loop.
    const auto *const safeEnd = size > 2 ? end - 2 : p;
    bool high = false; // a byte from 0x80 up outside a two-escape character
    while (p < safeEnd) {
        const unsigned char c = *p;
        if (c == '%') {
            const quint16 value = HexPairs[qFromLittleEndian<quint16>(p + 1)];
            if (value != NotHexPair) {
                // A Cyrillic letter is two escapes, a lead byte and a continuation byte: both at
                // once. The mask takes in NotHexPair, which is no continuation.
                if (value - 0xC2u <= 0xDFu - 0xC2u && end - p >= 6 && p[3] == '%') {
                    const quint16 next = HexPairs[qFromLittleEndian<quint16>(p + 4)];
                    if ((next & 0x1C0) == 0x80) {
                        out[0] = char(value);
                        out[1] = char(next);
                        out += 2;
                        p += 6;
                        continue;
                    }
                }
                high |= value >= 0x80;
                *out++ = char(value);
                p += 3;
                continue;
            }
            // Not an escape: the "%" stays, and what follows it is read as usual.
        } else if (c == 0) {
            if (Lines)
                return nullptr;
            surelyUtf8 = !high;
            return out; // reading stops at a byte of value 0
        } else if (Lines && c == '\r') {
            if (p[1] != '\n')
                return nullptr;
            ++p;
            continue;
        }
        high |= c >= 0x80;
        *out++ = c == '+' ? ' ' : char(c);
        ++p;
    }
    // Too short for an escape here: a "%" stays as it is.
    for (; p < end && *p != 0; ++p) {
        if (Lines && *p == '\r') {
            if (p + 1 == end || p[1] != '\n')
                return nullptr;
            continue;
        }
        high |= *p >= 0x80;
        *out++ = *p == '+' ? ' ' : char(*p);
    }
    if (Lines && p < end)
        return nullptr; // stopped at a byte 0
    surelyUtf8 = !high;
    return out;
}

} // namespace

char *UrlDecodeTo(const char *in, qsizetype size, char *out, bool &surelyUtf8)
{
    return decode<false>(in, size, out, surelyUtf8);
}

char *UrlDecodeLinesTo(const char *in, qsizetype size, char *out, bool &surelyUtf8)
{
    return decode<true>(in, size, out, surelyUtf8);
}

char *UrlDecodeTo(const char *in, qsizetype size, char *out)
{
    bool surelyUtf8;
    return UrlDecodeTo(in, size, out, surelyUtf8);
}

void UrlDecodeAppend(const QByteArray &Str, QByteArray &out)
{
    const QByteArray source = Str; // shared, not copied: stays valid when Str is out itself
    const qsizetype kept = out.size();
    out.resize(kept + source.size());
    char *const start = out.data() + kept;
    const char *const end = UrlDecodeTo(source.constData(), source.size(), start);
    out.truncate(kept + (end - start));
}

QByteArray UrlDecode(const QByteArray &Str)
{
    QByteArray result;
    UrlDecodeAppend(Str, result);
    return result;
}
