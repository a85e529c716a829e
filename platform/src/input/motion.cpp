// Motion sensor: the accelerometer and gyroscope readings that the script or hooks set,
// sampled at every vertical blank.
#include <kiv/motion.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "input/devices.h"
#include "session/session.h"

namespace kivhost::input {
namespace {

struct MotionSensorState {
    std::mutex mutex;
    bool sampling = false;
    KivFVector3 accel{0, 0, -1};
    KivFVector3 gyro{0, 0, 0};
    KivMotionState latest{};
};

MotionSensorState& State() {
    static MotionSensorState* state =
        new MotionSensorState;  // outlives threads that sample at exit
    return *state;
}

// Gravity pulls against the axis that points up: that axis, signed, with the other two 0.
KivFVector3 BasicOrientation(const KivFVector3& a) {
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    if (ax == 0 && ay == 0 && az == 0) return {0, 0, 1};
    if (az >= ax && az >= ay) return {0, 0, a.z > 0 ? -1.0f : 1.0f};
    if (ay >= ax) return {0, a.y > 0 ? -1.0f : 1.0f, 0};
    return {a.x > 0 ? -1.0f : 1.0f, 0, 0};
}

}  // namespace

void SetAcceleration(const float xyz[3]) {
    std::lock_guard lock(State().mutex);
    State().accel = {xyz[0], xyz[1], xyz[2]};
}

void SetAngularVelocity(const float xyz[3]) {
    std::lock_guard lock(State().mutex);
    State().gyro = {xyz[0], xyz[1], xyz[2]};
}

void SampleMotion(uint32_t micros) {
    std::lock_guard lock(State().mutex);
    KivMotionState& s = State().latest;
    std::memset(&s, 0, sizeof s);
    s.timestamp = micros;
    s.acceleration = State().accel;
    s.angularVelocity = State().gyro;
    s.deviceQuat = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) s.rotationMatrix.m[i][i] = 1;
}

void ResetMotion() {
    std::lock_guard lock(State().mutex);
    State().sampling = false;
    State().accel = {0, 0, -1};
    State().gyro = {0, 0, 0};
}

}  // namespace kivhost::input

using namespace kivhost::input;

static_assert(sizeof(KivMotionState) == 248, "the motion state record is 248 bytes");

extern "C" {

KivInt32 kivMotionStartSampling(void) {
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().sampling = true;
    return 0;
}

KivInt32 kivMotionStopSampling(void) {
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    State().sampling = false;
    return 0;
}

KivInt32 kivMotionGetState(KivMotionState* state) {
    if (!state) return KIV_MOTION_ERROR_NULL;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    if (!State().sampling) return KIV_MOTION_ERROR_NOT_SAMPLING;
    *state = State().latest;
    return 0;
}

KivInt32 kivMotionGetBasicOrientation(KivFVector3* orientation) {
    if (!orientation) return KIV_MOTION_ERROR_NULL;
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    if (!State().sampling) return KIV_MOTION_ERROR_NOT_SAMPLING;
    *orientation = BasicOrientation(State().latest.acceleration);
    return 0;
}
}
