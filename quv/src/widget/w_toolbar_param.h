// The toolbar's parameter, layout and handler sets: navigation type and button references
// ("toobar_base"), bar and navigation layout ("layout_toolbar"), and "handler_toolbar".
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "versatileparam/widget_param.h"

namespace quv::ui {

class ToolbarParam : public WidgetParam {
public:
    // The background and the free base take the textures "texture_bg" and "texture_free_base".
    ToolbarParam();
    const char* GetParamName() const override { return m_param_name; }
    // The widget set's texts and textures, then the navigation type and the referenced buttons.
    int32_t Set() override;
    int32_t Get() override;
    int32_t Create(int mode) override;
    int32_t Init();

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_navi_type;
    IDParam m_id_navi_prev;
    IDParam m_id_navi_next;
};

class ToolbarLayoutParam : public WidgetLayoutParam {
public:
    ToolbarLayoutParam();
    const char* GetParamName() const override { return m_param_name; }
    // The widget layout, then the bar's layout, navigation layout and free-base layout types.
    int32_t Set() override;
    int32_t Get() override;
    int32_t Create(int mode) override;
    int32_t Init();

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_layout_type;
    // A resource without "navi_layout_type" puts the buttons at the bottom, not where a new
    // toolbar has them.
    int32_t m_navi_layout_type;
    int32_t m_free_base_layout_type;
    // Neither read nor applied.
    math::v4 m_item_margin;
};

class ToolbarHandlerParam : public WidgetHandlerParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

WidgetParam* FactoryToolbarParam();
WidgetLayoutParam* FactoryToolbarLayout();
WidgetHandlerParam* FactoryToolbarHandler();

}  // namespace quv::ui
