// System parameters: the environment (KIV_LANG, KIV_DATEFMT, KIV_TIMEFMT) first, then the
// settings file (KIV_SYSTEM_PARAMS, by default "system_params.txt" in the run root, with lines
// such as "lang=1"), then the default 0. The parental access code ("parental_code=") is read
// from the settings file only.
#include <kiv/regmgr.h>
#include <kiv/testing.h>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

#include "core/settings.h"
#include "core/text_file.h"

namespace {

struct Param {
    const char* environment;
    const char* file_key;
};

// Says once what is wrong with the settings file and what is done instead.
void ReportOnce(const std::string& message) {
    static std::mutex* lock = new std::mutex;
    static std::set<std::string>* told = new std::set<std::string>;
    std::lock_guard<std::mutex> guard(*lock);
    if (told->insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

// The text after "key=" on the settings file's first line for `key`, and that line's number.
// A file that cannot be read is reported (unless it is the run root's default one and not
// there) and none is used.
bool SettingsFileLine(const char* key, std::string* text, int* number = nullptr) {
    const std::string named = kivhost::Setting("KIV_SYSTEM_PARAMS");
    const std::string path = named.empty() ? kivhost::RunRoot() + "/system_params.txt" : named;
    std::string bytes, error;
    bool missing = false;
    if (!kivhost::ReadTextFile(path, &bytes, &error, &missing)) {
        if (!named.empty() || !missing)
            ReportOnce("KIV_SYSTEM_PARAMS " + error +
                       ": the system parameters are not read from it");
        return false;
    }
    std::istringstream file(bytes);
    std::string line;
    const std::string prefix = std::string(key) + "=";
    for (int at = 1; std::getline(file, line); ++at) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        *text = line.substr(prefix.size());
        if (number) *number = at;
        return true;
    }
    return false;
}

bool FitsInt(long long number) {
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// The value of `key` in the settings file, if the file names it with a number that fits: the
// whole rest of the line (a NUL in it ends nothing), never a number cut to fit.
bool FromSettingsFile(const char* key, int* value) {
    std::string text;
    if (!SettingsFileLine(key, &text)) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || end != text.c_str() + text.size() || errno != 0 ||
        !FitsInt(parsed)) {
        return false;
    }
    *value = int(parsed);
    return true;
}

std::atomic<int32_t> g_read_error{0};

}  // namespace

namespace kivhost::regmgr {
void ResetTestSwitches() {
    g_read_error = 0;
}
}  // namespace kivhost::regmgr

extern "C" {

void kivTestSetSystemParamError(KivInt32 error) {
    g_read_error = error < 0 ? error : 0;
}

int kivRegMgrSystemParamGetInt(int id, int* value) {
    if (!value) return KIV_REGMGR_ERROR_INVALID_POINTER;
    if (const int32_t error = g_read_error.load()) return error;
    Param param;
    switch (id) {
        case KIV_REGMGR_PARAM_LANG:
            param = {"KIV_LANG", "lang"};
            break;
        case KIV_REGMGR_PARAM_DATE_FORMAT:
            param = {"KIV_DATEFMT", "datefmt"};
            break;
        case KIV_REGMGR_PARAM_TIME_FORMAT:
            param = {"KIV_TIMEFMT", "timefmt"};
            break;
        default:
            return KIV_REGMGR_ERROR_UNKNOWN_PARAM;
    }
    constexpr long long kUnset = -0x100000000LL;
    long long from_environment = kivhost::SettingInt(param.environment, kUnset);
    // A number beyond the parameter's range is no number, as a word is: the file is asked.
    if (from_environment != kUnset && FitsInt(from_environment)) {
        *value = int(from_environment);
    } else if (!FromSettingsFile(param.file_key, value)) {
        *value = 0;
    }
    return 0;
}

int kivRegMgrGetParentalCode(char code[4]) {
    if (!code) return KIV_REGMGR_ERROR_INVALID_POINTER;
    std::string text;
    if (!SettingsFileLine("parental_code", &text) || text.size() != 4)
        return KIV_REGMGR_ERROR_NOT_SET;
    for (char digit : text)
        if (digit < '0' || digit > '9') return KIV_REGMGR_ERROR_NOT_SET;
    text.copy(code, 4);
    return 0;
}

}  // extern "C"
