// The widget transform: local T(pos) R(quat) S(scale) under the parent's world matrix.
#include "widget/core/widget.h"

namespace quv::ui {

void Widget::UpdateMatrix() {
    if (m_parent) m_parent->UpdateMatrix();
    if (m_update_flag & UPDATE_MATRIX_LOCAL) {
        m_local_matrix = math::matrix::Translation(m_pos) * math::matrix(m_local_quat) *
                         math::matrix::Scale(m_scale.xyz());
        m_update_flag &= ~UPDATE_MATRIX_LOCAL;
        m_update_flag |= UPDATE_MATRIX_WORLD;
    }
    if (m_update_flag & UPDATE_MATRIX_WORLD) {
        m_world_matrix = m_parent ? m_parent->m_world_matrix * m_local_matrix : m_local_matrix;
        m_world_quat = m_parent ? m_parent->m_world_quat * m_local_quat : m_local_quat;
        m_inv_world_matrix = m_world_matrix.inverse();
        m_update_flag &= ~UPDATE_MATRIX_WORLD;
    }
}

void Widget::SetPos_core(const math::v4& pos) {
    m_pos = math::v4(pos.extract_x(), pos.extract_y(), pos.extract_z(), 1.0f);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
}

}  // namespace quv::ui
