// ViewerReaderHelper: option listeners, notices, jump bars and the bounded waits on the music
// player's request word.
#include "Comic/ViewerReaderHelper.h"

#include "Os/Thread.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiManager.h"
#include "UiSystem/source/UiMemory.h"

namespace {

// The bound guards the table index: values 0 to 10 pick a multiplier, and a larger one leaves the
// camera speed as it was.
void ApplyCameraSpeed(ViewerReaderHelper& helper, unsigned value) {
    if (value < 11) helper.SetCameraSpeed(ViewerReaderHelper::kTimeMultipliers[value]);
}
// Maps the option's steps to a fraction, so 7 gives 0.7 and 10 gives 1.0; nothing is clamped here.
void ApplyVolume(ViewerReaderHelper& helper, unsigned value) {
    helper.SetSoundVolume(float(value) / 10.0f);
}
// Value 0 is "options_on" and "options_yes".
void ApplySoundIndicator(ViewerReaderHelper& helper, unsigned value) {
    helper.SetShowSoundIndicator(value == 0);
}
void ApplyPageTurn(ViewerReaderHelper& helper, unsigned value) {
    helper.SetDoPageTurnAnimation(value == 0);
}
void ApplyControlScheme(ViewerReaderHelper& helper, unsigned value) {
    helper.SetControlScheme(value);
}

// T has to be the type the plug was created with, which is why callers spell it out; when GetPlug
// yields nothing for T, no value is set and no commit is made. A null plug, as when the helper has
// no UI, is ignored.
template <class T>
void SetPlug(UiSystem::DataPlugHelper* plug, T value) {
    if (!plug) return;
    if (UiSystem::DataPlug<T>* typed = plug->template GetPlug<T>()) {
        typed->SetValue(value);
        plug->Commit();
    }
}

}  // namespace

ViewerReaderHelper::ViewerReaderHelper(Memory::MemoryPool* pool, UiSystem::UiManager* ui,
                                       OptionsManager* options, ReaderFrontend* frontend,
                                       ClipPlayer* player)
    : m_player(player),
      m_ui(ui),
      m_options(options),
      m_frontend(frontend),
      m_listeners{
          {1, "options_cam", IOptionsAwareness::kNotifyOnSave, false, ApplyCameraSpeed},
          {6, "options_soundtrack", IOptionsAwareness::kNotifyOnChange, false, ApplyVolume},
          {6, "options_snd_indctr", IOptionsAwareness::kNotifyOnSave, true, ApplySoundIndicator},
          {1, "options_page", IOptionsAwareness::kNotifyOnSave, false, ApplyPageTurn},
          {2, "options_controls", IOptionsAwareness::kNotifyOnSave, false, ApplyControlScheme}} {
    // Only a player made here goes into m_ownPlayer, the pointer the destructor deletes; one
    // passed in stays the caller's to free. Either way m_player is set from here on, so the sound
    // methods use it without a null test.
    if (!m_player) m_player = m_ownPlayer = new MusicClipPlayer(pool);
    if (m_ui) {
        Memory::MemoryPoolID uiPool = UiSystem::UiPoolFinder::GetPool();
        // The types of these two start values, float and int, are the ones SetSoundUIIndicator
        // later names when it writes to the plugs.
        float timer = 0.0f;
        int interrupt = 0;
        m_timerPlug = m_ui->CreateDataPlug(uiPool, "mediaAudioTimer", &timer, nullptr);
        m_interruptPlug = m_ui->CreateDataPlug(uiPool, "mediaAudioInterrupt", &interrupt, nullptr);
    }
    // Comes last because linking applies the stored option values at once through the helper's
    // setters, when the player and plugs are already in place.
    LinkOptions();
}

ViewerReaderHelper::~ViewerReaderHelper() {
    if (m_ui) {
        if (m_timerPlug) m_ui->ReleaseDataPlug(m_timerPlug);
        if (m_interruptPlug) m_ui->ReleaseDataPlug(m_interruptPlug);
    }
    // The options hold pointers to these listeners and, as user data, to this helper, so they must
    // let go before either is destroyed. The options manager therefore has to outlive the helper.
    for (OptionListener& listener : m_listeners) listener.UnlinkOption(m_options);
    delete m_ownPlayer;
}

void ViewerReaderHelper::OptionListener::LinkOption(OptionsManager* options,
                                                    ViewerReaderHelper* helper) {
    Option* option = options ? options->GetOption(int(m_set), m_key) : nullptr;
    int value = 0;
    // An absent option leaves the member at its start value.
    if (!option || !option->GetValue(value)) return;
    // The current value is applied by hand, so the helper starts from the stored setting and not
    // only from the next change. The notify mode and user data are then filled in before the
    // option is given the listener.
    OnOptionIndexChange(value, helper);
    notifyOn = m_notify;
    userData = helper;
    option->RegisterAwareness(this);
}

void ViewerReaderHelper::OptionListener::UnlinkOption(OptionsManager* options) {
    if (Option* option = options ? options->GetOption(int(m_set), m_key) : nullptr)
        option->UnregisterAwareness(this);
}

void ViewerReaderHelper::LinkOptions() {
    for (OptionListener& listener : m_listeners) listener.LinkOption(m_options, this);
}

void ViewerReaderHelper::OnInitialise(unsigned spreadCount, bool rightToLeft) {
    if (m_frontend) m_frontend->InitialiseJumpbars(spreadCount, rightToLeft);
}

void ViewerReaderHelper::OnChangedPosition(unsigned newSpread, unsigned oldSpread, bool flag) {
    if (m_frontend) m_frontend->SetNextPage(newSpread, oldSpread, flag);
}

// The flag makes repeated calls harmless but does not count them: after two calls to ShowBusy, one
// HideBusy takes the icon away.
void ViewerReaderHelper::ShowBusy() {
    if (m_busyShown) return;
    if (m_frontend) m_frontend->ShowActivityIcon();
    m_busyShown = true;
}

void ViewerReaderHelper::HideBusy() {
    if (!m_busyShown) return;
    if (m_frontend) m_frontend->HideActivityIcon();
    m_busyShown = false;
}

void ViewerReaderHelper::ShowNotice(char const* gadgetId) {
    UiSystem::GadgetBase* gadget = m_ui ? m_ui->FindGadget(gadgetId) : nullptr;
    if (!gadget) return;
    // The sound follows only when the gadget was found, so an unknown id gives neither notice nor
    // sound.
    gadget->HandoffEvent(nullptr, UiSystem::kFocus);
    if (m_frontend) m_frontend->PlayNoticeSound();
}

bool ViewerReaderHelper::InitialiseSound(int archiveId) {
    m_player->SetStreamSource(archiveId);
    return true;
}

// Tests before it sleeps, so a free player costs no delay; otherwise it blocks the calling thread.
// The time is the sum of the delays asked for, not a measured one: with a poll a quarter of the
// limit, it sleeps four times and fails on the fifth test. A poll of 0 would never reach the
// limit.
bool ViewerReaderHelper::WaitForFreeRequest(unsigned pollMicros) const {
    for (unsigned waited = 0; m_player->HasPendingRequest(); waited += pollMicros) {
        if (waited >= kRequestWaitMicros) return false;
        Thread::Delay(pollMicros);
    }
    return true;
}

// The player takes one request at a time, so replacing a track is two steps: unregister the old
// one, then register the new one once that request has been taken. Each step may wait up to the
// full limit. A finished track still has a non-zero state and is unregistered as well.
bool ViewerReaderHelper::StartSound(char const* name, unsigned playCount) {
    if (m_player->GetTrackState() != 0) {
        if (!WaitForFreeRequest(kRegisterPollMicros)) return false;
        m_player->RequestUnregister();
    }
    // Lets the unregister above be taken first. Giving up here returns false with the old track
    // already asked to go and no new one requested.
    if (!WaitForFreeRequest(kRegisterPollMicros)) return false;
    MusicPlayerRequest request{};
    // The request's first word is kind 1; the clip player streams from the comic's archive,
    // which does not read it as a file server.
    request.fileServerType = kClipRequestKind;
    request.path = name;
    // A play count of 0 repeats for ever (-1).
    request.repeatCount = int(playCount) - 1;
    request.endCallback = MusicPlayerFinishedCb;
    // The static callback finds its way back to the helper through this pointer, so the helper
    // must still exist when the clip ends.
    request.endUser = this;
    return m_player->RequestRegister(request);
}

// Unlike StartSound this never waits: with no track, or with a request still pending, it returns
// false at once and the caller may try again.
bool ViewerReaderHelper::StopSound() {
    if (m_player->GetTrackState() == 0 || m_player->HasPendingRequest()) return false;
    return m_player->RequestUnregister();
}

// Stops only a clip that repeats for ever; one with a finite play count is left to run out, and
// the result is false.
bool ViewerReaderHelper::CancelInfiniteSound() {
    return m_player->IsRepeatingInfinite() && StopSound();
}

void ViewerReaderHelper::PostPauseOrResume(bool pause) {
    if (m_player->GetTrackState() == 0) return;
    // A player that does not take the word within the wait loses this pause or resume.
    if (!WaitForFreeRequest(kPausePollMicros)) return;
    if (pause)
        m_player->RequestPause();
    else
        m_player->RequestResume();
}

bool ViewerReaderHelper::IsSoundPlaying() const {
    int state = m_player->GetTrackState();
    // Any state other than no track and finished counts as playing.
    return state != 0 && state != MusicPlayer::kFinished;
}

// While the indicator is switched off, zeros are still written, so the UI does not keep showing
// the last progress and state.
void ViewerReaderHelper::SetSoundUIIndicator(float progress, unsigned state) {
    if (!m_showSoundIndicator) {
        progress = 0.0f;
        state = 0;
    }
    SetPlug<float>(m_timerPlug, progress);
    SetPlug<int>(m_interruptPlug, int(state));
}

void ViewerReaderHelper::MusicPlayerFinishedCb(void* helper) {
    auto* self = static_cast<ViewerReaderHelper*>(helper);
    if (self && self->m_soundFinishedCb) self->m_soundFinishedCb(self->m_soundFinishedData);
}
