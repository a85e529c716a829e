// A vertical strip of equal cells, one per entry of a comma-separated text, on which a finger
// picks an entry: a press shows the balloon on the cell under it, sliding moves it and reports
// each new cell, lifting decides, sliding off cancels until the finger comes back.
#pragma once

#include "widget/core/widget.h"

namespace quv::ui {

class DirectBar : public Widget {
public:
    enum DirectBarState : int32_t {
        ST_DBAR_NORMAL = 0,
        ST_DBAR_DRAG = 1,
        ST_DBAR_DRAG_OUT = 2,
        ST_DBAR_END = 3,
    };
    enum : int32_t { OBJ_BG = 0, OBJ_BALLOON = 1, OBJ_LABEL = 2, OBJ_DIRECT_BAR_END = 3 };
    enum : int32_t {
        CB_DIRECT_BAR_BEGIN = 0x10000000,
        CB_DIRECT_BAR_DECIDE = 0x10000001,
        CB_DIRECT_BAR_PRESS = 0x10000002,
        CB_DIRECT_BAR_DRAG_OUT = 0x10000003,
        CB_DIRECT_BAR_END = 0x10000004,
    };
    // The label's line height, from which the lines are spaced one cell apart.
    static constexpr float kLineHeight = 22.0f;

    DirectBar(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    int32_t HandleTouchEvent(Event* e) override;
    uint32_t CheckState() override;
    // Background, one-cell balloon and the label spaced one line per cell.
    void UpdateSize() override;
    void OnDraw(graph::DrawInfo& info) override;
    // A lost grab returns to idle.
    void UpdateGrab(bool) override;
    using Widget::GetString;
    using Widget::SetString;
    using Widget::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surf) override;
    // The entries of comma-separated `text`, one line each; at least one (empty) cell.
    int32_t SetString(const wstring& text, int32_t obj) override;
    int32_t GetString(wstring& text, int32_t obj) override;

    virtual int32_t SetObjColor(const math::v4& color, int32_t obj);
    virtual int32_t GetObjColor(math::v4& color, int32_t obj);
    uint32_t GetBtnNum() const { return m_btnNum; }
    int32_t GetHitNum() const { return m_hitNum; }
    DirectBarState GetDirectBarState() const { return m_state; }

protected:
    bool SetState(DirectBarState state) {
        m_state = state;
        return true;
    }
    int32_t SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3);
    void OrientNormalState(Event* e, const HitInfo& hit);
    void OrientDragState(Event* e, const HitInfo& hit, uint32_t finger);
    void OrientDragOutState(Event* e);
    // The cell under `hit`, within 0 .. cells - 1.
    int32_t GetHitNumber(const HitInfo& hit) const;
    void SetHitNumAnim(int32_t num);
    void HideBalloon();
    float CellHeight() const;
    math::v4 GetPartsSize() const;

    static const char* const m_widget_type;

    // Hides the widget's life state of the same name: the bar's touch state.
    DirectBarState m_state = ST_DBAR_NORMAL;
    math::v4 m_pressBeginPos;
    float m_fontP = 0.0f;
    uint32_t m_btnNum = 1;
    int32_t m_hitNum = -1;
    wstring m_label;
};

Widget* FactoryDirectBar(Widget* parent);

}  // namespace quv::ui
