// Stands in for Sitelark in the updater's tests. Its marker is the last line of its own file (the
// tests append one to each copy). With "--wait" it runs until the file named by
// RELAYN_STANDIN_RELEASE exists (at most a minute); otherwise it appends
// "start <marker> args=<arguments> cwd=<folder>" to the file named by RELAYN_STANDIN_RECORD.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {
std::string marker()
{
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    return bytes.substr(bytes.rfind('\n') + 1);
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
        const std::string release = environment("RELAYN_STANDIN_RELEASE");
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!release.empty() && !std::filesystem::exists(release) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += (i > 1 ? " " : "") + std::string(argv[i]);
    std::ofstream record(environment("RELAYN_STANDIN_RECORD"), std::ios::app);
    record << "start " << marker() << " args=" << arguments << " cwd=" << std::filesystem::current_path().string()
           << '\n';
    return record ? 0 : 2;
}
