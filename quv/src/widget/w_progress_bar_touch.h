// A progress bar whose fore value the finger drags: a slider at the fore bar's end, which a
// press anywhere on the bar hands the finger to, optionally held behind the back bar, with a
// label that rides on it during the drag.
#pragma once

#include "widget/w_progress_bar.h"

namespace quv::ui {

class ProgressBarTouch : public ProgressBar {
public:
    enum : int32_t { OBJ_SLIDER = 7, OBJ_PROGRESSBAR_TOUCH_END = 8 };
    enum : int32_t {
        CB_PROGRESSBAR_CHANGED = 0x10000000,
        CB_PROGRESSBAR_DRAG_BEGIN = 0x10000001,
        CB_PROGRESSBAR_DRAG_MOVE = 0x10000002,
        CB_PROGRESSBAR_DRAG_END = 0x10000003,
        CB_PROGRESSBAR_TOUCH_END = 0x10000004,
    };
    enum SliderMode : int32_t { SLIDER_MODE_NORMAL = 0, SLIDER_MODE_LIMITED_BY_BACK = 1 };
    enum : int32_t { PARTS_SLIDER = 8, PARTS_LABEL_SLIDER = 9, PARTS_PROGRESSBAR_TOUCH_END = 10 };
    enum : int32_t { DIRTY_FLAG_LABEL_SLIDER_POS = 4, DIRTY_FLAG_PROGRESSBAR_TOUCH_END = 5 };
    // A float carried bit for bit in an integer event word.
    union Union32 {
        float f;
        int32_t i;
    };

    ProgressBarTouch(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ProgressBar::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    virtual int32_t SetObjSize(const math::v4& size, int32_t obj);
    virtual int32_t GetObjSize(math::v4& size, int32_t obj);
    virtual int32_t SetSliderMode(SliderMode mode);
    virtual SliderMode GetSliderMode() const { return m_sliderMode; }
    // Moves `pWidget` under the slider, hidden until a drag.
    virtual int32_t AttachLabelSliderWidget(Widget* pWidget);
    virtual int32_t DetachLabelSliderWidget();
    virtual Widget* GetLabelSliderWidget() const { return m_partsList[PARTS_LABEL_SLIDER]; }
    virtual int32_t SetLabelSliderMode(LabelMode mode);
    virtual LabelMode GetLabelSliderMode() const { return m_labelSliderMode; }
    virtual int32_t SetLabelSliderPosMode(LabelPosMode mode);
    virtual LabelPosMode GetLabelSliderPosMode() const { return m_labelSliderPosMode; }
    virtual int32_t SetLabelSliderMargin(float margin);
    virtual float GetLabelSliderMargin() const { return m_labelSliderMargin; }

protected:
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    void CheckDirtyFlag() override;
    // The fore bar carries the slider along; the back bar renews its drag range.
    void UpdateBar(BarId id, bool bWithAnim) override;
    virtual void UpdateSliderPos(bool bWithAnim);
    virtual void UpdateSliderDragRange();
    virtual void UpdateLabelSlider(float v);
    virtual void UpdateLabelSliderPos();
    void OnTouch(Event* e) override;
    void OnDragBeginSlider(Event* e) override;
    void OnDragMoveSlider(Event* e) override;
    void OnDragEndSlider(Event* e, bool bAbort) override;
    virtual void OnDragSlider(int32_t code, bool bAbort);

    static const char* const m_widget_type;

    SliderMode m_sliderMode = SLIDER_MODE_NORMAL;
    LabelMode m_labelSliderMode = LABEL_MODE_PERCENTAGE;
    LabelPosMode m_labelSliderPosMode = LABEL_POS_MODE_CENTER;
    float m_labelSliderMargin = 5.0f;
    int32_t m_hitId = -1;
};

Widget* FactoryProgressBarTouch(Widget* parent);

}  // namespace quv::ui
