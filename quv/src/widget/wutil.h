// The widget system's module functions: the orientation callback that turns the device's
// attitude into resolution requests, and the functions that post raw input and state events.
#pragma once

#include <cstdint>

#include "misc/inputdevice/motionsensor.h"
#include "widget/core/environment.h"
#include "widget/core/handler.h"

namespace quv::ui::wutil {

// Remembers the environment the orientation callback requests resolutions from.
void SetEnv(Environment* env);
Environment* TargetEnv();

void PostTouchScreenEvent(Environment* env, int type, int state, int x, int y, int z, int touch_id);
void PostKeycodeEvent(Environment* env, int type, int port, int keydev, int keycode, int modify,
                      int repeat, int mode);
void PostStateEvent(Environment* env, int type, Handler* tgt);

}  // namespace quv::ui::wutil

// Requests the resolution that matches the device's attitude: a turn past half a g either way.
void cb_motion_sensor_device_handler(const quv::inputdevice::motionsensor::Data* data);
