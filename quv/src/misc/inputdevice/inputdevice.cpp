// The input device layer and its listener registry.
#include "misc/inputdevice/inputdevice.h"

#include <list>

#include "graphics/gutils/hux/gutil.h"
#include "misc/inputdevice/frame_update.h"

namespace quv::inputdevice {
namespace {

// Starts, polls and stops the pad, touch panels and motion sensor together and passes one frame's
// records to the registered listeners. Init() also installs the per-swap pointer and keyboard
// update, which End() removes again. The registry holds shared references in order of registration
// and compares listeners by object address.
std::list<InputListenerPtr>& Listeners() {
    static std::list<InputListenerPtr> s_input_listener_list;
    return s_input_listener_list;
}

}  // namespace

int32_t Init(InitParam& param) {
    // Any mode other than 1 falls back to 0, so 5 starts the devices normally.
    int32_t mode = param.m_mode == 1 ? 1 : 0;
    pad::InitParam pad_param;
    pad_param.m_mode = mode;
    touchscreen::InitParam touch_param;
    touch_param.m_mode = mode;
    int32_t rc = pad::Init(pad_param);
    // A failed device does not stop the others from starting; the OR is 0 only when all three gave
    // 0.
    rc |= touchscreen::Init(touch_param);
    rc |= motionsensor::Init();
    // The graphics swap updates the pointer and keyboard from now on.
    gutil::SetInputUpdateFunc(&maybe_update);
    return rc;
}

int32_t End() {
    // Removed before the devices stop, so that no later swap runs the update on them.
    gutil::SetInputUpdateFunc(nullptr);
    int32_t rc = motionsensor::End();
    rc |= touchscreen::End();
    rc |= pad::End();
    return rc;
}

int32_t Update(float dt) {
    // Lives for this call only, so a listener must not keep the pointer it is given. The device
    // updates fill these fields before they read, so they are set even when a read fails.
    Data data;
    int32_t rc = pad::Update(dt, &data.m_pad_data, &data.m_pad_data_pre);
    rc |= touchscreen::Update(dt, &data.m_touch_data, &data.m_touch_rear_data,
                              &data.m_touch_data_pre, &data.m_touch_rear_data_pre);
    rc |= motionsensor::Update(dt, &data.m_motion_data, &data.m_motion_data_pre);
    // A copy of the list: a listener may register or remove listeners from its OnUpdate.
    std::list<InputListenerPtr> listeners = Listeners();
    // A listener removed by another during this loop still gets this frame, kept alive by the
    // copy; one added now starts next frame.
    for (InputListenerPtr& l : listeners) l->OnUpdate(&data);
    return rc;
}

int32_t AddInputListener(InputListenerPtr& listener) {
    if (!listener) return -1;
    for (const InputListenerPtr& l : Listeners())
        if (l.get() == listener.get()) return -1;
    Listeners().push_back(listener);
    return 0;
}

int32_t DelInputListener(InputListenerPtr& listener) {
    auto& list = Listeners();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == listener.get()) {
            list.erase(it);
            return 0;
        }
    }
    return -1;
}

// The locks are counted, so each call needs its own Unlock().
void Lock() {
    pad::Lock();
    touchscreen::Lock(0);
    touchscreen::Lock(1);
    motionsensor::Lock();
}

void Unlock() {
    pad::Unlock();
    touchscreen::Unlock(0);
    touchscreen::Unlock(1);
    motionsensor::Unlock();
}

}  // namespace quv::inputdevice
