/*
 * Checks the counted loading of system modules and the system parameters a program reads by id. A
 * parameter is looked up first in its environment variable, then in the file named by
 * KIV_SYSTEM_PARAMS, and is 0 if neither gives a usable number; the parental code comes from the
 * file alone. The tests change a variable or rewrite the file between calls and expect the next
 * call to see it. Since the environment belongs to the whole process, each RegMgr test unsets the
 * variables it has set before it ends.
 */
#include <gtest/gtest.h>
#include <kiv/regmgr.h>
#include <kiv/sysmodule.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sysmodule/sysmodule.h"

namespace {

// Two loads need two unloads: after the first unload the module still counts as loaded. An unload
// at a count of zero is refused, so the count cannot go below it.
TEST(Sysmodule, LoadsAreCounted) {
    EXPECT_FALSE(kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP));
    EXPECT_EQ(kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP), KIV_SYSMODULE_ERROR_NOT_LOADED);
    EXPECT_EQ(kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP), 0);
    EXPECT_EQ(kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP), 0);
    EXPECT_TRUE(kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP));
    EXPECT_EQ(kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP), 0);
    EXPECT_TRUE(kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP));
    EXPECT_EQ(kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP), 0);
    EXPECT_FALSE(kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP));
    // 63 is the last id accepted and 64 the first refused. Asking whether 64 is loaded answers
    // false instead of failing.
    EXPECT_EQ(kivSysmoduleLoadModule(63), 0);
    EXPECT_EQ(kivSysmoduleLoadModule(64), KIV_SYSMODULE_ERROR_INVALID_VALUE);
    EXPECT_FALSE(kivhost::sysmodule::IsLoaded(64));
}

TEST(RegMgr, SystemParametersComeFromTheSettings) {
    setenv("KIV_LANG", "3", 1);
    setenv("KIV_DATEFMT", "2", 1);
    unsetenv("KIV_TIMEFMT");
    struct Case {
        int id;
        int result;
        int value;
    };
    const Case cases[] = {
        {KIV_REGMGR_PARAM_LANG, 0, 3},           {KIV_REGMGR_PARAM_DATE_FORMAT, 0, 2},
        {KIV_REGMGR_PARAM_TIME_FORMAT, 0, 0},    {4, KIV_REGMGR_ERROR_UNKNOWN_PARAM, -1},
        {0, KIV_REGMGR_ERROR_UNKNOWN_PARAM, -1},
    };
    for (const Case& c : cases) {
        // An unknown id must leave the -1 in place, while a known one with no setting, such as the
        // time format here, must write 0.
        int value = -1;
        EXPECT_EQ(kivRegMgrSystemParamGetInt(c.id, &value), c.result) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
    EXPECT_EQ(kivRegMgrSystemParamGetInt(1, nullptr), KIV_REGMGR_ERROR_INVALID_POINTER);
    unsetenv("KIV_LANG");
    unsetenv("KIV_DATEFMT");
}

TEST(RegMgr, SettingsFileFillsWhatTheEnvironmentLeavesOpen) {
    // The process id keeps test runs at the same time from writing each other's file.
    const std::string path =
        ::testing::TempDir() + "regmgr_system_params_" + std::to_string(getpid()) + ".txt";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the first read. Its bad datefmt stays hidden until the environment's value is removed
    // below.
    std::ofstream(path) << "# system parameters\nlang=7\ntimefmt=1\ndatefmt=x\n";
    setenv("KIV_SYSTEM_PARAMS", path.c_str(), 1);
    unsetenv("KIV_LANG");
    unsetenv("KIV_TIMEFMT");
    setenv("KIV_DATEFMT", "2", 1);
    int lang = -1, date = -1, time = -1;
    EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_LANG, &lang), 0);
    EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_DATE_FORMAT, &date), 0);
    EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_TIME_FORMAT, &time), 0);
    EXPECT_EQ(lang, 7);
    EXPECT_EQ(date, 2);  // the environment wins
    EXPECT_EQ(time, 1);
    unsetenv("KIV_DATEFMT");
    // The same id gave 2 a moment ago, so the environment must be asked on each call and not
    // remembered.
    EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_DATE_FORMAT, &date), 0);
    EXPECT_EQ(date, 0);  // a value that is not a number falls back to the default
    unsetenv("KIV_SYSTEM_PARAMS");
    std::remove(path.c_str());
}

// A number a parameter cannot hold is no number: neither the environment's nor the file's is
// cut to fit, and a line holding more than its number after a NUL is not read as the number.
TEST(RegMgr, NumbersBeyondTheParameterRangeAreNotRead) {
    const std::string path =
        ::testing::TempDir() + "regmgr_range_" + std::to_string(getpid()) + ".txt";
    setenv("KIV_SYSTEM_PARAMS", path.c_str(), 1);
    struct Case {
        const char* environment;  // KIV_LANG, or null for unset
        // A std::string and not a C string, since one case holds a NUL. That case gives its
        // length, 15, because building from the literal alone would stop after "lang=1".
        std::string file;
        int value;
    };
    // The numbers are chosen so that cutting them to 32 bits would show: 4294967297 is 2^32 + 1
    // and would become 1, and -2147483649 would become 2147483647. The number of twenty nines does
    // not fit 64 bits either. An environment value out of range counts as not set, so the second
    // case goes on to the file and gets 5.
    const Case cases[] = {
        {"4294967297", "", 0},
        {"4294967297", "lang=5\n", 5},
        {"-2147483649", "", 0},
        {"2147483647", "", 2147483647},
        {nullptr, "lang=4294967297\n", 0},
        {nullptr, "lang=-2147483648\n", -2147483648},
        {nullptr, "lang=99999999999999999999\n", 0},
        {nullptr, std::string("lang=1\0garbage\n", 15), 0},
    };
    for (const Case& c : cases) {
        // A null environment is named "unset" here, because a std::string must not be built from a
        // null pointer.
        SCOPED_TRACE(std::string(c.environment ? c.environment : "unset") + " / " + c.file);
        // Truncating matters, as all cases share one path: a case with an empty file must not see
        // the line of the case before.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        if (c.environment)
            setenv("KIV_LANG", c.environment, 1);
        else
            unsetenv("KIV_LANG");
        int value = -1;
        EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_LANG, &value), 0);
        EXPECT_EQ(value, c.value);
    }
    unsetenv("KIV_LANG");
    unsetenv("KIV_SYSTEM_PARAMS");
    std::remove(path.c_str());
}

// A person's number is decimal, in the environment and in the file alike: a leading zero
// changes nothing, and what is no decimal number is said with what is done instead.
TEST(RegMgr, NumbersAreDecimalWhateverTheirLeadingZeros) {
    const std::string path =
        ::testing::TempDir() + "regmgr_decimal_" + std::to_string(getpid()) + ".txt";
    setenv("KIV_SYSTEM_PARAMS", path.c_str(), 1);
    struct Case {
        const char* environment;  // KIV_DATEFMT, or null for unset
        const char* file;
        int value;
        // The exact text expected on stderr; empty means that the number was taken without a word.
        std::string said;
    };
    const std::string line = "KIV_SYSTEM_PARAMS " + path + ": line 1: datefmt=";
    // Read as octal, "010" would be 8 and "08" no number at all; here they are 10 and 8. A
    // hexadecimal value or a leading plus is refused. In the environment that leads on to the
    // file, which gives 6, and in the file it leads to 0.
    const Case cases[] = {
        {"010", "", 10, ""},
        {"08", "", 8, ""},
        {"-09", "", -9, ""},
        {"0x10", "datefmt=6\n", 6,
         "KIV_DATEFMT=\"0x10\": not a whole number of an int; the settings file is asked\n"},
        {nullptr, "datefmt=010\n", 10, ""},
        {nullptr, "datefmt=09\n", 9, ""},
        {nullptr, "datefmt=0x1F\n", 0,
         line + "\"0x1F\": not a whole number of an int; 0 is used\n"},
        {nullptr, "datefmt=+3\n", 0, line + "\"+3\": not a whole number of an int; 0 is used\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment ? c.environment : "unset") + " / " + c.file);
        std::ofstream(path, std::ios::trunc) << c.file;
        if (c.environment)
            setenv("KIV_DATEFMT", c.environment, 1);
        else
            unsetenv("KIV_DATEFMT");
        int value = -1;
        // The capture surrounds just the one call, and taking the text ends it, so each case
        // compares its own messages only.
        testing::internal::CaptureStderr();
        EXPECT_EQ(kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_DATE_FORMAT, &value), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(value, c.value);
    }
    unsetenv("KIV_DATEFMT");
    unsetenv("KIV_SYSTEM_PARAMS");
    std::remove(path.c_str());
}

TEST(RegMgr, ParentalCodeIsFourDigitsFromTheSettingsFileOnly) {
    const std::string path =
        ::testing::TempDir() + "regmgr_parental_" + std::to_string(getpid()) + ".txt";
    setenv("KIV_SYSTEM_PARAMS", path.c_str(), 1);
    setenv("parental_code", "1111", 1);  // the environment never sets it
    struct Case {
        const char* file;
        int result;
        const char* code;
    };
    // The code is text and not a number, so "0472" keeps its leading zero. Three digits, five
    // digits or a letter count as no code. The last case would give "1111" if the environment were
    // asked.
    const Case cases[] = {
        {"lang=1\nparental_code=0472\n", 0, "0472"},
        {"parental_code=047\n", KIV_REGMGR_ERROR_NOT_SET, "...."},
        {"parental_code=04721\n", KIV_REGMGR_ERROR_NOT_SET, "...."},
        {"parental_code=04a2\n", KIV_REGMGR_ERROR_NOT_SET, "...."},
        {"lang=1\n", KIV_REGMGR_ERROR_NOT_SET, "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(path) << c.file;
        // Four characters with no terminator, hence the length given to the string below. The dots
        // show that a refused call writes nothing.
        char code[4] = {'.', '.', '.', '.'};
        EXPECT_EQ(kivRegMgrGetParentalCode(code), c.result);
        EXPECT_EQ(std::string(code, 4), c.code);
    }
    std::remove(path.c_str());
    char code[4];
    // KIV_SYSTEM_PARAMS still names the file just removed, so a file that cannot be opened counts
    // as one without a code.
    EXPECT_EQ(kivRegMgrGetParentalCode(code), KIV_REGMGR_ERROR_NOT_SET);  // no file at all
    // There is no code to find either, so this shows that the null pointer is reported ahead of
    // the missing code.
    EXPECT_EQ(kivRegMgrGetParentalCode(nullptr), KIV_REGMGR_ERROR_INVALID_POINTER);
    unsetenv("parental_code");
    unsetenv("KIV_SYSTEM_PARAMS");
}

}  // namespace
