// A one-dimensional eased scroll value: decaying velocity, clamped range, and the snap and
// settle rules that bring it to rest on a whole number.
#pragma once

class WidgetAutoRangedValue {
public:
    // The frame the decay is counted in: a frame of another length decays the velocity as the
    // nominal frames it lasts would.
    static constexpr float kNominalStep = 1.0f / 60.0f;
    // Bound of the decay walk in GetVelocityToFocusIndex.
    static constexpr int kMaxVelocitySteps = 4096;

    void Configure(float a, float b, float current);
    void ForceCurrentFocusValue(float v);
    // The velocity that, decaying every nominal frame, brings the value within snapDistance of
    // target.
    float GetVelocityToFocusIndex(float target, float = 0.0f) const;
    // 1 when the velocity exactly reaches the next whole row, 0 when short of it, 2 beyond.
    int WillReachFocus() const;
    // One frame of motion; returns floor(value).
    int MaintainFocusIndex(float seconds);
    // Glides to a row (kept in range), the computed velocity scaled by `push`; the glide keeps
    // that row as its end, which the settle rule steers to.
    void GlideToRow(float row, float push = 1.0f);
    // The row the value is headed for: the aimed glide's row, else the one nearest the value.
    float GetHeadingRow() const;

    float GetValue() const { return value; }
    float GetVelocity() const { return velocity; }
    // A velocity of the caller's (a flick, a stop): the glide has no row of its own to end on.
    void SetVelocity(float v) {
        velocity = v;
        aimed = false;
    }
    float GetRangeMin() const { return rangeMin; }
    float GetRangeMax() const { return rangeMax; }
    int GetFocusIndex() const { return focusIndex; }
    void RestartSettleTimer() { settleTimer = settleDelay; }

    float value = 0.0f;
    float decay = 0.95f;
    float velocity = 0.0f;
    float lastVelocity = 0.0f;
    bool snapEnabled = true;
    bool settleEnabled = true;
    float settleDelay = 0.5f;
    float minSpeed = 1.0f / 480.0f;
    float snapDistance = 1.0f / 480.0f;
    float settleSpeed = 0.25f;
    float settleTimer = 0.5f;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    int focusIndex = 0;
    // Whether the glide heads for `aim`, a row set by GlideToRow.
    bool aimed = false;
    float aim = 0.0f;
};
