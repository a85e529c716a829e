// A widget's draw parts: access, pending cache images and their arrival, preparation state,
// and the hand-over of the parts' draw calls.
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

graph::DrawObj* Widget::GetDrawObj(int32_t obj) {
    if (obj < 0 || static_cast<size_t>(obj) >= m_draw_parts.size()) return nullptr;
    return m_draw_parts[static_cast<size_t>(obj)].draw_obj.get();
}

int32_t Widget::SetTexture(cache::CacheImagePtr& image, int32_t obj) {
    if (obj < 0 || static_cast<size_t>(obj) >= m_draw_parts.size()) return 0;
    DrawPart& part = m_draw_parts[static_cast<size_t>(obj)];
    if (part.image.get() != image.get()) part.image = image;
    return 0;
}

bool Widget::IsPrepareObjs() const {
    for (const DrawPart& part : m_draw_parts) {
        const graph::DrawObj* o = part.draw_obj.get();
        if (part.check_state && o && (o->IsPrepare() || o->IsDirty())) return true;
    }
    return false;
}

void Widget::Update() {
    if (IsDestroy()) return;
    // By index: SetTexture and the adjust pass are virtual and may change the parts.
    for (size_t i = 0; i < m_draw_parts.size(); ++i) {
        cache::CacheImagePtr image = m_draw_parts[i].image;
        if (image && image->GetJobState() == cache::CACHE_JOB_STATE_FINISHED) {
            if (graph::SurfacePtr surface = image->GetImage()) {
                // The image of part i textures part i: the one-argument form names part 0.
                if (i == 0)
                    SetTexture(surface);
                else
                    SetTexture(surface, static_cast<int32_t>(i), 0);
                if (i < m_draw_parts.size() && m_draw_parts[i].image.get() == image.get())
                    m_draw_parts[i].image = cache::CacheImagePtr();
                // A widget sized by its content follows the new picture.
                SetAdjust(m_adjust_x, m_adjust_y, m_adjust_z);
                if (m_env)
                    m_env->EventPushBack(
                        Event(EV_STATE_READY_CACHEIMAGE, this, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
            }
        }
        if (i < m_draw_parts.size())
            if (graph::DrawObj* o = m_draw_parts[i].draw_obj.get()) o->Update();
    }
}

void Widget::OnDraw(graph::DrawInfo& info) {
    if (m_draw_parts.empty()) return;
    math::v4 color = m_color;
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    const math::matrix& world = GetWorldMatrix();
    for (DrawPart& part : m_draw_parts)
        if (part.draw_obj) part.draw_obj->OnDraw(world, color, info);
}

}  // namespace quv::ui
