// Recognises taps, long presses, swipes, drags and pinches on both touch panels for
// registered screen regions; the owner reads the gestures that happened after Touch::Update.
#pragma once

#include <cstdint>

#include "Fp/FwMath.h"
#include "Input/TouchRegion.h"
#include "Input/TouchTracker.h"

class TouchGestureSys : public TouchTracker::Listener {
public:
    enum Gesture : int32_t {
        kTap = 0,
        kDoubleTap = 1,
        kLongPress = 2,
        kTouchBegan = 3,
        kTouching = 4,
        kTouchEnded = 5,
        kDrag = 6,
        kPinch = 7,
        kSwipeHorz = 8,
        kSwipeVert = 9
    };
    // The last tap of a sensor: 0 none, 1 single tap, 2 double tap, 3 long press.
    enum TapType : int32_t { kNoTap = 0, kSingleTap = 1, kDoubleTapType = 2, kLongPressTap = 3 };

    union GestureValue {
        float f;
        int32_t i;
    };
    struct GestureParams {
        FwVector position{0.0f, 0.0f, 0.0f};
        GestureValue value[2] = {{0.0f}, {0.0f}};  // delta, or pinch and start flag
    };

    static constexpr float kTapDist = 8.0f;
    static constexpr float kTapDistSqr = 64.0f;
    static constexpr uint32_t kTouchTimeTap = 190000;
    static constexpr uint32_t kTouchTimeExTap = 700000;
    static constexpr uint32_t kTouchTimeDoubleTap = 700000;
    static constexpr float kPinchScaleMultiplier = -1.5f;

    TouchGestureSys();
    ~TouchGestureSys() override;
    TouchGestureSys(const TouchGestureSys&) = delete;
    TouchGestureSys& operator=(const TouchGestureSys&) = delete;

    bool Initialise();
    void Terminate(bool flag = false);
    // Takes ownership of the region (may be null); the registration's id, or -1 when full.
    int32_t RegisterGesture(int32_t kind, TouchRegion* region);
    int32_t GetFirstGesture(GestureParams& params);
    int32_t GetNextGesture(GestureParams& params);
    int32_t PeekFirstGesture();
    int32_t PeekNextGesture();

    static int32_t AddTap(int32_t type);

    void PreUpdate() override;
    void PostUpdate() override;
    void OnSingleTouch(int32_t event, const Touch::Contact* contact) override;
    void OnDoubleTouch(int32_t event, const Touch::Contact* contact1,
                       const Touch::Contact* contact2) override;

private:
    struct Registration {
        GestureParams params;
        uint32_t id;
        int32_t kind;
        TouchRegion* region;  // owned; may be null
        bool pending;
        bool pendingBefore;  // pending in the previous frame
    };
    struct ContactData {
        uint32_t pressTime;  // microseconds; 0: no press pending
        FwVector pressPosition;
        FwVector position;
    };

    int32_t FindPending(uint32_t& cursor) const;
    void FreeRegions();
    static void SetPending(Registration& r, const FwVector& position, float value0, float value1);

    TouchTracker m_trackers[Touch::kNumSensors];
    Registration* m_registrations = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    ContactData m_contacts[Touch::kNumSensors][Touch::kNumContacts];
    int32_t m_tapCount[Touch::kNumSensors];
    uint32_t m_lastTapTime[Touch::kNumSensors];
    float m_pinch[Touch::kNumSensors];
    uint32_t m_readCursor = 0;
    uint32_t m_peekCursor = 0;
    uint32_t m_nextId = 0;
};
