// The eased move of the view.
#include "Comic/Animation.h"

#include <cmath>

#include "Comic/ViewFrame.h"

void Animation::Init(AnimSample const* from, AnimSample const* to, float duration, Mode mode,
                     float delay, float hold) {
    m_start = m_current = *from;
    m_end = *to;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_mode = mode;
    m_delay = delay;
    m_hold = hold;
}

bool Animation::Update(float dt) {
    if (m_delay > 0.0f) {
        m_delay -= dt;
        return false;
    }
    if (m_elapsed > m_duration) {
        m_hold -= dt;
        return m_hold < 0.0f;
    }
    m_elapsed += dt;
    // A move of no length is at its end at once (not 0 / 0 with a frame of no time).
    float t = m_elapsed > m_duration || m_duration <= 0.0f ? 1.0f : m_elapsed / m_duration;
    bool arrived = t >= 1.0f;
    if (m_mode == Smooth) {
        float s = std::sin(t * 1.5707964f);
        t = s * s;
    }
    m_current.x = m_start.x + (m_end.x - m_start.x) * t;
    m_current.y = m_start.y + (m_end.y - m_start.y) * t;
    m_current.height = m_start.height + (m_end.height - m_start.height) * t;
    return arrived && m_hold < 0.0f;
}

void Animation::Set(ViewFrame* view) const {
    view->SetFromPosAndHeight(m_current.x, m_current.y, m_current.height);
}
