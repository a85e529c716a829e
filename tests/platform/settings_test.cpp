/*
 * Sets environment variables one case at a time and checks which value the host settles on and
 * what it prints to stderr. One dispatcher maps a variable's name to its reader and turns the
 * answer into text, so words, switches and numbers share a single comparison. This works only
 * while the readers look at the environment on each call, since the same variable appears in
 * several cases of one process. Another test checks the environment that the test run itself was
 * started with.
 */
#include "core/settings.h"
#include "core/run_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace {

// The value the host uses for the setting.
std::string Used(const std::string& name) {
    // Readers that answer true or false are translated back into the setting's own words, so the
    // table can state its expectations as a person would write them.
    if (name == "KIV_VBLANK") return kivhost::settings::VirtualVblank() ? "virtual" : "realtime";
    if (name == "KIV_CLOCK") return kivhost::settings::VirtualClock() ? "virtual" : "realtime";
    if (name == "KIV_DISPLAY") return kivhost::settings::WindowDisplay() ? "window" : "headless";
    if (name == "KIV_IME") return kivhost::settings::KeyboardServiceOn() ? "on" : "off";
    if (name == "KIV_ENTER_BUTTON") return kivhost::settings::CircleConfirms() ? "circle" : "cross";
    if (name == "KIV_GXM_CHECK") return kivhost::settings::StrictGpuMemory() ? "1" : "0";
    if (name == "KIV_AUDIO") return kivhost::settings::AudioOutput();
    if (name == "KIV_CAPTURE_EVERY") return std::to_string(kivhost::settings::CaptureEvery());
    if (name == "KIV_FRAMES") return std::to_string(kivhost::settings::FrameLimit());
    // A case added for a setting without a branch above fails here by name.
    ADD_FAILURE() << "no reader for " << name;
    return "";
}

// Each setting that takes a word or a number, as a person may write it: the value the host
// uses and what it says. A number is decimal whatever its leading zeros; a word is taken as
// written only; anything else is said once, with what is used instead.
TEST(Settings, WordsAndNumbersAreCheckedAndWhatIsWrongIsSaid) {
    struct Case {
        const char* name;
        const char* value;  // null: unset
        const char* used;
        // The exact stderr text, line end included; empty means the value is accepted silently.
        std::string said;
    };
    // The shared ends of the messages. A case puts the name and the value as written in front, for
    // example KIV_VBLANK=virtaul.
    const std::string words = ": not realtime or virtual; realtime is used\n";
    const std::string audio = ": not null, window or a file name ending in .wav; null is used\n";
    const std::string frames = ": not a whole number (0 or more); 0 is used\n";
    // 010 must give 10, not the octal 8, and 08 and 09 are no octal numbers at all. Signs, a hex
    // prefix and trailing text are refused, as is 99999999999999999999, which exceeds 64 bits,
    // instead of being cut to the largest number. An empty number counts as unset and is not
    // reported. The escape byte must be printed as the four characters \x1B, so that a bad value
    // cannot steer the terminal.
    const Case cases[] = {
        {"KIV_VBLANK", "virtual", "virtual", ""},
        {"KIV_VBLANK", nullptr, "realtime", ""},
        {"KIV_VBLANK", "virtaul", "realtime", "KIV_VBLANK=virtaul" + words},
        {"KIV_VBLANK", "Virtual", "realtime", "KIV_VBLANK=Virtual" + words},
        {"KIV_CLOCK", "virtual", "virtual", ""},
        {"KIV_CLOCK", "realtime", "realtime", ""},
        {"KIV_CLOCK", "virtaul", "realtime", "KIV_CLOCK=virtaul" + words},
        {"KIV_CLOCK", "VIRTUAL", "realtime", "KIV_CLOCK=VIRTUAL" + words},
        {"KIV_DISPLAY", "window", "window", ""},
        {"KIV_DISPLAY", "windwo", "headless",
         "KIV_DISPLAY=windwo: not headless or window; headless is used\n"},
        {"KIV_DISPLAY", "Window", "headless",
         "KIV_DISPLAY=Window: not headless or window; headless is used\n"},
        {"KIV_IME", "off", "off", ""},
        {"KIV_IME", nullptr, "on", ""},
        {"KIV_IME", "of", "on", "KIV_IME=of: not on or off; on is used\n"},
        {"KIV_IME", "Off", "on", "KIV_IME=Off: not on or off; on is used\n"},
        {"KIV_ENTER_BUTTON", "circle", "circle", ""},
        {"KIV_ENTER_BUTTON", "cirlce", "cross",
         "KIV_ENTER_BUTTON=cirlce: not cross or circle; cross is used\n"},
        {"KIV_ENTER_BUTTON", "Circle", "cross",
         "KIV_ENTER_BUTTON=Circle: not cross or circle; cross is used\n"},
        {"KIV_AUDIO", "sound.wav", "sound.wav", ""},
        {"KIV_AUDIO", nullptr, "null", ""},
        {"KIV_AUDIO", "nul", "null", "KIV_AUDIO=nul" + audio},
        {"KIV_AUDIO", "Window", "null", "KIV_AUDIO=Window" + audio},
        {"KIV_GXM_CHECK", "1", "1", ""},
        {"KIV_GXM_CHECK", "01", "1", ""},
        {"KIV_GXM_CHECK", "2", "0", "KIV_GXM_CHECK=2: not a whole number from 0 to 1; 0 is used\n"},
        {"KIV_GXM_CHECK", "yes", "0",
         "KIV_GXM_CHECK=yes: not a whole number from 0 to 1; 0 is used\n"},
        {"KIV_CAPTURE_EVERY", "010", "10", ""},
        {"KIV_CAPTURE_EVERY", "08", "8", ""},
        {"KIV_CAPTURE_EVERY", "09", "9", ""},
        {"KIV_CAPTURE_EVERY", "-1", "0", "KIV_CAPTURE_EVERY=-1" + frames},
        {"KIV_CAPTURE_EVERY", "0x10", "0", "KIV_CAPTURE_EVERY=0x10" + frames},
        {"KIV_CAPTURE_EVERY", "+5", "0", "KIV_CAPTURE_EVERY=+5" + frames},
        {"KIV_CAPTURE_EVERY", "5 frames", "0", "KIV_CAPTURE_EVERY=5 frames" + frames},
        {"KIV_CAPTURE_EVERY", "99999999999999999999", "0",
         "KIV_CAPTURE_EVERY=99999999999999999999" + frames},
        {"KIV_CAPTURE_EVERY", "", "0", ""},
        {"KIV_CAPTURE_EVERY", "\x1B[2J", "0", "KIV_CAPTURE_EVERY=\\x1B[2J" + frames},
        {"KIV_FRAMES", "010", "10", ""},
        {"KIV_FRAMES", "08", "8", ""},
        {"KIV_FRAMES", "09", "9", ""},
        {"KIV_FRAMES", nullptr, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + (c.value ? c.value : "(unset)"));
        const char* kept = std::getenv(c.name);
        // Copied, because the pointer from getenv may no longer be valid once setenv or unsetenv
        // has changed the variable.
        const std::string before = kept ? kept : "";
        if (c.value)
            setenv(c.name, c.value, 1);
        else
            unsetenv(c.name);
        // Started after the variable is set, so only what the reader prints is captured. Comparing
        // the whole text also catches a message said twice.
        testing::internal::CaptureStderr();
        // EXPECT and not ASSERT: leaving the test here would skip both the end of the capture and
        // the restoring of the variable.
        EXPECT_EQ(Used(c.name), c.used);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        // An unset variable is unset again and not left empty. The environment test below reads
        // KIV_VBLANK and KIV_DISPLAY, which this loop changes.
        if (kept)
            setenv(c.name, before.c_str(), 1);
        else
            unsetenv(c.name);
    }
}

// CTest hands every test the build's run root, one blank per frame waited for and no window,
// whatever the shell that started it has set.
TEST(TestEnvironment, EveryTestGetsTheRunRootVirtualBlanksAndNoWindow) {
    EXPECT_EQ(kivhost::Setting("KIV_ROOT"), KIV_TEST_RUN_ROOT);
    // Unset, this would mean realtime, as the table above shows, so the test run has to provide
    // it.
    EXPECT_EQ(kivhost::Setting("KIV_VBLANK"), "virtual");
    EXPECT_EQ(kivhost::Setting("KIV_DISPLAY"), "headless");
}

}  // namespace
