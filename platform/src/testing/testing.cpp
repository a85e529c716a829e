/*
 * Implements the C hooks that tests use to drive and inspect the host: feeding input, stepping
 * vertical blanks, reading frames, console text and recorded calls. Hooks that feed input or step
 * frames call EnsureStarted first, because a later first start would load the KIV_INPUT script
 * over what they set up. Text results share CopyText, and kivTestReset clears the session together
 * with the test switches.
 */
#include <kiv/testing.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "appmgr/call_log.h"
#include "appmgr/events.h"
#include "appmgr/launcher.h"
#include "audio/output_port.h"
#include "audio/wav_file.h"
#include "core/clock.h"
#include "display/screen.h"
#include "display/vblank.h"
#include "input/devices.h"
#include "io/tty.h"
#include "io/write_budget.h"
#include "session/script_runner.h"
#include "session/session.h"

namespace {

// Returns the full length even when the copy is cut, so a caller can ask with a null buffer and
// then allocate length + 1. For "hello" and size 4 it writes "hel" plus the terminator and returns
// 5.
KivSize CopyText(const std::string& s, char* out, KivSize size) {
    if (out && size > 0) {
        size_t n = std::min<size_t>(s.size(), size - 1);
        std::memcpy(out, s.data(), n);
        out[n] = '\0';
    }
    return s.size();
}

}  // namespace

namespace kivhost::regmgr {
void ResetTestSwitches();
}
namespace kivhost::sharedfb {
// Defined in sharedfb.cpp; clears the flag kivTestHideSharedFb sets.
void ResetTestSwitches();
}
namespace kivhost::kernel {
void ResetTestSwitches();
}
namespace kivhost::apputil {
void ResetTestSwitches();
}

using namespace kivhost;

extern "C" {

void kivTestReset(void) {
    session::Reset();
    appmgr::ClearRecordedCalls();
    io::ClearWriteBudgets();
    audio::CloseWavFile();
    audio::ResetFramesPlayed();
    regmgr::ResetTestSwitches();
    sharedfb::ResetTestSwitches();
    kernel::ResetTestSwitches();
    apputil::ResetTestSwitches();
}

KivUInt64 kivTestAudioFramesPlayed(void) {
    return audio::FramesPlayed();
}

KivInt32 kivTestFailWritesAfter(const char* device, KivInt64 bytes) {
    if (!device || !*device) return KIV_TEST_ERROR_INVALID;
    io::SetWriteBudget(device, bytes);
    return 0;
}

KivInt32 kivTestInput(const char* command) {
    if (!command) return KIV_TEST_ERROR_INVALID;
    session::EnsureStarted();
    script::Event e;
    std::string error;
    // Parsed before Apply, so a bad command applies nothing.
    if (!script::ParseCommand(command, e, error)) return KIV_TEST_ERROR_INVALID;
    script::Apply(e);
    return 0;
}

void kivTestSetPadReadError(KivInt32 error) {
    session::EnsureStarted();
    input::SetPadReadError(error);
}

void kivTestAdvanceClock(KivUInt64 micros) {
    clock::AdvanceVirtual(micros);
}

KivInt32 kivTestLoadScript(const char* text, char* error, KivSize errorSize) {
    if (!text) return KIV_TEST_ERROR_INVALID;
    session::EnsureStarted();
    std::vector<script::Event> events;
    std::string why;
    if (!script::Parse(text, events, why)) {
        // The loaded script is untouched on this path, and `error` may be null.
        CopyText(why, error, errorSize);
        return KIV_TEST_ERROR_INVALID;
    }
    script::Load(std::move(events));
    // Frames count on the session's vertical-blank counter, not from this call: at count 100 an
    // event for frame 40 runs now and one for 120 waits.
    script::DispatchUpTo(display::VblankCount());
    return 0;
}

void kivTestStepVblanks(KivUInt32 count) {
    session::EnsureStarted();
    display::StepVblanks(count);
}

KivUInt64 kivTestVblankCount(void) {
    return display::VblankCount();
}

KivInt32 kivTestCopyShownFrame(uint8_t* rgba, KivSize capacity, KivUInt32* width,
                               KivUInt32* height) {
    if (!width || !height) return KIV_TEST_ERROR_INVALID;
    display::Frame f = display::ShownFrame();
    *width = f.width;
    *height = f.height;
    // Width and height are already set here, so a caller with a null or too small buffer still
    // learns the frame's dimensions. A frame without pixels succeeds even with a null buffer.
    if (f.rgba.size() > capacity || (!rgba && !f.rgba.empty())) return KIV_TEST_ERROR_TOO_SMALL;
    if (!f.rgba.empty()) std::memcpy(rgba, f.rgba.data(), f.rgba.size());
    return 0;
}

void kivTestPushAppEvent(KivInt32 code) {
    session::EnsureStarted();
    appmgr::PushEvent(code);
}

KivInt32 kivTestWaitApp(const char* name, KivUInt32 timeoutMs, KivInt32* exitStatus) {
    if (!name) return KIV_TEST_ERROR_INVALID;
    int status = 0;
    switch (appmgr::WaitForExit(name, timeoutMs, status)) {
        case appmgr::WaitResult::NotStarted:
            return KIV_TEST_ERROR_INVALID;
        case appmgr::WaitResult::StillRunning:
            return KIV_TEST_ERROR_TIMEOUT;
        case appmgr::WaitResult::Ended:
            break;
    }
    // Reached only when the app has ended; on the error returns `exitStatus` keeps its old value.
    if (exitStatus) *exitStatus = status;
    return 0;
}

KivSize kivTestCopyRecordedCalls(char* text, KivSize size) {
    return CopyText(appmgr::RecordedCalls(), text, size);
}

void kivTestCaptureConsole(KivInt32 on) {
    tty::SetCapture(on != 0);
}

KivSize kivTestTakeConsole(char* text, KivSize size) {
    return CopyText(tty::TakeCaptured(), text, size);
}
}
