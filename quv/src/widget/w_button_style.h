// What the buttons share: the fit variables of the self-sizing ones (minimum size and
// margins), the animator that re-runs a fit when the adjust modes change, the steps that size
// the widget around a content box, and the frame-strip animation of the plane buttons.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "widget/core/layouter.h"

namespace quv::ui {

class Widget;

struct StyleVars {
    math::v4 min_size;
    float top_margin;
    float bottom_margin;
    float left_margin;
    float right_margin;
};
extern const StyleVars STYLE_VARS_INITAL_VALUE;

// Watches the bound widget's adjust modes: a change, or a dirty mark from the widget core,
// runs DoAnim until it reports success.
class AdjustWatchAnimator : public Animator {
public:
    AdjustWatchAnimator() : Animator(nullptr, nullptr) {}
    int32_t OnUpdate_core() override;
    virtual bool DoAnim() = 0;

    uint32_t m_adjust_x = 0, m_adjust_y = 0, m_adjust_z = 0;
    uint32_t m_old_adjust_x = 0, m_old_adjust_y = 0, m_old_adjust_z = 0;
};

// Grows `size` by the margins and shifts `centre` to the margin box's centre.
void AddStyleMargin(const StyleVars& vars, math::v4* size, math::v4* centre);
// The widget's size with every content-adjusted axis wide enough for a box of `size` at
// `centre` held centred at the origin.
math::v4 ContentLayoutSize(const Widget& w, const math::v4& size, const math::v4& centre);
// The minimum size on the adjusted axes, 0 elsewhere.
math::v4 AdjustFloor(const Widget& w, const math::v4& min_size);
bool AnyAdjust(const Widget& w);
// Sets the size when it differs, with every layout notification and the size factor.
void ApplyFitSize(Widget& w, const math::v4& size);

// Walks the vertical strip of `frames` frames on plane part `obj` to its last frame
// (`forward`) or back to frame 0, over `time_msec`; at once when that is not positive.
void PlayFrameStrip(Widget& w, int32_t obj, int32_t frames, bool forward, float time_msec);

// An axis-aligned box grown one member at a time (from an empty box).
struct FitBox {
    math::v4 lo, hi;
    explicit FitBox(float extent) : lo(extent, extent, extent, extent), hi(-lo) {}
    void Add(const math::v4& centre, const math::v4& size) {
        hi = hi.max(centre + size * 0.5f);
        lo = lo.min(centre - size * 0.5f);
    }
    void Result(math::v4* size, math::v4* centre) const {
        *size = hi - lo;
        *centre = (hi + lo) * 0.5f;
    }
};

}  // namespace quv::ui
