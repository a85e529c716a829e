// The text box's area and scroll bars: the text area less the margins and the bars' room, the
// bars placed under and right of it with their range and value, and the visible position kept
// in step with them.
#include "widget/w_scroll_bar_touch.h"
#include "widget/w_text_box.h"

namespace quv::ui {

using graph::TextLayoutAttribute_AlignX;
using graph::TextLayoutAttribute_AlignY;
using graph::TextLayoutAttribute_VisiblePos;
using graph::TextLayoutAttribute_VisibleSize;
using math::v2;
using math::v3;
using math::v4;

namespace {

// Splits the work over two passes. UpdateSize goes from the box inwards, taking bars and margins
// off to give the text its window. AdjustSize goes from the laid-out text outwards, placing the
// bars, showing them on overflow and setting the box size from the window. Attaching or detaching
// a bar changes the room it takes, so both run UpdateSize again. The scroll position lives in the
// text object and in the bars' values, and the handlers at the end carry it from one to the other.
constexpr uint32_t kAdjustSizeNotify = Widget::LAYOUT_NOTIFY_ALL | Widget::LAYOUT_FACTOR_SIZE;

void ShowBar(ScrollBar* bar, bool show) {
    if (show)
        bar->Show(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
    else
        bar->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
}

// Asked both when attaching and when detaching, so the changed callback is removed from just the
// kind of bar that received it.
bool IsTouchBar(ScrollBar* bar) {
    return bar->IsInherit(ScrollBarTouch::TypeName());
}

}  // namespace

void TextBox::UpdateSize() {
    if (m_pPlaneObj) {
        if (!m_pTextObj) return;
        // While the text still waits for a layout, the plane keeps its previous size.
        if (IsTextSettled())
            m_pPlaneObj->SetSize(v3(m_size.extract_x(), m_size.extract_y(), m_size.extract_z()));
    }
    if (!m_pTextObj) return;
    float ax = m_size.extract_x(), ay = m_size.extract_y();
    // A bar takes its room even while hidden, but only from a box larger than the bar: a height of
    // 15 with a bar of 20 stays 15.
    if (m_pHScrollBar && ay > m_pHScrollBar->GetSize(GET_CURRENT).extract_y())
        ay -= m_pHScrollBar->GetSize(GET_CURRENT).extract_y();
    if (m_pVScrollBar && ax > m_pVScrollBar->GetSize(GET_CURRENT).extract_x())
        ax -= m_pVScrollBar->GetSize(GET_CURRENT).extract_x();
    // As the text widget's: margins larger than the box leave an empty area, never a negative one.
    const float w = ax - m_styleVars.left_margin - m_styleVars.right_margin;
    const float h = ay - m_styleVars.top_margin - m_styleVars.bottom_margin;
    const v2 area(w > 0.0f ? w : 0.0f, h > 0.0f ? h : 0.0f);
    m_pTextObj->SetSize(v3(area.extract_x(), area.extract_y(), m_size.extract_z()));
    // The new window may call for a new layout; Relayout then sends the widget back to preparing.
    Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisibleSize, area));
}

int32_t TextBox::AdjustSize() {
    if (!m_pTextObj) return kNoTextObject;
    const StyleVars& m = m_styleVars;
    // Centre of the area inside the margins, relative to the box's centre, with y upwards: left 10
    // and right 4 give x = 3, bottom 6 and top 2 give y = 2.
    const v2 o((m.left_margin - m.right_margin) * 0.5f, (m.bottom_margin - m.top_margin) * 0.5f);
    v2 layout(0, 0), visible(0, 0);
    GetLayoutSize(layout);
    GetVisibleSize(visible);
    const v2 overflow = layout - visible;
    // The scrollable distance per axis, never negative: a layout of 300 by 80 in a window of 200
    // by 100 gives (100, 0).
    m_scrollSize = v2(overflow.extract_x() > 0.0f ? overflow.extract_x() : 0.0f,
                      overflow.extract_y() > 0.0f ? overflow.extract_y() : 0.0f);
    const v4 zero(0, 0, 0, 0);
    const v4 h = m_pHScrollBar ? m_pHScrollBar->GetSize(GET_CURRENT) : zero;
    const v4 w = m_pVScrollBar ? m_pVScrollBar->GetSize(GET_CURRENT) : zero;
    // The text area's shift that leaves room for a bar on the right and one below.
    float bx = -w.extract_x() * 0.5f, by = h.extract_y() * 0.5f;
    v2 pos(0, 0);
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_VisiblePos, pos);

    if (ScrollBar* bar = m_pHScrollBar) {
        // With a window 100 high, a bar 20 high and no margins, the text's centre is at +10 and
        // its lower edge at -40. The bar's centre at -50 makes it span -40 to -60, directly below
        // the text.
        bar->SetPos(v4(o.extract_x() - w.extract_x() * 0.5f,
                       o.extract_y() - visible.extract_y() * 0.5f, 0, 0),
                    nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH);
        bar->SetSize(v4(visible.extract_x(), h.extract_y(), h.extract_z(), h.extract_w()), nullptr,
                     ANIM_SIZE, TIMER_QUEUE_PUSH);
        bar->SetMaxValue(layout.extract_x());
        bar->SetVisibleAmount(visible.extract_x());
        // The bar's value overrides the text's own position on this axis, read after the new range
        // is set. An axis without a bar keeps the position read above.
        pos = v2(bar->GetValue(), pos.extract_y());
        const bool overflows = layout.extract_x() > visible.extract_x();
        ShowBar(bar, overflows);
        // A hidden bar keeps its room, on the side the text is aligned away from.
        if (!overflows && !m_pVScrollBar) {
            // For a bar 20 high, the shift stays +10 for top alignment, becomes 0 for centre and
            // -10 for bottom.
            int32_t align = 0;
            m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AlignY, align);
            if (align == graph::TextLayoutAlignY_Center)
                by = 0.0f;
            else if (align == graph::TextLayoutAlignY_Bottom)
                by = -by;
        }
    }
    if (ScrollBar* bar = m_pVScrollBar) {
        // by still holds the plain half-bar shift here, since the branch above alters it only when
        // there is no vertical bar.
        bar->SetPos(v4(o.extract_x() + visible.extract_x() * 0.5f, o.extract_y() + by, 0, 0),
                    nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH);
        bar->SetSize(v4(w.extract_x(), visible.extract_y(), w.extract_z(), w.extract_w()), nullptr,
                     ANIM_SIZE, TIMER_QUEUE_PUSH);
        bar->SetMaxValue(layout.extract_y());
        bar->SetVisibleAmount(visible.extract_y());
        pos = v2(pos.extract_x(), bar->GetValue());
        const bool overflows = layout.extract_y() > visible.extract_y();
        ShowBar(bar, overflows);
        if (!overflows && !m_pHScrollBar) {
            int32_t align = 0;
            m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AlignX, align);
            if (align == graph::TextLayoutAlignX_Center)
                bx = 0.0f;
            else if (align == graph::TextLayoutAlignX_Right)
                bx = -bx;
        }
    }
    if (m_pHScrollBar || m_pVScrollBar)
        m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisiblePos, pos);

    // A size of -1 makes the next step count as a change, so the layouters always hear of it.
    m_size = v4(-1.0f, -1.0f, m_size.extract_z(), m_size.extract_w());
    // Adds back what UpdateSize took off: a window of 260 with a bar of 20 and margins of 10 and
    // 10 gives 300. A hidden bar counts too.
    SetSize_core_force(v4(visible.extract_x() + w.extract_x() + m.left_margin + m.right_margin,
                          visible.extract_y() + h.extract_y() + m.top_margin + m.bottom_margin,
                          m_size.extract_z(), m_size.extract_w()),
                       kAdjustSizeNotify);
    m_pTextObj->SetPos(v3(o.extract_x() + bx, o.extract_y() + by, 0.0f));
    return 0;
}

int32_t TextBox::AttachBar(ScrollBar*& slot, ScrollBar* bar, int32_t type, HandlerCB changed) {
    if (!m_pTextObj) return kNoTextObject;
    if (!bar) return kMissingListener;
    // The old bar loses its callbacks first; attaching the same bar again also passes through
    // here, so its registrations are not doubled.
    if (slot) DetachBar(slot, changed);
    // The slot is the member itself, so it must be set before UpdateSize, which reads the bar's
    // size through it.
    slot = bar;
    ShowBar(bar, false);
    bar->SetScrollType(ScrollBar::ScrollType(type));
    if (IsTouchBar(bar))
        bar->AddEventListener(ScrollBarTouch::CB_SCROLLBAR_CHANGED,
                              new EventCBListener(changed, this), false);
    bar->AddDeleteCallback(&TextBox::OnBarDestroyed, this);
    UpdateSize();
    // A text still waiting for its layout has no final size to place the bar by, so the bar stays
    // hidden for now.
    if (IsTextSettled()) AdjustSize();
    return 0;
}

int32_t TextBox::DetachBar(ScrollBar*& slot, HandlerCB changed) {
    ScrollBar* bar = slot;
    if (!bar) return kNothingToDo;
    if (IsTouchBar(bar))
        bar->DeleteEventCallback(ScrollBarTouch::CB_SCROLLBAR_CHANGED, changed, this);
    bar->RemoveDeleteCallback(&TextBox::OnBarDestroyed, this);
    ShowBar(bar, false);
    // Cleared before UpdateSize, so that the text area regains the bar's room.
    slot = nullptr;
    UpdateSize();
    return 0;
}

int32_t TextBox::AttachHScrollBar(ScrollBar* bar) {
    return AttachBar(m_pHScrollBar, bar, ScrollBar::SCROLL_TYPE_HORIZONTAL,
                     &TextBox::OnHScrollBarChanged);
}
int32_t TextBox::DetachHScrollBar() {
    return DetachBar(m_pHScrollBar, &TextBox::OnHScrollBarChanged);
}
int32_t TextBox::AttachVScrollBar(ScrollBar* bar) {
    return AttachBar(m_pVScrollBar, bar, ScrollBar::SCROLL_TYPE_VERTICAL,
                     &TextBox::OnVScrollBarChanged);
}
int32_t TextBox::DetachVScrollBar() {
    return DetachBar(m_pVScrollBar, &TextBox::OnVScrollBarChanged);
}

void TextBox::OnBarDestroyed(Widget* bar, void* data) {
    TextBox* box = static_cast<TextBox*>(data);
    // The slots are tested separately, so the other axis keeps its bar.
    if (bar == box->m_pHScrollBar) box->DetachHScrollBar();
    if (bar == box->m_pVScrollBar) box->DetachVScrollBar();
}

// A dragged bar scrolls the text directly: the bars are not set again from it.
void TextBox::OnHScrollBarChanged(int32_t, Handler*, Event*, void* data) {
    TextBox* box = static_cast<TextBox*>(data);
    if (!box->m_pTextObj || !box->m_pHScrollBar) return;
    v2 pos(0, 0);
    box->m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_VisiblePos, pos);
    // The position is set as a pair, so the other coordinate is read first and written back
    // unchanged.
    box->m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisiblePos,
                                        v2(box->m_pHScrollBar->GetValue(), pos.extract_y()));
}

void TextBox::OnVScrollBarChanged(int32_t, Handler*, Event*, void* data) {
    TextBox* box = static_cast<TextBox*>(data);
    if (!box->m_pTextObj || !box->m_pVScrollBar) return;
    v2 pos(0, 0);
    box->m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_VisiblePos, pos);
    box->m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisiblePos,
                                        v2(pos.extract_x(), box->m_pVScrollBar->GetValue()));
}

int32_t TextBox::SetVisiblePos(const v2& pos) {
    // The bars must follow, because AdjustSize takes the position from their values and would
    // otherwise return the text to the old place.
    if (m_pHScrollBar) m_pHScrollBar->SetValue(pos.extract_x(), false);
    if (m_pVScrollBar) m_pVScrollBar->SetValue(pos.extract_y(), false);
    return Text::SetVisiblePos(pos);
}

}  // namespace quv::ui
