// The push button: draw parts, label fit, widget fit and the style animators.
#include "widget/w_button.h"

#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"

namespace quv::ui {

using math::v2;
using math::v3;
using math::v4;

// IsInherit compares this pointer and not the characters, so callers must pass TypeName(); another
// string with the same text need not match.
const char* const Button::m_widget_type = "button";

namespace {

// Blend 1, depth 1, lighting 1, no culling, no scissor.
constexpr uint32_t kButtonDrawStyle = 0x111;
// The empty fit box's corners.
constexpr float kEmptyBoxExtent = 9.2233720368547758e18f;

// Clears the fourth component so that it cannot enter the fit box.
v4 Xyz0(const v4& v) {
    return v4(v.at(0), v.at(1), v.at(2), 0.0f);
}

// True for the modes in which the axis does not take its size from content; UpdateObjsSize centres
// the label between the margins only on these.
bool FillMode(uint32_t mode) {
    return mode == Widget::ADJUST_NONE || mode == Widget::ADJUST_PARENT;
}

class ManualAnimator : public StyleAnimator {
public:
    // Reports completion at once and never touches the label.
    bool DoAnim() override { return true; }
};

class AutoAnimator : public StyleAnimator {
public:
    bool DoAnim() override {
        // True ends the animation, so a missing widget or one of another class is not retried.
        if (!m_widget || !m_widget->IsInherit(Button::TypeName())) return true;
        graph::DrawObj::EnterSafety();
        // The result is held so that FinishSafety runs before returning, whether or not the fit
        // succeeded.
        const bool done = static_cast<Button*>(m_widget)->UpdateObjsSize();
        graph::DrawObj::FinishSafety();
        return done;
    }
};

}  // namespace

Button::Button(Widget* parent, CreateParam* param) : ButtonBase(parent, param) {
    const graph::DrawStyle style = graph::DrawStyle::FromWord(kButtonDrawStyle);
    // The parts are pushed in the order of OBJ_BG and OBJ_LABEL, because they are looked up by
    // those indices.
    DrawPart bg;
    bg.draw_obj = common::SharedPtr<graph::DrawObj>(new graph::PlaneObj(style));
    bg.check_state = true;
    bg.sync_size = true;
    m_draw_parts.push_back(bg);
    DrawPart label;
    label.draw_obj = common::SharedPtr<graph::DrawObj>(new graph::TextObj(style));
    label.check_state = true;
    label.draw_forward = true;
    m_draw_parts.push_back(label);
    // Runs once both parts exist. Virtual calls made during construction resolve to Button's
    // versions, so a derived class's SetStyleAnimator is not used here.
    UpdateSize();
    SetStyleAnimator(m_style_type);
}

void Button::SetStyleAnimator(StyleType type) {
    // The cast gives both branches a common type, as the two animator classes do not convert to
    // each other.
    StyleAnimator* animator = type == STYLE_MANUAL
                                  ? static_cast<StyleAnimator*>(new (std::nothrow) ManualAnimator)
                                  : new (std::nothrow) AutoAnimator;
    // The previous animator is detached before the new one is set; if the allocation failed, the
    // button is left with none.
    SetAnimator(nullptr);
    SetAnimator(animator);
}

graph::TextObj* Button::LabelObj() {
    graph::DrawObj* o = GetDrawObj(OBJ_LABEL);
    return o && o->IsInherit(graph::TextObj::DrawObjType()) ? static_cast<graph::TextObj*>(o)
                                                            : nullptr;
}

bool Button::UpdateObjsSize() {
    graph::TextObj* label = LabelObj();
    if (!label) return false;
    bool adjust_x = false, adjust_y = false;
    label->GetLayoutAttribute(graph::TextLayoutAttribute_AdjustX, adjust_x);
    label->GetLayoutAttribute(graph::TextLayoutAttribute_AdjustY, adjust_y);
    const bool content_x = m_adjust_x == ADJUST_CONTENT, content_y = m_adjust_y == ADJUST_CONTENT;
    v2 bounds(0, 0);
    // Measured text matters only where both the text and the button adjust to content on the same
    // axis; otherwise unfinished text does not hold up the fit.
    if ((adjust_x && content_x) || (adjust_y && content_y))
        if (label->GetBounds(bounds) != 0) return false;
    const StyleVars& s = m_style_vars;
    // A button 200 wide with margins of 10 left and 30 right leaves 160 for the label.
    v4 size = m_size - v4(s.left_margin + s.right_margin, s.top_margin + s.bottom_margin, 0, 0);
    v2 attr_size(0, 0);
    label->GetLayoutAttribute(graph::TextLayoutAttribute_Size, attr_size);
    if (content_x) size.set_x(adjust_x ? bounds.extract_x() : attr_size.extract_x());
    if (content_y) size.set_y(adjust_y ? bounds.extract_y() : attr_size.extract_y());
    if (m_adjust_z == ADJUST_CONTENT) size.set_z(0.0f);
    // Margins larger than the button would give a negative size, so 30 less 40 becomes 0.
    size = size.max(v4(0, 0, 0, 0));
    const v3 new_size = size.xyz();
    if (!(label->GetSize() == new_size)) label->SetSize(new_size);
    v3 pos = label->GetPos();
    // Uneven margins shift the label's centre: 10 left and 30 right give -10, midway between the
    // edges at -90 and 70 of a button 200 wide. A label of zero width keeps its position.
    if (new_size.extract_x() != 0 && FillMode(m_adjust_x))
        pos = v3((s.left_margin - s.right_margin) * 0.5f, pos.extract_y(), pos.extract_z());
    // The order is reversed for y: 30 at the bottom and 10 at the top give +10, towards the top.
    if (new_size.extract_y() != 0 && FillMode(m_adjust_y))
        pos = v3(pos.extract_x(), (s.bottom_margin - s.top_margin) * 0.5f, pos.extract_z());
    if (!(label->GetPos() == pos)) label->SetPos(pos);
    return true;
}

void Button::GetFitGeometry(v4* size, v4* centre) const {
    FitBox box(kEmptyBoxExtent);
    for (size_t i = 1; i < m_draw_parts.size(); ++i) {
        const graph::DrawObj* o = m_draw_parts[i].draw_obj.get();
        if (!o) continue;
        v4 s = v4(0, 0, 0, 0).xyz(o->GetSize()), c = v4(0, 0, 0, 0).xyz(o->GetPos());
        // Margins are added to each part before it joins the box, and may move its centre as well
        // as enlarge it.
        AddMargin(&s, &c);
        box.Add(c, s);
    }
    box.Result(size, centre);
}

void Button::GetChildrenFitGeometry(v4* size, v4* centre) {
    FitBox box(kEmptyBoxExtent);
    // Children join at their current size and position without margins, unlike the draw parts.
    for (Widget* child : m_children)
        box.Add(Xyz0(child->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0))),
                Xyz0(child->GetSize(GET_CURRENT)));
    box.Result(size, centre);
}

void Button::UpdateButtonSize() {
    if (!AnyAdjust(*this)) return;
    v4 content_size, content_centre, children_size, children_centre;
    GetFitGeometry(&content_size, &content_centre);
    GetChildrenFitGeometry(&children_size, &children_centre);
    const v4 l1 = GetLayoutSize(content_size, content_centre);
    const v4 l2 = GetLayoutSize(children_size, children_centre);
    // The largest value wins per component: a minimum width of 80, children needing 120 and a
    // label needing 100 give 120.
    ApplyFitSize(*this, AdjustFloor(*this, m_style_vars.min_size).max(l2).max(l1));
}

Widget* FactoryButton(Widget* parent) {
    return new (std::nothrow) Button(parent, nullptr);
}

}  // namespace quv::ui
