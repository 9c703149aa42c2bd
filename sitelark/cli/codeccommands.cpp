#include "base/error.h"
#include "base/urlcodec.h"
#include "cli/commands.h"
#include "cli/output.h"

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace Cli {

namespace {

// Input is read, and output sent, in pieces of about this size: small enough that the two buffers
// stay in the cache and the process touches few fresh pages.
constexpr qsizetype PieceSize = 256 << 10;
// A longer line is refused: it would have to be held whole.
constexpr qsizetype MaxLineBytes = qsizetype(256) << 20;
// A converted line takes at most this many bytes per input byte, and Slack more.
constexpr qsizetype Growth = 3;
constexpr qsizetype Slack = 8;

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF. After an ASCII
// byte, eight bytes are passed at a time while they are ASCII.
bool isWellFormedUtf8(const char *text, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    const auto isContinuation = [](unsigned c) { return (c & 0xC0) == 0x80; };
    qsizetype i = 0;
    while (i < size) {
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            quint64 word;
            while (size - i >= 8 && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080ULL) == 0))
                i += 8;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // A run of two-byte characters (a Cyrillic word) in one loop.
            do {
                if (size - i < 2 || !isContinuation(s[i + 1]))
                    return false;
                i += 2;
            } while (i < size && unsigned(s[i]) - 0xC2 <= 0xDF - 0xC2);
        } else if (c >= 0xE0 && c <= 0xEF) {
            // After E0 no overlong form (A0..BF), after ED no surrogate (80..9F).
            const unsigned low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = c == 0xED ? 0x9F : 0xBF;
            if (size - i < 3 || s[i + 1] < low || s[i + 1] > high || !isContinuation(s[i + 2]))
                return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // After F0 no overlong form (90..BF), after F4 nothing past U+10FFFF (80..8F).
            const unsigned low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned high = c == 0xF4 ? 0x8F : 0xBF;
            if (size - i < 4 || s[i + 1] < low || s[i + 1] > high || !isContinuation(s[i + 2])
                || !isContinuation(s[i + 3]))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Whether every CR of the text comes right before a LF.
bool crsEndLines(const char *text, qsizetype size)
{
    const char *const end = text + size;
    for (const char *cr = text; (cr = static_cast<const char *>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr) {
        if (cr + 1 == end || cr[1] != '\n')
            return false;
    }
    return true;
}

// Turns each line of standard input into a line of standard output. A line ends at LF, and a CR
// before it goes with it, as a line of a text box holds none; the last line needs no LF.
// convert(data, size, out) writes the line converted at out, which has room for Growth * size +
// Slack bytes, and returns the end of what it wrote. convertLines(data, size, out) takes whole lines
// at once first, LFs included, with the same room: it returns the end of what it wrote, or null to
// have them converted line by line. Lines are converted in place in two buffers that live through
// the run: nothing is allocated per line.
template <class Convert, class ConvertLines> int eachInputLine(Convert convert, ConvertLines convertLines)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(Text::tr("standard input: %1").arg(input.errorString()));
    // Not cleared: every byte is written before it is read.
    QByteArray in(2 * PieceSize, Qt::Uninitialized);
    QByteArray out(2 * PieceSize, Qt::Uninitialized);
    qsizetype held = 0; // bytes of a line without its end yet, at the front of `in`
    qsizetype used = 0; // bytes of `out` waiting to be sent
    const auto makeRoom = [&](qsizetype room) {
        if (out.size() - used < room) {
            Output::write(QByteArrayView(out.data(), used));
            used = 0;
            if (out.size() < room)
                out.resize(room);
        }
    };
    const auto wrote = [&](const char *end) {
        used = end - out.data();
        if (used >= PieceSize) {
            Output::write(QByteArrayView(out.data(), used));
            used = 0;
        }
    };
    const auto convertLine = [&](const char *data, qsizetype size) {
        if (size > 0 && data[size - 1] == '\r')
            --size;
        makeRoom(Growth * size + Slack);
        char *end = convert(data, size, out.data() + used);
        *end++ = '\n';
        wrote(end);
    };
    for (;;) {
        if (in.size() < held + PieceSize)
            in.resize(std::clamp(2 * in.size(), held + PieceSize, MaxLineBytes + 2 * PieceSize));
        const qint64 read = input.read(in.data() + held, PieceSize);
        if (read < 0)
            throw Error(Text::tr("standard input: %1").arg(input.errorString()));
        if (read == 0)
            break;
        // Only the new bytes are searched: what was held holds no line end.
        const char *const filled = in.data() + held + read;
        const char *start = in.data();
        const char *from = start + held;
        // The last line end is near the end of what was read: searched from there.
        if (const size_t last = std::string_view(from, size_t(filled - from)).rfind('\n');
            last != std::string_view::npos) {
            const qsizetype size = from + last + 1 - start;
            makeRoom(Growth * size + Slack);
            if (const char *end = convertLines(start, size, out.data() + used)) {
                wrote(end);
                start = from = start + size;
            }
        }
        while (const void *found = std::memchr(from, '\n', size_t(filled - from))) {
            const char *end = static_cast<const char *>(found);
            convertLine(start, end - start);
            start = from = end + 1;
        }
        held = filled - start;
        if (start > in.data())
            std::memmove(in.data(), start, size_t(held));
        if (held > MaxLineBytes)
            throw Error(Text::tr("standard input: a line longer than %1 MB").arg(MaxLineBytes >> 20));
    }
    if (held > 0)
        convertLine(in.data(), held);
    Output::write(QByteArrayView(out.data(), used));
    return Success;
}

} // namespace

Command encodeCommand()
{
    const QCommandLineOption query(QStringLiteral("query"),
                                   Text::tr("Let \"&\", \"=\" and \"?\" pass unchanged, as in a query."));
    return {QStringLiteral("encode"),
            Text::tr("Percent-encodes each line of standard input as UTF-8 (a space becomes \"+\")."), false,
            [query](QCommandLineParser &parser) { parser.addOption(query); },
            [query](const QCommandLineParser &parser) -> Run {
                positionalArguments(parser, {});
                const qint8 option = parser.isSet(query) ? 1 : 0;
                return [option] {
                    const auto encodeLine = [option](const char *line, qsizetype size, char *out) {
                        return UrlEncodeTo(line, size, option, out);
                    };
                    // Lines whose every CR ends one encode as one piece.
                    const auto encodeLines = [option](const char *lines, qsizetype size, char *out) -> char * {
                        return crsEndLines(lines, size) ? UrlEncodeLinesTo(lines, size, option, out) : nullptr;
                    };
                    return eachInputLine(encodeLine, encodeLines);
                };
            }};
}

Command decodeCommand()
{
    return {QStringLiteral("decode"),
            Text::tr("Turns the escapes and \"+\" of each line of standard input back into text."), false,
            [](QCommandLineParser &) {},
            [](const QCommandLineParser &parser) -> Run {
                positionalArguments(parser, {});
                return [] {
                    const auto decodeLine = [](const char *line, qsizetype size, char *out) {
                        bool surelyUtf8;
                        char *end = UrlDecodeTo(line, size, out, surelyUtf8);
                        // Read as UTF-8 the way the codec window reads it: what is not UTF-8
                        // becomes replacement characters, three bytes at most for each byte.
                        if (surelyUtf8 || isWellFormedUtf8(out, end - out))
                            return end;
                        const QByteArray replaced = QString::fromUtf8(out, end - out).toUtf8();
                        std::memcpy(out, replaced.constData(), size_t(replaced.size()));
                        return out + replaced.size();
                    };
                    // Lines whose every CR ends one, with no byte 0 to stop at, decode as one
                    // piece when the result is surely UTF-8.
                    const auto decodeLines = [](const char *lines, qsizetype size, char *out) -> char * {
                        bool surelyUtf8;
                        char *end = UrlDecodeLinesTo(lines, size, out, surelyUtf8);
                        return end && surelyUtf8 ? end : nullptr;
                    };
                    return eachInputLine(decodeLine, decodeLines);
                };
            }};
}

} // namespace Cli
