// The plane button: its plane part, press animation, fit and style animators.
#include "widget/w_plane_button.h"

#include <cmath>
#include <new>

#include "graphics/drawobj/plane_obj.h"

namespace quv::ui {

using math::v3;
using math::v4;

// Keeps one plane as the first draw part and passes sizes both ways between it and the button. The
// automatic style animator calls UpdateObjsSize, which stretches the plane on fill axes, while
// UpdateButtonSize fits the button to the plane's box plus margins on content axes. Press changes
// run separately: ChangeButtonState compares the old and new state and starts the frame strip on a
// difference.
const char* const PlaneButton::m_widget_type = "plane_button";

namespace {

// Blend 1, depth 1, lighting 1, no culling, no scissor.
constexpr uint32_t kPlaneButtonDrawStyle = 0x111;
// The widget set's unbounded limit (float bits 0x5e3ce508).
constexpr float kUnbounded = 3.4028236e18f;

class ManualImageAnimator : public StyleImageAnimator {
public:
    // Leaves the plane's size and position as they are.
    bool DoAnim() override { return true; }
};

class AutoImageAnimator : public StyleImageAnimator {
public:
    bool DoAnim() override {
        // The type test guards the cast below. With no widget, or one of another type, there is
        // nothing to fit and the result is true.
        if (!m_widget || !m_widget->IsInherit(PlaneButton::TypeName())) return true;
        graph::DrawObj::EnterSafety();
        const bool done = static_cast<PlaneButton*>(m_widget)->UpdateObjsSize();
        graph::DrawObj::FinishSafety();
        return done;
    }
};

}  // namespace

PlaneButton::PlaneButton(Widget* parent, CreateParam* param) : ButtonBase(parent, param) {
    if (auto* plane =
            new (std::nothrow) graph::PlaneObj(graph::DrawStyle::FromWord(kPlaneButtonDrawStyle))) {
        DrawPart part;
        part.draw_obj = common::SharedPtr<graph::DrawObj>(plane);
        part.check_state = true;
        m_draw_parts.push_back(part);
    }
    // m_style_type already holds its default, STYLE_AUTO, because member initializers run before
    // this body.
    SetStyleAnimator(m_style_type);
}

void PlaneButton::SetStyleAnimator(StyleType type) {
    StyleImageAnimator* animator =
        type == STYLE_MANUAL
            ? static_cast<StyleImageAnimator*>(new (std::nothrow) ManualImageAnimator)
            : new (std::nothrow) AutoImageAnimator;
    // The old animator is taken off first; if the allocation above failed, the button is left
    // without one.
    SetAnimator(nullptr);
    SetAnimator(animator);
}

ButtonBase::ButtonState PlaneButton::ChangeButtonState(ButtonState state) {
    // Read before the base call, which may change m_btn_state.
    const bool was_pressed = m_btn_state == ST_BTN_PRESS;
    const ButtonState now = ButtonBase::ChangeButtonState(state);
    m_is_pressed = now == ST_BTN_PRESS;
    // A repeated press does not restart the strip. The time covers the whole strip: 8 frames at
    // the default 16.67 ms take about 133 ms.
    if (was_pressed != m_is_pressed) DoTexAnim(m_is_pressed, m_frame_time * m_frame_num);
    return now;
}

void PlaneButton::SetFrameNum(int32_t frame_num) {
    m_frame_num = frame_num > 1 ? frame_num : 1;
    // Uses the current press flag, so a new count set during a press shows the pressed end.
    DoTexAnim(m_is_pressed, 0);
}

bool PlaneButton::UpdateObjsSize() {
    graph::DrawObj* o = GetDrawObj(OBJ_IMAGE);
    if (!o || !o->IsInherit(graph::PlaneObj::DrawObjType())) return false;
    const v3 obj_size = o->GetSize(), obj_pos = o->GetPos();
    const uint32_t adjust[3] = {m_adjust_x, m_adjust_y, m_adjust_z};
    float size[3], pos[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Relies on the order of the adjust values: those below ADJUST_CONTENT fill, the rest keep
        // the object's own size and position.
        const bool fill = adjust[axis] < ADJUST_CONTENT;
        size[axis] = fill ? m_size.at(axis) : obj_size.mVec[axis];
        pos[axis] = fill ? 0.0f : obj_pos.mVec[axis];
    }
    o->SetSize(v3(size[0], size[1], size[2]));
    o->SetPos(v3(pos[0], pos[1], pos[2]));
    return true;
}

void PlaneButton::GetFitGeometry(v4* size, v4* offs) const {
    FitBox box(kUnbounded);
    for (const DrawPart& part : m_draw_parts) {
        const graph::DrawObj* o = part.draw_obj.get();
        if (!o) continue;
        v4 c = v4(0, 0, 0, 0).xyz(o->GetPos()), e = v4(0, 0, 0, 0).xyz(o->GetSize());
        if (o->IsInherit(graph::PlaneObj::DrawObjType())) {
            const auto* plane = static_cast<const graph::PlaneObj*>(o);
            const v4 trans = v4(0, 0, 0, 0).xyz(plane->GetTrans());
            // A plane is measured as drawn, with its translation counted on both sides: scale 100
            // and translation 10 give 120.
            e = v4(0, 0, 0, 0).xyz(plane->GetScale()) + trans.kiv_quv_abs() * 2.0f;
        }
        // AddMargin takes the size first, whereas FitBox::Add takes the position first.
        AddMargin(&e, &c);
        box.Add(c, e);
    }
    box.Result(size, offs);
}

void PlaneButton::UpdateButtonSize() {
    if (!AnyAdjust(*this)) return;
    v4 fit_size, offs;
    GetFitGeometry(&fit_size, &offs);
    // The style's minimum size enters through the floor, so content smaller than the floor does
    // not shrink the button below it.
    ApplyFitSize(*this,
                 AdjustFloor(*this, m_style_vars.min_size).max(GetLayoutSize(fit_size, offs)));
}

Widget* FactoryPlaneButton(Widget* parent) {
    return new (std::nothrow) PlaneButton(parent, nullptr);
}

}  // namespace quv::ui
