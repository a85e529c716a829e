// A widget made of part widgets (its plates, bars and knobs, by a class's own parts index):
// draw-object routing, colour and readiness over the parts, and the dragged-slider plumbing,
// shared by the bar widgets.
#pragma once

#include <vector>

#include "widget/core/widget.h"

namespace quv::ui {

class PartsWidget : public Widget {
public:
    using PartsList = std::vector<Widget*>;

    using Widget::Widget;

    // Preparing while an own draw object or any part prepares.
    uint32_t CheckState() override;
    // The widget's colour (clamped) and, unclamped, every other part's.
    int32_t SetColor_core(const math::v4& c) override;
    // Object `obj` of its part; the widget's own for a part that is the widget itself.
    graph::DrawObj* GetDrawObj(int32_t obj) override;
    using Widget::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surf, int32_t obj, uint32_t idx) override;
    // -1 without such an object.
    virtual int32_t SetObjColor(const math::v4& color, int32_t obj);
    virtual int32_t GetObjColor(math::v4& color, int32_t obj);

    // The slider's drag gestures, handed to the drag hooks of the widget in `data`.
    static void OnDragSliderEvent(int32_t type, Handler* h, Event* e, void* data);

    // Point and touch events pass OnTouch first, then the usual handling.
    int32_t HandlePointEvent(Event* e) override;
    int32_t HandleTouchEvent(Event* e) override;

protected:
    // The part of draw object `obj` and, through `pChildObj`, the object's index in it.
    virtual Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) = 0;
    // Adds the plane draw part a bar widget draws itself with, sized with the widget.
    void AddBasePlane();
    // Draw parts flagged sync_size take the widget's size.
    void SyncSizedParts();
    // Makes `slider` report its drag begin, move, end and abort to the hooks below.
    void ListenSliderDrag(Widget* slider);
    // What a bar that follows a finger does with a point or touch event; nothing by default.
    virtual void OnTouch(Event*) {}
    virtual void OnDragBeginSlider(Event*) {}
    virtual void OnDragMoveSlider(Event*) {}
    virtual void OnDragEndSlider(Event*, bool) {}
    // A point or touch press hands its finger to `slider` (when there is one) and is consumed.
    static void GrabSliderOnPress(Event* e, Widget* slider);
    // Raises `code` with data word 0 = `d0`.
    int32_t Raise(int32_t code, int32_t d0);

    PartsList m_partsList;
};

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
int32_t SaturatedInt(float v);
// A number as the wide text "%d".
wstring NumberText(int32_t number);

// Left and right keys step an integer value within lo .. hi: a press at an end does nothing and
// is not consumed, a held key at an end sets that end and is consumed. True with `*to` set
// when a value is to be set; false for other keys and actions.
bool KeyStep(Event* e, int32_t value, int32_t lo, int32_t hi, int32_t* to);

// The parts' plain timer: `msec` long along `func`, no repeat; null when it cannot be had.
Timer* NewPartsTimer(float msec, int32_t func);

}  // namespace quv::ui
