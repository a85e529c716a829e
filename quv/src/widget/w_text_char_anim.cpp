// The text widget's character animation: the listener classes, the built-in wave, and the
// two-step start through character primitives and the hand-over to the ANIM_CHAR_ANIM queue.
#include <cmath>
#include <new>

#include "widget/w_text.h"

namespace quv::ui {

using graph::TextLayoutAttribute_CharPrimitive;
using math::v2;

TextCharAnimListener::TextCharAnimListener(Timer* timer, Widget* widget, AnimCB cb_anim, void* data)
    : AnimListener(timer, widget, cb_anim, nullptr, data) {}

int32_t TextCharAnimListener::SetRange(uint32_t index, uint32_t len) {
    m_index = int32_t(index);
    m_len = int32_t(len);
    return 0;
}

int32_t TextCharAnimListener::GetRange(uint32_t& index, uint32_t& len) const {
    index = uint32_t(m_index);
    len = uint32_t(m_len);
    if (m_index == 0 && m_len == 0 && m_widget) {
        uint32_t length = 0;
        if (static_cast<Text*>(m_widget)->GetLength(length) == 0) len = length;
    }
    return 0;
}

namespace {

constexpr float kWaveAmplitude = 10.0f;
constexpr float kWavePhasePerChar = 0.25f;
constexpr float kWaveTimeFactor = 2.0f;
constexpr float kPi = 3.1415927f;

// The built-in wave: the characters ride a sine wave of 10 pixels that advances π/4 a character
// and 2π a timer period, so it travels towards the first character.
class TextCharAnimWave : public TextCharAnimListener {
public:
    using TextCharAnimListener::TextCharAnimListener;
    ~TextCharAnimWave() override = default;

    void OnTick(void*, void*) override {
        if (IsKilled() || !m_widget) return;
        Text* text = static_cast<Text*>(m_widget);
        const float t = m_timer ? m_timer->GetValueX() : 0.0f;
        uint32_t index = 0, len = 0;
        GetRange(index, len);
        // The range is (first index, length).
        for (uint32_t i = index; i < index + len; ++i) {
            const float y =
                kWaveAmplitude * std::sin(kPi * (kWaveTimeFactor * t + kWavePhasePerChar * i));
            text->SetCharPos(i, v2(0.0f, y));
        }
    }
};

}  // namespace

int32_t Text::StartCharAnim(uint32_t index, uint32_t len, CharAnimType type,
                            TextCharAnimListener* listener) {
    if (!m_pTextObj) return kNoTextObject;
    if (type == CHAR_ANIM_TYPE_WAVE) {
        Timer* timer = new (std::nothrow)
            Timer(c_charAnimWaveMsec, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
        if (!timer) return kNoTextObject;
        listener = new (std::nothrow) TextCharAnimWave(timer, this, nullptr, nullptr);
        if (!listener) {
            delete timer;
            return kNoTextObject;
        }
    } else if (!listener) {
        return kMissingListener;
    }
    KillCharAnim();
    m_charAnimType = type;
    m_pCharAnimListener = listener;
    listener->SetRange(index, len);
    if (IsTextSettled() && !FindAnim(ANIM_CHAR_ANIM)) SetCharAnim();
    return 0;
}

int32_t Text::StopCharAnim() {
    if (!m_pTextObj) return kNoTextObject;
    KillCharAnim();
    m_charAnimType = 0;
    return 0;
}

int32_t Text::SetCharAnim() {
    if (m_charAnimType == 0 || FindAnim(ANIM_CHAR_ANIM) || !m_pTextObj) return 0;
    bool primitive = false;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_CharPrimitive, primitive);
    if (primitive) {
        // A null listener (the queue was removed by other means) is refused by the base.
        SetAnimListener(static_cast<int>(ANIM_CHAR_ANIM) | ANIM_OPTION_LOOP, m_pCharAnimListener,
                        TIMER_QUEUE_PUSH);
        m_pCharAnimListener = nullptr;
    } else {
        // Switched on through a new layout; the next ready transition hands the listener over.
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_CharPrimitive, true));
    }
    return 0;
}

int32_t Text::KillCharAnim() {
    if (m_charAnimType == 0) return 0;
    if (m_pTextObj)
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_CharPrimitive, false));
    if (FindAnim(ANIM_CHAR_ANIM)) KillAnim(ANIM_CHAR_ANIM);
    delete m_pCharAnimListener;
    m_pCharAnimListener = nullptr;
    return 0;
}

}  // namespace quv::ui
