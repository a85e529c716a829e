#include "session/session.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "appmgr/events.h"
#include "commondialog/mail_dialog.h"
#include "core/clock.h"
#include "core/settings.h"
#include "display/run_captures.h"
#include "display/screen.h"
#include "display/vblank.h"
#include "display/window.h"
#include "ime/keyboard_service.h"
#include "input/devices.h"
#include "session/script_runner.h"

namespace kivhost::session {
namespace {

struct SessionState {
    std::recursive_mutex mutex;  // a device call made while starting finds it started
    bool started = false;
    bool starting = false;
};

SessionState& State() {
    static SessionState* state = new SessionState;
    return *state;
}

// The script of KIV_INPUT; a script that cannot be read ends the run, naming the line.
std::vector<script::Event> LoadInputScript() {
    std::string path = Setting("KIV_INPUT");
    if (path.empty()) return {};
    std::string text, error;
    if (!ReadTextFile(path, &text, &error)) {
        std::fprintf(stderr, "KIV_INPUT %s\n", error.c_str());
        std::exit(2);
    }
    std::vector<script::Event> events;
    if (!script::Parse(text, events, error)) {
        std::fprintf(stderr, "KIV_INPUT %s: %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    return events;
}

}  // namespace

void EnsureStarted() {
    SessionState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.started || s.starting) return;
    s.starting = true;
    appmgr::StartEvents();
    ime::StartFromSettings();
    display::StartRunCaptures();
    script::Load(LoadInputScript());
    script::DispatchUpTo(0);
    input::SampleAll(static_cast<uint32_t>(clock::NowMicros()));
    if (Setting("KIV_DISPLAY") == "window") display::StartWindow();
    s.starting = false;
    s.started = true;
}

void Reset() {
    SessionState& s = State();
    std::lock_guard lock(s.mutex);
    display::StopWindow();
    display::StopRunCaptures();
    display::ResetVblank();
    display::ResetScreen();
    input::ResetAll();
    appmgr::StopEvents();
    commondialog::ResetDialog();
    ime::Stop();
    script::Load({});
    s.started = false;
}

}  // namespace kivhost::session
