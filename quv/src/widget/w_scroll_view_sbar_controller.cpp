// The default scroll-bar controller of the scroll views.
#include "widget/w_scroll_view_sbar_controller.h"

#include <new>

#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar_touch.h"

namespace quv::ui {

using math::v4;

// Sizes and places the two scroll bars and passes them their range; either bar may be null.
// UpdateLayout reads the thickness of both bars so that they leave the shared corner free.
// UpdateRange splits the vectors by axis and calls SetRange for the bars present, which decides
// between hiding, showing and fading.
void ScrollViewScrollBarController::UpdateLayout(LayoutParam& p) {
    const float w = p.m_size.extract_x(), h = p.m_size.extract_y();
    // Each bar is shortened by the other's thickness and a unit of gap, 1 unit inside the edge.
    if (ScrollBar* bar = p.m_sbar_h) {
        // With w 200 and a vertical bar 8 wide, m is 9: the horizontal bar gets length 187 and
        // centre -4.5, so it runs from -98 to 89, and the vertical bar covers 91 to 99. Without a
        // vertical bar m is 0.
        const float m = p.m_sbar_v ? p.m_sbar_v->GetSize(Widget::GET_CURRENT).extract_x() + 1 : 0;
        const v4 size = bar->GetSize(Widget::GET_CURRENT);
        bar->SetSize(v4(w - 4 - m, size.extract_y(), size.extract_z(), 0), nullptr);
        bar->SetPos(v4(-m / 2, -h / 2 + size.extract_y() / 2 + 1, 0, 0), nullptr);
    }
    if (ScrollBar* bar = p.m_sbar_v) {
        const float m = p.m_sbar_h ? p.m_sbar_h->GetSize(Widget::GET_CURRENT).extract_y() + 1 : 0;
        const v4 size = bar->GetSize(Widget::GET_CURRENT);
        bar->SetSize(v4(size.extract_x(), h - 4 - m, size.extract_z(), 0), nullptr);
        bar->SetPos(v4(w / 2 - size.extract_x() / 2 - 1, m / 2, 0, 0), nullptr);
    }
}

void ScrollViewScrollBarController::UpdateRange(RangeParam& p) {
    if (ScrollBar* bar = p.m_sbar_h) {
        const bool touch = bar->IsInherit(ScrollBarTouch::TypeName());
        SetRange(bar, p.m_value.extract_x(), p.m_max_value.extract_x(),
                 p.m_visible_amount.extract_x(), !touch && !p.m_is_tracking);
    }
    if (ScrollBar* bar = p.m_sbar_v) {
        const bool touch = bar->IsInherit(ScrollBarTouch::TypeName());
        SetRange(bar, p.m_value.extract_y(), p.m_max_value.extract_y(),
                 p.m_visible_amount.extract_y(), !touch && !p.m_is_tracking);
    }
}

void ScrollViewScrollBarController::SetRange(ScrollBar* bar, float value, float max_value,
                                             float visible_amount, bool fadeout) {
    // Equality counts as fitting. The early return leaves the range and value stored in the hidden
    // bar as they were.
    if (max_value <= visible_amount) {
        bar->Hide(nullptr, false, Widget::ANIM_SHOW_ALPHA);
        return;
    }
    bar->Show(nullptr, false, Widget::ANIM_SHOW_ALPHA);
    // This comparison needs the bar's old numbers, so it has to come before the three setters at
    // the end.
    if (max_value != bar->GetMaxValue() || visible_amount != bar->GetVisibleAmount() ||
        value != bar->GetValue())
        bar->SetMetaAlpha(1.0f, nullptr, Widget::ANIM_META_ALPHA);
    // A fade that is already running is left alone and a fully faded bar starts none, so repeated
    // calls with unchanged numbers do not restart it.
    if (fadeout && !bar->FindAnim(Widget::ANIM_META_ALPHA) && bar->m_meta_alpha != 0.0f)
        bar->SetMetaAlpha(
            0.0f, new (std::nothrow) Timer(c_fadeMsec, Timer::FUNC_QUAD_IN, Timer::REPEAT_NONE, -1),
            Widget::ANIM_META_ALPHA);
    bar->SetMaxValue(max_value);
    bar->SetVisibleAmount(visible_amount);
    bar->SetValue(value, false);
}

}  // namespace quv::ui
