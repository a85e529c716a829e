// Places a scroll view's bars along its right and bottom edges and feeds them its range: a
// display bar flashes on every change and fades out unless a finger drags, a touch bar stays,
// and the bar of a content that fits is hidden.
#pragma once

#include "math/vector.h"

namespace quv::ui {

class ScrollBar;

class ScrollViewScrollBarController {
public:
    struct LayoutParam {
        ScrollBar* m_sbar_h = nullptr;
        ScrollBar* m_sbar_v = nullptr;
        math::v2 m_size{0, 0};
    };
    // x for the horizontal bar, y for the vertical bar.
    struct RangeParam {
        ScrollBar* m_sbar_h = nullptr;
        ScrollBar* m_sbar_v = nullptr;
        math::v2 m_value{0, 0};
        math::v2 m_max_value{0, 0};
        math::v2 m_visible_amount{0, 0};
        bool m_is_tracking = false;
    };
    static constexpr float c_fadeMsec = 200.0f;

    virtual ~ScrollViewScrollBarController() = default;
    virtual void UpdateLayout(LayoutParam& p);
    virtual void UpdateRange(RangeParam& p);
    virtual void SetRange(ScrollBar* bar, float value, float max_value, float visible_amount,
                          bool fadeout);
};

}  // namespace quv::ui
