// Panel animation: path times, panel steps, transitions, free-navigation hand-over and clips.
#include "Comic/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "Comic/FrameClock.h"
#include "Comic/FreeNavController.h"
#include "Comic/ReaderHelper.h"
#include "Comic/ViewFrame.h"

namespace {
// Moves the view along the sampled path of each panel of a spread and glides it between panels,
// the whole page and free navigation. Update acts on m_mode: Transition runs an eased move, Normal
// plays or rests on the current panel, and Manual leaves the view to the free-navigation
// controller; the sound step follows in each case. ChangeAnim is the checked way to step, while
// the Trigger and Set methods change the state directly. m_pCurrentClip is shared with the
// sound-finished callback and is accessed through load and store.
constexpr int32_t kResume = -1;  // the next played frame continues forward without advancing
}  // namespace

// Without a helper there is no sound and no speed setting to read, so setup ends early. The
// callback is registered with a raw pointer to this controller, which must stay valid for as long
// as the helper can call it.
AnimationController::AnimationController(ReaderHelper* helper, float sampleInterval,
                                         FreeNavController* freeNav, ViewFrame* view)
    : m_pHelper(helper), m_sampleInterval(sampleInterval), m_pViewFrame(view), m_pFreeNav(freeNav) {
    if (!m_pHelper) return;
    StopSoundAndClips();
    m_animSpeed = m_pHelper->GetAnimationSpeed();
    m_pHelper->RegisterSoundFinishedCb(MusicPlayerCb, this);
}

unsigned AnimationController::AnimCount() const {
    return m_pSpread ? m_pSpread->animCount : 0;
}

// A result that isn't null has at least one sample, so callers can index sampleCount - 1 without a
// check. The sign is tested before the cast, since a negative index would turn into a huge
// unsigned one. Without a spread the count is 0 and the result is null.
PanelAnim const* AnimationController::CurrentAnim() const {
    if (m_animIndex < 0 || unsigned(m_animIndex) >= AnimCount()) return nullptr;
    PanelAnim const* anim = m_pSpread->GetAnims() + m_animIndex;
    return anim->sampleCount ? anim : nullptr;
}

void AnimationController::StopSoundAndClips() {
    // The clip pointers are cleared only when the helper reports that it stopped the sound;
    // otherwise the current and waiting clips are kept.
    if (m_pHelper && m_pHelper->StopSound()) {
        m_pCurrentClip.store(nullptr);
        m_pPendingClip = nullptr;
    }
}

void AnimationController::SetSpread(Spread const* spread, Spread const* second, bool flag) {
    m_pSpread = spread;
    m_pSecondSpread = second;
    Reset(flag);
}

void AnimationController::Reset(bool) {
    m_animIndex = 0;
    m_animTime = 0.0f;
    // Backward means resting on the first sample, so a new spread opens at the start of panel 0.
    // The first forward ChangeAnim then sees a change of direction and plays panel 0 instead of
    // skipping to panel 1.
    m_direction = kComicBackward;
    m_animating = false;
    m_mode = Normal;
    m_lastClipSample = -1;
    StopSoundAndClips();
}

// Combines zoom and pan as the two sides of a right triangle. Zooming from height 1 to 0.25 is two
// halvings and gives 2 / 8 = 0.25. Panning 0.5 sideways at height 0.5 is one view height and gives
// 1 / 4 = 0.25. Both heights must be above zero. The result also serves as a distance, compared
// with kEpsilonAnimTime.
float AnimationController::CalcAnimTime(AnimSample const* a, AnimSample const* b) const {
    float meanHeight = (a->height + b->height) * 0.5f;
    float zoom = 0.125f * (std::log2(b->height) - std::log2(a->height));
    float dx = b->x - a->x, dy = b->y - a->y;
    float pan = 0.0625f * (dx * dx + dy * dy) / (meanHeight * meanHeight);
    return std::sqrt(zoom * zoom + pan);
}

void AnimationController::GetView(AnimSample& view) const {
    view = {0.5f, 0.5f, 1.0f};
    if (m_pViewFrame) m_pViewFrame->GetAsPosAndHeight(view.x, view.y, view.height);
}

void AnimationController::SetView(AnimSample const& sample) {
    if (m_pViewFrame) m_pViewFrame->SetFromPosAndHeight(sample.x, sample.y, sample.height);
}

void AnimationController::GetWholePage(AnimSample& whole) const {
    whole = {0.5f, 0.5f, 1.0f};
    if (m_pFreeNav) m_pFreeNav->GetFullScreenParamsAsPosAndHeight(whole.x, whole.y, whole.height);
}

// A panel rests on its last sample after a forward step and on its first otherwise. With no usable
// panel, the whole page is the resting view.
void AnimationController::GetRestSample(AnimSample& rest) const {
    PanelAnim const* anim = CurrentAnim();
    if (!anim) return GetWholePage(rest);
    rest = m_direction == kComicForward ? anim->GetSamples()[anim->sampleCount - 1]
                                        : anim->GetSamples()[0];
}

void AnimationController::CalcTransitionSamplesToCurrentAnim(AnimSample& from, AnimSample& to,
                                                             float& time) const {
    GetView(from);
    GetRestSample(to);
    time = CalcAnimTime(&from, &to);
}

void AnimationController::Update() {
    Update(KernelFrameSeconds());
}

void AnimationController::Update(float frameSeconds) {
    // SoundStep reads this flag at the end of the same frame, so it has to be cleared before
    // anything can start a clip. A page turn holds back the panel movement, but the sound step
    // still runs.
    m_clipStartedThisFrame = false;
    switch (m_mode) {
        case Transition:
            DoTransition(frameSeconds);
            break;
        case Normal:
            if (AnimCount() > 0 && !m_pageTurnInProgress) DoNormal(frameSeconds);
            break;
        case Manual:
            if (m_pFreeNav && m_pViewFrame) m_pFreeNav->Update(m_pViewFrame);
            break;
    }
    SoundStep();
}

void AnimationController::DoTransition(float frameSeconds) {
    bool finished = m_transition.Update(frameSeconds);
    SetView(m_transition.GetCurrent());
    if (!finished) return;
    // The mode must leave Transition before ChangeAnim is called, because ChangeAnim answers kBusy
    // during a transition and the continued step would be lost.
    m_mode = Normal;
    if (m_transitionFlags & kContinueForward) ChangeAnim(kComicForward);
    if (m_transitionFlags & kEnterFreeNavigation) {
        if (m_pFreeNav && m_pViewFrame) m_pFreeNav->Set(m_pViewFrame);
        m_mode = Manual;
        m_manualReason = 1;
    }
    if (TransitionCb callback = m_postTransitionCb) {
        // The callback is forgotten before it is called, so it can start another transition and
        // set a new callback without having that one erased here.
        m_postTransitionCb = nullptr;
        callback(ComicDirection(m_postTransitionDir), m_postTransitionData);
    }
}

void AnimationController::DoNormal(float frameSeconds) {
    PanelAnim const* anim = CurrentAnim();
    if (!anim) return;
    AnimSample const* samples = anim->GetSamples();
    int n = int(anim->sampleCount);
    if (m_animating) {
        // The position counts samples: an interval of 0.5 and a time of 1.25 give 2.5, halfway
        // from sample 2 to sample 3. Without a valid interval it is set past the end, so the panel
        // finishes at once instead of dividing by zero.
        float position = m_sampleInterval > 0.0f ? m_animTime / m_sampleInterval : float(n);
        if (position < float(n - 1)) {
            int i = int(position), next = i + 1;
            float fraction = position - float(i);
            // Backward play mirrors both indices. With 5 samples, position 2.5 turns the pair 2
            // and 3 into 2 and 1, with the same fraction.
            if (m_direction == kComicBackward) {
                i = n - 1 - i;
                next = n - 1 - next;
            }
            AnimSample const& a = samples[i];
            AnimSample const& b = samples[next];
            SetView({a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction,
                     a.height + (b.height - a.height) * fraction});
            float step = frameSeconds;
            // After SetAnimPos the first frame adds no time, so the chosen sample is shown as it
            // stands before play goes on forward. Backward steps run at twice the speed.
            if (m_direction == kResume) {
                m_direction = kComicForward;
                step = 0.0f;
            } else if (m_direction == kComicBackward) {
                step *= 2.0f;
            }
            if (m_pHelper) m_animSpeed = m_pHelper->GetAnimationSpeed();
            m_animTime += step * m_animSpeed;
            // Clips are tied to the sample being approached, not the one just left. That sample
            // stays the same over several frames, and m_lastClipSample stops its clip from being
            // started again.
            CheckClip(next);
        } else {
            m_animating = false;
            m_lastClipSample = -1;
        }
    }
    if (m_animating) return;
    // Reached when SetAnimPos chose the last sample, which leaves nothing to play. The view is
    // already there, so the direction is just turned into a normal forward rest.
    if (m_direction == kResume) {
        m_direction = kComicForward;
        return;
    }
    SetView(m_direction == kComicForward ? samples[n - 1] : samples[0]);
}

void AnimationController::StartStep(ComicDirection direction) {
    m_direction = direction;
    m_animating = true;
    m_animTime = 0.0f;
    // An endlessly repeating sound would never finish by itself, so a new step ends it. Other
    // clips are left to play on.
    if (m_pHelper && m_pHelper->CancelInfiniteSound()) m_pCurrentClip.store(nullptr);
}

AnimationController::ChangeResult AnimationController::ChangeAnim(ComicDirection direction) {
    // A waiting clip is dropped by any step request, even one refused below, because it belongs to
    // a panel position the user wants to leave.
    m_pPendingClip = nullptr;
    switch (m_mode) {
        case Transition:
            return kBusy;
        case Normal: {
            int count = int(AnimCount());
            if (count == 0) return kAtLimit;
            if (m_animating) return kBusy;
            if (count == 1 && m_pSpread->GetAnims()[0].sampleCount == 1) return kAtLimit;
            // A change of direction replays the same panel from its other end and keeps the index.
            // After panel 2 has played forward, the first backward step runs panel 2 back and the
            // second goes to panel 1.
            if (direction != m_direction) {
                StartStep(direction);
                return kMoved;
            }
            if (direction == kComicForward) {
                if (m_animIndex >= count - 1) return kAtLimit;
                ++m_animIndex;
                StartStep(kComicForward);
                // The result tells the caller that the end is reached as the step begins: with 3
                // panels, going from index 1 to 2 gives kMovedToLast, and a further forward step
                // gives kAtLimit. Backward works the same way towards index 0.
                return m_animIndex < count - 1 ? kMoved : kMovedToLast;
            }
            if (m_animIndex <= 0) return kAtLimit;
            --m_animIndex;
            StartStep(kComicBackward);
            return m_animIndex != 0 ? kMoved : kMovedToLast;
        }
        case Manual: {
            // Leaving free navigation first glides back to the current panel's resting view. With
            // bit 0 of the reason set, a forward request also asks DoTransition to take the real
            // step once the glide is over; otherwise the panel just comes back.
            m_mode = Normal;
            m_animating = false;
            uint32_t flags = direction == kComicForward && (m_manualReason & 1)
                                 ? uint32_t(kContinueForward)
                                 : 0u;
            AnimSample from, to;
            float time;
            CalcTransitionSamplesToCurrentAnim(from, to, time);
            TriggerTransition(&from, &to, time, 0.0f, 0.0f, Animation::Smooth, flags);
            return kMovedToLast;
        }
    }
    return kNotHandled;
}

// Unlike ChangeAnim, this doesn't refuse while something is moving and reports no limit. At either
// end the clamp keeps the index, so the same panel is played again.
void AnimationController::TriggerAnim(ComicDirection direction) {
    m_animIndex += direction == kComicBackward ? -1 : 1;
    int count = int(AnimCount());
    m_animIndex = std::clamp(m_animIndex, 0, std::max(count - 1, 0));
    StartStep(direction);
}

void AnimationController::TriggerReverseAnim(ComicDirection direction) {
    StartStep(direction);
}

void AnimationController::SetAnimPos(int anim, int sample) {
    int count = int(AnimCount());
    if (count == 0) return;
    m_animIndex = std::clamp(anim, 0, count - 1);
    PanelAnim const* record = CurrentAnim();
    if (!record) return;
    sample = std::clamp(sample, 0, int(record->sampleCount) - 1);
    SetView(record->GetSamples()[sample]);
    if (sample > 0) {
        m_direction = kResume;
        m_animating = true;
        // The time is chosen so that DoNormal computes exactly this sample as its position, and
        // play picks up there instead of at the start.
        m_animTime = float(sample) * m_sampleInterval;
    }
}

// Places the spread at the end of its last panel. The view isn't moved here: the forward direction
// makes the next DoNormal rest on the last sample.
void AnimationController::SetLastAnim() {
    int count = int(AnimCount());
    if (count == 0) return;
    m_animating = false;
    m_animIndex = count - 1;
    m_animTime = 0.0f;
    m_direction = kComicForward;
    m_mode = Normal;
}

void AnimationController::SetEndOfCurrentAnim() {
    m_animating = false;
    m_mode = Normal;
}

AnimationController::AnimState AnimationController::GetAnimState() const {
    return {m_animIndex, m_direction == kComicForward, m_mode};
}

// Takes back what GetAnimState returned, with the resting end standing for the direction. The
// index is clamped because the spread may now have fewer panels, and a panel that was moving comes
// back at rest.
void AnimationController::SetAnimState(int32_t animIndex, bool atEnd, int32_t mode) {
    int count = int(AnimCount());
    m_animIndex = std::clamp(animIndex, 0, std::max(count - 1, 0));
    m_direction = atEnd ? kComicForward : kComicBackward;
    m_animating = false;
    m_mode = Mode(mode);
}

void AnimationController::TriggerTransition(AnimSample const* from, AnimSample const* to,
                                            float duration, float delay, float hold,
                                            Animation::Mode mode, uint32_t flags) {
    // Init copies both samples, so callers can pass locals. The post-transition callback isn't
    // touched here and has to be set separately.
    m_transition.Init(from, to, duration, mode, delay, hold);
    m_mode = Transition;
    m_transitionFlags = flags;
}

void AnimationController::TriggerTransitionToCurrentAnim(uint32_t flags, float delay, float hold,
                                                         float minTime) {
    AnimSample from, to;
    float time;
    CalcTransitionSamplesToCurrentAnim(from, to, time);
    // Too short a glide becomes a jump. With all three times at 0, the first transition update
    // already puts the view on its target, and the next one with a positive frame time reports the
    // end, so flags and callback still take effect.
    if (minTime > time) time = delay = hold = 0.0f;
    TriggerTransition(&from, &to, time, delay, hold, Animation::Smooth, flags);
}

void AnimationController::SwitchToManualMode(int reason) {
    // Free navigation is given the current view before it takes over, so control changes hands
    // without a jump.
    if (m_pFreeNav && m_pViewFrame) m_pFreeNav->Set(m_pViewFrame);
    m_manualReason = reason;
    m_mode = Manual;
}

// Refused while a transition or a panel step is moving the view. If free navigation is already
// active, only the reason is replaced and the view is not handed over again.
bool AnimationController::TrySwitchToManualMode(int reason) {
    switch (m_mode) {
        case Transition:
            return false;
        case Normal:
            if (m_animating) return false;
            SwitchToManualMode(reason);
            return true;
        case Manual:
            m_manualReason = reason;
            return true;
    }
    return true;
}

// The zoom and move calls that follow this one work the same way: they are ignored while the view
// is moving on its own. Reason 1 makes a later forward step carry on to the next panel after the
// glide back.
void AnimationController::ZoomIn() {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->ZoomIn();
}
void AnimationController::ZoomOut() {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->ZoomOut();
}
void AnimationController::SetZoom(float logHeight, FwVector const& centre) {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->SetZoom(logHeight, centre);
}
void AnimationController::SetMoveX(float value) {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->SetMoveX(value);
}
void AnimationController::SetMoveY(float value) {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->SetMoveY(value);
}
void AnimationController::SetMoveX(float value, float scale) {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->SetMoveX(value, scale);
}
void AnimationController::SetMoveY(float value, float scale) {
    if (TrySwitchToManualMode(1) && m_pFreeNav) m_pFreeNav->SetMoveY(value, scale);
}

float AnimationController::GetZoom() const {
    if (m_mode == Manual && m_pFreeNav) return m_pFreeNav->GetZoom();
    AnimSample view;
    GetView(view);
    // Zoom is the base-2 logarithm of the view height, so a height of 0.25 reads as -2 and each
    // halving lowers it by 1.
    return std::log2(view.height);
}

FwVector AnimationController::GetPosition() const {
    if (!m_pFreeNav) return FwVector(0.0f, 0.0f, 0.0f);
    return FwVector(m_pFreeNav->GetX(), m_pFreeNav->GetY(), 0.0f);
}

bool AnimationController::PageIsInPreviewMode() const {
    AnimSample view, whole;
    GetView(view);
    GetWholePage(whole);
    return CalcAnimTime(&view, &whole) < kEpsilonAnimTime;
}

void AnimationController::FullScreenPreview() {
    // The request is ignored while the view is moving, in a transition or in a panel step.
    if (!(m_mode == Manual || (m_mode == Normal && !m_animating))) return;
    AnimSample view, rest, whole;
    GetView(view);
    GetRestSample(rest);
    GetWholePage(whole);
    if (CalcAnimTime(&rest, &whole) < kEpsilonAnimTime) {
        // The panel view already shows the page: glide back to it.
        m_animating = false;
        TriggerTransition(&view, &rest, CalcAnimTime(&view, &rest), 0.0f, 0.0f, Animation::Smooth,
                          0);
        return;
    }
    // The transition ends in free navigation with reason 1, so a forward step from the preview
    // returns to the panel and then continues.
    TriggerTransition(&view, &whole, CalcAnimTime(&view, &whole), 0.0f, 0.0f, Animation::Smooth,
                      kEnterFreeNavigation);
}

void AnimationController::TransitionToFullScreen(TransitionCb callback, ComicDirection direction,
                                                 uintptr_t asker, float hold) {
    // During a running transition the request is dropped and the callback is not called. If the
    // whole page is already shown, the callback runs immediately, before this method returns.
    // Otherwise it waits for the end of the glide and the hold.
    if (m_mode == Transition) return;
    AnimSample view, whole;
    GetView(view);
    GetWholePage(whole);
    float time = CalcAnimTime(&view, &whole);
    if (time < kEpsilonAnimTime) {
        if (callback) callback(direction, asker);
        return;
    }
    TriggerTransition(&view, &whole, time, 0.0f, hold, Animation::Smooth, kEnterFreeNavigation);
    SetPostTransitionCb(callback, direction, asker);
}

void AnimationController::SetPostTransitionCb(TransitionCb callback, ComicDirection direction,
                                              uintptr_t asker) {
    m_postTransitionCb = callback;
    m_postTransitionDir = direction;
    m_postTransitionData = asker;
}

// A lastSample of -1 asks for an exact sample; any other value makes an inclusive range. If
// several clips match, the first in the spread's order wins.
AudioClip const* AnimationController::FindAudioClip(Spread const* spread, int anim, int sample,
                                                    int lastSample) const {
    if (!spread || !spread->clipCount) return nullptr;
    AudioClip const* clips = spread->GetClips();
    for (unsigned i = 0; i < spread->clipCount; ++i) {
        AudioClip const& clip = clips[i];
        if (clip.animIndex != anim) continue;
        bool match = lastSample == -1 ? clip.sampleIndex == unsigned(sample)
                                      : clip.sampleIndex >= unsigned(sample) &&
                                            clip.sampleIndex <= unsigned(lastSample);
        if (match) return &clip;
    }
    return nullptr;
}

bool AnimationController::StartMp3Clip(char const* name, unsigned playCount) {
    return m_pHelper && m_pHelper->StartSound(name, playCount);
}

void AnimationController::CheckClip(int sample) {
    AudioClip const* clip = FindAudioClip(m_pSpread, m_animIndex, sample, -1);
    if (!clip || clip == m_pCurrentClip.load() || sample == m_lastClipSample) return;
    bool wanted = m_direction == kComicBackward ? clip->playBackward != 0 : clip->playForward != 0;
    if (!wanted) return;
    if (!m_pCurrentClip.load() || !m_pHelper ||
        m_pHelper->GetSoundTotalTimeInSeconds() <= kLongClipSeconds) {
        // The clip is recorded before it starts and taken back if it can't be played. In that case
        // m_lastClipSample stays unchanged, so the same sample tries again on the next frame.
        m_pCurrentClip.store(clip);
        m_clipFromQueue = false;
        if (StartMp3Clip(clip->name, clip->playCount))
            m_lastClipSample = sample;
        else
            m_pCurrentClip.store(nullptr);
        return;
    }
    // A long clip plays on; the next one waits for it.
    m_pPendingClip = clip;
    m_lastClipSample = sample;
}

void AnimationController::SoundStep() {
    // A waiting clip starts once the current one is gone, whether it finished or SoundtrackTrigger
    // let it go. If it fails to start, it stays pending and is tried again next frame.
    if (!m_pCurrentClip.load() && m_pPendingClip &&
        StartMp3Clip(m_pPendingClip->name, m_pPendingClip->playCount)) {
        m_pCurrentClip.store(m_pPendingClip);
        m_pPendingClip = nullptr;
        m_clipFromQueue = true;
        m_clipStartedThisFrame = true;
    }
    if (!m_pHelper) return;
    bool current = m_pCurrentClip.load() != nullptr;
    // The value is the played share of the current clip, given only for long clips that don't
    // repeat. Requiring a total other than 0 also avoids a division by zero.
    float value = 0.0f;
    if (current && m_pHelper->IsSoundPlaying() && !m_pHelper->IsSoundRepeating()) {
        float elapsed = m_pHelper->GetSoundElapsedTimeInSeconds();
        float total = m_pHelper->GetSoundTotalTimeInSeconds();
        if (elapsed != 0.0f && total != 0.0f && total > kLongClipSeconds) value = elapsed / total;
    }
    // A clip from the queue shows at least 0.01, so it is visible from its first frame. The state
    // is 2 in the frame a queued clip starts, 1 while one waits and 0 otherwise.
    if (current && m_clipFromQueue) value = std::max(value, 0.01f);
    unsigned state = m_clipStartedThisFrame ? 2 : m_pPendingClip ? 1 : 0;
    m_pHelper->SetSoundUIIndicator(value, state);
}

void AnimationController::StopMp3Clip(bool) {
    StopSoundAndClips();
}
void AnimationController::StopAnimation() {
    StopSoundAndClips();
}

void AnimationController::Pause() {
    if (m_pHelper) m_pHelper->PauseSound();
}
void AnimationController::Resume() {
    if (m_pHelper) m_pHelper->ResumeSound();
}

// Cuts the wait short: clearing the current clip lets the next SoundStep start the pending one.
// With nothing pending, the current clip is left alone.
void AnimationController::SoundtrackTrigger() {
    if (m_pPendingClip) m_pCurrentClip.store(nullptr);
}

// Called by the helper when a sound ends. It touches nothing but m_pCurrentClip and leaves
// starting the next clip to SoundStep, so the callback itself never starts a sound.
void AnimationController::MusicPlayerCb(void* controller) {
    if (controller) static_cast<AnimationController*>(controller)->m_pCurrentClip.store(nullptr);
}
