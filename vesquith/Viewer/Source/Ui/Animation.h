// Renderer animations: callbacks, the six animation kinds and their group, the handler that
// steps one named animation, a renderer's bank of handlers and the factory of commands.
#pragma once

#include <cstdint>

#include "Fp/FwCrc.h"
#include "Fp/FwMath.h"
#include "Frontend/Functor.h"
#include "UiSystem/source/UiMemory.h"

class ViewerGadgetRendererBase;
class AnimationHandler;

using Colour = uint32_t;

class IAnimation {
public:
    virtual ~IAnimation() = default;
    virtual void SetTime(float t) = 0;
    virtual void Signal(AnimationHandler* handler, unsigned int code) = 0;
};

// The fraction of a window: 0 before, 1 from its end on (an empty window has no middle).
inline float AnimationFraction(float t, float start, float end) {
    if (end == start) return t >= end ? 1.0f : 0.0f;
    const float p = (t - start) / (end - start);
    return p <= 0 ? 0.0f : (p >= 1 ? 1.0f : p);
}
// A colour word with its four 8-bit channels also held as floats, lowest byte first: a colour
// that is mixed every frame is taken apart once.
struct UnpackedColour {
    UnpackedColour(Colour colour)  // NOLINT(google-explicit-constructor): the same colour
        : word(colour),
          channels{float(colour & 0xFF), float((colour >> 8) & 0xFF), float((colour >> 16) & 0xFF),
                   float(colour >> 24)} {}
    Colour word;
    float channels[4];
};
// Each 8-bit channel mixed separately, rounded half away from zero.
inline Colour MixColour(UnpackedColour const& start, UnpackedColour const& end, float p) {
    if (p <= 0) return start.word;
    if (p >= 1) return end.word;
    Colour out = 0;
    for (int i = 0; i < 4; ++i) {
        // Channels are never negative: adding a half and truncating rounds halves up.
        const unsigned channel = unsigned(end.channels[i] * p + start.channels[i] * (1 - p) + 0.5f);
        out |= Colour(channel & 0xFF) << (8 * i);
    }
    return out;
}

// What every kind shares: its window and the renderer it writes to.
class BoundAnimation : public IAnimation {
public:
    void Bind(ViewerGadgetRendererBase* renderer) { m_renderer = renderer; }
    void Signal(AnimationHandler* handler, unsigned int code) override;

protected:
    float m_start = 0, m_end = 0;
    ViewerGadgetRendererBase* m_renderer = nullptr;
};

class AnimateAlpha : public BoundAnimation {
public:
    void SetTarget(float start, float from, float end, float to);
    void SetTime(float t) override;

private:
    float m_from = 0, m_to = 0;
};

class AnimateModify : public BoundAnimation {
public:
    void SetTarget(float start, float from, float end, float to);
    void SetTime(float t) override;

private:
    float m_from = 0, m_to = 0;
};

class AnimateColour : public BoundAnimation {
public:
    void SetTarget(float start, Colour const& from, float end, Colour const& to);
    void SetTime(float t) override;

private:
    UnpackedColour m_from = 0, m_to = 0;
};

class AnimateMove : public BoundAnimation {
public:
    AnimateMove();
    ~AnimateMove() override;
    AnimateMove(const AnimateMove&) = delete;
    AnimateMove& operator=(const AnimateMove&) = delete;
    void SetTarget(float start, FwVector4 const& from, float end, FwVector4 const& to);
    void SetTime(float t) override;

private:
    // Both blocks or neither.
    FwVector4* m_from;
    FwVector4* m_to;
};

class AnimateSize : public BoundAnimation {
public:
    void SetTarget(float start, FwVector4 const& from, float end, FwVector4 const& to);
    void SetTime(float t) override;

private:
    FwVector4 m_from, m_to;
};

class AnimateMorph : public BoundAnimation {
public:
    AnimateMorph();
    ~AnimateMorph() override;
    AnimateMorph(const AnimateMorph&) = delete;
    AnimateMorph& operator=(const AnimateMorph&) = delete;
    // Takes the bound renderer's corners as the start; false when it has none.
    bool SetTarget(float start, float end, FwVector4 const& tl, FwVector4 const& tr,
                   FwVector4 const& bl, FwVector4 const& br);
    void SetTime(float t) override;

private:
    FwVector4* m_corners[12];  // start 0..3, end 4..7, current 8..11
};

class AnimationGroup : public IAnimation {
public:
    ~AnimationGroup() override { Clear(false); }
    void Initialise(ViewerGadgetRendererBase* renderer, float start, float end, float current);
    void Add(IAnimation* member);
    void SetTime(float t) override;
    void GotoStart() { SetTime(m_start); }
    void GotoEnd() { SetTime(m_end); }
    void Signal(AnimationHandler* handler, unsigned int code) override;
    // keepMembers: only empty the list (for members owned elsewhere).
    void Clear(bool keepMembers);

private:
    // Held in the group itself: a step reaches the members without another block.
    UiSystem::Vector<IAnimation*> m_members;
    float m_start = 0, m_end = 0, m_current = 0;
    ViewerGadgetRendererBase* m_renderer = nullptr;
};

class AnimationHandler {
public:
    enum eMode : int32_t { kForward = 0, kReverse = 1 };
    enum Flags : uint32_t { kReset = 1, kPingPong = 2, kRepeat = 4, kAutoStart = 8 };

    AnimationHandler() = default;
    virtual ~AnimationHandler();
    AnimationHandler(const AnimationHandler&) = delete;
    AnimationHandler& operator=(const AnimationHandler&) = delete;

    void Initialise(FwHashedString name, eMode mode, unsigned int flags, IAnimation* animation,
                    float start, float end, bool shared);
    void SetCallback(IFunctor* callback) { m_callback = callback; }
    void SetTriggerId(char const* trigger);
    // One frame forward / backward; true when this step ended the animation.
    bool Play(bool) {
        if (m_animation) {
            const float next = m_current + ms_frameSeconds * m_speed;
            m_current = next < m_end ? next : m_end;
            m_animation->SetTime(m_current);
        }
        return m_current == m_end && Ended();
    }
    bool Rewind(bool) {
        if (m_animation) {
            const float next = m_current - ms_frameSeconds * m_speed;
            m_current = next > m_start ? next : m_start;
            m_animation->SetTime(m_current);
        }
        return m_current == m_start && Ended();
    }
    // A hint to the cache that the animation is stepped soon.
    void PrefetchAnimation() const { __builtin_prefetch(m_animation); }
    void Reset(bool force);
    void Cancel(bool force);
    float GetProgress() const;
    void Callback();

    FwHashedString GetName() const { return m_name; }
    FwHashedString GetTriggerKey() const { return m_trigger; }
    eMode GetMode() const { return m_mode; }
    void SetMode(eMode mode) { m_mode = mode; }
    unsigned int GetFlags() const { return m_flags; }
    float GetCurrentTime() const { return m_current; }
    void SetSpeed(float speed) { m_speed = speed; }

    // The step of every running animation, in seconds; set once a frame by the factory.
    static float ms_frameSeconds;

private:
    // At an end: back to the start of the direction; true unless repeating or ping-ponging.
    bool Ended();

    IFunctor* m_callback = nullptr;
    FwHashedString m_name = FwHashedString::FromKey(0);
    FwHashedString m_trigger = FwHashedString::FromKey(0);
    eMode m_mode = kForward;
    unsigned int m_flags = kReset;
    IAnimation* m_animation = nullptr;
    float m_start = 0, m_end = 0, m_current = 0;
    float m_speed = 1.0f;
    bool m_shared = false;
};

using AnimationList = UiSystem::Vector<AnimationHandler*>;

class AnimationBank {
public:
    AnimationBank() = default;
    ~AnimationBank();
    AnimationBank(const AnimationBank&) = delete;
    AnimationBank& operator=(const AnimationBank&) = delete;

    void AddAnimation(AnimationHandler* handler) { m_handlers.PushBack(handler); }
    void SetActiveList(AnimationList* running) { m_running = running; }
    AnimationList* GetActiveList() const { return m_running; }
    AnimationHandler* GetHandler(char const* name) const;
    bool TriggerAnimation(char const* name, IFunctor* callback, char const* trigger);
    bool CancelAnimation(char const* name);
    AnimationHandler* DropAnimation(char const* name);
    bool IsAnimating(char const* name) const;
    float GetAnimationProgress(char const* name) const;
    bool SetAnimationMode(char const* name, AnimationHandler::eMode mode);
    // Destroys every handler (taking each off the running list first) and forgets the list.
    void Clear();

private:
    bool IsRunning(AnimationHandler* handler) const;
    void Unlist(AnimationHandler* handler);

    UiSystem::Vector<AnimationHandler*> m_handlers;
    AnimationList* m_running = nullptr;
};

class AnimationFactory {
public:
    enum Kind : int32_t { kModify = 0, kMove = 1, kSize = 2, kMorph = 3, kColour = 6, kAlpha = 7 };
    struct Cmd {
        int32_t kind = -1;
        uint32_t colour1 = 0, colour2 = 0;
        float values[10] = {};
        float t1 = 0, t2 = 0;
    };
    // A new animation of the command's kind bound to the renderer, from the UI pool; null for
    // a kind without a class, a morph on a renderer without corners or an exhausted pool.
    static IAnimation* CreateAnimation(Cmd const& command, ViewerGadgetRendererBase* renderer);
};
