// AnimationController: what the readers ask of a comic's panel animation (panel steps,
// whole-page transitions, page-turn state, zoom and pan); the comic view's panel animation
// implements it.
#pragma once

#include <cstdint>

#include "Comic/ComicHeader.h"
#include "Fp/FwMath.h"

class AnimationController {
public:
    enum ChangeResult : int32_t { kNotMoved = 0, kMoved = 1, kMovedToLast = 2, kAtLimit = 3 };
    enum TransitionFlags : uint32_t { kContinueForward = 1 };
    // Told when a whole-page transition has arrived; the word is the asker, pointer-sized.
    using TransitionCb = void (*)(ComicDirection, uintptr_t asker);

    struct AnimState {
        int32_t animIndex = 0;
        bool atEnd = false;
        int32_t mode = 0;
    };

    virtual ~AnimationController() {}
    virtual ChangeResult ChangeAnim(ComicDirection direction) = 0;
    virtual void TransitionToFullScreen(TransitionCb callback, ComicDirection direction,
                                        uintptr_t asker, float holdSeconds) = 0;
    virtual void TriggerTransitionToCurrentAnim(uint32_t flags, float delay, float hold,
                                                float minTime) = 0;
    virtual void SetLastAnim() = 0;
    virtual bool IsPageTurning() const = 0;
    virtual void SetPageTurning(bool turning) = 0;
    virtual bool IsInFullScreenPreview() const = 0;
    virtual void FullScreenPreview() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SetZoom(float logHeight, FwVector const& centre) = 0;
    virtual void SetMoveX(float value) = 0;
    virtual void SetMoveY(float value) = 0;
    virtual void SetMoveX(float value, float scale) = 0;
    virtual void SetMoveY(float value, float scale) = 0;
    virtual void SoundtrackTrigger() = 0;
    virtual float GetZoom() const = 0;
    virtual AnimState GetAnimState() const = 0;
    virtual void SetAnimState(int32_t animIndex, bool atEnd, int32_t mode) = 0;
};
