// Environment records: resets and the focus history.
#include "widget/core/environment_records.h"

namespace quv::ui {

void HitInfo::zero() {
    const math::v4 zero4(0, 0, 0, 0);
    m_pos_world = m_pos_local = m_pos_parent = m_norm_local = m_pos_widget = zero4;
    m_quat_widget = math::quaternion(0, 0, 0, 0);
    m_size_widget = m_align_widget = zero4;
    m_is_hit = 0;
    m_hit_id = 0;
    m_widget = nullptr;
}

void GrabInfo::reset() {
    m_touch_binded = 0;
    m_touch1_id = m_touch2_id = -1;
    m_touch1_info.clear();
    m_touch2_info.clear();
    m_hit1_info.clear();
    m_hit2_info.clear();
    m_drag1_info.reset();
    m_drag2_info.reset();
    const math::v4 zero4(0, 0, 0, 0);
    m_pinch_vec = m_pinch_eye = m_pinch_up = m_pinch_rot = m_pinch_vecrot = m_pinch_size = zero4;
    m_pinch_quat = math::quaternion();
    m_grabbed_widget = nullptr;
    m_grab_num_curr = 0;
}

void FocusInfo::AddFocusHistory(Widget* src, Widget* dst, uint32_t key_code) {
    if (src == dst) return;
    if (m_num_histories == MAX_HISTORIES) {
        for (uint32_t i = 1; i < MAX_HISTORIES; ++i) m_histories[i - 1] = m_histories[i];
        --m_num_histories;
    }
    m_histories[m_num_histories++] = {src, dst, key_code};
}

void FocusInfo::RemoveFocusHistory(Widget* w) {
    if (!w) {
        m_num_histories = 0;
        return;
    }
    for (int i = static_cast<int>(m_num_histories) - 1; i >= 0; --i) {
        if (m_histories[i].src != w && m_histories[i].dst != w) continue;
        // It and every older entry go; the newer ones move to the front.
        uint32_t keep = m_num_histories - static_cast<uint32_t>(i) - 1;
        for (uint32_t k = 0; k < keep; ++k) m_histories[k] = m_histories[i + 1 + k];
        m_num_histories = keep;
        return;
    }
}

Widget* FocusInfo::FindFocusHistory(Widget* dst, uint32_t key_code) {
    uint32_t opposite;
    switch (key_code) {
        case 1:
            opposite = 2;
            break;
        case 2:
            opposite = 1;
            break;
        case 3:
            opposite = 4;
            break;
        case 4:
            opposite = 3;
            break;
        default:
            return nullptr;
    }
    for (int i = static_cast<int>(m_num_histories) - 1; i >= 0; --i) {
        if (m_histories[i].dst == dst && m_histories[i].key_code == opposite) {
            m_num_histories = static_cast<uint32_t>(i) + 1;
            return m_histories[i].src;
        }
    }
    return nullptr;
}

}  // namespace quv::ui
