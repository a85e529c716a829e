// Animation: one eased or linear move of the view between two samples, with a wait before it
// and a hold after it.
#pragma once

#include <cstdint>

#include "Comic/ComicHeader.h"

class ViewFrame;

class Animation {
public:
    enum Mode : int32_t { Linear = 0, Smooth = 1 };

    void Init(AnimSample const* from, AnimSample const* to, float duration, Mode mode, float delay,
              float hold);
    // True once the move has reached its end and its hold has run out.
    bool Update(float dt);
    void Set(ViewFrame* view) const;
    AnimSample const& GetCurrent() const { return m_current; }

private:
    AnimSample m_start{};
    AnimSample m_end{};
    AnimSample m_current{};
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    int32_t m_mode = -1;
    float m_delay = 0.0f;
    float m_hold = 0.0f;
};
