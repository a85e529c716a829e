// The progress bar's bar and signal widgets and their planes.
#include "widget/w_progress_bar_parts.h"

#include <new>

#include "misc/timer/timer.h"
#include "widget/w_progress_signal_shader.h"

namespace quv::ui::progressbar {

using math::v4;

// Provides the planes and small widgets that a progress bar is drawn with. PlanePart holds one
// plane, passes its own size on to it and draws it with the widget's combined alpha. Bar supplies
// a BarObj, which narrows its border columns for the length of one draw, and ProgressSignal
// supplies a plane with the signal shader. StartAnim shows the signal and installs a looping
// timer, AnimFunc turns the timer's value into a texture region, and StopAnim removes the listener
// and hides the widget.
const char* const BarObj::m_drawobj_type = "BarObj";
const char* const ProgressSignalObj::m_drawobj_type = "ProgressSignalObj";
const char* const Bar::m_widget_type = "bar";
const char* const ProgressSignal::m_widget_type = "progress_signal";

void BarObj::OnDraw(const math::matrix& world, const v4& color, graph::DrawInfo& info) {
    graph::SurfacePtr surface;
    GetTexture(surface, 0);
    const DivMode mode = GetDivMode();
    // Only a textured plane with three columns can have borders that collide, so everything else
    // is drawn as it stands.
    if ((mode != DIV_3_1 && mode != DIV_3_3) || !surface || !IsLayoutPending()) {
        DrawPlane(world, color, info);
        return;
    }
    // Leaves before any border state changes when nothing would be visible. The negated test also
    // catches a NaN alpha.
    if (!m_visible || !m_shader || !(color.at(3) * m_color.at(3) > 0)) return;
    const float ratio = GetDivBorderRatioH();
    const float texture_w = static_cast<float>(surface->m_width);
    const float width = GetSize().extract_x();
    // The ratio times the texture width is one border's width. With ratio 0.25 and a 64 wide
    // texture both borders need 32, so on a 20 wide bar the ratio becomes 20 * 0.5 / 64 = 0.15625,
    // which is 10 for each border.
    if (ratio * texture_w * 2 > width) {
        MarkDivChanged();
        m_bAdjusted = true;
        PutDivBorderRatioH(width * 0.5f / texture_w);
    } else if (m_bAdjusted) {
        MarkDivChanged();
        m_bAdjusted = false;
    }
    DrawPlane(world, color, info);
    // Puts the configured ratio back. Otherwise the next draw would start from the reduced one and
    // the borders would not widen again as the bar grows.
    PutDivBorderRatioH(ratio);
}

ProgressSignalObj::ProgressSignalObj(const graph::DrawStyle& style) : PlaneObj(style) {
    SetShader(ProgressSignalShader::GetInstance());
}

PlanePart::PlanePart(Widget* parent, CreateParam* param, graph::PlaneObj* plane)
    : Widget(parent, param) {
    EnableEvent(EV_STATE);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    // The plane comes from a non-throwing new and may be null; the widget then has no draw part.
    if (!plane) return;
    DrawPart part;
    // The shared pointer takes ownership here, so the caller must not delete the plane.
    part.draw_obj = common::SharedPtr<graph::DrawObj>(plane);
    part.check_state = true;
    part.sync_size = true;
    m_draw_parts.push_back(part);
}

uint32_t PlanePart::CheckState() {
    // Only the two starting states can move on to ready, and only once no object is still
    // preparing; any other state is returned unchanged.
    if ((m_state == STATE_INIT || m_state == STATE_PREPARE) && !IsPrepareObjs()) return STATE_READY;
    return m_state;
}

void PlanePart::UpdateSize() {
    const math::v3 size(m_size.at(0), m_size.at(1), m_size.at(2));
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
}

void PlanePart::OnDraw(graph::DrawInfo& info) {
    v4 color = m_color;
    // Works on a copy, so m_color keeps its own alpha. An alpha of 0.8 with sums of 0.5 and 1
    // draws at 0.4.
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    for (DrawPart& part : m_draw_parts)
        if (part.draw_obj) part.draw_obj->OnDraw(m_world_matrix, color, info);
}

int32_t PlanePart::SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surface, index);
    return 0;
}

int32_t PlanePart::GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->GetTexture(surface, index);
    return 0;
}

Bar::Bar(Widget* parent, CreateParam* param)
    : PlanePart(parent, param, new (std::nothrow) BarObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE)) {}

ProgressSignal::ProgressSignal(Widget* parent, CreateParam* param)
    : PlanePart(parent, param, [] {
          auto* plane = new (std::nothrow) ProgressSignalObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
          // The region set by AnimFunc runs past the texture's right edge, so the texture has to
          // repeat horizontally.
          if (plane) plane->SetForceRepeatS();
          return plane;
      }()) {
    Hide(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL, 0.0f);
}

void ProgressSignal::StartAnim(float animTime) {
    // A restart only removes the old listener, as the widget is already showing.
    if (m_bAnim)
        KillAnim(ANIM_WIDGET_EXT);
    else
        Show(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL, 0.0f);
    m_bAnim = true;
    auto* timer = new (std::nothrow) Timer;
    if (!timer) return;
    timer->InitTimer(animTime, Timer::FUNC_LINEAR, Timer::REPEAT_LOOP, -1, nullptr);
    auto* listener = new (std::nothrow) AnimListener(timer, this, &AnimFunc, nullptr, nullptr);
    if (!listener) {
        // No listener took the timer over, so it still belongs to this function.
        delete timer;
        return;
    }
    SetAnimListener(ANIM_WIDGET_EXT, listener, TIMER_QUEUE_CLEARALL);
}

void ProgressSignal::StopAnim() {
    m_bAnim = false;
    KillAnim(ANIM_WIDGET_EXT);
    Hide(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL, 0.0f);
}

void ProgressSignal::AnimFunc(Timer* timer, AnimListener*, void* widget, void*, void*) {
    auto* self = static_cast<ProgressSignal*>(widget);
    // Object 0 is the plane made in the constructor, which is why the cast to PlaneObj below
    // holds.
    graph::DrawObj* obj = self->GetDrawObj(0);
    if (!obj) return;
    graph::SurfacePtr surface;
    obj->GetTexture(surface, 0);
    // A texture without width counts as none.
    if (!surface || surface->m_width == 0) return;
    // Dividing by the texture width gives the number of repeats: a 200 wide signal with a 50 wide
    // texture shows 4. The timer's value is the left start, so 0.5 begins half a texture in.
    const float w = self->GetSize(GET_CURRENT).at(0);
    static_cast<graph::PlaneObj*>(obj)->SetTexRegion(
        v4(timer->GetValue(), 0, w / static_cast<float>(surface->m_width), 1));
}

}  // namespace quv::ui::progressbar
