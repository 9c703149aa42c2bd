#include "cli/output.h"

#include "cli/interruption.h"

#include <QStringEncoder>
#include <cstdio>

namespace Cli::Output {

void write(QByteArrayView bytes)
{
    const Interruption::Shield shield;
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeLines(const QStringList &lines)
{
    // Encoded piece by piece into one buffer, so that a long list does not make a second copy of
    // itself in memory.
    constexpr qsizetype PieceSize = 1 << 20;
    const Interruption::Shield whole;
    QStringEncoder encoder(QStringConverter::Utf8);
    QByteArray piece;
    for (const QString &line : lines) {
        const qsizetype used = piece.size();
        piece.resize(used + encoder.requiredSpace(line.size()) + 1);
        char *end = encoder.appendToBuffer(piece.data() + used, line);
        *end++ = '\n';
        piece.truncate(end - piece.constData());
        if (piece.size() >= PieceSize) {
            std::fwrite(piece.constData(), 1, size_t(piece.size()), stdout);
            piece.truncate(0);
        }
    }
    std::fwrite(piece.constData(), 1, size_t(piece.size()), stdout);
    std::fflush(stdout);
}

void error(const QString &text)
{
    const QByteArray line = QStringLiteral("sitelark-cli: %1\n").arg(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace Cli::Output
