#include "cli/output.h"

#include <cstdio>

namespace Cli::Output {

void write(QByteArrayView bytes)
{
    const Interruption::Shield shield;
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

namespace {
constexpr qsizetype PieceSize = 1 << 20;
}

LineWriter::LineWriter() : m_encoder(QStringConverter::Utf8)
{
    m_piece.reserve(PieceSize + 4096);
}

LineWriter::~LineWriter()
{
    send();
    std::fflush(stdout);
}

void LineWriter::add(QStringView line)
{
    const qsizetype used = m_piece.size();
    m_piece.resize(used + m_encoder.requiredSpace(line.size()) + 1);
    char *end = m_encoder.appendToBuffer(m_piece.data() + used, line);
    *end++ = '\n';
    m_piece.truncate(end - m_piece.constData());
    if (m_piece.size() >= PieceSize)
        send();
}

void LineWriter::send()
{
    std::fwrite(m_piece.constData(), 1, size_t(m_piece.size()), stdout);
    m_piece.truncate(0);
}

void writeLines(const QStringList &lines)
{
    LineWriter writer;
    for (const QString &line : lines)
        writer.add(line);
}

void error(const QString &text)
{
    const QByteArray line = QStringLiteral("sitelark-cli: %1\n").arg(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace Cli::Output
