// Touch gestures: tracker events of both panels classified for each registration.
#include "Input/TouchGestureSys.h"

#include <cmath>
#include <cstring>

#include <kiv/kernel.h>

#include "Fp/FwMem.h"

namespace {
// Sorts touch events into gestures and marks the registrations they match as pending. Initialise
// puts one tracker per panel between Touch and this object; the trackers' events arrive in
// OnSingleTouch and OnDoubleTouch, which test kind and region and store position and values in the
// registration. After Touch::Update the owner collects results with GetFirstGesture and
// GetNextGesture, or looks without taking through the Peek pair. A pending mark outlives the frame
// until it is read, and a later match overwrites its values. Tap history and pinch sum are kept
// per sensor, press data per contact.
constexpr uint32_t kInitialCapacity = 4;

// Left squared to save the root; callers compare it with kTapDistSqr.
float DistanceSqr(const FwVector& a, const FwVector& b) {
    const float dx = a.X() - b.X(), dy = a.Y() - b.Y();
    return dx * dx + dy * dy;
}
}  // namespace

TouchGestureSys::TouchGestureSys() {
    std::memset(m_contacts, 0, sizeof m_contacts);
    std::memset(m_tapCount, 0, sizeof m_tapCount);
    std::memset(m_lastTapTime, 0, sizeof m_lastTapTime);
    std::memset(m_pinch, 0, sizeof m_pinch);
}

TouchGestureSys::~TouchGestureSys() {
    // A recogniser not ended by Terminate still owns its regions, and Touch still calls it.
    Terminate();
    // Terminate keeps the array for later registrations, so it is released only here.
    if (m_registrations) FwMem::CallFreeCallback(m_registrations);
}

// Pair each call with Terminate: Touch::SetListener does not look for duplicates, so a second call
// would take another slot per sensor.
bool TouchGestureSys::Initialise() {
    Touch* touch = Touch::ms_pSingleton;
    for (int32_t sensor = 0; sensor < Touch::kNumSensors; ++sensor) {
        TouchTracker& tracker = m_trackers[sensor];
        tracker.SetListener(this);
        tracker.SetIgnoreLateTouch(false);
        tracker.SetSupportDoubleTouch(true);
        if (touch) {
            touch->SetListener(sensor, &tracker);
            // Also starts the back panel, which Touch leaves off by default.
            touch->EnableSensor(sensor);
        }
        m_tapCount[sensor] = kNoTap;
        m_lastTapTime[sensor] = 0;
        m_pinch[sensor] = 0.0f;
    }
    std::memset(m_contacts, 0, sizeof m_contacts);
    // Ids start again from 0, so those handed out before this call must not be used any longer.
    m_nextId = 0;
    m_readCursor = m_peekCursor = 0;
    return true;
}

void TouchGestureSys::FreeRegions() {
    for (uint32_t i = 0; i < m_count; ++i) {
        delete m_registrations[i].region;
        m_registrations[i].region = nullptr;
    }
}

// Deletes the regions and detaches the trackers from both sides. It can run again without harm, as
// the destructor does, because the count is then 0.
void TouchGestureSys::Terminate(bool) {
    FreeRegions();
    m_count = 0;
    m_readCursor = m_peekCursor = 0;
    Touch* touch = Touch::ms_pSingleton;
    for (int32_t sensor = 0; sensor < Touch::kNumSensors; ++sensor) {
        m_trackers[sensor].SetListener(nullptr);
        if (touch) touch->ClearListener(sensor, &m_trackers[sensor]);
    }
}

// The array doubles when full: 4, 8, 16 and so on. A kind outside Gesture is accepted but never
// matches an event.
int32_t TouchGestureSys::RegisterGesture(int32_t kind, TouchRegion* region) {
    if (m_count == m_capacity) {
        const uint32_t grown = m_capacity ? m_capacity * 2 : kInitialCapacity;
        auto* records = static_cast<Registration*>(
            FwMem::CallAllocCallback(unsigned(grown * sizeof(Registration)), 16, nullptr, 0));
        if (!records) {
            delete region;  // it was handed over, and nothing else will free it
            return -1;
        }
        if (m_registrations) {
            std::memcpy(records, m_registrations, m_count * sizeof(Registration));
            FwMem::CallFreeCallback(m_registrations);
        }
        m_registrations = records;
        m_capacity = grown;
    }
    Registration& r = m_registrations[m_count++];
    r = Registration{GestureParams{}, m_nextId, kind, region, false, false};
    return int32_t(m_nextId++);
}

// Leaves the cursor one past the hit, so the next call goes on from there. With entries 1 and 3
// pending, calls from cursor 0 give 1, 3, then -1.
int32_t TouchGestureSys::FindPending(uint32_t& cursor) const {
    while (cursor < m_count) {
        const uint32_t index = cursor++;
        if (m_registrations[index].pending) return int32_t(index);
    }
    return -1;
}

int32_t TouchGestureSys::GetFirstGesture(GestureParams& params) {
    m_readCursor = 0;
    return GetNextGesture(params);
}

// Reading clears the mark, so a gesture is handed out once. When nothing is pending, params is
// left untouched.
int32_t TouchGestureSys::GetNextGesture(GestureParams& params) {
    const int32_t index = FindPending(m_readCursor);
    if (index < 0) return -1;
    Registration& r = m_registrations[index];
    r.pending = false;
    params = r.params;
    return int32_t(r.id);
}

// Peeking has its own cursor and leaves the marks alone, so it does not disturb a read in
// progress.
int32_t TouchGestureSys::PeekFirstGesture() {
    m_peekCursor = 0;
    return PeekNextGesture();
}

int32_t TouchGestureSys::PeekNextGesture() {
    const int32_t index = FindPending(m_peekCursor);
    return index < 0 ? -1 : int32_t(m_registrations[index].id);
}

// Gives the tap type that follows the sensor's last one. Quick taps alternate single, double,
// single; a tap soon after a long press counts as a double tap.
int32_t TouchGestureSys::AddTap(int32_t type) {
    switch (type) {
        case kNoTap:
            return kSingleTap;
        case kSingleTap:
            return kDoubleTapType;
        case kDoubleTapType:
            return kSingleTap;
        case kLongPressTap:
            return kDoubleTapType;
        default:
            return kNoTap;
    }
}

void TouchGestureSys::PreUpdate() {
    const uint32_t now = kivKernelGetSystemTimeLow();
    // Unsigned subtraction stays right when the 32-bit microsecond clock wraps: a last tap at
    // 4294967000 and now at 500 give 796. Past 700000 the next tap counts as a first one.
    for (int32_t sensor = 0; sensor < Touch::kNumSensors; ++sensor)
        if (now - m_lastTapTime[sensor] > kTouchTimeDoubleTap) m_tapCount[sensor] = kNoTap;
}

void TouchGestureSys::PostUpdate() {
    // Recorded before the owner reads and clears the marks, so that OnDoubleTouch can tell a
    // continuing pinch from a new one in the next frame.
    for (uint32_t i = 0; i < m_count; ++i)
        m_registrations[i].pendingBefore = m_registrations[i].pending;
}

void TouchGestureSys::SetPending(Registration& r, const FwVector& position, float value0,
                                 float value1) {
    r.pending = true;
    r.params.position = position;
    r.params.value[0].f = value0;
    r.params.value[1].f = value1;
}

void TouchGestureSys::OnSingleTouch(int32_t event, const Touch::Contact* contact) {
    const int32_t sensor = contact->sensor;
    // Both values index m_contacts; a contact still carrying kAnySensor (3) would fall outside it.
    if (!Touch::IsValidSensor(sensor) || !Touch::IsValidContactId(contact->report.id)) return;
    const uint32_t now = kivKernelGetSystemTimeLow();
    ContactData& data = m_contacts[sensor][contact->report.id];
    const FwVector position = contact->GetPosition();
    data.position = position;
    const uint32_t elapsed = now - data.pressTime;

    int32_t tap = kNoTap;
    int32_t swipe = -1;
    FwVector swipeDelta(0.0f, 0.0f, 0.0f);
    switch (event) {
        case TouchTracker::kReleased:
            // A tap needs a short way and a short time. From (100, 100) to (105, 106) is 25 + 36 =
            // 61, under 64, and passes if released within 190000 microseconds; to (106, 106) is 72
            // and does not.
            if (DistanceSqr(position, data.pressPosition) < kTapDistSqr && elapsed < kTouchTimeTap)
                tap = AddTap(m_tapCount[sensor]);
            data.pressTime = 0;
            m_pinch[sensor] = 0.0f;
            break;
        // The tracker has already judged this a tap, so neither distance nor time is tested again.
        case TouchTracker::kTapped:
            tap = AddTap(m_tapCount[sensor]);
            data.pressTime = 0;
            m_pinch[sensor] = 0.0f;
            break;
        case TouchTracker::kBegan:
            data.pressPosition = position;
            data.pressTime = now;
            m_pinch[sensor] = 0.0f;
            break;
        case TouchTracker::kHeld:
        case TouchTracker::kMoved:
            if (DistanceSqr(position, data.pressPosition) >= kTapDistSqr) {
                // Once the finger has left the tap radius, coming back and resting cannot give a
                // long press.
                data.pressTime = 0;
                const FwVector delta = contact->GetDelta();
                if (delta.X() != 0.0f || delta.Y() != 0.0f) {
                    // The larger axis of this sample's movement decides, and a tie goes to
                    // horizontal: (5, -5) is kSwipeHorz.
                    swipe = std::fabs(delta.X()) >= std::fabs(delta.Y()) ? kSwipeHorz : kSwipeVert;
                    swipeDelta = delta;
                }
            } else if (data.pressTime != 0 && elapsed >= kTouchTimeExTap) {
                // Zero also stops the long press from firing again while the finger stays down.
                data.pressTime = 0;
                tap = kLongPressTap;
            }
            break;
        default:
            break;
    }
    // An event without a tap leaves the history alone, so the double-tap time runs from the last
    // recognised tap. Only the sensor is remembered, so two taps far apart on one panel still make
    // a double tap.
    if (tap != kNoTap) {
        m_tapCount[sensor] = tap;
        m_lastTapTime[sensor] = now;
    }

    const FwVector delta = contact->GetDelta();
    // One event can mark several registrations: a quick release may match both kTap and
    // kTouchEnded. The second tap of a double tap matches kDoubleTap but not kTap.
    for (uint32_t i = 0; i < m_count; ++i) {
        Registration& r = m_registrations[i];
        bool condition = false;
        switch (r.kind) {
            case kTap:
                condition = tap == kSingleTap;
                break;
            case kDoubleTap:
                condition = tap == kDoubleTapType;
                break;
            case kLongPress:
                condition = tap == kLongPressTap;
                break;
            case kTouchBegan:
                condition = event == TouchTracker::kBegan;
                break;
            case kTouching:
                condition = event == TouchTracker::kBegan || event == TouchTracker::kHeld ||
                            event == TouchTracker::kMoved;
                break;
            case kTouchEnded:
                condition = event == TouchTracker::kReleased;
                break;
            case kDrag:
                condition = event == TouchTracker::kMoved;
                break;
            case kSwipeHorz:
            case kSwipeVert:
                // Swipes are recognised anywhere on the panel: their region is not asked.
                if (event == TouchTracker::kMoved && swipe == r.kind)
                    SetPending(r, position, swipeDelta.X(), swipeDelta.Y());
                continue;
            default:
                continue;
        }
        // A registration without a region matches anywhere.
        if (!condition || (r.region && !r.region->TestPosition(position, sensor))) continue;
        if (r.kind == kDrag)
            SetPending(r, position, delta.X(), delta.Y());
        else
            SetPending(r, position, 0.0f, 0.0f);
    }
}

void TouchGestureSys::OnDoubleTouch(int32_t event, const Touch::Contact* contact1,
                                    const Touch::Contact* contact2) {
    const int32_t sensor = contact1->sensor;
    if (!Touch::IsValidSensor(sensor)) return;
    FwVector delta(0.0f, 0.0f, 0.0f);
    if (event == TouchTracker::kMoved) {
        delta = TouchTracker::GetTouchDelta(contact1, contact2);
        // Sums the change over the whole gesture. Steps of -10 and -4 give 15 + 6 = 21.
        m_pinch[sensor] += TouchTracker::GetTouchPinch(contact1, contact2) * kPinchScaleMultiplier;
    } else if (event == TouchTracker::kBegan || event == TouchTracker::kReleased) {
        m_pinch[sensor] = 0.0f;
    }
    // Comes after the reset above, so that a beginning or ending pair clears the sum although it
    // marks nothing.
    if (event != TouchTracker::kHeld && event != TouchTracker::kMoved) return;

    // Pair gestures carry the midpoint normalised to 0 .. 1, and regions are asked with it.
    const FwVector4 p1 = contact1->GetPosition().GetVector4();
    const FwVector4 p2 = contact2->GetPosition().GetVector4();
    // Touches at (120, 68) and (360, 204) give (0.5, 0.5). A kDrag reader therefore gets
    // touch-space positions from one finger and 0 to 1 from two.
    const FwVector midpoint((p1.x + p2.x) / 2.0f / Touch::kWidth,
                            (p1.y + p2.y) / 2.0f / Touch::kHeight, (p1.z + p2.z) / 2.0f);
    for (uint32_t i = 0; i < m_count; ++i) {
        Registration& r = m_registrations[i];
        if (r.kind != kDrag && r.kind != kPinch) continue;
        if (r.region && !r.region->TestPosition(midpoint, sensor)) continue;
        if (r.kind == kDrag) {
            SetPending(r, midpoint, delta.X(), delta.Y());
        } else {
            SetPending(r, midpoint, m_pinch[sensor], 0.0f);
            // Written after SetPending, which fills this slot with a float 0. It is 1 when the
            // pinch was not pending at the end of the previous frame, and must be read through i,
            // not f.
            r.params.value[1].i = r.pendingBefore ? 0 : 1;
        }
    }
}
