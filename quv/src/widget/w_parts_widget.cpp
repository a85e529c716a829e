// Routing, colour and readiness of the widgets made of parts.
#include "widget/w_parts_widget.h"

#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "misc/timer/timer.h"

namespace quv::ui {

uint32_t PartsWidget::CheckState() {
    if (IsDestroy()) return m_state;
    if (IsPrepareObjs()) return STATE_PREPARE;
    for (Widget* part : m_partsList)
        if (part && part != this && part->m_state == STATE_PREPARE) return STATE_PREPARE;
    return STATE_READY;
}

int32_t PartsWidget::SetColor_core(const math::v4& c) {
    Widget::SetColor_core(c);
    for (Widget* part : m_partsList)
        if (part && part != this) part->SetColor(c, nullptr, ANIM_COLOR, TIMER_QUEUE_PUSH, 0.0f);
    return 0;
}

graph::DrawObj* PartsWidget::GetDrawObj(int32_t obj) {
    int32_t child = 0;
    Widget* part = GetPartsWidget(obj, &child);
    if (!part) return nullptr;
    return part == this ? Widget::GetDrawObj(obj) : part->GetDrawObj(child);
}

int32_t PartsWidget::SetTexture(const graph::SurfacePtr& surf, int32_t obj, uint32_t idx) {
    int32_t child = 0;
    Widget* part = GetPartsWidget(obj, &child);
    if (!part) return -1;
    if (part != this) return part->SetTexture(surf, child, idx);
    graph::DrawObj* o = Widget::GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surf, idx);
    return 0;
}

int32_t PartsWidget::SetObjColor(const math::v4& color, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetColor(color);
    return 0;
}

int32_t PartsWidget::GetObjColor(math::v4& color, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    color = o->GetColor();
    return 0;
}

void PartsWidget::AddBasePlane() {
    auto* base = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
    if (!base) return;
    DrawPart part;
    part.draw_obj = common::SharedPtr<graph::DrawObj>(base);
    part.check_state = true;
    part.sync_size = true;
    m_draw_parts.push_back(part);
}

void PartsWidget::SyncSizedParts() {
    const math::v3 size(m_size.at(0), m_size.at(1), m_size.at(2));
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
}

Timer* NewPartsTimer(float msec, int32_t func) {
    Timer* t = new (std::nothrow) Timer;
    if (t) t->InitTimer(msec, func, Timer::REPEAT_NONE, -1, nullptr);
    return t;
}

}  // namespace quv::ui
