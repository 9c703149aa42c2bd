#include "cli/output.h"

#include "base/error.h"
#include "cli/command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Cli::Output {

namespace {

constexpr qsizetype PieceSize = 1 << 20;

// The reason of the last failed write; the program ends here when the reader has gone.
QString writeFailure(int error)
{
#ifdef Q_OS_UNIX
    if (error == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
#endif
    return QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

void send(QByteArrayView bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        throw Error(writeFailure(errno ? errno : EIO));
}

void flush()
{
    errno = 0;
    if (std::fflush(stdout) != 0)
        throw Error(writeFailure(errno ? errno : EIO));
}

} // namespace

void write(QByteArrayView bytes)
{
    const Interruption::Shield shield;
    send(bytes);
    flush();
}

LineWriter::LineWriter() : m_encoder(QStringConverter::Utf8)
{
    m_piece.reserve(PieceSize + 4096);
}

// Lines left unsent belong to a run that failed; they are dropped.
LineWriter::~LineWriter() = default;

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

void LineWriter::finish()
{
    send();
    flush();
}

void LineWriter::send()
{
    Output::send(m_piece);
    m_piece.truncate(0);
}

void writeLines(const QStringList &lines)
{
    LineWriter writer;
    for (const QString &line : lines)
        writer.add(line);
    writer.finish();
}

void error(const QString &text)
{
    const QByteArray line = QStringLiteral("sitelark-cli: %1\n").arg(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void guardStandardOutput()
{
#ifdef Q_OS_UNIX
    // A descriptor open for reading only: every write to it fails.
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
        const int placeholder = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (placeholder >= 0 && placeholder != STDOUT_FILENO) {
            dup2(placeholder, STDOUT_FILENO);
            ::close(placeholder);
        }
    }
#endif
}

int close(int status)
{
    try {
        flush();
        errno = 0;
        if (std::fclose(stdout) != 0)
            throw Error(writeFailure(errno ? errno : EIO));
    } catch (const Error &e) {
        error(e.text());
        return status == Success ? Failed : status;
    }
    return status;
}

} // namespace Cli::Output
