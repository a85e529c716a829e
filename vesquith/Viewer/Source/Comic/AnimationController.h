// AnimationController: plays a spread's panel animations on the view one panel step at a time,
// eases the view between points, hands it over to free zoom and pan and back, shows the whole
// page, and starts the audio clips tied to animation samples.
#pragma once

#include <atomic>
#include <cstdint>

#include "Comic/Animation.h"
#include "Comic/ComicHeader.h"
#include "Fp/FwMath.h"

// Keeps the playing state of a spread's panel animations and declares the calls that move the view
// through them. The comic view hands over a spread with SetSpread, then steps the controller with
// Update, while ChangeAnim, the Trigger calls and the zoom and move calls are requests made in
// between. The mode tells whether the view is gliding, playing or under manual control. The view
// frame belongs to the caller and is also handed to free navigation, so the two work on the same
// view. The current clip is atomic because the sound-finished callback arrives on the music
// player's thread.
class FreeNavController;
class ReaderHelper;
class ViewFrame;

class AnimationController {
public:
    // Comic::UpdateViewFrame also reads this in free navigation, where it steps the controller
    // just as long as the mode is Transition.
    enum Mode : int32_t { Transition = 0, Normal = 1, Manual = 2 };
    enum ChangeResult : int32_t {
        kNotHandled = 0,
        kMoved = 1,
        kMovedToLast = 2,
        kAtLimit = 3,
        kBusy = 4
    };
    // Separate bits, so one transition can carry both; Comic::SetMode passes 0 for neither.
    enum TransitionFlags : uint32_t { kContinueForward = 1, kEnterFreeNavigation = 2 };
    // Told when a transition has arrived; the word is the asker, pointer-sized.
    using TransitionCb = void (*)(ComicDirection, uintptr_t asker);
    // Views closer than this (in path time) count as the same view.
    static constexpr float kEpsilonAnimTime = 0.018f;
    // A playing clip longer than this is never cut off by the next one.
    static constexpr float kLongClipSeconds = 10.0f;

    // A coarse position: the animation and whether it stands at its end. There is no sample
    // number, so an exact spot in mid-panel is not part of it.
    struct AnimState {
        int32_t animIndex = 0;
        bool atEnd = false;
        int32_t mode = 0;
    };

    AnimationController(ReaderHelper* helper = nullptr, float sampleInterval = 0.0f,
                        FreeNavController* freeNav = nullptr, ViewFrame* view = nullptr);
    // Releases nothing, as the helper, free navigation, view and spreads are borrowed. The comic
    // view deletes free navigation just before this object, so a destructor that used m_pFreeNav
    // would touch freed memory.
    virtual ~AnimationController() {}

    void SetSpread(Spread const* spread, Spread const* second, bool flag);
    void Reset(bool flag);
    void Update();
    // Takes seconds, while the comic view counts in milliseconds and scales by 0.001: a 33 ms
    // frame arrives as 0.033.
    void Update(float frameSeconds);
    void DoNormal(float frameSeconds);
    void DoTransition(float frameSeconds);

    virtual ChangeResult ChangeAnim(ComicDirection direction);
    void TriggerAnim(ComicDirection direction);
    void TriggerReverseAnim(ComicDirection direction);
    void SetAnimPos(int anim, int sample);
    virtual void SetLastAnim();
    void SetEndOfCurrentAnim();
    virtual AnimState GetAnimState() const;
    virtual void SetAnimState(int32_t animIndex, bool atEnd, int32_t mode);

    void TriggerTransition(AnimSample const* from, AnimSample const* to, float duration,
                           float delay, float hold, Animation::Mode mode, uint32_t flags);
    float CalcAnimTime(AnimSample const* a, AnimSample const* b) const;
    // Fills all three references. Comic::SetSpread compares the time with kEpsilonAnimTime and
    // goes to manual mode when it is 0.018 or more.
    void CalcTransitionSamplesToCurrentAnim(AnimSample& from, AnimSample& to, float& time) const;
    virtual void TriggerTransitionToCurrentAnim(uint32_t flags, float delay, float hold,
                                                float minTime);
    void SwitchToManualMode(int reason);
    bool TrySwitchToManualMode(int reason);

    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void SetZoom(float logHeight, FwVector const& centre);
    virtual void SetMoveX(float value);
    virtual void SetMoveY(float value);
    // A subclass that overrides just one SetMoveX overload hides the other for calls through its
    // own type, unless a using declaration brings it back. The same goes for SetMoveY.
    virtual void SetMoveX(float value, float scale);
    virtual void SetMoveY(float value, float scale);
    virtual float GetZoom() const;
    FwVector GetPosition() const;

    bool PageIsInPreviewMode() const;
    virtual bool IsInFullScreenPreview() const { return PageIsInPreviewMode(); }
    virtual void FullScreenPreview();
    // The callback is a plain function pointer and cannot carry an object, hence the separate
    // asker word.
    virtual void TransitionToFullScreen(TransitionCb callback, ComicDirection direction,
                                        uintptr_t asker, float hold);
    void SetPostTransitionCb(TransitionCb callback, ComicDirection direction, uintptr_t asker);

    virtual bool IsPageTurning() const { return m_pageTurnInProgress; }
    virtual void SetPageTurning(bool turning) { m_pageTurnInProgress = turning; }

    AudioClip const* FindAudioClip(Spread const* spread, int anim, int sample,
                                   int lastSample) const;
    bool StartMp3Clip(char const* name, unsigned playCount);
    void StopMp3Clip(bool flag);
    void StopAnimation();
    void Pause();
    void Resume();
    virtual void SoundtrackTrigger();
    // The sound-finished callback, on the music player's thread.
    static void MusicPlayerCb(void* controller);

    Mode GetMode() const { return m_mode; }
    int GetAnimIndex() const { return m_animIndex; }
    int GetDirection() const { return m_direction; }
    bool IsAnimating() const { return m_animating; }
    float GetAnimTime() const { return m_animTime; }
    // A snapshot: the other thread may change the pointer right after the load, so load once and
    // work with that copy.
    AudioClip const* GetCurrentClip() const { return m_pCurrentClip.load(); }
    AudioClip const* GetPendingClip() const { return m_pPendingClip; }

private:
    PanelAnim const* CurrentAnim() const;
    unsigned AnimCount() const;
    void StartStep(ComicDirection direction);
    void GetRestSample(AnimSample& rest) const;
    void GetWholePage(AnimSample& whole) const;
    void GetView(AnimSample& view) const;
    void SetView(AnimSample const& sample);
    void StopSoundAndClips();
    void CheckClip(int sample);
    void SoundStep();

    ReaderHelper* m_pHelper;
    std::atomic<AudioClip const*> m_pCurrentClip{nullptr};
    AudioClip const* m_pPendingClip = nullptr;
    Mode m_mode = Normal;
    float m_sampleInterval;
    Spread const* m_pSpread = nullptr;
    Spread const* m_pSecondSpread = nullptr;
    // Points at a member of the comic view, which deletes this controller in its destructor body,
    // before that member goes.
    ViewFrame* m_pViewFrame;
    int32_t m_animIndex = 0;
    float m_animTime = 0.0f;
    float m_animSpeed = 1.0f;
    // Starts below the first sample index, so sample 0 still differs from it.
    int32_t m_lastClipSample = -1;
    int32_t m_direction = kComicBackward;
    bool m_animating = false;
    Animation m_transition;
    uint32_t m_transitionFlags = 0;
    int32_t m_manualReason = 0;
    FreeNavController* m_pFreeNav;
    TransitionCb m_postTransitionCb = nullptr;
    int32_t m_postTransitionDir = -2;
    uintptr_t m_postTransitionData = 0;
    bool m_pageTurnInProgress = false;
    bool m_clipFromQueue = false;
    bool m_clipStartedThisFrame = false;
};
