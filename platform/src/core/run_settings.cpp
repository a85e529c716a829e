/*
 * Turns KIV_* environment variables into checked values for the rest of the host. Nothing is kept
 * between calls, so each call reads the environment again. Wrong words and numbers are reported
 * and replaced by the default, while a wrong KIV_FRAMES ends the process.
 */
#include "core/run_settings.h"

#include <limits>

#include "core/settings.h"

namespace kivhost::settings {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool VirtualVblank() {
    return SettingWord("KIV_VBLANK", {"realtime", "virtual"}, "realtime") == "virtual";
}

bool VirtualClock() {
    return SettingWord("KIV_CLOCK", {"realtime", "virtual"}, "realtime") == "virtual";
}

bool WindowDisplay() {
    return SettingWord("KIV_DISPLAY", {"headless", "window"}, "headless") == "window";
}

bool KeyboardServiceOn() {
    return SettingWord("KIV_IME", {"on", "off"}, "on") == "on";
}

bool CircleConfirms() {
    return SettingWord("KIV_ENTER_BUTTON", {"cross", "circle"}, "cross") == "circle";
}

bool StrictGpuMemory() {
    return SettingNumber("KIV_GXM_CHECK", 0, 1, 0) == 1;
}

long long CaptureEvery() {
    return SettingNumber("KIV_CAPTURE_EVERY", 0, std::numeric_limits<long long>::max(), 0);
}

std::string AudioOutput() {
    // The default follows KIV_DISPLAY, so that variable is read, and a wrong value in it reported,
    // even when KIV_AUDIO is set.
    const std::string fallback = WindowDisplay() ? "window" : "null";
    const std::string value = Setting("KIV_AUDIO");
    // The match is on exact case: "out.wav" passes and "OUT.WAV" is reported.
    if (value.empty() || value == "null" || value == "window" || EndsWith(value, ".wav"))
        return value.empty() ? fallback : value;
    ReportOnce("KIV_AUDIO=" + ReadableText(value, 80) +
               ": not null, window or a file name ending in .wav; " + fallback + " is used");
    return fallback;
}

long long FrameLimit() {
    const std::string value = Setting("KIV_FRAMES");
    long long frames = 0;
    // ReadDecimal accepts a minus sign, so "-5" has to be refused here. An unset variable skips
    // the test and leaves 0.
    if (!value.empty() && (!ReadDecimal(value, &frames) || frames < 0))
        StopRun("KIV_FRAMES=" + ReadableText(value, 80) +
                ": not a number of frames (0 or more); the run stops");
    return frames;
}

}  // namespace kivhost::settings
