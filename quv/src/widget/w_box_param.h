// The parameter sets of boxes and dialogs: the exclusive list ("box_base") and the box layout
// ("layout_box"), read from resources and applied through the box operations.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/widget_layout_param.h"
#include "versatileparam/widget_param.h"
#include "widget/w_box.h"

namespace quv::ui {

class BoxParam : public WidgetParam {
public:
    // Longest exclusive list taken, with its terminator.
    static constexpr int MAX_EXCLUSIVE_LIST_LEN = 256;

    BoxParam() = default;
    const char* GetParamName() const override { return m_param_name; }
    // The widget set's texts and strings, then the listed direct children join the box's
    // exclusive list; unknown ids are skipped.
    int32_t Set() override;
    int32_t Create(int mode) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    const char* m_exclusive_list = nullptr;
};

class BoxLayoutParam : public WidgetLayoutParam {
public:
    // The members start at a new box's values, so keys a resource leaves out keep them.
    BoxLayoutParam();
    const char* GetParamName() const override { return m_param_name; }
    // The widget layout, then layout type, layout variables and children adjustment.
    int32_t Set() override;
    int32_t Get() override;
    int32_t Create(int mode) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_layout_type;
    math::v4 m_min_size;
    math::v4 m_max_size;
    int32_t m_space_adjust;
    float m_space;
    float m_top_margin;
    float m_bottom_margin;
    float m_left_margin;
    float m_right_margin;
    int32_t m_children_align_x;
    int32_t m_children_align_y;
    int32_t m_children_adjust_x;
    int32_t m_children_adjust_y;
    float m_children_width;
    float m_children_height;
    bool m_boundary_mode_x;
    bool m_boundary_mode_y;

private:
    void TakeLayoutVars(const Box::LayoutVars& vars);
};

WidgetParam* FactoryBoxParam();
WidgetLayoutParam* FactoryBoxLayout();

}  // namespace quv::ui
