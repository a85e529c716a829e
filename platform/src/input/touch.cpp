// Front and rear touch panels: fingers held down by the script, window or hooks, read at
// every vertical blank into a reading of reports in sensor units.
#include <kiv/touch.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "input/devices.h"
#include "input/sample_ring.h"
#include "session/session.h"

namespace kivhost::input {
namespace {

// Both panels have the same active area, twice the screen's pixels.
constexpr int16_t kSensorWidth = 1920;
constexpr int16_t kSensorHeight = 1088;
constexpr uint8_t kForce = 128;
constexpr int kFingers = 8;
constexpr int kPorts = 2;

struct Finger {
    bool down = false;
    bool sampled = false;  // in a sample since it went down
    bool lifting = false;  // lifted before any sample had it: it lifts after the next one
    uint8_t id = 0;
    int16_t x = 0, y = 0;
};

struct Region {
    bool set = false;
    bool active = false;
    KivTouchRegion rect{};
};

struct Panel {
    Finger fingers[kFingers];
    Region regions[KIV_TOUCH_REGION_COUNT];
    bool sampling = false;
    SampleRing<KivTouchData> readings;
    // How far the peeks have got: the next reading not yet given and the last one given, so
    // that a tap whose whole touch fell between two peeks is not lost.
    uint64_t peek_next = 0;
    KivTouchData peek_given{};
};

struct TouchState {
    std::mutex mutex;
    Panel panels[kPorts];
    uint8_t next_id = 0;
};

void ResetPanel(Panel& p) {
    p = Panel();
    p.regions[KIV_TOUCH_REGION_DEFAULT] = {true, true, {0, 0, kSensorWidth, kSensorHeight}};
}

TouchState& State() {
    static TouchState* state = [] {
        auto* s = new TouchState;  // outlives threads that sample at exit
        // The whole-panel region is there from the start, not only after a reset.
        for (Panel& p : s->panels) ResetPanel(p);
        return s;
    }();
    return *state;
}

bool Inside(const KivTouchRegion& r, const KivTouchReport& rep) {
    return rep.x >= r.x && rep.x < r.x + r.w && rep.y >= r.y && rep.y < r.y + r.h;
}

bool HoldsFinger(const KivTouchData& d, uint8_t id) {
    for (KivUInt32 i = 0; i < d.reportNum; ++i)
        if (d.report[i].id == id) return true;
    return false;
}

// A finger in `reading` that neither the reading given before nor the latest one holds: a
// touch that went down and up between two peeks.
bool HoldsWholeTap(const KivTouchData& reading, const KivTouchData& before,
                   const KivTouchData& latest) {
    for (KivUInt32 i = 0; i < reading.reportNum; ++i) {
        const uint8_t id = reading.report[i].id;
        if (!HoldsFinger(before, id) && !HoldsFinger(latest, id)) return true;
    }
    return false;
}

// The reading a peek gives: the latest, unless a whole tap lies in the readings skipped since
// the last peek; then the first reading that holds it, so that the next peek sees it lift.
uint64_t ReadingToPeek(const Panel& p) {
    const uint64_t latest = p.readings.Total() - 1;
    for (uint64_t n = std::max(p.peek_next, p.readings.First()); n < latest; ++n)
        if (HoldsWholeTap(p.readings.At(n), p.peek_given, p.readings.Latest())) return n;
    return latest;
}

bool InActiveRegion(const Panel& p, uint32_t mask, const KivTouchReport& rep) {
    for (int r = 0; r < KIV_TOUCH_REGION_COUNT; ++r) {
        const Region& region = p.regions[r];
        if ((mask >> r & 1u) && region.set && region.active && Inside(region.rect, rep))
            return true;
    }
    return false;
}

KivInt32 SetSampling(KivUInt32 port, KivUInt32 state) {
    if (port >= kPorts || state > 1) return KIV_TOUCH_ERROR_INVALID_ARG;
    session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().panels[port].sampling = state != 0;
    return 0;
}

KivInt32 PeekRegion(KivUInt32 port, KivTouchData* data, KivUInt32 count, KivUInt32 mask) {
    if (port >= kPorts || !data || count < 1) return KIV_TOUCH_ERROR_INVALID_ARG;
    session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    Panel& p = State().panels[port];
    KivTouchData reading{};
    if (!p.readings.Empty()) {
        const uint64_t given = ReadingToPeek(p);
        reading = p.peek_given = p.readings.At(given);
        p.peek_next = given + 1;
    }
    KivUInt32 kept = 0;
    for (KivUInt32 i = 0; i < reading.reportNum; ++i)
        if (InActiveRegion(p, mask, reading.report[i])) reading.report[kept++] = reading.report[i];
    std::memset(&reading.report[kept], 0, sizeof(KivTouchReport) * (KIV_TOUCH_MAX_REPORT - kept));
    reading.reportNum = kept;
    *data = reading;
    return 1;
}

}  // namespace

void TouchDown(int port, int finger, int x, int y) {
    std::lock_guard lock(State().mutex);
    Finger& f = State().panels[port & 1].fingers[finger & (kFingers - 1)];
    f.lifting = false;
    if (!f.down) {
        f.down = true;
        f.sampled = false;
        f.id = State().next_id;
        State().next_id = (State().next_id + 1) % 128;
    }
    f.x = static_cast<int16_t>(x * 2);
    f.y = static_cast<int16_t>(y * 2);
}

void TouchUp(int port, int finger) {
    std::lock_guard lock(State().mutex);
    Finger& f = State().panels[port & 1].fingers[finger & (kFingers - 1)];
    // A tap shorter than a frame still reaches one sample.
    if (f.down && !f.sampled)
        f.lifting = true;
    else
        f.down = false;
}

bool FirstFinger(int port, int* x, int* y) {
    std::lock_guard lock(State().mutex);
    for (const Finger& f : State().panels[port & 1].fingers)
        if (f.down) {
            *x = f.x / 2;
            *y = f.y / 2;
            return true;
        }
    return false;
}

void SampleTouch(uint32_t micros) {
    std::lock_guard lock(State().mutex);
    for (Panel& p : State().panels) {
        KivTouchData d;
        std::memset(&d, 0, sizeof d);
        d.timeStamp = micros;
        for (const Finger& f : p.fingers) {
            if (!p.sampling || !f.down) continue;
            KivTouchReport& r = d.report[d.reportNum++];
            r.id = f.id;
            r.force = kForce;
            r.x = f.x;
            r.y = f.y;
        }
        p.readings.Push(d);
        for (Finger& f : p.fingers) {
            f.sampled = f.down;
            if (f.lifting) f.down = f.lifting = false;
        }
    }
}

void ResetTouch() {
    std::lock_guard lock(State().mutex);
    for (Panel& p : State().panels) ResetPanel(p);
    State().next_id = 0;
}

}  // namespace kivhost::input

using namespace kivhost::input;

static_assert(sizeof(KivTouchReport) == 16, "a touch report is 16 bytes");

extern "C" {

KivInt32 kivTouchGetPanelInfo(KivUInt32 port, KivTouchPanelInfo* info) {
    if (port >= kPorts || !info) return KIV_TOUCH_ERROR_INVALID_ARG;
    std::memset(info, 0, sizeof *info);
    info->maxAaX = info->maxDispX = kSensorWidth;
    info->maxAaY = info->maxDispY = kSensorHeight;
    info->minForce = 1;
    info->maxForce = 255;
    return 0;
}

KivInt32 kivTouchSetSamplingState(KivUInt32 port, KivUInt32 state) {
    return SetSampling(port, state);
}
KivInt32 kivTouchSetSamplingStateExt(KivUInt32 port, KivUInt32 state) {
    return SetSampling(port, state);
}

KivInt32 kivTouchGetSamplingState(KivUInt32 port, KivUInt32* state) {
    if (port >= kPorts || !state) return KIV_TOUCH_ERROR_INVALID_ARG;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    *state = State().panels[port].sampling ? 1 : 0;
    return 0;
}

KivInt32 kivTouchRead(KivUInt32 port, KivTouchData* data, KivUInt32 count) {
    if (port >= kPorts || !data || count < 1 || count > 64) return KIV_TOUCH_ERROR_INVALID_ARG;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    return static_cast<KivInt32>(State().panels[port].readings.Read(data, count));
}

KivInt32 kivTouchPeekRegion(KivUInt32 port, KivTouchData* data, KivUInt32 count, KivUInt32 mask) {
    return PeekRegion(port, data, count, mask);
}
KivInt32 kivTouchPeekRegionExt(KivUInt32 port, KivTouchData* data, KivUInt32 count,
                               KivUInt32 mask) {
    return PeekRegion(port, data, count, mask);
}

// Region 0 is the panel's own whole-panel region: it can be switched off, not changed.
KivInt32 kivTouchSetRegion(KivUInt32 port, KivUInt32 region, const KivTouchRegion* rect,
                           KivTouchRegionAttr attr) {
    if (port >= kPorts || !rect || rect->w < 0 || rect->h < 0) return KIV_TOUCH_ERROR_INVALID_ARG;
    if (region == KIV_TOUCH_REGION_DEFAULT || region >= KIV_TOUCH_REGION_COUNT)
        return KIV_TOUCH_ERROR_INVALID_REGION;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().panels[port].regions[region] = {true, true, *rect};
    return 0;
}

KivInt32 kivTouchClearRegion(KivUInt32 port, KivUInt32 region) {
    if (port >= kPorts) return KIV_TOUCH_ERROR_INVALID_ARG;
    if (region == KIV_TOUCH_REGION_DEFAULT || region >= KIV_TOUCH_REGION_COUNT)
        return KIV_TOUCH_ERROR_INVALID_REGION;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().panels[port].regions[region] = Region();
    return 0;
}

KivInt32 kivTouchActivateRegion(KivUInt32 port, KivUInt32 region, KivUInt32 activate) {
    if (port >= kPorts || activate > 1) return KIV_TOUCH_ERROR_INVALID_ARG;
    if (region >= KIV_TOUCH_REGION_COUNT) return KIV_TOUCH_ERROR_INVALID_REGION;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().panels[port].regions[region].active = activate != 0;
    return 0;
}
}
