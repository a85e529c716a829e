// ComicController: turns wait for the whole-page view, then curl or change at once; panel
// steps past the first or last panel become turns; every handler is inert without a comic.
#include "Comic/ComicController.h"

#include <cmath>

#include "Comic/FrameClock.h"
#include "Comic/ReaderDrawing.h"
#include "Comic/ReaderHelper.h"
#include "Input/Input.h"

namespace {

// Rows of input ids for schemes 0 and 1: next page, previous page, next panel, previous
// panel, zoom in, zoom out, reset view, soundtrack.
constexpr int32_t kControlSchemes[2][8] = {
    {2, 4, 3, 5, 7, 6, 8, 10},
    {3, 5, 7, 6, 8, 10, 2, 4},
};
constexpr float kStickThreshold = 0.05f;
constexpr int32_t kSelectInput = 0;

}  // namespace

// A null helper keeps the scheme and turn mode last read, since both update methods return early
// without one. A new helper is read at once.
void ComicController::SetReaderHelper(ReaderHelper* helper) {
    m_helper = helper;
    if (!helper) return;
    UpdateControlMode();
    UpdatePageTurnMode();
}

int32_t ComicController::GetControlInput(ControlInput input) const {
    if (input < kNextPage || input > kSoundtrack) return Input::kNone;
    // Navigation mode 1 swaps the two panel inputs and leaves the page inputs alone. In scheme 0,
    // kNextPanel becomes kPrevPanel and yields 5 instead of 3.
    if (m_comic && m_comic->GetNavigationMode() == 1) {
        if (input == kNextPanel)
            input = kPrevPanel;
        else if (input == kPrevPanel)
            input = kNextPanel;
    }
    // The option offers schemes 0 and 1; any other reads row 0.
    int32_t row = m_controlScheme == 1 ? 1 : 0;
    return kControlSchemes[row][input];
}

void ComicController::HandleInput() {
    if (m_comic && m_comic->GetMode() == Comic::kFreeNavigation)
        m_comic->SetMode(Comic::kPanelAnimation);
}

void ComicController::ReachedEnd(ComicDirection direction) {
    if (m_endCallback) m_endCallback(direction, m_endCallbackData);
}

// Only asks for the turn: the transition reports through PageTurnTransitionCb, which stores the
// direction for the next HandleQueuedPageTurn. With no spread that way, nothing is queued and the
// end callback runs instead. The transition carries this controller as an integer, so the object
// must stay alive and in place until then.
void ComicController::StartTurn(ComicDirection direction, bool fromPanelStep) {
    AnimationController* anim = Anim();
    if (!anim) return;
    if (!m_comic->HasSpreadInDirection(direction)) {
        ReachedEnd(direction);
        return;
    }
    m_turnFromPanelStep = fromPanelStep;
    anim->TransitionToFullScreen(PageTurnTransitionCb, direction, reinterpret_cast<uintptr_t>(this),
                                 kFullScreenHold);
}

void ComicController::HandlePanelStep(bool forward) {
    if (!Anim()) return;
    // The delay counts down here but does not hold the step back; HandleAnimChangeRequest is where
    // it decides what input counts.
    if (m_repeatDelay > 0.0f) m_repeatDelay -= KernelFrameSeconds();
    HandleAnimChange(forward);
}

void ComicController::HandleAnimChange(bool forward) {
    AnimationController* anim = Anim();
    if (!anim) return;
    ComicDirection direction = forward ? kComicForward : kComicBackward;
    AnimationController::ChangeResult result = anim->ChangeAnim(direction);
    // Arriving at the last panel already sets the long delay, so a held input rests there before
    // its next step can turn the page.
    if (result == AnimationController::kMovedToLast || result == AnimationController::kAtLimit)
        m_repeatDelay = kRepeatDelayAtEnd;
    else if (result == AnimationController::kMoved)
        m_repeatDelay = kRepeatDelayMoved;
    // While a page is still turning, a step at the limit restarts the delay but starts no second
    // turn.
    if (result == AnimationController::kAtLimit && !anim->IsPageTurning())
        StartTurn(direction, true);
}

void ComicController::HandleZoomIn() {
    if (AnimationController* anim = Anim()) anim->ZoomIn();
}

void ComicController::HandleZoomOut() {
    if (AnimationController* anim = Anim()) anim->ZoomOut();
}

void ComicController::HandleZoom(float logHeight, FwVector const& centre) {
    if (AnimationController* anim = Anim()) anim->SetZoom(logHeight, centre);
}

void ComicController::HandlePan(float x, float y) {
    if (AnimationController* anim = Anim()) {
        anim->SetMoveX(x);
        anim->SetMoveY(y);
    }
}

void ComicController::HandlePan(float x, float y, float scale) {
    if (AnimationController* anim = Anim()) {
        anim->SetMoveX(x, scale);
        anim->SetMoveY(y, scale);
    }
}

void ComicController::HandleResetView() {
    AnimationController* anim = Anim();
    if (!anim) return;
    // A reset inside the preview is a backward panel step, with its repeat delay and, at the
    // limit, a backward turn.
    if (!anim->IsInFullScreenPreview())
        anim->FullScreenPreview();
    else
        HandleAnimChange(false);
}

void ComicController::HandleSoundTrackTrigger() {
    if (AnimationController* anim = Anim()) anim->SoundtrackTrigger();
}

float ComicController::GetZoom() const {
    AnimationController* anim = Anim();
    return anim ? anim->GetZoom() : 0.0f;
}

bool ComicController::Update() {
    HandleQueuedPageTurn();
    return true;
}

// Carries out a turn whose direction has been stored, then clears it so the next frame does not
// start it again. The curl path returns with the turn still running, and Comic calls
// HandleEndOfPageTurnCb when it finishes; the instant path changes the spread and ends the turn
// within this call.
void ComicController::HandleQueuedPageTurn() {
    UpdatePageTurnMode();
    AnimationController* anim = Anim();
    if (!anim || m_pendingTurn == kNoTurn) return;
    auto direction = ComicDirection(m_pendingTurn);
    if (!m_instantTurn) {
        anim->SetPageTurning(true);
        m_comic->TurnPage(direction, m_turnFromPanelStep, HandleEndOfPageTurnCb,
                          reinterpret_cast<uintptr_t>(this));
    } else {
        m_comic->ChangeSpread(direction, m_turnFromPanelStep);
        EndTurn(direction);
    }
    m_pendingTurn = kNoTurn;
}

// On both paths of HandleQueuedPageTurn the spread has changed before this runs, at the start of
// the curl or just ahead of the call, so GetCurrentSpread gives the spread turned to.
void ComicController::EndTurn(ComicDirection direction) {
    AnimationController* anim = Anim();
    if (!anim) return;
    m_pendingTurn = direction;
    anim->SetPageTurning(false);
    // Stepping back past the first panel continues at the last panel of the spread before; it is
    // selected ahead of the transition to the current panel.
    if (m_turnFromPanelStep && direction == kComicBackward) anim->SetLastAnim();
    Spread const* spread = m_comic->GetCurrentSpread();
    // All three conditions must hold: a spread with flag 0x2 that is reached by a plain forward
    // page turn still passes 0.
    bool continueForward = spread && (spread->flags & Spread::kContinueIntoFirstAnim) &&
                           m_turnFromPanelStep && direction == kComicForward;
    anim->TriggerTransitionToCurrentAnim(
        continueForward ? uint32_t(AnimationController::kContinueForward) : 0u, kFullScreenHold,
        0.0f, kFullScreenHold);
    m_pendingTurn = kNoTurn;
    // A turn past the last spread lands on the blank back cover: the comic has ended there, and
    // the reader says so at once rather than at a further step.
    if (direction == kComicForward && m_comic->IsBackCoverShown()) ReachedEnd(kComicForward);
}

void ComicController::PageTurnTransitionCb(ComicDirection direction, uintptr_t controller) {
    reinterpret_cast<ComicController*>(controller)->m_pendingTurn = direction;
}

void ComicController::HandleEndOfPageTurnCb(ComicDirection direction, uintptr_t controller) {
    reinterpret_cast<ComicController*>(controller)->EndTurn(direction);
}

// The queued turn runs before raw input, so a turn requested by this call's input is carried out
// in a later call. With a helper set, the result tells whether the scheme changed in this call.
bool ComicController::UpdateAndHandleInput(bool handleRaw) {
    UpdateControlMode();
    Input* input = Input::ms_pSingleton;
    if (input && input->IsPressed(kSelectInput)) ReaderDrawing::TakeScreenShot();
    HandleQueuedPageTurn();
    if (handleRaw) HandleRawInput();
    return m_controlScheme != m_previousControlScheme;
}

void ComicController::HandleRawInput() {
    Input* input = Input::ms_pSingleton;
    AnimationController* anim = Anim();
    // A scheme other than 0 or 1 switches raw input off, although GetControlInput would read row 0
    // for it.
    if (!input || !anim || m_controlScheme < 0 || m_controlScheme > 1) return;
    HandleInput();
    if (input->HasPulsed(GetControlInput(kNextPage), nullptr))
        RequestPageTurn(kComicForward, false, false);
    else if (input->HasPulsed(GetControlInput(kPrevPage), nullptr))
        RequestPageTurn(kComicBackward, false, false);
    if (input->IsHeld(GetControlInput(kZoomIn)))
        anim->ZoomIn();
    else if (input->IsHeld(GetControlInput(kZoomOut)))
        anim->ZoomOut();
    float x = input->GetStickX(), y = input->GetStickY();
    // Each axis has its own dead zone: a stick at x 0.03 and y 0.4 sets only the y movement.
    if (std::fabs(x) > kStickThreshold) anim->SetMoveX(x);
    if (std::fabs(y) > kStickThreshold) anim->SetMoveY(y);
    HandleAnimChangeRequest(GetControlInput(kNextPanel), GetControlInput(kPrevPanel));
    if (input->IsPressed(GetControlInput(kResetView))) HandleResetView();
    if (input->HasPulsed(GetControlInput(kSoundtrack), nullptr)) anim->SoundtrackTrigger();
}

void ComicController::HandleAnimChangeRequest(int32_t nextInput, int32_t prevInput) {
    Input* input = Input::ms_pSingleton;
    if (!input || !Anim()) return;
    // While the repeat delay runs only fresh presses count; afterwards holding repeats.
    bool next, prev;
    // With a delay of 0.5 and frames of 0.016, 32 calls accept fresh presses only (31 frames make
    // 0.496), and the next call accepts a held input.
    if (m_repeatDelay > 0.0f) {
        next = input->IsPressed(nextInput);
        prev = input->IsPressed(prevInput);
        m_repeatDelay -= KernelFrameSeconds();
    } else {
        next = input->IsHeld(nextInput);
        prev = input->IsHeld(prevInput);
    }
    // With both inputs down, next wins. The change may set a new delay, so the countdown above has
    // to come first.
    if (next || prev) HandleAnimChange(next);
}

void ComicController::RequestPageTurn(ComicDirection direction, bool fromPanelStep, bool force) {
    AnimationController* anim = Anim();
    if (!anim || (anim->IsPageTurning() && !force)) return;
    StartTurn(direction, fromPanelStep);
}

void ComicController::PageTurnAnimation() {
    if (m_pendingTurn != kNoTurn) EndTurn(ComicDirection(m_pendingTurn));
}

void ComicController::UpdateControlMode() {
    if (!m_helper) return;
    // Saved before the read, so a change shows for one call only. A second call in the same frame
    // would hide it from UpdateAndHandleInput.
    m_previousControlScheme = m_controlScheme;
    m_controlScheme = int32_t(m_helper->GetControlScheme());
}

void ComicController::UpdatePageTurnMode() {
    if (m_helper) m_instantTurn = !m_helper->GetDoPageTurnAnimation();
}
