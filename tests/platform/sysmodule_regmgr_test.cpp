#include <gtest/gtest.h>
#include <kiv/regmgr.h>
#include <kiv/sysmodule.h>
#include <stdlib.h>

#include "sysmodule/sysmodule.h"

namespace {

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
        int value = -1;
        EXPECT_EQ(kivRegMgrSystemParamGetInt(c.id, &value), c.result) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
    EXPECT_EQ(kivRegMgrSystemParamGetInt(1, nullptr), KIV_REGMGR_ERROR_INVALID_POINTER);
    unsetenv("KIV_LANG");
    unsetenv("KIV_DATEFMT");
}

}  // namespace
