// Save-data utility handler: request acceptance, the worker's mode stack, the save-data manager
// steps with their callbacks, consent, and the dialogs and busy icon handed to the main thread.
#include "App/SduHandler.h"

#include <cstdio>
#include <cstring>

#include "App/FrontendManager.h"
#include "App/LocaleManager.h"
#include "App/Option.h"
#include "Os/Thread.h"
#include "SaveData/SaveDataMgr.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

constexpr unsigned kDialogPollMicroseconds = 15000;
constexpr unsigned kSaveDataPollMicroseconds = 1000;
constexpr int32_t kResultMissing = -100;
constexpr int32_t kResultShortWrite = -101;
constexpr int32_t kResultNoCard = -102;
constexpr int32_t kResultRetryable = -104;
// From this value on, SetUiText shows the text without a number, so a printed number has at most
// nine digits.
constexpr unsigned kNoNumberFrom = 1000000000u;

// Indexed by UiKey in SetUiText, so the order must follow that enum.
const char* const kUiKeyNames[] = {
    "kx_describe",
    "kx_retryNoStick",
    "kx_noStick",
    "kx_noSpace",
    "kx_loadFailed",
    "kx_saveFailed",
    "kx_offerEnableOverwrite",
    "kx_offerDelete",
    "kx_offerEnableNoData",
};
// Indexed by eDialogLegends in SetUiLegends; keep both in the same order.
const char* const kLegendNames[] = {"instr_confirm", "instr_retry_cancel",
                                    "instr_retry_cancel_delete", "instr_yes_no"};

// Compares just the first four characters, so an id with a longer tail still gets the heading of
// its prefix. A null id gets the default heading.
const char* HeadingOf(const char* userId) {
    static const struct {
        const char* user;
        const char* heading;
    } kHeadings[] = {{"SYSM", "main_title"},
                     {"OPTS", "options_title"},
                     {"BKMK", "bookmark_title_view"},
                     {"DTBS", "database_sd_sdtitle"}};
    for (const auto& row : kHeadings)
        if (userId && std::strncmp(userId, row.user, 4) == 0) return row.heading;
    return "main_title";  // no client of the reader has another id
}

// The save-data manager serves one request at a time and hands back an int: the handler that
// issued the request is found here rather than squeezed into that int.
std::atomic<SduHandler*> g_requester{nullptr};

}  // namespace

// ---- Modality ------------------------------------------------------------------------------

bool SduHandler::Modality::OnEvent(IGadget*, EventType event) {
    // Translates the event into an answer bit. An event outside the mask still returns true but
    // leaves the dialog waiting.
    const unsigned bit = event == kActionPrimary     ? kAnswerPrimary
                         : event == kActionSecondary ? kAnswerSecondary
                         : event == kActionCancel    ? kAnswerCancel
                                                     : kAnswerNone;
    // The first accepted answer stays: a second key press before the next Update cannot change
    // what the worker reads.
    if (bit != kAnswerNone && (mask & bit) && answer == kAnswerNone) answer = bit;
    return bit != kAnswerNone;
}

// Runs on the main thread through Dialog. The old answer is cleared before the listener is
// attached, so that a reply to an earlier dialog is not taken for this one.
void SduHandler::Modality::Activate(UiManager* ui, UiContext* dialogContext, unsigned accepted) {
    manager = ui;
    context = dialogContext;
    mask = accepted;
    answer = kAnswerNone;
    active = true;
    FrontendManager::PlaySound("Popup");
    if (manager) manager->SwitchContext(context);
    // Falls back from the primary focus to the default focus and then to the root, so that some
    // gadget can deliver the answer.
    GadgetBase* focus = context ? context->GetPrimaryFocusGadget() : nullptr;
    if (!focus && context) focus = context->GetDefaultFocus();
    if (!focus && context) focus = context->GetRoot();
    // The listener moves when the focus gadget differs from the current subject; attaching again
    // to the same gadget would register it twice.
    if (focus && focus != m_subject) {
        if (m_subject) {
            m_subject->RemoveListener(this);
            RemoveSubject(m_subject);
        }
        AddSubject(focus);
        focus->AddListener(this);
        m_subject = focus;
    }
}

// Closes the dialog without touching the answer, because the worker may not have polled it yet.
// Clearing m_subject makes the next Activate attach the listener again.
void SduHandler::Modality::Cancel() {
    if (manager) manager->CancelContext(context);
    FrontendManager::PlaySound("PopupCancel");
    if (m_subject) {
        m_subject->RemoveListener(this);
        RemoveSubject(m_subject);
        m_subject = nullptr;
    }
    active = false;
}

// ---- Construction and requests -------------------------------------------------------------

SduHandler::SduHandler() {
    // The manager is looked up once, here. Without it, ThreadCycleUtility answers -1000 to each
    // request.
    m_saveDataMgr = SaveDataMgr::ms_pSingleton;
    m_thread = Thread::Spawn("SduWorkerThread", ThreadEntry, Thread::GetUserHighestPriority() + 32,
                             0x10000, this, 2);
}

SduHandler::~SduHandler() {
    if (m_mediaState) m_mediaState->UnregisterMediaStateAwareness(this);
    if (Thread::IsValidHandle(m_thread)) {
        // The flag must be set before the wake-up, or the worker could go back to sleep and
        // WaitEnd would not return. It also ends the worker's wait for a dialog.
        m_quit = true;
        Thread::WakeUp(m_thread);
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    // The dialog and the plugs go after the worker has ended, since the worker may still be asking
    // for a dialog until then.
    if (m_modality.active) m_modality.Cancel();
    if (m_uiManager) {
        if (m_dialogContext) m_uiManager->DropContext(m_dialogContext);
        for (DataPlugHelper* plug : {m_headingPlug, m_textPlug, m_legendPlug})
            if (plug) m_uiManager->ReleaseDataPlug(plug);
    }
    // Clears the global pointer if it still names this handler; a pointer set by another handler
    // is kept.
    SduHandler* self = this;
    g_requester.compare_exchange_strong(self, nullptr);
}

void SduHandler::Init(MediaState* mediaState, UiManager* ui, Option* autosave) {
    m_mediaState = mediaState;
    m_uiManager = ui;
    m_autosaveOption = autosave;
    SetupFromUiState();
    // Replaces the value that SetupFromUiState has just computed: here an inserted card is enough.
    // The autosave option counts again when the next request calls SetupFromUiState.
    m_saveEnabled = m_mediaState && m_mediaState->CheckKxInserted();
    if (m_mediaState) m_mediaState->RegisterMediaStateAwareness(this);
    if (!m_uiManager) return;
    m_dialogContext = m_uiManager->CreateContext(kDialogRoot, nullptr);
    const Memory::MemoryPoolID pool = UiPoolFinder::GetPool();
    m_headingPlug = m_uiManager->CreateDataPlug(pool, "text_kxHdg", nullptr, this);
    m_textPlug = m_uiManager->CreateDataPlug(pool, "text_kx", nullptr, this);
    m_legendPlug = m_uiManager->CreateDataPlug(pool, "text_kxLegd", nullptr, this);
    for (DataPlugHelper* plug : {m_headingPlug, m_textPlug, m_legendPlug})
        if (plug) plug->Subscribe();
}

void SduHandler::TakeClient(ISduClient* client) {
    // The result is reset before the client is published in m_client, so that old results are not
    // taken for those of the new request. SetUiHdg comes last because it reads the user id through
    // m_client.
    client->ResetResult();
    m_client = client;
    SetUiHdg();
}

// Starts a request with an empty mode stack, so the request ends when its step pops without having
// pushed another. Refused while another client is held.
bool SduHandler::Accept(ISduClient* client, Mode mode) {
    if (!client || m_client.load()) return false;
    TakeClient(client);
    m_modeDepth = 0;
    m_modeStackOverflow = false;
    // The mode is set before the wake-up, because the worker picks its first step from it.
    m_mode = mode;
    m_showBusyPending = true;
    Thread::WakeUp(m_thread);
    return true;
}

// Takes the slot without choosing a mode or waking the worker. Until the client is released, other
// requests are refused.
bool SduHandler::AcceptClient(ISduClient* client, bool showBusyNow) {
    if (!client || m_client.load()) return false;
    TakeClient(client);
    RequestShowBusyIcon(showBusyNow);
    return true;
}

void SduHandler::ReleaseClient() {
    // The exchange lets one caller alone complete the client. done is written last, as the owner
    // may reuse or destroy the client as soon as it sees it.
    if (ISduClient* client = m_client.exchange(nullptr)) client->done = true;
}

// An asynchronous save starts with the space check and keeps kModeSave on the stack, so the
// check's final PopMode leads into the save. A synchronous save skips the check and runs on the
// calling thread.
bool SduHandler::Save(ISduClient* client, bool synchronous) {
    if (!client || m_client.load()) return false;
    TakeClient(client);
    m_modeDepth = 0;
    m_modeStackOverflow = false;
    RequestShowBusyIcon(synchronous);
    PushMode(kModeSave);
    if (synchronous) {
        m_mode = kModeSave;
        // Must be set before ThreadSave: it keeps dialogs from being requested, makes
        // ThreadCycleUtility drive the manager itself and applies the blackout directly.
        m_synchronous = true;
        m_dialogOpen = false;
        SetupFromUiState();
        PopMode();  // the save runs now, not from the stack
        ThreadSave();
        m_synchronous = false;
        m_mode = kModeIdle;  // the next Update hides the busy icon
        // The save is over and no dialog told of a failure: the answer does, so that the caller
        // keeps its change for a later save (the card's previous save is still whole).
        const bool saved = client->result == 0;
        ReleaseClient();
        return saved;
    }
    m_mode = kModeCheck;
    Thread::WakeUp(m_thread);
    return true;
}

// Do not call this on the thread that runs Update while an asynchronous request is held: the
// client is released there, so the wait would not end.
void SduHandler::WaitUntilReady() const {
    while (m_client.load()) Thread::Delay(1000);
}

void SduHandler::PushMode(Mode mode) {
    if (m_modeDepth == kModeStackSize) {
        m_modeStackOverflow = true;  // ends the request rather than losing a step
        return;
    }
    m_modeStack[m_modeDepth++] = mode;
}

// Moves on to the step pushed last. An empty or overflowed stack gives kModeIdle, which ends the
// worker's loop and lets Update finish the request.
void SduHandler::PopMode() {
    if (m_modeStackOverflow || m_modeDepth == 0) {
        m_modeDepth = 0;
        m_mode = kModeIdle;
        return;
    }
    m_mode = m_modeStack[--m_modeDepth];
}

bool SduHandler::SetupFromUiState() {
    m_dialogOpen = false;
    // An option value of 0 means autosave is on. Starting from 1 makes a missing option or a
    // failed read count as off.
    int value = 1;
    m_autosaveOn = m_autosaveOption && m_autosaveOption->GetValue(value) && value == 0;
    m_saveEnabled = m_mediaState && m_mediaState->CheckKxInserted() && m_autosaveOn;
    return m_autosaveOn;
}

unsigned SduHandler::LastCalcSizeOnStickInKB() const {
    ISduClient* client = m_client.load();
    // Rounds down, so 1535 bytes give 1. The figure is available while the client is held and is 0
    // afterwards.
    return client ? client->byteCount / 1024 : 0;
}

void SduHandler::OnMediaStateChange(State state) {
    if (state == kInserted && m_autosaveOn) m_saveEnabled = true;
    // Reinserting a card does not clear this flag. It stays until the user agrees in
    // ApproveSaving, so that a possibly different card is not written to without consent.
    if (state == kEjected) m_confirmPending = true;
}

void SduHandler::OnAlert(const DataHeader*, bool force) {
    GadgetBase* dialog = m_uiManager ? m_uiManager->FindGadget(kDialogRoot) : nullptr;
    if (!dialog) return;
    // Passes the alert on to the dialog's renderers, since the handler itself draws nothing.
    for (IDataAwareness* renderer : dialog->Renderers()) renderer->OnAlert(nullptr, force);
}

// ---- Main thread ---------------------------------------------------------------------------

void SduHandler::Update() {
    // Everything the worker leaves for the main thread is carried out here. Taking a flag with
    // exchange handles each request once, even if the worker raises it again meanwhile.
    if (m_showBusyPending.exchange(false)) ShowBusyIcon();
    if (m_blackoutPending.exchange(false)) UiBlackout(EventType(m_blackoutEvent.load()));
    if (m_dialogPending) {
        // The worker can read an answer and ask for its next dialog before the answered one has
        // been closed, so the old one is closed first.
        if (m_modality.active) m_modality.Cancel();
        m_dialogOpen = true;
        Dialog(m_dialogKey, m_dialogLegends, m_dialogMask,
               m_dialogHasValue ? &m_dialogValue : nullptr);
        // Lowered after Dialog has reset the answer. Lowered earlier, it could let the worker
        // accept a late reply to the previous dialog.
        m_dialogPending = false;
    }
    if (m_modality.active && m_modality.answer != kAnswerNone) m_modality.Cancel();
    // The worker leaves kModeIdle behind when it is done; the client is then released on this
    // thread.
    if (m_mode == kModeIdle) FinishRequest();
}

bool SduHandler::CancelDialog() {
    if (!HasClient() || !IsDialogAwaitingAnswer()) return false;
    unsigned none = kAnswerNone;
    // An answer that arrived just before is kept; cancel is stored only if there is none yet.
    m_modality.answer.compare_exchange_strong(none, kAnswerCancel);
    m_modality.Cancel();
    return true;
}

void SduHandler::FinishRequest() {
    HideBusyIcon();
    // The mode is reset before the client is released. After the release a new request may set its
    // own mode, which a later reset would wipe out.
    m_mode = kModeNone;
    ReleaseClient();
}

void SduHandler::Dialog(UiKey key, eDialogLegends legends, unsigned mask, const unsigned* value) {
    // Text and legends are set before Activate, so the dialog does not open with those of the
    // previous one.
    SetUiText(key, value);
    SetUiLegends(legends);
    m_modality.Activate(m_uiManager, m_dialogContext, mask);
}

void SduHandler::ShowBusyIcon() {
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->ShowActivityIcon();
}
void SduHandler::HideBusyIcon() {
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->HideActivityIcon();
}

// Immediate display is for callers on the main thread, such as a synchronous save, during which
// Update does not run. Otherwise the next Update shows the icon.
void SduHandler::RequestShowBusyIcon(bool now) {
    if (now)
        ShowBusyIcon();
    else
        m_showBusyPending = true;
}

void SduHandler::UiBlackout(EventType event) {
    if (GadgetBase* blackout = m_uiManager ? m_uiManager->FindGadget(kBlackoutGadget) : nullptr)
        blackout->HandoffEvent(nullptr, event);
}

void SduHandler::RequestUiBlackout(EventType event) {
    if (m_synchronous) {
        UiBlackout(event);
        return;
    }
    // The event is stored before the flag, because Update reads it after taking the flag. There is
    // one slot: a show followed by a hide before the next Update leaves just the hide.
    m_blackoutEvent = event;
    m_blackoutPending = true;
}

void SduHandler::SetPlugText(DataPlugHelper* plug, const char* text) {
    if (!plug) return;
    // The size includes the terminator, so a text of 10 characters is passed with 11.
    String value(const_cast<char*>(text), unsigned(std::strlen(text) + 1));
    plug->GetPlug<String>()->SetValue(value);
    plug->Commit();
}

void SduHandler::SetUiHdg() {
    ISduClient* client = m_client.load();
    SetPlugText(m_headingPlug, HeadingOf(client ? client->userId : nullptr));
}

void SduHandler::SetUiLegends(eDialogLegends legends) {
    SetPlugText(m_legendPlug, kLegendNames[legends]);
}

void SduHandler::SetUiText(UiKey key, const unsigned* value) {
    const char* name = kUiKeyNames[key];
    // Without a usable number the bare key goes to the plug. With one, the text has to be looked
    // up here, so that the number can be put in before it is shown.
    if (!value || *value >= kNoNumberFrom) {
        SetPlugText(m_textPlug, name);  // the renderer localises the key
        return;
    }
    char looked[512] = {};
    String text(looked, sizeof looked);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton)
        locales->Lookup(FwHashedString(name), text, nullptr, kLanguageNone);
    else
        text.SetTo(name);
    // The number may be longer than "%d": the result goes into a buffer of its own.
    char number[16];
    std::snprintf(number, sizeof number, "%u", *value);
    char result[sizeof looked + sizeof number];
    // The localised text is searched for the mark and not used as a format string, so other
    // percent signs in it do no harm. "Needs %d KB" with 2048 becomes "Needs 2048 KB"; a text
    // without the mark is shown as it is.
    const char* mark = std::strstr(looked, "%d");
    if (mark)
        std::snprintf(result, sizeof result, "%.*s%s%s", int(mark - looked), looked, number,
                      mark + 2);
    else
        std::snprintf(result, sizeof result, "%s", looked);
    SetPlugText(m_textPlug, result);
}

// ---- Worker --------------------------------------------------------------------------------

int SduHandler::ThreadEntry(void* self) {
    static_cast<SduHandler*>(self)->ThreadRun();
    return 0;
}

void SduHandler::ThreadRun() {
    while (!m_quit) {
        Thread::Sleep();
        // The wake-up also serves shutdown, so the quit flag is tested before any work begins.
        if (m_quit) break;
        if (!m_client.load()) continue;
        if (m_saveDataMgr && !m_saveDataMgr->IsReady()) Thread::Delay(kSaveDataPollMicroseconds);
        // Autosave and card state are read afresh for each request, as both may have changed since
        // the last one.
        SetupFromUiState();
        // Each step either pops the next mode or leaves kModeIdle, so one wake-up carries a
        // request through its checks, retries and deletes.
        while (m_mode != kModeIdle && !m_quit) {
            switch (m_mode) {
                case kModeDescribe:
                    RequestDialog(kKeyDescribe, kLegendConfirm, kAnswerPrimary, nullptr);
                    PopMode();
                    break;
                case kModeDelete:
                    if (ISduClient* client = m_client.load()) client->result = ThreadCycleUtility();
                    PopMode();
                    break;
                case kModeLoad:
                    ThreadLoad();
                    break;
                case kModeCheck:
                    ThreadCheck();
                    break;
                case kModeSave:
                    ThreadSave();
                    break;
                default:
                    m_mode = kModeIdle;
                    break;
            }
        }
    }
}

// Issues the one manager request that m_mode stands for and blocks until the manager is ready
// again. Callers therefore set m_mode first.
int32_t SduHandler::ThreadCycleUtility() {
    ISduClient* client = m_client.load();
    if (!client || !m_saveDataMgr) return -1000;
    // Set before the request is issued, because the callbacks find their handler and client
    // through it.
    g_requester = this;
    bool requested = false;
    switch (m_mode) {
        case kModeDelete:
            RequestUiBlackout(kShow);
            requested = m_saveDataMgr->RequestDelete(2, client->userId, SdMgrDeleteCb, 0);
            break;
        case kModeLoad:
            requested =
                m_saveDataMgr->RequestLoad(0, client->userId, client->fileName, client->buffer,
                                           int32_t(client->size), SdMgrLoadCb, 0);
            break;
        case kModeCheck:
            requested = m_saveDataMgr->RequestGetFreeSpace(client->userId, SdMgrChkspCb, 0);
            break;
        case kModeSave:
            requested =
                m_saveDataMgr->RequestSave(0, client->userId, client->fileName, client->buffer,
                                           int32_t(client->size), SdMgrSaveCb, 0);
            break;
        case kModeSize1:
            // The first size query starts the total again; the second and third add to it in
            // SdMgrDataszCb.
            client->byteCount = 0;
            client->ok = false;
            requested = m_saveDataMgr->RequestGetDataSize(int32_t(client->size), SdMgrDataszCb, 0);
            break;
        case kModeSize2:
            requested = m_saveDataMgr->RequestGetDataSize(int32_t(client->size2), SdMgrDataszCb, 0);
            break;
        case kModeSize3:
            requested = m_saveDataMgr->RequestGetDataSize(int32_t(client->size3), SdMgrDataszCb, 0);
            break;
        default:
            break;
    }
    // The main loop (or, synchronously, this loop) delivers the result through the callback.
    while (!m_saveDataMgr->IsReady() && !(m_quit && !m_synchronous)) {
        // During a synchronous save the caller's own loop is held up here, so the manager has to
        // be updated from this one. Such a save is also waited for when the handler is quitting.
        if (m_synchronous) m_saveDataMgr->Update();
        Thread::Delay(kSaveDataPollMicroseconds);
    }
    // Matches the kShow sent before the delete request and is sent even if that request was
    // refused, so the screen does not stay covered.
    if (m_mode == kModeDelete) RequestUiBlackout(kHide);
    // A refused request gives -1000, which none of the named result codes uses, so the callers
    // treat it as a general failure.
    return requested ? m_saveDataMgr->GetResult() : -1000;
}

// Runs on the thread that carries out the step: the worker, or the caller in a synchronous save.
void SduHandler::Callback(int value) {
    ISduClient* client = m_client.load();
    if (client && client->callback) client->callback(value, client->argument);
}

void SduHandler::ThreadLoad() {
    ISduClient* client = m_client.load();
    const int32_t result = ThreadCycleUtility();
    client->result = result;
    // Missing data and a missing card are ordinary outcomes of a load and open no dialog; a client
    // can switch off the dialog for the other errors too.
    if (result != 0 && result != kResultMissing && result != kResultNoCard &&
        !(client->flags & ISduClient::kFlagNoLoadErrorDialog)) {
        if (RequestDialog(kKeyLoadFailed, kLegendRetryCancel, kAnswerPrimary | kAnswerCancel,
                          nullptr) == kAnswerPrimary)
            PushMode(kModeLoad);
    }
    // Called after failed attempts as well, and once more for each retry, so the client has to
    // judge the load by the byte count.
    Callback(int(client->byteCount));
    PopMode();
}

void SduHandler::ThreadCheck() {
    ISduClient* client = m_client.load();
    // ThreadCycleUtility chooses its request by m_mode, so the mode steps through the size queries
    // and then returns to kModeCheck for the free space. That query comes last because its
    // callback compares against the finished total.
    m_mode = kModeSize1;
    ThreadCycleUtility();
    if (client->size2) {
        m_mode = kModeSize2;
        ThreadCycleUtility();
    }
    if (client->size3) {
        m_mode = kModeSize3;
        ThreadCycleUtility();
    }
    m_mode = kModeCheck;
    int32_t result = ThreadCycleUtility();
    // Missing data just means that nothing has been saved yet, which is no obstacle to a save.
    if (result == kResultMissing) result = 0;
    client->result = result;

    const unsigned neededKiB = client->byteCount / 1024;
    bool noSpaceShown = false;
    if (result == 0 && client->ok) {
        Callback(int(client->size));
    } else if (result == kResultNoCard || (result == kResultRetryable && m_modeDepth > 0 &&
                                           m_modeStack[m_modeDepth - 1] == kModeSave)) {
        // A retryable error is reported as a failed save if a save is waiting on top of the stack;
        // without one it is handled by the no-space branch below.
        const UiKey key = result == kResultNoCard ? kKeyNoStick : kKeySaveFailed;
        if (RequestDialog(key, kLegendRetryCancel, kAnswerPrimary | kAnswerCancel, &neededKiB) ==
            kAnswerPrimary)
            PushMode(kModeCheck);
        else
            PopMode();  // drops the pending save
    } else {
        const unsigned answer =
            RequestDialog(kKeyNoSpace, kLegendRetryCancelDelete,
                          kAnswerPrimary | kAnswerSecondary | kAnswerCancel, &neededKiB);
        if (answer == kAnswerPrimary) {
            PushMode(kModeCheck);
        } else if (answer == kAnswerSecondary) {
            // The stack runs last in, first out: [Save] becomes [Save, Check, Delete], so the
            // delete runs first, then a new check, then the pending save.
            PushMode(kModeCheck);
            PushMode(kModeDelete);
        } else {
            // Drops the pending save. The PopMode below then finds an empty stack and ends the
            // request.
            PopMode();
        }
        noSpaceShown = true;
    }
    PopMode();
    // Tells the client that a check ended for lack of space with no step left to run. The value is
    // the same as on success, so the outcome has to be read from result and ok.
    if (noSpaceShown && m_mode == kModeIdle) Callback(int(client->size));
}

bool SduHandler::ApproveSaving() {
    // No question is needed while saving is enabled and no card has been ejected since the last
    // consent.
    if (m_saveEnabled && !m_confirmPending) return true;
    bool approved = false;
    // A synchronous save waits on its own thread: a dialog it needs could never be answered.
    if (!m_synchronous) {
        for (;;) {
            // Tested again after each retry, so the loop goes on until a card is present, the user
            // cancels or the handler quits.
            if (m_mediaState && !m_mediaState->CheckKxInserted()) {
                if (RequestDialog(kKeyRetryNoStick, kLegendRetryCancel,
                                  kAnswerPrimary | kAnswerCancel, nullptr) == kAnswerPrimary &&
                    !m_quit)
                    continue;
                break;
            }
            if (!m_confirmPending) {
                approved = true;
                break;
            }
            ISduClient* client = m_client.load();
            // Existing data changes just the wording of the question: the user is asked about
            // overwriting it.
            const bool exists =
                m_saveDataMgr && client && m_saveDataMgr->DataExists(kTitleId, client->userId);
            const UiKey key = exists ? kKeyOfferEnableOverwrite : kKeyOfferEnableNoData;
            if (RequestDialog(key, kLegendYesNo, kAnswerPrimary | kAnswerCancel, nullptr) !=
                kAnswerCancel) {
                // One consent covers later saves until the next ejection. After a refusal the flag
                // stays set, so the next asynchronous save asks again.
                m_confirmPending = false;
                approved = true;
            }
            break;
        }
    }
    m_saveEnabled = approved;
    return approved;
}

void SduHandler::ThreadSave() {
    ISduClient* client = m_client.load();
    if (!ApproveSaving()) {
        // With autosave off, no card, or a consent still due, a synchronous save ends here, and
        // Save returns false.
        if (m_synchronous) client->result = kResultRefused;
        PopMode();
        return;
    }
    const int32_t result = ThreadCycleUtility();
    client->result = result;
    if (result == 0) {
        Callback(int(client->size));
    } else if (!m_synchronous) {
        // A short write is treated as lack of space. The amount shown is the total that the
        // preceding check left in byteCount.
        if (result == kResultShortWrite) {
            const unsigned neededKiB = client->byteCount / 1024;
            const unsigned answer =
                RequestDialog(kKeyNoSpace, kLegendRetryCancelDelete,
                              kAnswerPrimary | kAnswerSecondary | kAnswerCancel, &neededKiB);
            if (answer == kAnswerPrimary) {
                PushMode(kModeSave);
            } else if (answer == kAnswerSecondary) {
                // Pushed in reverse order of execution: delete, then check, then save.
                PushMode(kModeSave);
                PushMode(kModeCheck);
                PushMode(kModeDelete);
            }
        } else if (RequestDialog(kKeySaveFailed, kLegendRetryCancel, kAnswerPrimary | kAnswerCancel,
                                 nullptr) == kAnswerPrimary) {
            PushMode(kModeSave);
        }
    }
    // Takes up a step pushed above or, if there is none, ends the request.
    PopMode();
}

// Called on the worker, which waits here while Update shows the dialog on the main thread.
unsigned SduHandler::RequestDialog(UiKey key, eDialogLegends legends, unsigned mask,
                                   const unsigned* value) {
    if (!m_uiManager || !m_dialogContext) return kAnswerCancel;
    // All dialog fields are written before m_dialogPending is raised, since Update reads them as
    // soon as it sees the flag.
    m_dialogKey = key;
    m_dialogLegends = legends;
    m_dialogMask = mask;
    m_dialogHasValue = value != nullptr;
    m_dialogValue = value ? *value : 0;
    m_modality.answer = kAnswerNone;
    m_dialogPending = true;
    // Waits for both conditions: the dialog has been opened and an answer has come in. Quitting
    // ends the wait and counts as cancel.
    while (!m_quit && (m_dialogPending || m_modality.answer == kAnswerNone))
        Thread::Delay(kDialogPollMicroseconds);
    return m_quit ? unsigned(kAnswerCancel) : m_modality.answer.load();
}

// ---- Save-data manager callbacks -----------------------------------------------------------

void SduHandler::SdMgrLoadCb(int bytes, int) {
    SduHandler* self = g_requester;
    ISduClient* client = self ? self->m_client.load() : nullptr;
    if (!client) return;
    // A negative count is stored as 0, and ok requires exactly the requested size, so a partial
    // load does not pass.
    client->byteCount = uint32_t(bytes > 0 ? bytes : 0);
    client->ok = client->byteCount == client->size;
}

// Nothing to record for saves and deletes: ThreadCycleUtility takes their outcome from GetResult.
void SduHandler::SdMgrSaveCb(bool, int) {}
void SduHandler::SdMgrDeleteCb(bool, int) {}

void SduHandler::SdMgrDataszCb(int sizeKiB, int, int otherKiB, int) {
    SduHandler* self = g_requester;
    ISduClient* client = self ? self->m_client.load() : nullptr;
    if (!client) return;
    // Adds up over the size queries of one check and falls back to the second figure when the
    // first is 0. Reports of 96 and 32 KiB give 131072 bytes.
    client->byteCount += 1024u * unsigned(sizeKiB ? sizeKiB : otherKiB);
}

void SduHandler::SdMgrChkspCb(int freeKiB, int second, int third, int existingKiB, int) {
    SduHandler* self = g_requester;
    ISduClient* client = self ? self->m_client.load() : nullptr;
    if (!client) return;
    self->m_freeSpace[0] = unsigned(freeKiB);
    self->m_freeSpace[1] = unsigned(second);
    self->m_freeSpace[2] = unsigned(third);
    uint64_t needed = 0;
    // Space already held by the existing save counts as available. A total of 200 KiB over an
    // existing 150 needs 50 KiB free; a total smaller than the existing save needs none.
    if (client->byteCount / 1024 >= unsigned(existingKiB))
        needed = uint64_t(client->byteCount) - 1024ull * unsigned(existingKiB);
    // A "SYSM" request with all three sizes set passes whatever the free space is.
    if (client->userId && std::strncmp(client->userId, "SYSM", 4) == 0 && client->size &&
        client->size2 && client->size3)
        needed = 0;
    client->ok = uint64_t(unsigned(freeKiB)) >= needed / 1024;
}
