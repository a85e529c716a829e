// Parental control: rating levels, and unlocking with the code from the run's settings file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "System/ParentalControlMgr.h"

namespace {

// Points the host's settings file at a file of this test holding `lines`.
class SettingsFile {
public:
    explicit SettingsFile(const std::string& lines)
        : m_path(::testing::TempDir() + "parental_settings_" + std::to_string(getpid()) + ".txt") {
        std::ofstream(m_path) << lines;
        setenv("KIV_SYSTEM_PARAMS", m_path.c_str(), 1);
    }
    ~SettingsFile() {
        unsetenv("KIV_SYSTEM_PARAMS");
        std::remove(m_path.c_str());
    }

private:
    std::string m_path;
};

TEST(ParentalControlTest, LevelsUpToElevenAreAllowedWhetherLockedOrNot) {
    const SettingsFile settings("parental_code=2791\n");
    ParentalControlMgr control;
    for (int unlocked = 0; unlocked < 2; ++unlocked) {
        SCOPED_TRACE(unlocked ? "unlocked" : "fresh");
        for (unsigned level : {0u, 1u, 11u}) {
            EXPECT_TRUE(control.IsContentAllowed(level)) << level;
            EXPECT_FALSE(control.IsContentLocked(level)) << level;
        }
        for (unsigned level : {12u, 0xFFFFFFFFu}) {
            EXPECT_FALSE(control.IsContentAllowed(level)) << level;
            EXPECT_TRUE(control.IsContentLocked(level)) << level;
        }
        ASSERT_TRUE(control.UnlockApplication("2791"));
    }
}

TEST(ParentalControlTest, OnlyTheConfiguredCodeUnlocks) {
    struct Case {
        const char* settings;
        const char* entry;
        bool unlocks;
    };
    static const char kShort[] = {'2', '7', '9', '\0', '1'};  // the code lies past the end
    const Case cases[] = {
        {"parental_code=2791\n", "2791", true},
        {"parental_code=2791\n", "27915", true},  // the first four characters count
        {"parental_code=2791\n", "2790", false},
        {"parental_code=2791\n", "1791", false},
        {"parental_code=2791\n", kShort, false},
        {"parental_code=2791\n", "", false},
        {"parental_code=2791\n", nullptr, false},
        {"parental_code=0012\n", "0012", true},
        {"lang=1\n", "0000", false},  // no code configured
        {"parental_code=\n", "", false},
        {"parental_code=123\n", "123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " / " + (c.entry ? c.entry : "null"));
        const SettingsFile settings(c.settings);
        ParentalControlMgr control;
        EXPECT_EQ(control.UnlockApplication(c.entry), c.unlocks);
        // Once off, the control stays off whatever is entered.
        EXPECT_EQ(control.UnlockApplication("????"), c.unlocks);
    }
}

}  // namespace
