// The style sets of the buttons drawn as one frame strip: the plane button's ("style_plane_button":
// its image set, style type, fit variables, frame count and time) and the state buttons'
// ("style_state_button_base": image set, frame count and time). Each applies its button values
// only to its own class.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/planeobj_param.h"
#include "widget/w_button_param.h"

namespace quv::ui {

class PlaneButtonStyleParam : public ButtonBaseStyleParam {
public:
    PlaneButtonStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_image_obj;
    int32_t m_style_type = 1;
    math::v4 m_min_size{0, 0, 0, 0};
    float m_top_margin = 0, m_bottom_margin = 0, m_left_margin = 0, m_right_margin = 0;
    int32_t m_frame_num = 1;
    float m_frame_time = 16.666666f;
};

class StateButtonBaseStyleParam : public WidgetStyleParam {
public:
    StateButtonBaseStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_image_obj;
    int32_t m_frame_num = 2;
    float m_frame_time = 16.666666f;
};

}  // namespace quv::ui
