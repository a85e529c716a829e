// The eased scroll value's motion, snap and settle rules.
#include "Frontend/WidgetAutoRangedValue.h"

#include <algorithm>
#include <cmath>

void WidgetAutoRangedValue::Configure(float a, float b, float current) {
    rangeMin = std::min(a, b);
    rangeMax = std::max(a, b);
    value = std::clamp(current, rangeMin, rangeMax);
    velocity = 0.0f;
    lastVelocity = 0.0f;
    settleTimer = 0.5f;
}

void WidgetAutoRangedValue::ForceCurrentFocusValue(float v) {
    value = v;
    velocity = 0.0f;
    settleTimer = settleDelay;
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
    if (settleEnabled && speed > minSpeed && speed <= settleSpeed) {
        settleTimer -= seconds;
        if (settleTimer <= 0.0f && WillReachFocus() != 1) {
            float nearest = std::trunc(value);
            if (std::fabs(value - nearest) > 0.5f) nearest += value < 0.0f ? -1.0f : 1.0f;
            velocity = GetVelocityToFocusIndex(nearest);
        }
    }
    focusIndex = static_cast<int>(std::floor(value));
    return focusIndex;
}
