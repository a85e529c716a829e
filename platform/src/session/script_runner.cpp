/*
 * Holds a list of timed input events with a cursor and passes the due ones to the input, dialog,
 * display and app-event code. Load replaces the list, DispatchUpTo moves the cursor on to a frame,
 * and both the script and direct callers end in Apply. One mutex guards the shared state, and it
 * is released before an event is applied.
 */
#include "session/script_runner.h"

#include <algorithm>
#include <mutex>

#include "appmgr/events.h"
#include "commondialog/mail_dialog.h"
#include "display/capture.h"
#include "display/run_captures.h"
#include "input/devices.h"

namespace kivhost::script {
namespace {

struct Runner {
    std::mutex mutex;
    std::vector<Event> events;
    size_t next = 0;
    ImeHandler ime;
};

Runner& State() {
    static Runner* runner = new Runner;
    return *runner;
}

}  // namespace

void Load(std::vector<Event> events) {
    // Scans for captures while `events` is still whole; after the move below its contents can no
    // longer be relied on.
    display::SetScriptCaptures(std::any_of(events.begin(), events.end(),
                                           [](const Event& e) { return e.verb == Verb::Capture; }));
    std::lock_guard lock(State().mutex);
    State().events = std::move(events);
    State().next = 0;
}

void DispatchUpTo(uint64_t frame) {
    std::vector<Event> due;
    {
        Runner& r = State();
        std::lock_guard lock(r.mutex);
        // Stops at the first event beyond `frame`, so events must be in frame order: with frames
        // 0, 0, 5 a call for 3 takes two and leaves the third.
        while (r.next < r.events.size() && r.events[r.next].frame <= frame)
            due.push_back(r.events[r.next++]);
    }
    // Applied after the lock is gone, since an Ime event locks the same non-recursive mutex in
    // Apply and would deadlock.
    for (const Event& e : due) Apply(e);
}

void Apply(const Event& e) {
    switch (e.verb) {
        case Verb::Press:
            input::PressButtons(e.value);
            break;
        case Verb::Release:
            input::ReleaseButtons(e.value);
            break;
        case Verb::Buttons:
            input::SetButtons(e.value);
            break;
        case Verb::Stick:
            input::SetStick(int(e.value), uint8_t(e.x), uint8_t(e.y));
            break;
        case Verb::Touch:
            if (e.touch == TouchAction::Up)
                input::TouchUp(e.port, e.finger);
            else
                input::TouchDown(e.port, e.finger, e.x, e.y);
            break;
        case Verb::Motion:
            if (e.sensor == MotionSensor::Accel)
                input::SetAcceleration(e.vector);
            else
                input::SetAngularVelocity(e.vector);
            break;
        case Verb::Ime: {
            if (commondialog::TakeKeyboard(e.word, e.text)) break;
            ImeHandler handler;
            {
                // Copied out so the handler runs unlocked and may itself call SetImeHandler.
                std::lock_guard lock(State().mutex);
                handler = State().ime;
            }
            if (handler) handler(e.word, e.text);
            break;
        }
        case Verb::Dialog:
            commondialog::FinishDialog();
            break;
        case Verb::Capture:
            display::CaptureShownFrame(e.text);
            break;
        case Verb::AppEvent:
            appmgr::PushEvent(static_cast<int32_t>(e.value));
            break;
    }
}

void SetImeHandler(ImeHandler handler) {
    std::lock_guard lock(State().mutex);
    State().ime = std::move(handler);
}

}  // namespace kivhost::script
