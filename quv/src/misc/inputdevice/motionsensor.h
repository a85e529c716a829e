// The motion-sensor device: the sensor state and basic orientation once per frame, the
// previous frame's record beside it, and an optional handler.
#pragma once

#include <cstdint>

#include "math/hux/matrix.h"
#include "math/hux/quaternion.h"
#include "math/vector.h"

namespace quv::inputdevice::motionsensor {

struct Data {
    uint32_t time_stamp = 0;
    math::v3 accelerometer;
    math::v3 gyroscope;
    math::quaternion device_quat;
    math::matrix rotation_matrix;
    math::v3 basicOrientation;
};

using DeviceHandler = void (*)(const Data*);

int32_t Init();
int32_t End();
int32_t Update(float dt, const Data** current, const Data** previous);
DeviceHandler SetDeviceHandler(DeviceHandler handler);
// Counted only: the sensor is read and reported whether locked or not.
void Lock();
void Unlock();
bool IsLocked();

}  // namespace quv::inputdevice::motionsensor
