// Buttons and sticks: one live state that the script, window and hooks change, and a
// sample of it at every vertical blank.
#include <kiv/ctrl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "input/devices.h"
#include "input/sample_ring.h"
#include "session/session.h"

namespace kivhost::input {
namespace {

constexpr uint8_t kCentre = 128;

// How far the consuming reads, or the peeks, have got: the next sample not yet given and the
// buttons of the last one given, so that a press in a sample skipped over is not lost. A reader
// late by more than the ring holds keeps the presses of the samples it lost in `lost`.
struct ReadCursor {
    uint64_t next = 0;
    uint32_t buttons = 0;
    uint32_t lost = 0;
};

struct PadState {
    std::mutex mutex;
    uint32_t buttons = 0;
    uint32_t pressed = 0;  // press edges since the last sample, kept even if released since
    uint8_t stick[2][2] = {{kCentre, kCentre}, {kCentre, kCentre}};
    int mode = KIV_CTRL_MODE_DIGITAL;
    bool intercept = false;
    uint32_t taken = 0;       // kept from the program by a system dialog
    KivInt32 read_error = 0;  // set by tests: every read fails with it
    SampleRing<KivCtrlData> samples;
    ReadCursor reads;
    ReadCursor peeks;
};

PadState& Pad() {
    static PadState* pad = new PadState;  // outlives threads that sample at exit
    return *pad;
}

// Before the ring overwrites its oldest sample, a cursor that has not got to it yet takes that
// sample's presses and steps past it.
void KeepPressesOfOldest(const SampleRing<KivCtrlData>& samples, ReadCursor& cursor) {
    if (samples.Total() < samples.Capacity() || cursor.next > samples.First()) return;
    const uint32_t buttons = samples.At(samples.First()).Buttons;
    cursor.lost |= buttons & ~cursor.buttons;
    cursor.buttons = buttons;
    cursor.next = samples.First() + 1;
}

void SampleLocked(PadState& p, uint32_t micros) {
    KivCtrlData d;
    std::memset(&d, 0, sizeof d);
    d.TimeStamp = micros;
    d.Buttons = p.intercept ? 0 : (p.buttons | p.pressed) & ~p.taken;
    p.pressed = 0;
    bool analog = p.mode == KIV_CTRL_MODE_ANALOG;
    d.Lx = analog ? p.stick[0][0] : kCentre;
    d.Ly = analog ? p.stick[0][1] : kCentre;
    d.Rx = analog ? p.stick[1][0] : kCentre;
    d.Ry = analog ? p.stick[1][1] : kCentre;
    KeepPressesOfOldest(p.samples, p.reads);
    KeepPressesOfOldest(p.samples, p.peeks);
    p.samples.Push(d);
}

// The buttons pressed in the samples from the cursor up to `end` that the reader is not given:
// they reach it in the first sample it is given, as a short press on a real pad does.
uint32_t PressesSkipped(const SampleRing<KivCtrlData>& samples, const ReadCursor& cursor,
                        uint64_t end) {
    uint32_t presses = 0;
    uint32_t before = cursor.buttons;
    for (uint64_t n = std::max(cursor.next, samples.First()); n < end; ++n) {
        presses |= samples.At(n).Buttons & ~before;
        before = samples.At(n).Buttons;
    }
    return presses;
}

KivInt32 SetMode(KivInt32 mode) {
    if (mode != KIV_CTRL_MODE_DIGITAL && mode != KIV_CTRL_MODE_ANALOG)
        return KIV_CTRL_ERROR_INVALID_ARG;
    session::EnsureStarted();
    PadState& p = Pad();
    std::lock_guard lock(p.mutex);
    p.mode = mode;
    return 0;
}

KivInt32 ReadSamples(KivInt32 port, KivCtrlData* data, KivInt32 count, bool consume) {
    if (port != 0) return KIV_CTRL_ERROR_NO_DEVICE;
    if (!data || count < 1 || count > 64) return KIV_CTRL_ERROR_INVALID_ARG;
    session::EnsureStarted();
    PadState& p = Pad();
    std::lock_guard lock(p.mutex);
    if (p.read_error != 0) return p.read_error;
    ReadCursor& cursor = consume ? p.reads : p.peeks;
    size_t n = consume ? p.samples.Read(data, count) : p.samples.Peek(data, count);
    if (n == 0) {
        // Nothing new since the last read: the latest sample again, as a reader that had
        // waited for the next sample would see it unchanged.
        data[0] = p.samples.Latest();
        n = 1;
    } else {
        data[0].Buttons |= cursor.lost | PressesSkipped(p.samples, cursor, p.samples.Total() - n);
    }
    cursor = {p.samples.Total(), data[n - 1].Buttons, 0};
    return static_cast<KivInt32>(n);
}

}  // namespace

void PressButtons(uint32_t bits) {
    std::lock_guard lock(Pad().mutex);
    Pad().pressed |= bits & ~Pad().buttons;
    Pad().buttons |= bits;
}

void ReleaseButtons(uint32_t bits) {
    std::lock_guard lock(Pad().mutex);
    Pad().buttons &= ~bits;
}

void SetButtons(uint32_t bits) {
    std::lock_guard lock(Pad().mutex);
    Pad().pressed |= bits & ~Pad().buttons;
    Pad().buttons = bits;
}

void SetStick(int stick, uint8_t x, uint8_t y) {
    std::lock_guard lock(Pad().mutex);
    Pad().stick[stick & 1][0] = x;
    Pad().stick[stick & 1][1] = y;
}

uint32_t HeldButtons() {
    std::lock_guard lock(Pad().mutex);
    return Pad().buttons | Pad().pressed;
}

void TakeButtons(uint32_t bits) {
    std::lock_guard lock(Pad().mutex);
    Pad().taken = bits;
}

void SetPadReadError(int32_t error) {
    std::lock_guard lock(Pad().mutex);
    Pad().read_error = error;
}

void SamplePad(uint32_t micros) {
    std::lock_guard lock(Pad().mutex);
    SampleLocked(Pad(), micros);
}

void ResetPad() {
    PadState& p = Pad();
    std::lock_guard lock(p.mutex);
    p.buttons = 0;
    p.pressed = 0;
    p.stick[0][0] = p.stick[0][1] = p.stick[1][0] = p.stick[1][1] = kCentre;
    p.mode = KIV_CTRL_MODE_DIGITAL;
    p.intercept = false;
    p.taken = 0;
    p.read_error = 0;
    p.samples.Clear();
    p.reads = {};
    p.peeks = {};
}

}  // namespace kivhost::input

using namespace kivhost::input;

extern "C" {

KivInt32 kivCtrlSetSamplingMode(KivInt32 mode) {
    return SetMode(mode);
}
KivInt32 kivCtrlSetSamplingModeExt(KivInt32 mode) {
    return SetMode(mode);
}

KivInt32 kivCtrlReadBufferPositive(KivInt32 port, KivCtrlData* data, KivInt32 count) {
    return ReadSamples(port, data, count, true);
}
KivInt32 kivCtrlReadBufferPositiveExt(KivInt32 port, KivCtrlData* data, KivInt32 count) {
    return ReadSamples(port, data, count, true);
}
KivInt32 kivCtrlPeekBufferPositive(KivInt32 port, KivCtrlData* data, KivInt32 count) {
    return ReadSamples(port, data, count, false);
}

KivInt32 kivCtrlSetButtonIntercept(KivInt32 intercept) {
    kivhost::session::EnsureStarted();
    std::lock_guard lock(Pad().mutex);
    Pad().intercept = intercept != 0;
    return 0;
}
}
