// What a widget asks of its scene's camera: re-sorting, camera refresh, and the projected clip
// and hit rectangles.
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace quv::ui {

using math::v4;

Scene* Widget::SceneObject() const {
    return m_scene && m_scene->IsInherit(Scene::TypeName()) ? static_cast<Scene*>(m_scene)
                                                            : nullptr;
}

Camera* Widget::GetCamera() const {
    Scene* scene = SceneObject();
    return scene ? scene->GetCamera() : nullptr;
}

void Widget::UpdateSortOrder() {
    if (Camera* camera = GetCamera()) camera->m_update_zlist = true;
}

void Widget::UpdateCameraParams() {
    if (Camera* camera = GetCamera()) camera->UpdateParams();
}

math::rect Widget::ProjectRect(const v4& center, const v4& size) {
    Camera* camera = GetCamera();
    if (!camera) return math::rect(center.extract_x(), center.extract_y(), 0.0f, 0.0f);
    const v4 c = camera->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    const float d = c.extract_z() - center.extract_z();
    // At the camera's own depth the factor is -1, which the rectangle turns into size 0.
    const float k = d == 0.0f ? -1.0f : camera->m_focus_dist / d;
    const v4 e = m_world_matrix * size.insert_w(0.0f);
    return math::rect(center.extract_x() * k, center.extract_y() * k, e.extract_x() * k,
                      e.extract_y() * k);
}

math::rect Widget::CalcClipRect() {
    UpdateMatrix();
    return ProjectRect(GetWorldPos(), m_size);
}

math::rect Widget::CalcHitRect() {
    UpdateMatrix();
    return ProjectRect(GetHitBoxCenter(), GetHitBoxSize(GET_CURRENT) * GetScale(GET_CURRENT));
}

}  // namespace quv::ui
