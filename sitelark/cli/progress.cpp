#include "cli/progress.h"

#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Cli {

namespace {

bool stderrIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(STDERR_FILENO);
#endif
}

// Back to the start of the line and erase it.
constexpr char ClearLine[] = "\r\x1b[K";

} // namespace

Progress::Progress() : m_enabled(stderrIsTerminal()) { }

Progress::~Progress()
{
    clear();
}

void Progress::clear()
{
    if (m_shown) {
        std::fputs(ClearLine, stderr);
        std::fflush(stderr);
        m_shown = false;
    }
}

void Progress::show(const QString &text)
{
    if (!m_enabled)
        return;
    std::fputs(ClearLine, stderr);
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
    m_shown = true;
}

} // namespace Cli
