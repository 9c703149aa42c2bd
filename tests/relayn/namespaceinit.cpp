// The first process of the updater tests' PID namespace:
//   relayn_test_init <release-file> <stand-in>... -- <command>...
// starts every stand-in with "--wait", runs the command and waits for it, then creates the
// release file so that the stand-ins still running end, and waits for every process left (the
// namespace's orphans come to it). Prints "command <exit code>" and, per stand-in in the given
// order, "standin <path> killed" or "standin <path> exited".
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Starts the program; returns once it runs (or has failed to start: -1).
pid_t spawn(const std::vector<std::string> &command)
{
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (const std::string &argument : command)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        const int error = errno;
        (void)!write(started[1], &error, sizeof error);
        _exit(127);
    }
    close(started[1]);
    int error = 0;
    const bool failed = pid < 0 || read(started[0], &error, sizeof error) > 0;
    close(started[0]);
    return failed ? -1 : pid;
}

// A run that hangs ends every process of the namespace.
void endEverything(int)
{
    kill(-1, SIGKILL);
    _exit(3);
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const std::string release = argv[1];
    std::vector<std::string> standins;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        standins.emplace_back(argv[i]);
    const std::vector<std::string> command(argv + std::min(i + 1, argc), argv + argc);
    if (command.empty())
        return 2;
    std::signal(SIGALRM, endEverything);
    alarm(120);

    std::map<pid_t, std::string> ended; // stand-in pid -> "killed" / "exited"
    std::vector<pid_t> standinPids;
    for (const std::string &standin : standins) {
        standinPids.push_back(spawn({standin, "--wait"}));
        if (standinPids.back() < 0)
            return 2;
    }
    const pid_t main = spawn(command);
    if (main < 0)
        return 2;

    int commandStatus = -1;
    bool commandDone = false;
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno == EINTR)
            continue;
        if (pid < 0)
            break;
        if (pid == main) {
            commandStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            commandDone = true;
            std::ofstream(release).put('\n');
        } else {
            ended[pid] = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed" : "exited";
        }
    }
    if (!commandDone)
        return 2;
    std::printf("command %d\n", commandStatus);
    for (size_t s = 0; s < standins.size(); ++s)
        std::printf("standin %s %s\n", standins[s].c_str(), ended[standinPids[s]].c_str());
    return 0;
}
