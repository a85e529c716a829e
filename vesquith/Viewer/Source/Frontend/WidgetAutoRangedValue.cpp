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
    // In nominal frames, as the motion counts them: a velocity measured on the last frame made a
    // press after a quick frame glide rows too far. The walk is bounded for any decay.
    float v = minSpeed;
    for (int i = 0; distance >= snapDistance && i < kMaxVelocitySteps; ++i) {
        v = v / decay;
        distance -= v * kNominalStep;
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
    if (velocity != 0.0f) {
        // A frame carries the value as far as the nominal frames it lasts would: a glide's path
        // is one of time, and it ends on its row over frames of any length, a stalled one too.
        const float fade = std::pow(decay, seconds / kNominalStep);
        value +=
            velocity * (decay == 1.0f ? seconds : kNominalStep * (1.0f - fade) / (1.0f - decay));
        velocity *= fade;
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
    // A glide eases out short of its row (a press's is pushed a little less than its distance),
    // and a flick or a held button's pulses stop between rows: an aimed glide settles onto its own
    // row, any other onto the nearest. A long frame can take the speed below the snap's at once,
    // away from a row: it settles too.
    if (settleEnabled && velocity != 0.0f && speed <= settleSpeed) {
        settleTimer -= seconds;
        if (settleTimer <= 0.0f && WillReachFocus() != 1)
            velocity = GetVelocityToFocusIndex(aimed ? aim : NearestRow(value));
    }
    if (velocity == 0.0f) aimed = false;
    focusIndex = static_cast<int>(std::floor(value));
    return focusIndex;
}
