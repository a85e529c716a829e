// A journey through a program as a person makes it, one step a row: run in a real window on an
// X server of the test's own (keys and clicks held for realistic times, each "See" waiting until
// the window shows its golden frame) or as an exact virtual-frame input script (the same steps
// at fixed frames, each "See" a capture), both checked against the same golden frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_script.h"
#include "x_session.h"

namespace kivtest {

using uirender::FrameArea;

struct JourneyStep {
    enum class Kind { Press, Click, Drag, See, Still, Printed, Pause };
    Kind kind = Kind::Pause;
    std::string what;  // the button, the golden frame's file name or the printed text
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int ms = 0;                      // how long a press, click or drag lasts; a pause; Still
    int frames = 0;                  // See: the frames a virtual run captures
    std::vector<FrameArea> ignored;  // See: left out of this comparison
};

// A button as the input scripts name it ("cross", "up", "start", ...) held for `holdMs`.
JourneyStep Press(const std::string& button, int holdMs = 120);
// A short tap of a button (20 ms, a frame or two).
JourneyStep Tap(const std::string& button);
// The front panel touched at a screen pixel (960 x 544, y downwards).
JourneyStep Click(int x, int y, int holdMs = 120);
// A finger drawn across the front panel.
JourneyStep Drag(int x0, int y0, int x1, int y1, int ms = 300);
// The screen shows the golden frame of that name (a PNG file in the journey's golden folder):
// a window is captured until it does (then a person's pause before the next step, as a person
// takes in the screen before acting); a virtual run gives it `frames` frames after the step
// before and captures the last 20 of them, one of which must be it (the last one is written as
// the golden frame).
JourneyStep See(const std::string& golden, int frames = 60,
                const std::vector<FrameArea>& ignored = {});
// The screen stays the golden frame of that name for `ms` (after a "See" of it): in a window
// every capture over that time matches it, and a virtual run captures every frame of the span,
// each of which must be it. No frame a person sees may be drawn in part.
JourneyStep Still(const std::string& golden, int ms, const std::vector<FrameArea>& ignored = {});
// The program printed `text` on its standard output (in a window: waits for it).
JourneyStep Printed(const std::string& text);
// A person's pause, for what takes its time on purpose (never to wait for the program).
JourneyStep Pause(int ms);

// What a journey runs and where.
struct JourneySetup {
    std::string program;                           // the program's path
    std::filesystem::path runRoot;                 // its run root (see JourneyRunRoot)
    std::vector<std::string> settings;             // more "KIV_NAME=value" settings
    std::string goldenDir;                         // where the golden frames are
    uint32_t frameWidth = 480, frameHeight = 272;  // the size of captures and golden frames
    int tolerance = 8;                             // per channel
    std::vector<FrameArea> ignored;                // left out of every comparison (a clock)
    bool destroyWindow = false;  // a window run ends with its window destroyed from outside
};

// What a run of a journey left: the exit status and what the program printed.
struct JourneyRun {
    int status = -1;
    std::string output, errors;
};

// The steps in a window, then the window closed (or destroyed); fails at the first step that does
// not hold (the last capture of a "See" that never matched stays in the run root's "journey"
// folder) or when the program does not end with status 0.
::testing::AssertionResult RunInWindow(XServer& server, const JourneySetup& setup,
                                       const std::vector<JourneyStep>& steps,
                                       JourneyRun* run = nullptr);

// The steps as an exact virtual-frame script on the headless display, then "event quit";
// the captures compared afterwards (what the program loads on threads of its own still comes
// in the machine's time, hence a "See" is a span of frames). With KIV_UPDATE_GOLDEN=1 the captures
// become the golden frames (look at each before committing it).
::testing::AssertionResult RunVirtual(const JourneySetup& setup,
                                      const std::vector<JourneyStep>& steps,
                                      JourneyRun* run = nullptr);

// The input script a virtual run follows.
std::string VirtualScript(const std::vector<JourneyStep>& steps);

// A run root of the test's own under the temporary folder: the build's run root's data (from
// KIV_ROOT), an empty save folder and only the named sample comics in "host0/comics"; removed
// afterwards unless the test failed.
class JourneyRunRoot {
public:
    explicit JourneyRunRoot(const std::vector<std::string>& comics);
    ~JourneyRunRoot();
    JourneyRunRoot(const JourneyRunRoot&) = delete;
    JourneyRunRoot& operator=(const JourneyRunRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kivtest
