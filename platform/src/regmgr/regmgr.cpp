// System parameters: the environment (KIV_LANG, KIV_DATEFMT, KIV_TIMEFMT) first, then the
// settings file (KIV_SYSTEM_PARAMS, by default "system_params.txt" in the run root, with lines
// such as "lang=1"), then the default 0. The parental access code ("parental_code=") is read
// from the settings file only.
#include <kiv/regmgr.h>
#include <kiv/testing.h>

#include <atomic>
#include <limits>
#include <sstream>
#include <string>

#include "core/settings.h"

namespace {

struct Param {
    const char* environment;
    const char* file_key;
};

// A value as a message shows it.
std::string Shown(const std::string& value) {
    return kivhost::ReadableText(value, 80);
}

// The text after "key=" on the settings file's first line for `key`, and where that line is
// ("PATH: line N"). A file that cannot be read is reported (unless it is the run root's default
// one and not there) and none is used.
bool SettingsFileLine(const char* key, std::string* text, std::string* where = nullptr) {
    const std::string named = kivhost::Setting("KIV_SYSTEM_PARAMS");
    const std::string path = named.empty() ? kivhost::RunRoot() + "/system_params.txt" : named;
    std::string bytes, error;
    bool missing = false;
    if (!kivhost::ReadTextFile(path, &bytes, &error, &missing)) {
        if (!named.empty() || !missing)
            kivhost::ReportOnce("KIV_SYSTEM_PARAMS " + error +
                                ": the system parameters are not read from it");
        return false;
    }
    std::istringstream file(bytes);
    std::string line;
    const std::string prefix = std::string(key) + "=";
    for (int at = 1; std::getline(file, line); ++at) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        *text = line.substr(prefix.size());
        if (where) *where = kivhost::ReadableText(path) + ": line " + std::to_string(at);
        return true;
    }
    return false;
}

bool FitsInt(long long number) {
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// The value of `key` in the settings file, if the file names it with a number that fits: the
// whole rest of the line (a NUL in it ends nothing), never a number cut to fit. A value that
// is no such number is reported with its line.
bool FromSettingsFile(const char* key, int* value) {
    std::string text, where;
    if (!SettingsFileLine(key, &text, &where)) return false;
    long long parsed = 0;
    if (!kivhost::ReadDecimal(text, &parsed) || !FitsInt(parsed)) {
        kivhost::ReportOnce("KIV_SYSTEM_PARAMS " + where + ": " + key + "=\"" + Shown(text) +
                            "\": not a whole number of an int; 0 is used");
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
    const std::string environment_text = kivhost::Setting(param.environment);
    long long from_environment = 0;
    // A number beyond the parameter's range is no number, as a word is: the file is asked.
    const bool from_environment_fits =
        kivhost::ReadDecimal(environment_text, &from_environment) && FitsInt(from_environment);
    if (!from_environment_fits && !environment_text.empty())
        kivhost::ReportOnce(std::string(param.environment) + "=\"" + Shown(environment_text) +
                            "\": not a whole number of an int; the settings file is asked");
    if (from_environment_fits) {
        *value = int(from_environment);
    } else if (!FromSettingsFile(param.file_key, value)) {
        *value = 0;
    }
    return 0;
}

int kivRegMgrGetParentalCode(char code[4]) {
    if (!code) return KIV_REGMGR_ERROR_INVALID_POINTER;
    std::string text, where;
    if (!SettingsFileLine("parental_code", &text, &where)) return KIV_REGMGR_ERROR_NOT_SET;
    const bool digits =
        text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        kivhost::ReportOnce("KIV_SYSTEM_PARAMS " + where + ": parental_code=\"" + Shown(text) +
                            "\": not four digits; no code is set");
        return KIV_REGMGR_ERROR_NOT_SET;
    }
    text.copy(code, 4);
    return 0;
}

}  // extern "C"
