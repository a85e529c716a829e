// The standard push button: a background plane and a text label kept inside four margins;
// on content-adjusted axes the label takes the text's size and the button its content's.
#pragma once

#include "widget/w_button_base.h"
#include "widget/w_button_style.h"

namespace quv::graph {
class TextObj;
}

namespace quv::ui {

class Button : public ButtonBase {
public:
    enum : int32_t { OBJ_BG = 0, OBJ_LABEL = 1, OBJ_BTN_END = 2 };
    enum StyleType : int32_t {
        STYLE_MANUAL = 0,
        STYLE_AUTO = 1,
        MIN_STYLE_TYPE = 0,
        MAX_STYLE_TYPE = 1,
        NUM_STYLE_TYPES = 2,
    };

    Button(Widget* parent, CreateParam* param);
    ~Button() override = default;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ButtonBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    void UpdateAdjustSize() override { UpdateButtonSize(); }
    using ButtonBase::GetString;
    using ButtonBase::SetString;
    using ButtonBase::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surface) override {
        return SetTexture(surface, OBJ_BG, 0);
    }
    int32_t SetString(const wstring& text) override { return SetString(text, OBJ_LABEL); }
    int32_t GetString(wstring& text) override { return GetString(text, OBJ_LABEL); }

    // Fits the label into the margin box (to its text on content axes); false to be retried
    // while the text is not laid out yet.
    virtual bool UpdateObjsSize();
    // Sizes the widget around its content and children, never below the minimum size.
    virtual void UpdateButtonSize();
    // A manual animator for STYLE_MANUAL, the automatic one for any other value.
    virtual void SetStyleAnimator(StyleType type);

    void SetStyleType(StyleType type) {
        m_style_type = type;
        SetStyleAnimator(type);
    }
    StyleType GetStyleType() const { return m_style_type; }
    void SetStyleVars(const StyleVars& vars) { m_style_vars = vars; }
    const StyleVars& GetStyleVars() const { return m_style_vars; }

    // The box of every part after the background, grown by the margins.
    void GetFitGeometry(math::v4* size, math::v4* centre) const;
    void GetChildrenFitGeometry(math::v4* size, math::v4* centre);
    math::v4 GetLayoutSize(const math::v4& size, const math::v4& centre) const {
        return ContentLayoutSize(*this, size, centre);
    }
    void AddMargin(math::v4* size, math::v4* centre) const {
        AddStyleMargin(m_style_vars, size, centre);
    }

    uint32_t m_old_adjust_x : 4 = 0;
    uint32_t m_old_adjust_y : 4 = 0;
    uint32_t m_old_adjust_z : 4 = 0;
    StyleType m_style_type = STYLE_AUTO;
    StyleVars m_style_vars = STYLE_VARS_INITAL_VALUE;

protected:
    static const char* const m_widget_type;
    graph::TextObj* LabelObj();
};

// The button's style animators: the automatic one re-fits the label.
class StyleAnimator : public AdjustWatchAnimator {};

Widget* FactoryButton(Widget* parent);

}  // namespace quv::ui
