// The toolbar style ("style_toolbar"): the widget style plus the positions of the holders and
// the free base and the free base's size, which hold until the next automatic layout.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class ToolbarStyleParam : public WidgetStyleParam {
public:
    // The names of the four plane-object sets, then the four keys.
    static const char* const s_names[8];

    ToolbarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget style, then, on a toolbar only, the part positions and the free base's size;
    // another widget class gets the widget style alone.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    // Names the plane-object sets, numbers them for the toolbar's parts and makes them the
    // style's child sets. Nothing calls it, so a toolbar style leaves the parts' draw objects
    // alone.
    virtual int32_t Init();

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    math::v4 m_navi_btn_base_prev_pos;
    math::v4 m_navi_btn_base_next_pos;
    math::v4 m_free_base_pos;
    math::v4 m_free_base_size;
    graph::PlaneObjParam m_planeObj[4];
    graph::TextObjParam m_textObj[2];
};

WidgetStyleParam* FactoryToolbarStyle();

}  // namespace quv::ui
