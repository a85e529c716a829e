// Fuzz target of the host's text settings: every input is read as an input script (whole and
// line by line, as the test hooks feed it), as the application table "apps.txt", as the
// settings file "system_params.txt" and, its first line, as an integer setting. A number read
// from a setting is the number written, never one cut to fit.
#include <kiv/regmgr.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "appmgr/launcher.h"
#include "core/settings.h"
#include "input/script.h"

namespace {

std::string g_folder;

void RemoveFolder() {
    std::remove((g_folder + "/apps.txt").c_str());
    std::remove((g_folder + "/system_params.txt").c_str());
    rmdir(g_folder.c_str());
}

// The files are rewritten for every input: in memory where the system offers it.
const std::string& Folder() {
    if (g_folder.empty()) {
        char shm[] = "/dev/shm/host_settings_fuzz_XXXXXX";
        char tmp[] = "/tmp/host_settings_fuzz_XXXXXX";
        const char* made = mkdtemp(shm);
        if (!made) made = mkdtemp(tmp);
        if (!made) __builtin_trap();
        g_folder = made;
        std::atexit(RemoveFolder);
    }
    return g_folder;
}

void FuzzScript(std::string_view text) {
    std::vector<kivhost::script::Event> events;
    std::string error;
    if (!kivhost::script::Parse(text, events, error) && error.empty()) __builtin_trap();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        kivhost::script::Event event;
        error.clear();
        if (!kivhost::script::ParseCommand(text.substr(start, end - start), event, error) &&
            error.empty()) {
            __builtin_trap();
        }
        start = end + 1;
    }
}

// The value of the first "key=" line as the whole line states it, when it is a decimal number.
bool StatedNumber(const std::string& text, const std::string& key, long long* number) {
    const std::string prefix = key + "=";
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0 && at + prefix.size() <= end) {
            const std::string value = text.substr(at + prefix.size(), end - at - prefix.size());
            const char* last = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), last, *number, 10);
            return !value.empty() && stop == last && error == std::errc();
        }
        at = end + 1;
    }
    return false;
}

void FuzzFiles(const std::string& text) {
    std::ofstream(Folder() + "/apps.txt", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(Folder() + "/system_params.txt", std::ios::binary | std::ios::trunc) << text;
    // The table reports unreadable lines on the error stream: keep it for faults only.
    const int saved = dup(2);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    dup2(fileno(quiet), 2);
    const size_t eq = text.find('=');
    kivhost::appmgr::ResolveProgram(text.substr(0, eq == std::string::npos ? 0 : eq));
    kivhost::appmgr::ResolveProgram("IntermittentApp");
    dup2(saved, 2);
    close(saved);
    std::fclose(quiet);

    const struct {
        int id;
        const char* key;
    } params[] = {{KIV_REGMGR_PARAM_LANG, "lang"},
                  {KIV_REGMGR_PARAM_DATE_FORMAT, "datefmt"},
                  {KIV_REGMGR_PARAM_TIME_FORMAT, "timefmt"}};
    for (const auto& param : params) {
        int value = -1;
        if (kivRegMgrSystemParamGetInt(param.id, &value) != 0) __builtin_trap();
        long long stated = 0;
        if (value != 0 && (!StatedNumber(text, param.key, &stated) || stated != value))
            __builtin_trap();
    }
    char code[4];
    kivRegMgrGetParentalCode(code);
}

void FuzzIntegerSetting(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    if (line.find('\0') != std::string::npos) return;
    setenv("KIV_LANG", line.c_str(), 1);
    int value = -1;
    if (kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_LANG, &value) != 0) __builtin_trap();
    long long stated = 0;
    if (value != 0 && (!StatedNumber("lang=" + line, "lang", &stated) || stated != value)) {
        // Not the environment's number: only the settings file's may be what was read.
        if (!StatedNumber(text, "lang", &stated) || stated != value) __builtin_trap();
    }
    long long read = 0;
    if (kivhost::ReadDecimal(line, &read) &&
        (!StatedNumber("lang=" + line, "lang", &stated) || stated != read))
        __builtin_trap();
    unsetenv("KIV_LANG");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("KIV_APPS", (Folder() + "/apps.txt").c_str(), 1);
        setenv("KIV_SYSTEM_PARAMS", (Folder() + "/system_params.txt").c_str(), 1);
        for (const char* name : {"KIV_LANG", "KIV_DATEFMT", "KIV_TIMEFMT"}) unsetenv(name);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzScript(text);
    FuzzFiles(text);
    FuzzIntegerSetting(text);
    return 0;
}
