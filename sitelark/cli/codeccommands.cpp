#include "base/error.h"
#include "base/urlcodec.h"
#include "cli/commands.h"
#include "cli/output.h"

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace Cli {

namespace {

// Both buffers are flushed or read in pieces of about this size.
constexpr qsizetype PieceSize = 1 << 20;
// A longer line is refused: it would have to be held whole.
constexpr qsizetype MaxLineBytes = qsizetype(256) << 20;

// Turns each line of standard input into a line of standard output. A line ends at LF, and a CR
// before it goes with it, as a line of a text box holds none; the last line needs no LF.
int eachInputLine(const std::function<void(const QByteArray &line, QByteArray &out)> &convert)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(Text::tr("standard input: %1").arg(input.errorString()));
    QByteArray pending;
    QByteArray out;
    out.reserve(PieceSize + 4096);
    const auto convertLine = [&](const char *data, qsizetype size) {
        if (size > 0 && data[size - 1] == '\r')
            --size;
        convert(QByteArray::fromRawData(data, size), out);
        out += '\n';
        if (out.size() >= PieceSize) {
            Output::write(out);
            out.truncate(0);
        }
    };
    for (;;) {
        const QByteArray piece = input.read(PieceSize);
        if (piece.isEmpty())
            break;
        // Only the new bytes are searched: what was pending holds no line end.
        const qsizetype searched = pending.size();
        pending += piece;
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', std::max(start, searched))) >= 0; start = end + 1)
            convertLine(pending.constData() + start, end - start);
        if (start > 0)
            pending.remove(0, start);
        if (pending.size() > MaxLineBytes)
            throw Error(QStringLiteral("standard input: a line longer than %1 MB").arg(MaxLineBytes >> 20));
    }
    if (input.error() != QFileDevice::NoError)
        throw Error(Text::tr("standard input: %1").arg(input.errorString()));
    if (!pending.isEmpty())
        convertLine(pending.constData(), pending.size());
    Output::write(out);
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
                    return eachInputLine(
                        [option](const QByteArray &line, QByteArray &out) { UrlEncodeAppend(line, option, out); });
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
                    QByteArray decoded;
                    return eachInputLine([&decoded](const QByteArray &line, QByteArray &out) {
                        decoded.truncate(0);
                        UrlDecodeAppend(line, decoded);
                        // Read as UTF-8 the way the codec window reads it: what is not UTF-8 becomes
                        // replacement characters.
                        if (QByteArrayView(decoded).isValidUtf8())
                            out += decoded;
                        else
                            out += QString::fromUtf8(decoded).toUtf8();
                    });
                };
            }};
}

} // namespace Cli
