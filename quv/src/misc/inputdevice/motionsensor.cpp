// The motion-sensor device over the platform's motion sampling.
#include "misc/inputdevice/motionsensor.h"

#include <kiv/motion.h>

#include <cstring>

namespace quv::inputdevice::motionsensor {
namespace {

// Samples the motion sensor into a current record and keeps the one before it for comparison.
// Update() hands out pointers to these two static records, so their contents change with the next
// call. The handler runs only after a successful read.
Data s_curr_data;
Data s_prev_data;
int32_t s_lock_counter = 0;
DeviceHandler s_device_handler = nullptr;

// Leaves basicOrientation as it was. The quaternion becomes all zeros, which is not a rotation, so
// it should not be used as one before the first successful Update().
void ClearReadings(Data& d) {
    d.time_stamp = 0;
    d.accelerometer = math::v3();
    d.gyroscope = math::v3();
    d.device_quat = math::quaternion(0, 0, 0, 0);
    d.rotation_matrix = math::matrix(math::v4(0, 0, 0, 0), math::v4(0, 0, 0, 0),
                                     math::v4(0, 0, 0, 0), math::v4(0, 0, 0, 0));
}

}  // namespace

int32_t Init() {
    int32_t rc = kivMotionStartSampling();
    // On failure the records and the lock count keep their old values.
    if (rc != 0) return rc;
    ClearReadings(s_curr_data);
    ClearReadings(s_prev_data);
    s_lock_counter = 0;
    return 0;
}

int32_t End() {
    return kivMotionStopSampling();
}

int32_t Update(float, const Data** current, const Data** previous) {
    if (current) *current = &s_curr_data;
    if (previous) *previous = &s_prev_data;
    // Copied before the read, so after a failed read both records are equal.
    s_prev_data = s_curr_data;

    KivMotionState state;
    std::memset(&state, 0, sizeof state);
    int32_t rc = kivMotionGetState(&state);
    if (rc < 0) return rc;
    KivFVector3 up{0.0f, 0.0f, 1.0f};
    // Set again because the failed call may have written to it.
    if (kivMotionGetBasicOrientation(&up) < 0) up = KivFVector3{0.0f, 0.0f, 1.0f};

    s_curr_data.time_stamp = state.timestamp;
    s_curr_data.accelerometer =
        math::v3(state.acceleration.x, state.acceleration.y, state.acceleration.z);
    s_curr_data.gyroscope =
        math::v3(state.angularVelocity.x, state.angularVelocity.y, state.angularVelocity.z);
    s_curr_data.device_quat = math::quaternion(state.deviceQuat.x, state.deviceQuat.y,
                                               state.deviceQuat.z, state.deviceQuat.w);
    const float(*m)[4] = state.rotationMatrix.m;
    s_curr_data.rotation_matrix = math::matrix(
        math::v4(m[0][0], m[0][1], m[0][2], m[0][3]), math::v4(m[1][0], m[1][1], m[1][2], m[1][3]),
        math::v4(m[2][0], m[2][1], m[2][2], m[2][3]), math::v4(m[3][0], m[3][1], m[3][2], m[3][3]));
    s_curr_data.basicOrientation = math::v3(up.x, up.y, up.z);
    // Comes last, so the handler sees a complete record.
    if (s_device_handler) s_device_handler(&s_curr_data);
    return 0;
}

// Returns the old handler so that a caller can put it back.
DeviceHandler SetDeviceHandler(DeviceHandler handler) {
    DeviceHandler previous = s_device_handler;
    s_device_handler = handler;
    return previous;
}

void Lock() {
    ++s_lock_counter;
}

void Unlock() {
    // Stops at zero, so a surplus Unlock() does not cancel a later Lock().
    if (s_lock_counter > 0) --s_lock_counter;
}

bool IsLocked() {
    return s_lock_counter > 0;
}

}  // namespace quv::inputdevice::motionsensor
