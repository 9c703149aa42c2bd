#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The current user's running programs, found by the file name of their executable, and ended
// at once. Only the current user's processes are seen; this process never is.
namespace Processes {

// Equal names, with the ASCII letters compared without regard to case; every other character
// (also a non-ASCII letter) must match exactly.
bool sameProgramName(QStringView a, QStringView b);

// The processes whose executable file has the given name. On Linux the executable is the file
// the process runs (/proc/PID/exe), not the name it was started under.
QList<qint64> findByExecutableName(const QString &fileName);

// Ends the process at once (SIGKILL, TerminateProcess); false when it cannot be ended.
bool kill(qint64 pid);

} // namespace Processes
