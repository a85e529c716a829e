/*
 * Brings the input script, app events, keyboard service, captures and window up together on first
 * use and tears them down together. CheckRunSettings may read the script early and park it for
 * EnsureStarted, which otherwise reads it itself. Reset clears the started flag, so the following
 * EnsureStarted runs the whole sequence again.
 */
#include "session/session.h"

#include <mutex>
#include <optional>
#include <vector>

#include "appmgr/events.h"
#include "commondialog/mail_dialog.h"
#include "core/clock.h"
#include "core/run_settings.h"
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
    std::optional<std::vector<script::Event>> checked_script;  // read by CheckRunSettings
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
    if (!ReadTextFile(path, &text, &error)) StopRun("KIV_INPUT " + error);
    std::vector<script::Event> events;
    if (!script::Parse(text, events, error)) StopRun("KIV_INPUT " + path + ": " + error);
    return events;
}

}  // namespace

void CheckRunSettings() {
    RunRoot();
    settings::FrameLimit();
    SessionState& s = State();
    std::lock_guard lock(s.mutex);
    s.checked_script = LoadInputScript();
}

void EnsureStarted() {
    SessionState& s = State();
    std::lock_guard lock(s.mutex);
    // With the mutex held, `starting` can be seen true only by the starting thread itself, calling
    // back in from a step below; other threads wait until startup is complete.
    if (s.started || s.starting) return;
    s.starting = true;
    // Read before anything starts: a script that cannot be read stops the run.
    std::vector<script::Event> events =
        s.checked_script ? std::move(*s.checked_script) : LoadInputScript();
    // Moving the vector out leaves the optional engaged, so it is cleared explicitly.
    s.checked_script.reset();
    appmgr::StartEvents();
    ime::StartFromSettings();
    display::StartRunCaptures();
    script::Load(std::move(events));
    // Frame 0 events run after the services they reach have started and before SampleAll, so the
    // first input sample comes after them.
    script::DispatchUpTo(0);
    input::SampleAll(static_cast<uint32_t>(clock::NowMicros()));
    if (settings::WindowDisplay()) display::StartWindow();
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
    // Drops a script that was checked but not used, so the next start reads KIV_INPUT again.
    s.checked_script.reset();
    s.started = false;
}

}  // namespace kivhost::session
