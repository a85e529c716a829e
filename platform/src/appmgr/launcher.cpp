#include "appmgr/launcher.h"

#include <fcntl.h>
#include <kiv/appmgr.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "core/settings.h"

extern char** environ;

namespace kivhost::appmgr {
namespace {

struct Instance {
    bool running = false;
    int status = 0;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<std::string, Instance> instances;
};

Registry& Apps() {
    static Registry* registry = new Registry;  // waiter threads may finish after exit starts
    return *registry;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string OwnFolder() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? FolderOf(std::string(buf.data(), size_t(n))) : std::string(".");
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The program of `name` in the table file, or empty. A line that cannot be read is
// reported with its number and skipped; a table that cannot be read is reported (unless it is
// the run root's default one and not there) and none is used.
std::string FromTable(const std::string& table, bool named, const std::string& name,
                      std::string* where) {
    std::string text, error;
    bool missing = false;
    if (!ReadTextFile(table, &text, &error, &missing)) {
        if (named || !missing)
            std::fprintf(stderr, "KIV_APPS %s: only the built-in programs are known\n",
                         error.c_str());
        return {};
    }
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
        std::string program = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        if (key.empty() || program.empty()) {
            std::fprintf(stderr, "%s: line %d: expected Name=program: %s\n", table.c_str(), number,
                         line.c_str());
            continue;
        }
        if (key != name) continue;
        if (where) *where = "KIV_APPS " + ReadableText(table) + ": line " + std::to_string(number);
        return program[0] == '/' ? program : FolderOf(table) + "/" + program;
    }
    return {};
}

// Why the program cannot be spawned, or empty when it can: it is spawned directly, so it must be
// an executable file that is a program or a script starting with "#!".
std::string WhyNotRunnable(const std::string& program) {
    struct stat st;
    if (stat(program.c_str(), &st) != 0) return "no such program";
    if (S_ISDIR(st.st_mode)) return "a folder, not a program";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (access(program.c_str(), X_OK) != 0) return "not executable";
    char head[4] = {};
    int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, head, sizeof head);
    if (fd >= 0) ::close(fd);
    if (n < 0) return "cannot be read";
    const std::string_view start(head, size_t(n));
    if (start !=
            "\x7F"
            "ELF" &&
        !start.starts_with("#!"))
        return "neither a program nor a script starting with #!";
    return "";
}

struct BuiltIn {
    const char* name;
    const char* program;
};
constexpr BuiltIn kBuiltIns[] = {{"IntermittentApp", "florin_intermittent"}};

// KIV_INPUT_<NAME>: the name upper-cased, other characters as '_'.
std::string InputSettingOf(const std::string& name) {
    std::string key = "KIV_INPUT_";
    for (char c : name)
        key.push_back(std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : '_');
    return key;
}

bool IsHandedOn(const char* entry) {
    for (const char* own : {"KIV_LAUNCH_FLAGS=", "KIV_INPUT=", "KIV_CAPTURE_DIR="})
        if (std::string_view(entry).starts_with(own)) return false;
    return true;
}

// The parent's environment with the child's own launch flags, input script and capture folder.
std::vector<std::string> ChildEnvironment(const std::string& name, int32_t flags) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (IsHandedOn(*e)) env.emplace_back(*e);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(flags));
    env.push_back(std::string("KIV_LAUNCH_FLAGS=") + hex);
    std::string input = Setting(InputSettingOf(name).c_str());
    if (!input.empty()) env.push_back("KIV_INPUT=" + input);
    std::string capture = Setting("KIV_CAPTURE_DIR");
    if (!capture.empty()) {
        capture += "/" + name;
        mkdir(capture.c_str(), 0755);
        env.push_back("KIV_CAPTURE_DIR=" + capture);
    }
    return env;
}

void Reap(std::string name, pid_t pid) {
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    Registry& r = Apps();
    {
        std::lock_guard lock(r.mutex);
        Instance& i = r.instances[name];
        i.running = false;
        i.status = status;
    }
    r.ended.notify_all();
}

}  // namespace

std::string ResolveProgram(const std::string& name, std::string* where) {
    std::string table = Setting("KIV_APPS");
    const bool named = !table.empty();
    if (!named) table = RunRoot() + "/apps.txt";
    std::string program = FromTable(table, named, name, where);
    if (!program.empty()) return program;
    if (where) *where = "the built-in programs";
    for (const BuiltIn& b : kBuiltIns)
        if (name == b.name) return OwnFolder() + "/" + b.program;
    return {};
}

int32_t Launch(const std::string& name, int32_t flags) {
    std::string where;
    std::string program = ResolveProgram(name, &where);
    if (program.empty()) return KIV_APPMGR_ERROR_NOT_FOUND;
    if (std::string why = WhyNotRunnable(program); !why.empty()) {
        std::fprintf(stderr, "%s: %s=%s: %s; the launch fails\n", where.c_str(),
                     ReadableText(name, 80).c_str(), ReadableText(program).c_str(), why.c_str());
        return KIV_APPMGR_ERROR_NOT_FOUND;
    }
    Registry& r = Apps();
    std::lock_guard lock(r.mutex);
    Instance& instance = r.instances[name];
    if (instance.running) return KIV_APPMGR_ERROR_BUSY;

    std::vector<std::string> env = ChildEnvironment(name, flags);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return KIV_APPMGR_ERROR_LAUNCH;
    instance.running = true;
    std::thread(Reap, name, pid).detach();
    return 0;
}

WaitResult WaitForExit(const std::string& name, uint32_t timeout_ms, int& status) {
    Registry& r = Apps();
    std::unique_lock lock(r.mutex);
    auto it = r.instances.find(name);
    if (it == r.instances.end()) return WaitResult::NotStarted;
    const Instance& instance = it->second;  // map nodes stay put
    if (!r.ended.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                          [&] { return !instance.running; }))
        return WaitResult::StillRunning;
    status = instance.status;
    return WaitResult::Ended;
}

}  // namespace kivhost::appmgr
