// Gesture listeners of a widget: made on demand per pad port or touch slot, priority and
// widget, set up from the gesture bits and the widget's hit rectangle, and removed again.
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/core/pad_gesture_listener.h"
#include "widget/core/touch_drag_pinch_listener.h"
#include "widget/core/touch_region_listener.h"
#include "widget/core/touch_tap_listener.h"
#include "widget/core/widget.h"

namespace quv::ui {

using inputdevice::GestureListener;
using inputdevice::GestureListenerPtr;
using inputdevice::InputGestureListener;

namespace {

// Turns gesture type bits into listeners attached to the pad or to one of the two touch panels,
// and detaches them again. ApplyPadGesture and ApplyTouchGesture pass the bits to a mask method,
// which calls one apply method per gesture kind; these reuse or create a listener through
// get_or_make, while drag and pinch share one across slots. After that, hand_param looks up the
// listener of the main gesture, gives it the caller's parameter and returns it. A listener is
// found by slot, priority and owning widget, so applying the same gesture twice updates it and
// does not stack a second one.
constexpr uint32_t kTapBits = Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_MULTI_TAP;
constexpr uint32_t kLongPressBits =
    Widget::GESTURE_TYPE_LONG_PRESS | Widget::GESTURE_TYPE_LONG_PRESS_REPEAT;
// Each mask groups two types served by one listener at one priority, so removing either type
// detaches the listener for both.
constexpr uint32_t kDragBits = Widget::GESTURE_TYPE_DRAG | Widget::GESTURE_TYPE_DRAG_PINCH;
constexpr uint32_t kSlots = Environment::MAX_TOUCH;

// Tap count and repeat from the type bits; the second-named type of each pair wins.
template <class Tap>
void set_tap_count(Tap* tap, uint32_t type) {
    // With both bits set the maximum is 2. With neither, the count stays as it was, which matters
    // because the listener may be a reused one.
    if (type & Widget::GESTURE_TYPE_MULTI_TAP)
        tap->SetTapCountMax(2);
    else if (type & Widget::GESTURE_TYPE_TAP)
        tap->SetTapCountMax(1);
}
template <class LongPress>
void set_repeat(LongPress* lp, uint32_t type) {
    if (type & Widget::GESTURE_TYPE_LONG_PRESS_REPEAT)
        lp->SetRepeatEnable(true);
    else if (type & Widget::GESTURE_TYPE_LONG_PRESS)
        lp->SetRepeatEnable(false);
}

// The widget's listener of `priority` on `port`, or a new one from `make` attached there.
template <class Make>
GestureListenerPtr get_or_make(InputGestureListener* input, uint32_t port, int32_t priority,
                               Widget* owner, Make make) {
    // An existing listener comes back with its old settings; the callers write the tap count,
    // repeat flag and region again after this call.
    if (input) {
        GestureListenerPtr found = input->GetGestureListener(port, priority, owner);
        if (found) return found;
    }
    GestureListener* made = make();
    // The owner is recorded and counted before the attach, so the input never holds a listener
    // from here that doesn't name its widget yet.
    made->m_user_data = owner;
    GestureListener::IncrUserDataList(owner);
    GestureListenerPtr ptr(made);
    // A missing input or a refused attach gives an empty pointer, and the callers' dynamic_cast of
    // its null content then skips the setup.
    if (!input || input->AttachGestureListener(port, priority, ptr) < 0)
        return GestureListenerPtr();
    return ptr;
}

}  // namespace

InputGestureListener* Widget::pad_gesture_input() const {
    return m_env ? static_cast<InputGestureListener*>(m_env->m_pad_listener.get()) : nullptr;
}

InputGestureListener* Widget::touch_gesture_input(uint32_t port_id) const {
    // Port 0 is the front panel and 1 the back. Any other port gives null, which the callers treat
    // as having no input.
    if (!m_env || port_id > 1) return nullptr;
    auto& l = port_id == 0 ? m_env->m_touch_front_listener : m_env->m_touch_back_listener;
    return static_cast<InputGestureListener*>(l.get());
}

// Cuts the widget out of the pad and both touch inputs, then out of the shared user data list.
// Without an environment the three inputs are null and skipped, but the list is still cleared of
// the widget.
void Widget::forget_gesture_listeners() {
    for (InputGestureListener* input :
         {pad_gesture_input(), touch_gesture_input(0), touch_gesture_input(1)})
        if (input) input->ForgetUserData(this);
    GestureListener::DelUserDataList(this);
}

GestureListenerPtr Widget::apply_pad_gesture_tap(uint32_t port_id, uint32_t type) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l = get_or_make(pad_gesture_input(), port_id, Environment::GESTURE_PRIO_TAP,
                                       this, [&] { return new PadTapListener(port_id); });
    // The cast covers two cases at once: an empty pointer, and a listener of another class found
    // under the same priority. Both leave the listener as it is and still return it.
    if (auto* tap = dynamic_cast<PadTapListener*>(l.get())) set_tap_count(tap, type);
    return l;
}

GestureListenerPtr Widget::apply_pad_gesture_longpress(uint32_t port_id, uint32_t type) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l =
        get_or_make(pad_gesture_input(), port_id, Environment::GESTURE_PRIO_LONG_PRESS, this,
                    [&] { return new PadLongPressListener(port_id); });
    if (auto* lp = dynamic_cast<PadLongPressListener*>(l.get())) set_repeat(lp, type);
    return l;
}

// The pad handles taps and long presses here; the other type bits create nothing.
void Widget::apply_pad_gesture_mask(uint32_t port_id, uint32_t type) {
    if (type & kTapBits) apply_pad_gesture_tap(port_id, type);
    if (type & kLongPressBits) apply_pad_gesture_longpress(port_id, type);
}

// Here port_id only picks the panel; the listener is attached under touch_id, the slot of the
// finger. The other touch methods follow the same scheme.
GestureListenerPtr Widget::apply_touch_gesture_tap(uint32_t port_id, uint32_t touch_id,
                                                   const math::rect& widget_region, uint32_t type) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l =
        get_or_make(touch_gesture_input(port_id), touch_id, Environment::GESTURE_PRIO_TAP, this,
                    [&] { return new TouchTapListener(touch_id); });
    if (auto* tap = dynamic_cast<TouchTapListener*>(l.get())) {
        set_tap_count(tap, type);
        // The region is written on every call, so applying the gesture again after the widget has
        // moved or been resized brings a reused listener up to date.
        tap->m_tap_param.m_region = widget_region;
    }
    return l;
}

GestureListenerPtr Widget::apply_touch_gesture_longpress(uint32_t port_id, uint32_t touch_id,
                                                         const math::rect& widget_region,
                                                         uint32_t type) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l =
        get_or_make(touch_gesture_input(port_id), touch_id, Environment::GESTURE_PRIO_LONG_PRESS,
                    this, [&] { return new TouchLongPressListener(touch_id); });
    if (auto* lp = dynamic_cast<TouchLongPressListener*>(l.get())) {
        set_repeat(lp, type);
        lp->m_lp_param.m_region = widget_region;
    }
    return l;
}

GestureListenerPtr Widget::apply_touch_gesture_regiontrack(uint32_t port_id, uint32_t touch_id,
                                                           const math::rect& widget_region,
                                                           uint32_t) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l =
        get_or_make(touch_gesture_input(port_id), touch_id, Environment::GESTURE_PRIO_REGION_TRACK,
                    this, [&] { return new TouchRegionTrackListener(touch_id); });
    if (auto* rt = dynamic_cast<TouchRegionTrackListener*>(l.get()))
        rt->m_rt_param.m_region = widget_region;
    return l;
}

GestureListenerPtr Widget::apply_touch_gesture_mochi(uint32_t port_id, uint32_t touch_id,
                                                     const math::rect& widget_region, uint32_t) {
    if (!m_env) return GestureListenerPtr();
    GestureListenerPtr l =
        get_or_make(touch_gesture_input(port_id), touch_id, Environment::GESTURE_PRIO_MOCHI, this,
                    [&] { return new TouchMochiListener(touch_id, port_id); });
    if (auto* mc = dynamic_cast<TouchMochiListener*>(l.get()))
        mc->m_mc_param.m_region = widget_region;
    return l;
}

GestureListenerPtr Widget::apply_touch_gesture_dragpinch(uint32_t port_id, uint32_t touch_id,
                                                         const math::rect&, uint32_t type) {
    if (!m_env) return GestureListenerPtr();
    InputGestureListener* input = touch_gesture_input(port_id);
    const int32_t prio = Environment::GESTURE_PRIO_DRAG_PINCH;
    if (input) {
        // A slot that already has this widget's listener returns it at once, with m_active_max
        // left alone.
        GestureListenerPtr own = input->GetGestureListener(touch_id, prio, this);
        if (own) return own;
    }
    // One listener serves every slot on the widget, so that a second finger joins the first.
    GestureListenerPtr l;
    // For example, with the listener attached at slot 0, a second finger on slot 1 finds it there,
    // and the attach below adds slot 1 to the same object. The loop stops at the first hit and
    // does not run without an input.
    for (uint32_t slot = 0; input && slot < kSlots && !l; ++slot)
        l = input->GetGestureListener(slot, prio, this);
    if (!l) {
        auto* made = new TouchDragPinchListener(touch_id, 0);
        made->m_user_data = this;
        GestureListener::IncrUserDataList(this);
        l = GestureListenerPtr(made);
    }
    if (!input || input->AttachGestureListener(touch_id, prio, l) < 0) return GestureListenerPtr();
    if (auto* dp = dynamic_cast<TouchDragPinchListener*>(l.get())) {
        // Pinch wins over drag: both bits give 2 active touches, drag alone gives 1. A 0 means
        // neither bit was set and keeps the current limit.
        uint32_t want = (type & GESTURE_TYPE_DRAG_PINCH) ? 2 : (type & GESTURE_TYPE_DRAG) ? 1 : 0;
        if (want && dp->m_active_max != want) {
            dp->m_active_max = want;
            // The refresh follows the store, so that the slots already attached are looked at
            // under the new limit.
            dp->RefreshActiveTouch(dp->m_attached_bitmap);
        }
    }
    return l;
}

void Widget::apply_touch_gesture_mask(uint32_t port_id, uint32_t touch_id, uint32_t type) {
    // The region is always converted for the front panel.
    math::rect region = inputdevice::touchscreen::ConvertRegionCenterToTopleft(CalcHitRect(), 0);
    // The tests are independent, so one call can attach several listeners to the same slot, each
    // at its own priority.
    if (type & kTapBits) apply_touch_gesture_tap(port_id, touch_id, region, type);
    if (type & kLongPressBits) apply_touch_gesture_longpress(port_id, touch_id, region, type);
    if (type & GESTURE_TYPE_REGION_TRACK)
        apply_touch_gesture_regiontrack(port_id, touch_id, region, type);
    if (type & GESTURE_TYPE_MOCHI) apply_touch_gesture_mochi(port_id, touch_id, region, type);
    if (type & kDragBits) apply_touch_gesture_dragpinch(port_id, touch_id, region, type);
}

// The priority of the listener that takes the parameter: drag, long press, tap, region track.
static int32_t main_gesture_priority(uint32_t type) {
    // With drag and tap both set, both listeners are attached but only the drag listener gets the
    // parameter. Mochi has no place in this order: alone it gives 0, and the caller gets an empty
    // pointer although the listener is attached.
    if (type & kDragBits) return Environment::GESTURE_PRIO_DRAG_PINCH;
    if (type & kLongPressBits) return Environment::GESTURE_PRIO_LONG_PRESS;
    if (type & kTapBits) return Environment::GESTURE_PRIO_TAP;
    if (type & Widget::GESTURE_TYPE_REGION_TRACK) return Environment::GESTURE_PRIO_REGION_TRACK;
    return 0;
}

static GestureListenerPtr hand_param(InputGestureListener* input, uint32_t port, uint32_t type,
                                     Widget* owner, const inputdevice::GestureParam* param) {
    int32_t prio = main_gesture_priority(type);
    if (!input || prio == 0) return GestureListenerPtr();
    // This lookup relies on the mask method having run first, and must use the same slot, priority
    // and owner. A null param still returns the listener, unchanged.
    GestureListenerPtr l = input->GetGestureListener(port, prio, owner);
    if (l && param) l->SetGestureParam(param);
    return l;
}

GestureListenerPtr Widget::ApplyPadGesture(uint32_t port_id, uint32_t type,
                                           const inputdevice::GestureParam* param) {
    if (!m_env) return GestureListenerPtr();
    apply_pad_gesture_mask(port_id, type);
    return hand_param(pad_gesture_input(), port_id, type, this, param);
}

GestureListenerPtr Widget::ApplyTouchGesture(uint32_t port_id, uint32_t touch_id, uint32_t type,
                                             const inputdevice::GestureParam* param) {
    if (!m_env) return GestureListenerPtr();
    apply_touch_gesture_mask(port_id, touch_id, type);
    // The slot is passed as the port, since touch listeners are stored by touch_id within the
    // panel that port_id selects.
    return hand_param(touch_gesture_input(port_id), touch_id, type, this, param);
}

void Widget::remove_pad_gesture_mask(uint32_t port_id, uint32_t type) {
    // The port is checked against the slot count before any detach; a port out of range does
    // nothing.
    InputGestureListener* input = port_id < kSlots ? pad_gesture_input() : nullptr;
    if (!input) return;
    if (type & kDragBits)
        input->DetachGestureListener(port_id, Environment::GESTURE_PRIO_DRAG_PINCH, this);
    if (type & kLongPressBits)
        input->DetachGestureListener(port_id, Environment::GESTURE_PRIO_LONG_PRESS, this);
    if (type & kTapBits) input->DetachGestureListener(port_id, Environment::GESTURE_PRIO_TAP, this);
}

void Widget::remove_touch_gesture_mask(uint32_t port_id, uint32_t touch_id, uint32_t type) {
    // touch_id is checked here against the slot count and port_id inside touch_gesture_input, so a
    // bad value of either ends the call quietly.
    InputGestureListener* input = touch_id < kSlots ? touch_gesture_input(port_id) : nullptr;
    if (!input) return;
    // Region tracking stays: it follows the finger beyond the grab.
    if (type & kDragBits)
        input->DetachGestureListener(touch_id, Environment::GESTURE_PRIO_DRAG_PINCH, this);
    // Detaching names one slot. A drag listener shared by two fingers is therefore taken off this
    // slot only, and the other finger's slot is not touched.
    if (type & GESTURE_TYPE_MOCHI)
        input->DetachGestureListener(touch_id, Environment::GESTURE_PRIO_MOCHI, this);
    if (type & kLongPressBits)
        input->DetachGestureListener(touch_id, Environment::GESTURE_PRIO_LONG_PRESS, this);
    if (type & kTapBits)
        input->DetachGestureListener(touch_id, Environment::GESTURE_PRIO_TAP, this);
}

}  // namespace quv::ui
