// The plane button's and the state buttons' style sets.
#include "widget/w_frame_strip_style_param.h"

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_plane_button.h"
#include "widget/w_state_button_base.h"

namespace quv::ui {

// Binds the fields of two button style sets to keys and copies them to and from a button. A
// constructor ties the image set to its draw part, Create publishes the fields under their keys,
// SetEach pushes them into a widget and GetEach reads them back. Each of these three runs the base
// class step first and hands back its negative result before touching the set's own keys or
// values.
const char PlaneButtonStyleParam::m_param_name[] = "style_plane_button";
const char StateButtonBaseStyleParam::m_param_name[] = "style_state_button_base";

namespace {

// The widget set's unbounded limit (float bits 0x5e3ce508).
constexpr float kUnbounded = 3.4028236e18f;

// "frame_num" from `min_frames` up and "frame_time" from 0 up.
void AddFrameKeys(ResourceParam* serial, VisualParam* visual, int32_t* num, float* time,
                  int32_t min_frames) {
    // Either table may be absent; the one that exists gets both keys, so callers need no null test
    // of their own.
    if (visual != nullptr) {
        // The lower bound comes from the caller: 1 for the plane button and 2 for the state
        // buttons, the same as the two fields' defaults. The upper bound is the largest int32_t.
        visual->AddParam("frame_num", num, min_frames, 2147483647, 0);
        visual->AddParam("frame_time", time, 0.0f, kUnbounded, 0);
    }
    if (serial != nullptr) {
        // These calls pass a type instead of a range; the limits above are given to the visual
        // table alone.
        serial->AddParam("frame_num", num, ResourceParam::SEMANTIC_INT);
        serial->AddParam("frame_time", time, ResourceParam::SEMANTIC_FLOAT);
    }
}

}  // namespace

PlaneButtonStyleParam::PlaneButtonStyleParam() {
    // The image set is initialised before it is registered. It is a member, so the registered
    // pointer is good for as long as this style set exists.
    m_image_obj.Init();
    AddChild(&m_image_obj, "image_obj", PlaneButton::OBJ_IMAGE);
}

int32_t PlaneButtonStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    // The two arrays run in parallel: margin_keys[i] names the field margins[i] points to, for
    // both tables below. A change of order in one needs the same change in the other.
    const char* const margin_keys[4] = {"top_margin", "bottom_margin", "left_margin",
                                        "right_margin"};
    float* const margins[4] = {&m_top_margin, &m_bottom_margin, &m_left_margin, &m_right_margin};
    if (m_visual != nullptr) {
        m_visual->AddParam("style_type", &m_style_type, 0, 1, 0);
        m_visual->AddParam("adjust_min_size", &m_min_size, math::v4(0, 0, 0, 0),
                           math::v4(1000, 1000, 1000, 1000), 0);
        for (int i = 0; i < 4; ++i)
            m_visual->AddParam(margin_keys[i], margins[i], 0.0f, kUnbounded, 0);
    }
    if (m_serial != nullptr) {
        m_serial->AddParam("style_type", &m_style_type, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("adjust_min_size", &m_min_size, ResourceParam::SEMANTIC_VEC4);
        for (int i = 0; i < 4; ++i)
            m_serial->AddParam(margin_keys[i], margins[i], ResourceParam::SEMANTIC_FLOAT);
    }
    // Called outside the null checks because AddFrameKeys makes them itself.
    AddFrameKeys(m_serial, m_visual, &m_frame_num, &m_frame_time, 1);
    return 0;
}

int32_t PlaneButtonStyleParam::SetEach(Widget* widget) {
    // A set read without an identifier draws nothing.
    if (m_image_obj.m_id.GetIDHash() == 0) m_image_obj.m_color.set_at(3, 0.0f);
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // The type test must come before the cast. A widget of another class is no error: it keeps
    // what the base step did and gets 0.
    if (!widget->IsInherit(PlaneButton::TypeName())) return 0;
    auto* button = static_cast<PlaneButton*>(widget);
    button->SetStyleType(static_cast<PlaneButton::StyleType>(m_style_type));
    // Filled by position: minimum size, then top, bottom, left and right. The margins are all
    // floats, so two swapped ones would still compile.
    button->SetStyleVars(
        {m_min_size, m_top_margin, m_bottom_margin, m_left_margin, m_right_margin});
    button->SetFrameNum(m_frame_num);
    button->SetFrameTime(m_frame_time);
    return 0;
}

// The counterpart of SetEach, field for field, so a value added to one belongs in the other too.
// For a widget of another class the button fields here keep their former values.
int32_t PlaneButtonStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    if (!widget->IsInherit(PlaneButton::TypeName())) return 0;
    const auto* button = static_cast<const PlaneButton*>(widget);
    const StyleVars& vars = button->GetStyleVars();
    m_style_type = button->GetStyleType();
    m_min_size = vars.min_size;
    m_top_margin = vars.top_margin;
    m_bottom_margin = vars.bottom_margin;
    m_left_margin = vars.left_margin;
    m_right_margin = vars.right_margin;
    m_frame_num = button->GetFrameNum();
    m_frame_time = button->GetFrameTime();
    return 0;
}

StateButtonBaseStyleParam::StateButtonBaseStyleParam() {
    m_image_obj.Init();
    AddChild(&m_image_obj, "image_obj", StateButtonBase::OBJ_IMAGE);
}

int32_t StateButtonBaseStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    // The state buttons share the plane button's two keys but start at 2 frames.
    AddFrameKeys(m_serial, m_visual, &m_frame_num, &m_frame_time, 2);
    return 0;
}

int32_t StateButtonBaseStyleParam::SetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    if (!widget->IsInherit(StateButtonBase::TypeName())) return 0;
    auto* button = static_cast<StateButtonBase*>(widget);
    button->SetFrameNum(m_frame_num);
    button->SetFrameTime(m_frame_time);
    return 0;
}

int32_t StateButtonBaseStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    if (!widget->IsInherit(StateButtonBase::TypeName())) return 0;
    const auto* button = static_cast<const StateButtonBase*>(widget);
    m_frame_num = button->GetFrameNum();
    m_frame_time = button->GetFrameTime();
    return 0;
}

}  // namespace quv::ui
