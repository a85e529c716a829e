// The widget system's orientation callback and event-posting functions.
#include "widget/wutil.h"

namespace quv::ui::wutil {

namespace {
// Packs raw input into events for an environment's queue and turns the device's tilt into
// resolution requests. The posting functions are given their environment, while the motion
// callback receives only sensor data and so uses the one stored by SetEnv. Until that is set, the
// callback does nothing.
Environment* s_target_env = nullptr;
constexpr uint32_t kHighBits = 0xFFFF0000u;
constexpr uint32_t kClassBit = 0x10000u;
constexpr uint32_t kStateEventBits = 0x40000u | 0x400000u;
}  // namespace

Environment* TargetEnv() {
    return s_target_env;
}

void SetEnv(Environment* env) {
    s_target_env = env;
}

void PostTouchScreenEvent(Environment* env, int type, int state, int x, int y, int z,
                          int touch_id) {
    if (!env) return;
    // The mask drops the low 16 bits, so only state flags from bit 16 up reach the event.
    const uint32_t high = (static_cast<uint32_t>(state) | kClassBit) & kHighBits;
    // The touch id fills bits 20 to 23: id 3 gives 0x300000.
    const uint32_t detail = (static_cast<uint32_t>(touch_id) & 0xFu) << 20;
    env->EventPushBack(Event(static_cast<uint32_t>(type), high, 0, detail, x, y, z, 0));
}

void PostKeycodeEvent(Environment* env, int type, int, int, int keycode, int, int, int mode) {
    if (!env) return;
    const uint32_t high = (static_cast<uint32_t>(mode) | kClassBit) & kHighBits;
    const uint32_t detail = (static_cast<uint32_t>(keycode) & 0xFFu) | 0x1000000u;
    env->EventPushBack(Event(static_cast<uint32_t>(type), high, 0, detail, 0, 0, 0, 0));
}

void PostStateEvent(Environment* env, int type, Handler* tgt) {
    if (!env || !tgt) return;
    Event e(static_cast<uint32_t>(type), kStateEventBits, 0, 0, 0, 0, 0, 0);
    e.SetTarget(tgt);
    env->EventPushBack(e);
}

}  // namespace quv::ui::wutil

void cb_motion_sensor_device_handler(const quv::inputdevice::motionsensor::Data* data) {
    quv::ui::Environment* env = quv::ui::wutil::TargetEnv();
    if (!env || !data) return;
    const uint32_t id = env->GetResolutionId();
    const float x = data->accelerometer.extract_x(), z = data->accelerometer.extract_z();
    uint32_t next = id;
    // Ids 0 and 1 react only to x, ids 2 and 3 only to z. From id 0, x = 0.6 requests 3; from
    // there z = -0.6 requests 1. Values between the limits keep the id, so small movements request
    // nothing.
    if (id <= 1) {
        if (x > 0.5f)
            next = 3;
        else if (x < -0.5f)
            next = 2;
    } else if (id <= 3) {
        if (z < -0.5f)
            next = 1;
        else if (z > 0.5f)
            next = 0;
    }
    if (next != id) env->ChangeResolution(next, 1);
}
