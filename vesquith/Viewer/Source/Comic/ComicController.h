// ComicController: reader actions into page turns (after a whole-page view, with or without
// the page-curl), panel steps that run into page turns at the ends, zoom, pan, the whole-page
// preview and the soundtrack trigger; the start and end of the comic go to a callback.
#pragma once

#include <cstdint>

#include "Comic/Comic.h"
#include "Fp/FwMath.h"

class ReaderHelper;

// Owns nothing it points to: the comic, the helper and the callback data must outlive their use
// here. Queued turns start only from Update or UpdateAndHandleInput, so one of them has to keep
// running.
class ComicController {
public:
    // The values are column numbers in the rows of kControlSchemes, and the first and last bound
    // the range check in GetControlInput, so enum and table must change together.
    enum ControlInput : int32_t {
        kNextPage = 0,
        kPrevPage = 1,
        kNextPanel = 2,
        kPrevPanel = 3,
        kZoomIn = 4,
        kZoomOut = 5,
        kResetView = 6,
        kSoundtrack = 7,
    };
    // Must differ from the two ComicDirection values, 0 and 1, which share m_pendingTurn with it.
    static constexpr int32_t kNoTurn = -2;
    static constexpr float kFullScreenHold = 0.125f;
    static constexpr float kRepeatDelayMoved = 0.5f;
    static constexpr float kRepeatDelayAtEnd = 1.5f;
    using EndCallback = void (*)(ComicDirection, void*);

    ComicController() = default;
    ~ComicController() {}
    void Shutdown() {}

    void SetComic(Comic* comic) { m_comic = comic; }
    Comic* GetComic() const { return m_comic; }
    void SetReaderHelper(ReaderHelper* helper);
    // A null callback is never called.
    void SetEndCallback(EndCallback callback, void* data) {
        m_endCallback = callback;
        m_endCallbackData = data;
    }

    int32_t GetControlInput(ControlInput input) const;
    void HandleInput();
    // Page actions pass false, so a backward turn does not select the last panel as a backward
    // panel step would.
    void HandleNextPage() { StartTurn(kComicForward, false); }
    void HandlePrevPage() { StartTurn(kComicBackward, false); }
    void HandleNextAnim() { HandlePanelStep(true); }
    void HandlePrevAnim() { HandlePanelStep(false); }
    void HandleZoomIn();
    void HandleZoomOut();
    void HandleZoom(float logHeight, FwVector const& centre);
    void HandlePan(float x, float y);
    void HandlePan(float x, float y, float scale);
    void HandleResetView();
    void HandleSoundTrackTrigger();
    bool Update();
    void FeedGoPrevPageInput() { HandlePrevPage(); }
    float GetZoom() const;

    static void PageTurnTransitionCb(ComicDirection direction, uintptr_t controller);
    static void HandleEndOfPageTurnCb(ComicDirection direction, uintptr_t controller);

    // The direct pad path, beside the reader's action path.
    bool UpdateAndHandleInput(bool handleRaw);
    void HandleRawInput();
    void HandleAnimChangeRequest(int32_t nextInput, int32_t prevInput);
    void RequestPageTurn(ComicDirection direction, bool fromPanelStep, bool force);
    void PageTurnAnimation();
    void UpdateControlMode();
    void UpdatePageTurnMode();

    int32_t GetPendingTurn() const { return m_pendingTurn; }
    bool IsTurnFromPanelStep() const { return m_turnFromPanelStep; }
    bool IsInstantTurn() const { return m_instantTurn; }
    float GetRepeatDelay() const { return m_repeatDelay; }

private:
    // Null without a comic or without its animation controller. A non-null result proves m_comic
    // is set, so callers test this alone before using m_comic.
    AnimationController* Anim() const {
        return m_comic ? m_comic->GetAnimationController() : nullptr;
    }
    void StartTurn(ComicDirection direction, bool fromPanelStep);
    void HandlePanelStep(bool forward);
    void HandleAnimChange(bool forward);
    void HandleQueuedPageTurn();
    void EndTurn(ComicDirection direction);
    void ReachedEnd(ComicDirection direction);

    ReaderHelper* m_helper = nullptr;
    Comic* m_comic = nullptr;
    int32_t m_controlScheme = 0;
    int32_t m_previousControlScheme = 0;
    // Counted down by frame time and may end slightly below zero, so tests compare with greater
    // than zero.
    float m_repeatDelay = 0.0f;
    // Filled by PageTurnTransitionCb once the whole page is in view, and emptied by
    // HandleQueuedPageTurn.
    int32_t m_pendingTurn = kNoTurn;
    // Written when a turn starts and needed again when it ends, where EndTurn uses it to choose
    // the panel to show.
    bool m_turnFromPanelStep = false;
    EndCallback m_endCallback = nullptr;
    void* m_endCallbackData = nullptr;
    bool m_instantTurn = false;
};
