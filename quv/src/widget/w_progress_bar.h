// A value between a minimum and a maximum shown as a bar growing from the left edge of a base
// plate, optionally with a second bar behind it, a scrolling signal, a glow at the leading
// end, shadows and a label; values may also be set from any thread for the next update.
#pragma once

#include <vector>

#include "thread/mutex.h"
#include "widget/w_parts_widget.h"

namespace quv::ui {

// Holds the range, the fore and back values and the display settings, while the visible pieces are
// separate widgets kept in m_partsList and indexed by the PARTS_ numbers. Each value exists in the
// caller's units in m_value and as a place across the width in m_normValue. Work still to be done
// is noted as bits in m_dirty, which CheckDirtyFlag acts on. Derived classes extend the virtual
// steps by calling the base version and then adding their own part, as the touch variant does for
// its slider.
class ProgressBar : public PartsWidget {
public:
    // Object numbers for callers and styles. They are not indices into m_partsList: the base
    // shadow is object 5 but part 6, because the label takes part 5. GetPartsWidget translates
    // between the two.
    enum : int32_t {
        OBJ_BASE = 0,
        OBJ_BAR_FORE = 1,
        OBJ_BAR_BACK = 2,
        OBJ_SIGNAL = 3,
        OBJ_GLOW = 4,
        OBJ_BASE_SHADOW = 5,
        OBJ_BAR_SHADOW = 6,
        OBJ_PROGRESSBAR_END = 7,
    };
    enum : int32_t {
        CB_PROGRESSBAR_IMMEDIATE_UPDATE_LABEL = 0x20000000,
        CB_PROGRESSBAR_IMMEDIATE_END = 0x20000001,
    };
    enum BarMode : int32_t { BAR_MODE_SINGLE = 0, BAR_MODE_DOUBLE = 1 };
    // Used as the index into the two-element value arrays, so these must stay 0 and 1.
    enum BarId : int32_t { BAR_FORE = 0, BAR_BACK = 1 };
    // Keep these consecutive: range checks test only against the first and last mode.
    enum LabelMode : int32_t {
        LABEL_MODE_PERCENTAGE = 0,
        LABEL_MODE_VALUE = 1,
        LABEL_MODE_MANUAL = 2,
    };
    // Modes 0 to 8 index c_labelPosTable directly, so their order must match its rows.
    // LABEL_POS_MODE_MANUAL has no row and must be ruled out before the table is read.
    enum LabelPosMode : int32_t {
        LABEL_POS_MODE_CENTER = 0,
        LABEL_POS_MODE_LEFT = 1,
        LABEL_POS_MODE_RIGHT = 2,
        LABEL_POS_MODE_UP = 3,
        LABEL_POS_MODE_DOWN = 4,
        LABEL_POS_MODE_LEFT_UP = 5,
        LABEL_POS_MODE_LEFT_DOWN = 6,
        LABEL_POS_MODE_RIGHT_UP = 7,
        LABEL_POS_MODE_RIGHT_DOWN = 8,
        LABEL_POS_MODE_MANUAL = 9,
    };
    enum : int32_t {
        PARTS_BASE = 0,
        PARTS_BAR_FORE = 1,
        PARTS_BAR_BACK = 2,
        PARTS_SIGNAL = 3,
        PARTS_GLOW = 4,
        PARTS_LABEL = 5,
        PARTS_BASE_SHADOW = 6,
        PARTS_BAR_SHADOW = 7,
        PARTS_PROGRESSBAR_END = 8,
    };
    // Bit numbers for m_dirty, not masks: DIRTY_FLAG_LABEL_POS is 3 and stands for the value 8.
    enum : int32_t {
        DIRTY_FLAG_BAR_FORE = 0,
        DIRTY_FLAG_BAR_BACK = 1,
        DIRTY_FLAG_LABEL = 2,
        DIRTY_FLAG_LABEL_POS = 3,
        DIRTY_FLAG_PROGRESSBAR_END = 4,
    };
    // The top bit is set, so as an int32_t this is negative and is caught by callers that test for
    // a result below 0.
    static constexpr int32_t kInvalidArg = int32_t(0x80AF008E);

    // The style set fills this by position, so the order of the fields matters.
    struct ShadowParam {
        float offsetX = 0, offsetY = 0, marginX = 0, marginY = 0;
    };
    // One row of label placement. m_posCoeff is multiplied by half the size of the widget the
    // label sits on, so 1 reaches an edge and 0 stays at the centre; m_marginCoeff gives the
    // direction in which the margin is added.
    struct LabelPosInfo {
        math::v2 m_posCoeff;
        math::v2 m_marginCoeff;
        uint32_t m_alignX;
        uint32_t m_alignY;
    };
    static const LabelPosInfo c_labelPosTable[9];

    ProgressBar(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    // Compares addresses, not text, so callers must pass the pointer from TypeName(); an equal
    // string stored elsewhere need not match.
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Places base, shadows and bars for the new size.
    void UpdateSize() override;
    // Takes over pending values, then redraws what is dirty.
    void Update() override;

    virtual int32_t SetBarMode(BarMode mode);
    virtual BarMode GetBarMode() const { return m_barMode; }
    virtual int32_t SetMaxValue(float max);
    // The integer overloads go through float, which is exact only up to 16777216; 16777217 arrives
    // as 16777216.
    virtual int32_t SetMaxValue(int32_t max) { return SetMaxValue(static_cast<float>(max)); }
    virtual int32_t SetMaxValueAsync(float max);
    virtual int32_t SetMaxValueAsync(int32_t max) {
        return SetMaxValueAsync(static_cast<float>(max));
    }
    virtual float GetMaxValue() const { return m_max; }
    virtual int32_t SetMinValue(float min);
    virtual int32_t SetMinValue(int32_t min) { return SetMinValue(static_cast<float>(min)); }
    virtual int32_t SetMinValueAsync(float min);
    virtual int32_t SetMinValueAsync(int32_t min) {
        return SetMinValueAsync(static_cast<float>(min));
    }
    virtual float GetMinValue() const { return m_min; }
    // Clamped into the range (NaN counts as the minimum); the fore bar never passes the back
    // bar. Without animation the bar moves now, with it at the next update.
    virtual int32_t SetValue(float val, bool bWithAnim, BarId id);
    virtual int32_t SetValue(int32_t val, bool bWithAnim, BarId id) {
        return SetValue(static_cast<float>(val), bWithAnim, id);
    }
    // Any thread: the last value before the next update wins.
    virtual int32_t SetValueAsync(float val, bool bWithAnim, BarId id);
    virtual int32_t SetValueAsync(int32_t val, bool bWithAnim, BarId id) {
        return SetValueAsync(static_cast<float>(val), bWithAnim, id);
    }
    virtual float GetValue(BarId id) const;
    virtual int32_t SetBarAnim(float animTime, int32_t animFunc);
    virtual int32_t AttachLabelWidget(Widget* label);
    virtual int32_t DetachLabelWidget();
    virtual Widget* GetLabelWidget() const { return m_partsList[PARTS_LABEL]; }
    virtual int32_t SetLabelMode(LabelMode mode);
    virtual LabelMode GetLabelMode() const { return m_labelMode; }
    virtual int32_t SetLabelPosMode(LabelPosMode mode);
    virtual LabelPosMode GetLabelPosMode() const { return m_labelPosMode; }
    virtual int32_t SetLabelMargin(float margin);
    virtual float GetLabelMargin() const { return m_labelMargin; }

    void SetGlowVisible(bool show);
    void SetSignalAnim(bool on);
    bool IsSignalAnim() const;
    void SetSignalAnimTime(float t);
    float GetSignalAnimTime() const { return m_signalAnimTime; }
    void SetShadowVisible(bool show);
    void SetShadowParam(const ShadowParam& p);
    const ShadowParam& GetShadowParam() const { return m_shadowParam; }
    // Both pointers are written without a test, so neither may be null.
    void GetBarAnim(float* animTime, int32_t* animFunc) const {
        *animTime = m_animTime;
        *animFunc = m_animFunc;
    }

protected:
    // Callers may pass null for pChildObj when they only want the widget, so an override has to
    // test it before writing.
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    virtual void Sync();
    virtual void CheckDirtyFlag();
    virtual void UpdateBaseShadow();
    virtual void UpdateBar(BarId id, bool bWithAnim);
    virtual void UpdateLabel();
    virtual void UpdateLabelPos();

    // The flag must lie between 0 and 31, since a larger shift of a 32-bit value is undefined.
    bool IsDirty(int32_t flag) const { return (m_dirty >> flag) & 1u; }
    void SetDirtyFlag(int32_t flag) { m_dirty |= 1u << flag; }
    void ClearDirtyFlag(int32_t flag) { m_dirty &= ~(1u << flag); }
    Timer* NewAnimTimer() const { return NewPartsTimer(m_animTime, m_animFunc); }

    static const char* const m_widget_type;

    BarMode m_barMode = BAR_MODE_SINGLE;
    LabelMode m_labelMode = LABEL_MODE_PERCENTAGE;
    LabelPosMode m_labelPosMode = LABEL_POS_MODE_CENTER;
    float m_labelMargin = 5.0f;
    float m_max = 100.0f;
    float m_min = 0.0f;
    float m_value[2] = {0, 0};
    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    bool m_bGlowVisible = false;
    float m_signalAnimTime = 300.0f;
    bool m_bShadowVisible = false;
    ShadowParam m_shadowParam;
    // Places across the width, with 0 at the left edge and 1 at the right. Code that positions
    // around the centre subtracts 0.5 first, so 0.75 on a 200 wide bar lies 50 right of the
    // centre.
    float m_normMin = 0.0f;
    float m_normValue[2] = {0, 0};
    uint32_t m_dirty = 0;
    thread::Mutex m_mutex{"KivQVProgressBar", 0};
    float m_maxAsync = -1.0f;
    float m_minAsync = -1.0f;
    float m_valueAsync[2] = {-1.0f, -1.0f};
    bool m_bWithAnimAsync[2] = {false, false};
};

Widget* FactoryProgressBar(Widget* parent);

}  // namespace quv::ui
