// The plain, transposing and four ladder effectors.
#include "widget/w_list_view_effector.h"

#include "widget/core/widget.h"
#include "widget/w_list_view_model.h"

namespace quv::ui::listview {

using math::v2;
using math::v4;

// Moves cells and headers to their computed places, either as given or displaced by the ladder
// stretch. The base effector lets cells glide, while the transposing one runs the position through
// the virtual Transpose and places the result at once. A ladder effector needs Init first: its
// displacement is m_delta at the pulled end and shrinks linearly to nothing at m_hit.
void CoordinateEffector::SetPos(Cell* cell, const v2& pos, float) const {
    cell->SetPos(pos, true);
}

void CoordinateEffector::SetPos(Widget* widget, const v4& pos, float) const {
    widget->SetPos(pos, nullptr, Widget::ANIM_MOVE, 0, 0.0f);
}

void TransposeEffector::SetPos(Cell* cell, const v2& pos, float half) const {
    cell->SetPos(Transpose(pos, half), false);
}

void TransposeEffector::SetPos(Widget* widget, const v4& pos, float half) const {
    const v2 t = Transpose(v2(pos.extract_x(), pos.extract_y()), half);
    widget->SetPos(v4(t.extract_x(), t.extract_y(), pos.extract_z(), pos.extract_w()), nullptr,
                   Widget::ANIM_MOVE, 0, 0.0f);
}

// Transpose takes m_delta off a slot at the pulled end, so adding it here turns displayed
// positions back into slot positions.
v2 LadderEffector::GetRange(const v2& range) const {
    return v2(range.extract_x() + m_delta, range.extract_y() + m_delta);
}

namespace {
float Rate(float delta, float span) {
    // The span is 0 when the hit lies on the pulled end itself; a rate of 0 avoids the division.
    return span == 0 ? 0.0f : delta / span;
}
}  // namespace

void VerticalForwardEffector::Init(const v2& edge, const v4&, const v4&, float hit) {
    m_hit = hit;
    m_delta = edge.extract_x();
    m_rate = Rate(m_delta, hit);
}

v2 VerticalForwardEffector::Transpose(const v2& pos, float half) const {
    const float L = pos.extract_y() + half, T = pos.extract_y() - half;
    // With m_delta 40 and m_hit -200 the rate is -0.2: an item whose top edge L is 0 moves down by
    // 40, one with L at -100 by 20. An item reaching below m_hit stays put unless L is exactly 0.
    if (T < m_hit && L != 0) return pos;
    return v2(pos.extract_x(), pos.extract_y() - m_delta + L * m_rate);
}

void VerticalBackwardEffector::Init(const v2& edge, const v4&, const v4& view_box, float hit) {
    m_hit = hit;
    m_delta = edge.extract_y();
    m_base = view_box.extract_w();
    m_rate = Rate(m_delta, hit - m_base);
}

v2 VerticalBackwardEffector::Transpose(const v2& pos, float half) const {
    const float L = pos.extract_y() + half, T = pos.extract_y() - half;
    // The mirror case, measured from m_base: with base -1000, hit -800 and delta -40, a bottom
    // edge T of -900 moves up by 20.
    if (L > m_hit && T != m_base) return pos;
    return v2(pos.extract_x(), pos.extract_y() - m_delta - (m_base - T) * m_rate);
}

void HorizontalForwardEffector::Init(const v2& edge, const v4&, const v4&, float hit) {
    m_hit = hit;
    m_delta = edge.extract_x();
    m_rate = Rate(m_delta, hit);
}

v2 HorizontalForwardEffector::Transpose(const v2& pos, float half) const {
    const float L = pos.extract_x() - half, T = pos.extract_x() + half;
    if (T > m_hit && L != 0) return pos;
    return v2(pos.extract_x() - m_delta + L * m_rate, pos.extract_y());
}

void HorizontalBackwardEffector::Init(const v2& edge, const v4&, const v4& view_box, float hit) {
    m_hit = hit;
    m_delta = edge.extract_y();
    m_base = view_box.extract_z();
    m_rate = Rate(m_delta, hit - m_base);
}

v2 HorizontalBackwardEffector::Transpose(const v2& pos, float half) const {
    const float L = pos.extract_x() - half, T = pos.extract_x() + half;
    if (L < m_hit && T != m_base) return pos;
    return v2(pos.extract_x() - m_delta - (m_base - T) * m_rate, pos.extract_y());
}

}  // namespace quv::ui::listview
