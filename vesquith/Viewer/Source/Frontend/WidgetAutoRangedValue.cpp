// The eased scroll value's motion, snap and settle rules.
#include "Frontend/WidgetAutoRangedValue.h"

#include <algorithm>
#include <cmath>

namespace {

// The whole row nearest to v; a value exactly half-way goes to the row nearer zero.
float NearestRow(float v) {
    float row = std::trunc(v);
    if (std::fabs(v - row) > 0.5f) row += v < 0.0f ? -1.0f : 1.0f;
    return row;
}

}  // namespace

void WidgetAutoRangedValue::Configure(float a, float b, float current) {
    rangeMin = std::min(a, b);
    rangeMax = std::max(a, b);
    value = std::clamp(current, rangeMin, rangeMax);
    velocity = 0.0f;
    lastVelocity = 0.0f;
    settleTimer = 0.5f;
    aimed = false;
}

void WidgetAutoRangedValue::ForceCurrentFocusValue(float v) {
    value = v;
    velocity = 0.0f;
    settleTimer = settleDelay;
    aimed = false;
}

void WidgetAutoRangedValue::GlideToRow(float row, float push) {
    aim = std::clamp(row, rangeMin, rangeMax);
    velocity = GetVelocityToFocusIndex(aim) * push;
    aimed = velocity != 0.0f;
}

float WidgetAutoRangedValue::GetHeadingRow() const {
    return aimed ? aim : NearestRow(value);
}

float WidgetAutoRangedValue::GetVelocityToFocusIndex(float target, float) const {
    float distance = std::fabs(target - value);
    if (distance == 0.0f) return 0.0f;
    // Input can arrive before the first frame was measured: a zero step would never cover the
    // distance, so a nominal frame stands in; the walk is bounded for any decay.
    const float step = lastStep > 0.0f ? lastStep : kDefaultStep;
    float v = minSpeed;
    for (int i = 0; distance >= snapDistance && i < kMaxVelocitySteps; ++i) {
        v = v / decay;
        distance -= v * step;
    }
    return target < value ? -v : v;
}

int WidgetAutoRangedValue::WillReachFocus() const {
    float target = std::floor(value);
    if (velocity > 0.0f) target += 1.0f;
    const float reaching = GetVelocityToFocusIndex(target);
    if (velocity == reaching) return 1;
    return velocity < reaching ? 0 : 2;
}

int WidgetAutoRangedValue::MaintainFocusIndex(float seconds) {
    lastStep = seconds;
    if (velocity != 0.0f) {
        value += velocity * seconds;
        velocity *= decay;
        if (value < rangeMin) {
            value = rangeMin;
            velocity = 0.0f;
        } else if (value > rangeMax) {
            value = rangeMax;
            velocity = 0.0f;
        }
        lastVelocity = velocity;
    }
    const float speed = std::fabs(velocity);
    // The whole numbers on either side: below zero too, where the lowest rows lie.
    const float below = std::floor(value), above = std::ceil(value);
    if (snapEnabled && speed > 0.0f && speed <= minSpeed) {
        if (std::fabs(value - below) < snapDistance) {
            value = below;
            velocity = 0.0f;
        } else if (std::fabs(above - value) < snapDistance) {
            value = above;
            velocity = 0.0f;
        }
    }
    // The glide's end is measured in frames but covered in their times, so frames slower or
    // quicker than the one it was measured on carry the value short of its row or past it: an
    // aimed glide settles onto its own row, any other onto the nearest.
    if (settleEnabled && speed > minSpeed && speed <= settleSpeed) {
        settleTimer -= seconds;
        if (settleTimer <= 0.0f && WillReachFocus() != 1)
            velocity = GetVelocityToFocusIndex(aimed ? aim : NearestRow(value));
    }
    if (velocity == 0.0f) aimed = false;
    focusIndex = static_cast<int>(std::floor(value));
    return focusIndex;
}
