// A horizontal slider for an integer value from 0 to a maximum: a base plate, a bar from its
// left end to the knob's centre and the knob the finger drags in whole steps, with optional
// labels on the knob and at both ends; left and right keys step it.
#pragma once

#include "widget/w_parts_widget.h"

namespace quv::ui {

// Combines an integer value, three parts and up to three labels into one control. Setters that
// refuse an argument return kInvalidArg and leave the state as it was; accepted ones refresh the
// affected parts at once. The virtual Adjust and Update methods do that refreshing, and the drag
// handlers feed positions back into the same value. m_value, m_max and m_normValue belong together
// and have to be changed through these paths.
class SlideBar : public PartsWidget {
public:
    // These numbers are used directly as indices into the parts list, so they must stay equal to
    // the first three PARTS_ constants.
    enum : int32_t { OBJ_BASE = 0, OBJ_BAR = 1, OBJ_SLIDER = 2, OBJ_SLIDEBAR_END = 3 };
    enum : int32_t {
        CB_SLIDEBAR_CHANGED = 0,
        CB_SLIDEBAR_DRAG_BEGIN = 1,
        CB_SLIDEBAR_DRAG_END = 2,
        CB_SLIDEBAR_END = 3,
    };
    enum : int32_t {
        // Raised from inside UpdateLabel for a label in manual mode, with the label's id as
        // argument.
        CB_SLIDEBAR_IMMEDIATE_UPDATE_LABEL = 0x20000000,
        CB_SLIDEBAR_IMMEDIATE_END = 0x20000001,
    };
    // With TOUCH_MODE_ALL a press on the track also grabs the slider; with TOUCH_MODE_SLIDER the
    // slider has to be hit itself.
    enum TouchMode : int32_t { TOUCH_MODE_ALL = 0, TOUCH_MODE_SLIDER = 1 };
    // An id indexes the three-element label arrays and, added to PARTS_LABEL_SLIDER, the parts
    // list. LABEL_MAX is therefore slot 5.
    enum LabelId : int32_t { LABEL_SLIDER = 0, LABEL_MIN = 1, LABEL_MAX = 2 };
    enum LabelMode : int32_t { LABEL_MODE_VALUE = 0, LABEL_MODE_MANUAL = 1 };
    // SetLabelPosMode checks the range from the first to the last name, so a new mode belongs
    // between them.
    enum LabelPosMode : int32_t {
        LABEL_POS_MODE_CENTER = 0,
        LABEL_POS_MODE_UP = 1,
        LABEL_POS_MODE_DOWN = 2,
        LABEL_POS_MODE_MANUAL = 3,
    };
    enum : int32_t {
        PARTS_BASE = 0,
        PARTS_BAR = 1,
        PARTS_SLIDER = 2,
        PARTS_LABEL_SLIDER = 3,
        PARTS_LABEL_MIN = 4,
        PARTS_LABEL_MAX = 5,
        PARTS_SLIDEBAR_END = 6,
    };
    static constexpr int32_t kInvalidArg = int32_t(0x80AF008E);
    SlideBar(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        // Type names are compared by address, not by text, so callers have to pass the pointer
        // that TypeName returns.
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Left and right step the value.
    int32_t HandleKeycodeEvent(Event* e) override;
    void UpdateSize() override;

    virtual int32_t SetObjSize(const math::v4& size, int32_t obj);
    virtual int32_t GetObjSize(math::v4& size, int32_t obj);
    virtual int32_t SetTouchMode(TouchMode mode);
    TouchMode GetTouchMode() const { return m_touchMode; }
    virtual int32_t SetMaxValue(int32_t max);
    int32_t GetMaxValue() const { return m_max; }
    // Clamped into 0 .. maximum; raises nothing.
    virtual int32_t SetValue(int32_t val, bool bWithAnim);
    int32_t GetValue() const { return m_value; }
    virtual int32_t SetSliderAnim(float animTime, int32_t animFunc);
    // Both pointers are written without a test and must be valid.
    void GetSliderAnim(float* animTime, int32_t* animFunc) const {
        *animTime = m_animTime;
        *animFunc = m_animFunc;
    }
    // The slider label moves under the slider.
    virtual int32_t AttachLabelWidget(Widget* pWidget, LabelId id);
    virtual int32_t DetachLabelWidget(LabelId id);
    virtual Widget* GetLabelWidget(LabelId id) const;
    virtual int32_t SetLabelMode(LabelMode mode, LabelId id);
    virtual int32_t SetLabelPosMode(LabelPosMode mode, LabelId id);
    virtual int32_t SetLabelMargin(float margin, LabelId id);
    int32_t GetLabelMode(LabelMode& mode, LabelId id) const;
    int32_t GetLabelPosMode(LabelPosMode& mode, LabelId id) const;
    int32_t GetLabelMargin(float& margin, LabelId id) const;

protected:
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    virtual void AdjustParameter();
    virtual void UpdateSlider(bool bWithAnim);
    virtual void UpdateLabel(LabelId id);
    virtual void UpdateLabelPos(LabelId id);
    void OnTouch(Event* e) override;
    void OnDragBeginSlider(Event* e) override;
    void OnDragMoveSlider(Event* e) override;
    void OnDragEndSlider(Event* e, bool bAbort) override;
    // Shared by the start and the moves of a drag; turns the slider's current position into a
    // value.
    virtual void OnDragSlider();
    Timer* NewAnimTimer() const { return NewPartsTimer(m_animTime, m_animFunc); }

    static const char* const m_widget_type;

    TouchMode m_touchMode = TOUCH_MODE_ALL;
    // At least 1, because it is the divisor of the normalised value.
    int32_t m_max = 100;
    int32_t m_value = 0;
    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    // This array and the two below are indexed by LabelId.
    LabelMode m_labelMode[3] = {LABEL_MODE_VALUE, LABEL_MODE_VALUE, LABEL_MODE_VALUE};
    LabelPosMode m_labelPosMode[3] = {LABEL_POS_MODE_CENTER, LABEL_POS_MODE_CENTER,
                                      LABEL_POS_MODE_CENTER};
    float m_labelMargin[3] = {5.0f, 5.0f, 5.0f};
    // m_value divided by m_max, from 0 to 1. It is stale after a direct write to either until
    // AdjustParameter runs.
    float m_normValue = 0.0f;
    // The number taken from the event that began the current drag, or -1 when there is none.
    int32_t m_hitId = -1;
};

Widget* FactorySlideBar(Widget* parent);

}  // namespace quv::ui
