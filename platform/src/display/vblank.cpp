#include "display/vblank.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "appmgr/events.h"
#include "commondialog/mail_dialog.h"
#include "core/clock.h"
#include "core/run_settings.h"
#include "display/run_captures.h"
#include "display/screen.h"
#include "display/window.h"
#include "input/devices.h"
#include "session/script_runner.h"

namespace kivhost::display {
namespace {

using Steady = std::chrono::steady_clock;
constexpr std::chrono::microseconds kPeriod{clock::kFrameMicros};

struct VblankState {
    std::mutex mutex;  // one blank at a time
    uint64_t count = 0;
    bool realtime = false;
    Steady::time_point start = Steady::now();
};

VblankState& State() {
    static VblankState* state = [] {
        auto* s = new VblankState;  // the display thread may wait at exit
        s->realtime = !settings::VirtualVblank();
        return s;
    }();
    return *state;
}

void RunOneLocked(VblankState& s) {
    uint64_t frame = ++s.count;
    clock::AdvanceVirtual(clock::kFrameMicros);
    LatchPending();
    script::DispatchUpTo(frame);
    commondialog::TakeInput();  // before sampling: what the dialog takes, the program misses
    input::SampleAll(static_cast<uint32_t>(clock::NowMicros()));
    appmgr::OnFrame(frame);
    PresentInWindow();
    CaptureAtVblank(frame);
}

}  // namespace

bool VirtualVblank() {
    std::lock_guard lock(State().mutex);
    return !State().realtime;
}

uint64_t VblankCount() {
    std::lock_guard lock(State().mutex);
    return State().count;
}

void StepVblanks(uint64_t count) {
    VblankState& s = State();
    std::lock_guard lock(s.mutex);
    for (uint64_t i = 0; i < count; ++i) RunOneLocked(s);
}

void WaitVblank() {
    VblankState& s = State();
    std::unique_lock lock(s.mutex);
    if (!s.realtime) {
        RunOneLocked(s);
        return;
    }
    // The next 60 Hz boundary after now; blanks missed since the last wait are run too,
    // so that no script event is lost.
    Steady::time_point start = s.start;
    uint64_t target = static_cast<uint64_t>((Steady::now() - start) / kPeriod) + 1;
    lock.unlock();
    std::this_thread::sleep_until(start + kPeriod * target);
    lock.lock();
    while (s.count < target) RunOneLocked(s);
}

void ResetVblank() {
    VblankState& s = State();
    std::lock_guard lock(s.mutex);
    s.count = 0;
    s.realtime = !settings::VirtualVblank();
    s.start = Steady::now();
}

}  // namespace kivhost::display
