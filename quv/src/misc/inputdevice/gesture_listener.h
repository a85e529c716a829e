// Gesture listeners and the per-port, priority-ordered registry they are attached to; the
// update-status protocol by which a listener cancels the raw input or detaches itself or its
// neighbours; and the counted set of owner pointers that tells a listener its widget lives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "common/shared_ptr.h"
#include "misc/inputdevice/inputdevice.h"

namespace quv::inputdevice {

class InputGestureListener;

class GestureParam {
public:
    virtual ~GestureParam() = default;
    // Derived records clamp their values into range.
    virtual void AdjustParam() {}

    // What SetGestureParam does: copies a record of the listener's own type unchanged (no
    // AdjustParam); a null record or one of another type is ignored.
    template <class P>
    static void CopyInto(const GestureParam* from, P& to) {
        if (auto* p = dynamic_cast<const P*>(from)) to = *p;
    }
};

class GestureListener {
public:
    enum UpdatedStatus : uint32_t {
        UPDATE_NORMAL = 0,
        UPDATE_INPUT_ABORT = 0x01,
        UPDATE_INPUT_MASKEVENT = 0x02,
        UPDATE_FINISH_SELF = 0x10,
        UPDATE_FINISH_LOWER = 0x20,
        UPDATE_FINISH_UPPER = 0x40,
        UPDATE_FINISH_OTHER = 0x60,
        UPDATE_FINISH_ALL = 0x70,
        UPDATE_FINISH_ALL_ABORT = 0x71,
    };
    enum Orientation : uint32_t {
        ORIENTATION_LANDSCAPE_STANDARD = 0,
        ORIENTATION_LANDSCAPE_UPSIDEDOWN = 1,
        ORIENTATION_PORTRAIT_RIGHTSIDEDONW = 2,
        ORIENTATION_PORTRAIT_LEFTSIDEDOWN = 3,
    };

    GestureListener() = default;
    virtual ~GestureListener();
    GestureListener(const GestureListener&) = delete;
    GestureListener& operator=(const GestureListener&) = delete;

    virtual void Init() {}
    virtual void PreUpdate() {}
    virtual uint32_t OnUpdate(const Data* data);
    virtual void SetGestureParam(const GestureParam* param) {}
    // The attach count after the call; Detach gives -1 when not attached to `port`.
    virtual int32_t Attach(uint32_t port);
    virtual int32_t Detach(uint32_t port);

    bool IsAttached(uint32_t port) const {
        return m_attached_counter != 0 && (m_attached_bitmap & PortBit(port)) != 0;
    }

    static void AddUserDataList(void* p);
    static void DelUserDataList(void* p);
    static void IncrUserDataList(void* p);
    static void DecrUserDataList(void* p);
    static bool IsValidUserData(void* p);
    // The bit number of the n-th set bit (n = 0 the lowest); -1 when there is none.
    static int32_t get_id_from_bitmap(uint32_t bitmap, uint32_t n);

    InputGestureListener* m_input = nullptr;
    bool m_on_delete = false;
    uint32_t m_attached_bitmap = 0;
    uint32_t m_attached_bitmap_pre = 0;
    uint32_t m_attached_counter = 0;
    uint32_t m_orientation = ORIENTATION_LANDSCAPE_STANDARD;
    void* m_user_data = nullptr;

protected:
    static uint32_t PortBit(uint32_t port) { return port < 32 ? 1u << port : 0; }
};

using GestureListenerPtr = common::SharedPtr<GestureListener>;

struct GestureListenerPack {
    GestureListenerPtr gesture_listener;
    bool on_detach = false;
};

// Highest priority number first.
using GestureListenerList = std::map<int32_t, GestureListenerPack, std::greater<int32_t>>;

class InputGestureListener : public InputListener {
public:
    enum { MAX_PORTS = 8 };

    InputGestureListener() = default;
    ~InputGestureListener() override;

    virtual void Init();
    virtual void PreUpdateGesturePort(uint32_t port);
    virtual uint32_t OnUpdateGesturePort(const Data* data, uint32_t port);
    virtual int32_t SetInputMask(uint32_t port, uint32_t mask) { return 0; }

    int32_t AttachGestureListener(uint32_t port, int32_t priority, GestureListenerPtr listener);
    // Marks for removal; entries go at the next clean-up, so a listener may detach itself or
    // others from its own OnUpdate. Priority -1 marks every entry of `user_data` (all when null).
    int32_t DetachGestureListener(uint32_t port, int32_t priority, void* user_data);
    int32_t DetachGestureListener(uint32_t port, GestureListenerPtr listener);
    GestureListenerPtr GetGestureListener(uint32_t port, int32_t priority, void* user_data);
    // Marks every entry of `user_data` on every port for removal and clears the listeners'
    // user data: they post to it no more, and once gone they leave the owner count of whatever
    // comes to live at that address alone (the caller takes the owner out of the set).
    void ForgetUserData(void* user_data);
    void update_gesture_delete(uint32_t port);

protected:
    GestureListenerList m_gesture[MAX_PORTS];
};

}  // namespace quv::inputdevice
