/*
 * Finds the current user's other processes by executable file name and ends them by process id,
 * with one implementation for Windows and one for systems with /proc. Both searches walk the
 * process list, drop this process, and keep an id only when the owner and the name match. A
 * process may end at any moment during the walk, so a failed query counts as no match and the
 * search goes on.
 */
#include "base/processes.h"

#include <QCoreApplication>

#ifdef _WIN32
#include <memory>
#include <tlhelp32.h>
#include <vector>
#include <windows.h>
#else
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace Processes {

namespace {
char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}
} // namespace

bool sameProgramName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i].unicode()) != upperAscii(b[i].unicode()))
            return false;
    }
    return true;
}

#ifdef _WIN32

namespace {
struct HandleCloser
{
    void operator()(HANDLE handle) const
    {
        // Both values mean failure: OpenProcess returns null, CreateToolhelp32Snapshot returns
        // INVALID_HANDLE_VALUE.
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as the bytes of its SID; empty when it cannot be read.
QByteArray processUser(HANDLE process)
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    const Handle token(rawToken);
    DWORD size = 0;
    // This first call is expected to fail; it only reports the buffer size needed, which stays 0
    // if even that cannot be told.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
    if (!IsValidSid(sid))
        return {};
    // The SID lies inside the local buffer, so its bytes are copied out before the buffer goes.
    return QByteArray(static_cast<const char *>(sid), int(GetLengthSid(sid)));
}
} // namespace

QList<qint64> findByExecutableName(const QString &fileName)
{
    QList<qint64> found;
    const QByteArray user = processUser(GetCurrentProcess());
    const DWORD self = GetCurrentProcessId();
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // Without the check for an empty user, a process whose owner cannot be read would also yield
    // empty bytes and compare equal.
    if (snapshot.get() == INVALID_HANDLE_VALUE || user.isEmpty())
        return found;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (bool more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self)
            continue;
        const QString exe = QString::fromWCharArray(entry.szExeFile);
        if (!sameProgramName(exe.mid(exe.lastIndexOf(u'\\') + 1), fileName))
            continue;
        // Opened only after the cheap name test; a null handle, as for a process that has ended or
        // denies access, skips the entry.
        const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (process && processUser(process.get()) == user)
            found << qint64(entry.th32ProcessID);
    }
    return found;
}

bool kill(qint64 pid)
{
    const Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid)));
    return process && TerminateProcess(process.get(), 0);
}

#else

namespace {
// The real user id from /proc/PID/status; -1 when the process has gone.
qint64 realUser(const QString &folder)
{
    QFile status(folder + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            // The line holds the real, effective, saved and file system ids separated by tabs;
            // simplified() turns these into single spaces, so "Uid:\t1000\t0\t0\t0" gives 1000.
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 id = ids.value(0).toLongLong(&ok);
            return ok ? id : -1;
        }
    }
    return -1;
}

// The file a process runs; empty for kernel threads, zombies and processes we may not inspect.
QString executable(const QString &folder)
{
    const QByteArray link = QFile::encodeName(folder + QStringLiteral("/exe"));
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
    // treated as a failure.
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return {};
    QString path = QFile::decodeName(QByteArray(buffer, int(length)));
    // A program whose file was replaced while it runs still is that program.
    static const QString deleted = QStringLiteral(" (deleted)");
    // The kernel appends this suffix to the link once the file is unlinked; a file that exists
    // under the full name really is called that, and keeps it.
    if (path.endsWith(deleted) && !QFileInfo::exists(path))
        path.chop(deleted.size());
    return path;
}
} // namespace

QList<qint64> findByExecutableName(const QString &fileName)
{
    QList<qint64> found;
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 user = qint64(::getuid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        // Folders in /proc such as "sys" are not numbers and fail the conversion.
        if (!isProcess || pid == self)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        // The -1 for a vanished process matches no user, since the unsigned user id is widened to
        // 64 bits.
        if (realUser(folder) != user)
            continue;
        const QString exe = executable(folder);
        if (!exe.isEmpty() && sameProgramName(QFileInfo(exe).fileName(), fileName))
            found << pid;
    }
    return found;
}

bool kill(qint64 pid)
{
    // For kill(2), 0 and negative ids address process groups or every reachable process, so only
    // positive ones pass.
    return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
}

#endif

} // namespace Processes
