// The interactive scroll bar: the slider is dragged along the bar's axis, and a press beside
// it scrolls a page, again from the 15th move while the finger stays down; every change the
// user makes is reported.
#pragma once

#include "widget/w_scroll_bar.h"

namespace quv::ui {

class ScrollBarTouch : public ScrollBar {
public:
    enum : int32_t {
        CB_SCROLLBAR_CHANGED = 0x10000000,
        CB_SCROLLBAR_DRAG_BEGIN = 0x10000001,
        CB_SCROLLBAR_DRAG_END = 0x10000002,
        CB_SCROLLBAR_TOUCH_END = 0x10000003,
    };
    enum : int32_t {
        CB_SCROLLBAR_IMMEDIATE_PAGE_SCROLL = 0x20000000,
        CB_SCROLLBAR_TOUCH_IMMEDIATE_END = 0x20000001,
    };
    enum PageScrollMode : int32_t {
        PAGE_SCROLL_MODE_OFF = 0,
        PAGE_SCROLL_MODE_AUTO = 1,
        PAGE_SCROLL_MODE_MANUAL = 2,
    };
    enum PageScrollDirection : int32_t { PAGE_SCROLL_DIR_LOW = -1, PAGE_SCROLL_DIR_HIGH = 1 };
    // Moves that only count after a page-scroll press, before the repeat starts.
    static constexpr int32_t kRepeatMoves = 15;

    ScrollBarTouch(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollBar::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    int32_t HandlePointEvent(Event* e) override;
    int32_t HandleTouchEvent(Event* e) override;

    virtual int32_t SetPageScrollMode(PageScrollMode mode);
    PageScrollMode GetPageScrollMode() const { return m_pageScrollMode; }

protected:
    // The slider is dragged along the axis within the base.
    void UpdateSlider(bool bWithAnim) override;
    virtual void OnTouch(Event* e);
    void OnDragBeginSlider(Event* e) override;
    void OnDragMoveSlider(Event* e) override;
    void OnDragEndSlider(Event* e, bool bAbort) override;
    virtual void OnDragSlider();
    void PageScroll();

    static const char* const m_widget_type;

    PageScrollMode m_pageScrollMode = PAGE_SCROLL_MODE_AUTO;
    int32_t m_hitId = -1;
    int32_t m_touchCount = 0;
};

Widget* FactoryScrollBarTouch(Widget* parent);

}  // namespace quv::ui
