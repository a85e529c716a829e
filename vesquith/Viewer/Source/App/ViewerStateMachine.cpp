// Viewer state machine: the reader rule, the per-state steps, the library states' deferred
// work and card modal, the reader and UI input frames, and the button and gesture routing.
#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/OptionsManager.h"
#include "App/SimpleMediaViewer.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Archive/ArchiveManager.h"
#include "Comic/Reader.h"
#include "Comic/TouchRegionAnywhere.h"
#include "Fp/FwCrc.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/OptionsGroupGadget.h"
#include "Frontend/RendererAnimations.h"
#include "Graphics/Graphics.h"
#include "Input/Input.h"
#include "System/CallbackMgr.h"
#include "Task/TaskManager.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "UiSystem/source/HashedString.h"
#include "UiSystem/source/Renderer.h"
#include "UiSystem/source/UiManager.h"

// Drives the viewer through numbered states, from the intro steps through the menus to the open
// comic. UpdateState makes at most one transition per call, and slow save-data or card work is
// left as m_...Pending flags that DoLibraryStateWork clears later, when the save-data side is
// idle. Input takes two routes: HandleInputForMediaView feeds the reader, while PollUiActions
// turns buttons and gestures into action records for the UI manager. OnMediaStateChange joins in
// from the card side by closing or reopening the reader and raising those same flags.
const char* const Viewer::kStateNames[16] = {"STATE_INTRO_DESCRIBE_AUTOSAVE",
                                             "STATE_INTRO_TEST_KX",
                                             "STATE_INTRO_CHECK_TOTAL_SPACE",
                                             "STATE_INTRO_DTBS_DATA",
                                             "STATE_INTRO_BKMK_DATA",
                                             "STATE_FRONTEND_UI",
                                             "STATE_INIT_CREDITS",
                                             "STATE_INIT_EULA",
                                             "STATE_INIT_CHANGELOG",
                                             "STATE_RUN_SMV",
                                             "STATE_DEINIT_SMV",
                                             "STATE_VIEW_COMIC",
                                             "STATE_COMIC_END",
                                             "STATE_COMIC_UI",
                                             "STATE_MODAL_INSTRUCTIONS",
                                             "STATE_COMIC_UI_FULLSCREEN"};

// Indexed by button id, giving the UI action. kActionToButton is the inverse, so a change to one
// table needs the matching change in the other: button 2 gives action 12, and entry 12 there gives
// 2 again. Buttons 12 to 15 have no action and hold 22, as do the actions that no button gives.
const int Viewer::kButtonToAction[16] = {5, 3, 12, 15, 13, 14, 18, 19, 2, 7, 0, 1, 22, 22, 22, 22};
const int Viewer::kActionToButton[20] = {10, 11, 8, 1, 22, 0, 22, 9,  22, 22,
                                         22, 22, 2, 4, 5,  3, 22, 22, 6,  7};
// The list order is also the order in which button actions reach the UI within a frame. Buttons 5
// and 3 are the two whose repeat pulses carry a different value from the first one.
const Viewer::ButtonCheck Viewer::kCheckList[kNumButtonToChecks] = {
    {0, kCheckSpecial},     {1, kCheckSpecial},     {2, kCheckPulse},    {4, kCheckPulse},
    {5, kCheckPulseRepeat}, {3, kCheckPulseRepeat}, {6, kCheckPulse},    {7, kCheckPulse},
    {10, kCheckPressed},    {9, kCheckPressed},     {11, kCheckPressed}, {8, kCheckPressed}};

namespace {

constexpr int kSelect = 0;
constexpr int kStart = 1;
constexpr int kCircle = 9;
constexpr int kSquare = 11;

// Gesture kinds registered for the UI, and the slot of each.
struct GestureSlot {
    int slot;
    int kind;
};
// The slot number doubles as the action number that GestureAction writes to the record, so slots
// can't be renumbered freely. Slots 9, 10 and 21 share kind 4 but are registered separately, and
// each gets its own gesture id.
constexpr GestureSlot kGestureRegistrations[] = {{9, 4}, {10, 4}, {21, 4}, {0, 0}, {1, 2}, {20, 8}};

// The action a gesture recognised for `slot` gives, into `record`; false for a slot that gives
// none (no gesture of its own, or none found).
bool GestureAction(int slot, const TouchGestureSys::GestureParams& params,
                   UiSystem::InputAction* record) {
    // A tap-like slot reports a fixed value, while 9 and 10 carry the two coordinates of the
    // touch, so one touch position reaches the UI as two separate actions. The record is left
    // untouched when the result is false.
    float value = 0.0f;
    switch (slot) {
        case 0:
        case 1:
            value = 0.5f;
            break;
        case 9:
            value = params.position.X();
            break;
        case 10:
            value = params.position.Y();
            break;
        case 20:
            value = params.value[0].f;
            break;
        case 21:
            value = 1.0f;
            break;
        default:
            return false;
    }
    record->action = slot;
    record->value = value;
    return true;
}

}  // namespace

// Leaving the comic pauses the reader, except towards the end page or the instructions, which run
// over it. Entering STATE_VIEW_COMIC resumes it from whichever other state came before, so Resume
// can arrive without an earlier Pause. The choice depends on the old m_state, which is why it is
// overwritten last.
void Viewer::SetState(int state) {
    if (m_reader && m_state == STATE_VIEW_COMIC && state != STATE_COMIC_END &&
        state != STATE_MODAL_INSTRUCTIONS)
        m_reader->Pause();
    else if (m_reader && state == STATE_VIEW_COMIC)
        m_reader->Resume();
    m_state = state;
}

int Viewer::ConvertInputIdToAction(int id) {
    return id >= 0 && id < 16 ? kButtonToAction[id] : kNoAction;
}

int Viewer::ActionToInputId(int action) {
    return action >= 0 && action < 20 ? kActionToButton[action] : kNoButton;
}

// The value is how a receiver tells a fresh press from a held button: 0.5 for the first pulse, the
// carousel's repeat value afterwards.
float Viewer::PulseValue(bool firstPulse) {
    return firstPulse ? 0.5f : CarouselBaseGadget::kRepeatPulseValue;
}

// Unregistered slots hold -1 and are skipped explicitly, because -1 cast to unsigned would
// otherwise match a gesture id of 0xFFFFFFFF.
int Viewer::FindGestureSlot(const int* slots, unsigned gestureId) {
    for (int slot = 0; slot < kGestureSlots; ++slot)
        if (slots[slot] != -1 && unsigned(slots[slot]) == gestureId) return slot;
    return kNoAction;
}

int Viewer::ConvertGestureIdToAction(unsigned gestureId) const {
    return FindGestureSlot(m_gestureSlots, gestureId);
}

// Every slot is set to -1 first, so the ones without a registration can't match a gesture later.
// What is kept is the id returned for each registration, stored under its slot.
void Viewer::RegisterUiGestures(TouchGestureSys& gestures, int* slots) {
    for (int slot = 0; slot < kGestureSlots; ++slot) slots[slot] = -1;
    for (const GestureSlot& registration : kGestureRegistrations)
        slots[registration.slot] =
            gestures.RegisterGesture(registration.kind, new TouchRegionAnywhere(0));
}

void Viewer::RegisterGestures() {
    RegisterUiGestures(m_gestures, m_gestureSlots);
}

// A running database check blocks input unless it has become a rebuild. With file server type 1 a
// card is needed too, apart from the intro states, where an open save-data dialog must still be
// answerable. DoReaderFrame and DoUiInputFrame spell out parts of the same rule, so keep the three
// in step.
bool Viewer::CanTakeInput() const {
    if (m_dbChecking && !m_dbRebuilding) return false;
    if (m_mediaFileServerType != 1 || IsCardPresent()) return true;
    return IsSduDialogUp() && m_state < STATE_FRONTEND_UI;
}

void Viewer::UpdateState() {
    OptionsManager* options =
        FrontendManager::ms_pSingleton ? FrontendManager::ms_pSingleton->GetOptions() : nullptr;
    switch (m_state) {
        case STATE_INTRO_DESCRIBE_AUTOSAVE: {
            // The done flag belongs to the one client shared by the intro steps. It is cleared as
            // it is read, otherwise STATE_INTRO_TEST_KX would take this answer for its own and
            // skip its card test.
            if (m_sduClient.done) {
                m_sduClient.done = false;
                SetState(STATE_INTRO_TEST_KX);
                break;
            }
            if (!options || !options->IsLoadComplete() || !IsSduIdle()) break;
            OptionsRegistry::Entry entry;
            const uint32_t key = FwHashedString("internal_showAutosaveWarning").GetHash();
            // A stored 0 means the notice is not wanted and the step is skipped. Any other value
            // is set to 0 before the notice goes up, so it appears once. If the entry can't be
            // read, the notice is shown and nothing is stored.
            if (options->GetRegistry().SnapshotEntry(key, entry) == OptionsRegistry::kOk) {
                if (entry.value == 0) {
                    SetState(STATE_INTRO_TEST_KX);
                    break;
                }
                options->GetRegistry().UpdateEntry(key, 0);
                // Nothing is written here: DoLibraryStateWork saves the options once the menus are
                // reached, a card is present and the save-data side is idle.
                m_optionsSavePending = true;
            }
            if (m_sduHandler) m_sduHandler->Describe(&m_sduClient);
            break;
        }
        case STATE_INTRO_TEST_KX:
            if (m_sduClient.done) {
                m_sduClient.done = false;
                SetState(STATE_INTRO_DTBS_DATA);
                break;
            }
            if (!IsSduIdle()) break;
            // With a card the database is loaded at once, and m_dbLoadPending is dropped so that
            // the deferred work doesn't load it a second time. Without one, a space check is
            // requested and this state waits for the client's done flag.
            if (IsCardPresent()) {
                if (m_library) m_library->LoadDb();
                SetState(STATE_INTRO_DTBS_DATA);
                m_dbLoadPending = false;
            } else {
                m_sduClient.userId = "SYSM";
                m_sduClient.size = m_library ? m_library->GetDbSaveSize() : 0;
                m_sduClient.size2 = 32500;
                m_sduClient.size3 = BookmarkManager::kDataSize;
                m_sduClient.flags = 0;
                m_sduClient.ResetResult();
                if (m_sduHandler) m_sduHandler->CheckSpace(&m_sduClient);
            }
            break;
        case STATE_INTRO_DTBS_DATA:
            if (!IsSduIdle()) break;
            // The first argument is 0 with a card and 1 without. This refresh stands in for the
            // deferred card check, so m_cardCheckPending is cleared before the menus start running
            // DoLibraryStateWork.
            if (m_library) m_library->Refresh(IsCardPresent() ? 0 : 1, false, true);
            m_cardCheckPending = false;
            SwitchContext(m_coreViewContext);
            SetState(STATE_FRONTEND_UI);
            break;
        case STATE_INIT_CREDITS:
        case STATE_INIT_EULA:
        case STATE_INIT_CHANGELOG:
            HandOff("emptyFocuser", UiSystem::kFocus);
            // The page index is the distance from STATE_INIT_CREDITS, giving 0, 1 and 2 for the
            // three cases above. Their state values must therefore stay consecutive and in this
            // order.
            StartScriptedPage(m_state - STATE_INIT_CREDITS);
            SetState(STATE_RUN_SMV);
            break;
        case STATE_RUN_SMV:
            // The page stands still while the database is being rebuilt and carries on afterwards,
            // since the state itself doesn't change.
            if (!m_dbRebuilding) m_simpleMediaViewer.Update();
            break;
        case STATE_DEINIT_SMV:
            m_simpleMediaViewer.Terminate();
            ReturnToOptions();
            SetState(STATE_FRONTEND_UI);
            break;
        default:
            break;
    }
}

// Two gadgets are asked in turn, and the first whose ReturnFromPage succeeds ends the search. A
// missing gadget or one of another type gives a null cast and is passed over. If neither accepts,
// focus goes to menuOptions so that it isn't left on the emptyFocuser set when the page was
// started.
void Viewer::ReturnToOptions() const {
    for (const char* id : {"menuOptions", "menuOptionsB"})
        if (auto* group = dynamic_cast<OptionsGroupGadget*>(FindGadget(id)))
            if (group->ReturnFromPage()) return;
    HandOff("menuOptions", UiSystem::kFocus);
}

void Viewer::DoLibraryStateWork() {
    if (m_state < STATE_FRONTEND_UI) return;
    // The card modal follows the card's presence, but it is not raised over a scripted page. If
    // the card is still absent when STATE_RUN_SMV ends, the modal appears on the next call.
    if (!IsCardPresent() && !m_kxDialogShown && m_state != STATE_RUN_SMV)
        ShowKxDialog(true);
    else if (IsCardPresent() && m_kxDialogShown)
        ShowKxDialog(false);

    // One job is done per call, because a load or save may occupy the save-data side and idleness
    // has to be tested again. After a card insertion the first pass loads the database, and a
    // later pass makes the media check and ends the sequence. While a comic is open the flags
    // simply wait.
    if (m_cardCheckPending && IsSduIdle() && m_state < STATE_VIEW_COMIC) {
        if (m_dbLoadPending) {
            if (m_library) m_library->LoadDb();
            // A load also cancels a waiting save, so the data just read isn't followed by a save
            // requested before it.
            m_dbLoadPending = m_dbSavePending = false;
        } else if (m_dbSavePending) {
            if (m_library) m_library->SaveDb(false);
            m_dbSavePending = false;
        } else if (!IsSduDialogUp()) {
            if (m_library) m_library->CheckOnMediaStateChange(0);
            m_cardCheckPending = false;
        }
    }

    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    OptionsManager* options =
        FrontendManager::ms_pSingleton ? FrontendManager::ms_pSingleton->GetOptions() : nullptr;
    // Bookmarks and options wait until the library has finished its own work. As with the
    // database, a bookmark load wins over a save and drops it.
    if (!m_library || !m_library->IsBusy()) {
        if (m_bookmarksLoadPending && IsSduIdle()) {
            if (bookmarks) bookmarks->Load();
            m_bookmarksLoadPending = m_bookmarksSavePending = false;
            m_bookmarksLoading = true;
        } else if (m_bookmarksSavePending && IsSduIdle()) {
            if (bookmarks) bookmarks->Save(false);
            m_bookmarksSavePending = false;
        }
        // Idleness is tested again here because the bookmark load or save just above may have
        // started a request. Without a card the flag stays set, and the save is made after one is
        // inserted.
        if (m_optionsSavePending && IsSduIdle() && IsCardPresent()) {
            if (options) options->Save();
            m_optionsSavePending = false;
        }
    }

    if (m_dataRefreshPending) {
        if (UiSystem::UiManager* ui = Ui()) ui->GetDataBag().BrutalNotify();
        m_dataRefreshPending = false;
    }
}

// Input is handled before drawing, so the picture already shows its effect. The reader stays
// visible under the overlay states, but input reaches it only in STATE_VIEW_COMIC and
// STATE_COMIC_END. Outside the reader states, or once the reader is dropped, the screen is cleared
// instead.
void Viewer::DoReaderFrame() {
    const bool noCheck = !m_dbChecking || m_dbRebuilding;
    if (m_state >= STATE_VIEW_COMIC && m_state != STATE_COMIC_UI_FULLSCREEN) {
        if (IsCurrentContext(m_coreViewContext) && m_state < STATE_COMIC_UI && noCheck &&
            (m_mediaFileServerType != 1 || IsCardPresent()))
            HandleInputForMediaView();
        if (!m_readerDropped) {
            bool draw = true;
            // The reader is opened lazily on the first frame that has a card and no rebuild. A
            // missing reader counts as a failed open. Failure only raises m_dropReaderPending and
            // skips drawing for this frame; the reader object is not destroyed in the middle of
            // its own frame.
            if (!m_readerOpen && !m_dbRebuilding && IsCardPresent()) {
                const int result = m_reader ? m_reader->Open() : -1;
                if (result < 0) {
                    m_dropReaderPending = true;
                    draw = false;
                }
            }
            if (m_dbRebuilding && m_library && !m_library->IsBusy()) m_dbRebuildDoneRequest = true;
            if (draw && m_reader) {
                m_reader->Render(true);
                m_reader->ShowDetails();
            }
            return;
        }
    }
    if (Graphics* graphics = Graphics::ms_pSingleton) graphics->Clear(0);
}

void Viewer::DoUiInputFrame() {
    const bool noCheck = !m_dbChecking || m_dbRebuilding;
    // STATE_VIEW_COMIC and STATE_MODAL_INSTRUCTIONS are left out because the reader or the check
    // below deals with their buttons. A context other than the main one, such as the shortcut
    // menu, gets UI input in whatever state the viewer is.
    const bool uiState = m_state == STATE_FRONTEND_UI || m_state == STATE_COMIC_END ||
                         m_state == STATE_COMIC_UI || m_state == STATE_COMIC_UI_FULLSCREEN;
    if ((uiState || !IsCurrentContext(m_coreViewContext)) && noCheck &&
        (m_mediaFileServerType != 1 || IsCardPresent() ||
         (IsSduDialogUp() && m_state < STATE_FRONTEND_UI)))
        ChannelInputToUiSystem();
    Input* input = Input::ms_pSingleton;
    // The instructions were opened by pressing this button and close when it is released, so they
    // stay up for as long as it is held.
    if (m_state == STATE_MODAL_INSTRUCTIONS && input && input->IsReleased(kSquare)) {
        HandOff("inputViewerFacilitator", UiSystem::kFocus);
        SetState(STATE_VIEW_COMIC);
    }
}

void Viewer::HandleInputForMediaView() {
    TouchGestureSys::GestureParams params;
    // The loop reads through all waiting gestures, and slot 1 is the one that acts here. The
    // others are read and ignored, so they aren't left for a later reader.
    for (int32_t id = m_gestures.GetFirstGesture(params); id != -1;
         id = m_gestures.GetNextGesture(params))
        if (ConvertGestureIdToAction(unsigned(id)) == 1 && FrontendManager::ms_pSingleton)
            FrontendManager::ms_pSingleton->ShowStartMenu();
    Input* input = Input::ms_pSingleton;
    if (input && input->IsPressed(kStart)) {
        if (FrontendManager::ms_pSingleton) FrontendManager::ms_pSingleton->ShowStartMenu();
        // The press is consumed so that code reading the buttons later in the frame doesn't act on
        // the same Start again.
        input->Consume(kStart);
    }
    // On the end page the reader still gets its update, but with no input, so it can't react to
    // buttons. The two button checks below are skipped as well.
    if (m_state == STATE_COMIC_END) {
        if (m_reader) m_reader->Update(nullptr);
        return;
    }
    if (input && input->IsPressed(kSquare)) {
        if (FindGadget("focusHolderReaderCtrls"))
            HandOff("focusHolderReaderCtrls", UiSystem::kFocus);
        m_state = STATE_MODAL_INSTRUCTIONS;  // over the running comic: no pause
    }
    if (m_reader) m_reader->Update(input);
    // This comes after the reader's update, so the reader has seen the press before the leave
    // dialog takes focus. SetState pauses the comic behind the dialog.
    if (input && input->IsPressed(kCircle) && m_reader) {
        FrontendManager::PlaySound("Popup");
        HandOff("alertInputhandlerLeave", UiSystem::kFocus);
        SetState(STATE_COMIC_UI);
        input->Consume(kCircle);
    }
}

// The caller owns the record and must keep it alive until m_inputActions has been handed over and
// cleared, because the list is given its address.
bool Viewer::HandleGesture(UiSystem::InputAction* record, unsigned gestureId,
                           const TouchGestureSys::GestureParams& params) {
    if (!GestureAction(FindGestureSlot(m_gestureSlots, gestureId), params, record)) return false;
    m_inputActions.PushBack(record);
    return true;
}

// Gestures are collected before buttons, and both draw on the same fixed set of records. Once
// kMaxActionsPerFrame is reached, further actions are dropped. The caller provides the records and
// must keep them until the list is cleared. The result tells whether touch was in use this frame.
bool Viewer::PollUiActions(TouchGestureSys& gestures, const int* gestureSlots,
                           SpecialButtonCb onSpecialButton, void* user,
                           UiSystem::InputAction (&records)[kMaxActionsPerFrame],
                           UiSystem::InputActions& actions) {
    int used = 0;
    auto push = [&](int action, float value) {
        if (used >= kMaxActionsPerFrame) return;
        UiSystem::InputAction& record = records[used++];
        record.action = action;
        record.value = value;
        actions.PushBack(&record);
    };
    // This has to be asked before the loop, which reads the gestures away. A gesture that maps to
    // no action still counts as waiting.
    const bool gestureWaiting = gestures.PeekFirstGesture() != -1;
    TouchGestureSys::GestureParams params;
    for (int32_t id = gestures.GetFirstGesture(params); id != -1 && used < kMaxActionsPerFrame;
         id = gestures.GetNextGesture(params))
        if (GestureAction(FindGestureSlot(gestureSlots, unsigned(id)), params, &records[used]))
            actions.PushBack(&records[used++]);

    Input* input = Input::ms_pSingleton;
    if (!input) return gestureWaiting;
    for (const ButtonCheck& check : kCheckList) {
        const int action = ConvertInputIdToAction(check.id);
        switch (check.mode) {
            case kCheckPulse:
                if (input->HasPulsed(check.id, nullptr)) push(action, 1.0f);
                break;
            case kCheckPulseRepeat: {
                bool firstPulse = true;
                // For example, the first pulse of button 5 becomes action 14 with value 0.5, and
                // later pulses while it is held carry the repeat value.
                if (input->HasPulsed(check.id, &firstPulse)) push(action, PulseValue(firstPulse));
                break;
            }
            case kCheckPressed:
                if (input->IsPressed(check.id)) push(action, 1.0f);
                break;
            case kCheckSpecial:
                // The callback runs its own side effect first, and its result decides whether the
                // press also goes to the UI as an ordinary action.
                if (input->IsPressed(check.id) && onSpecialButton(check.id, user))
                    push(action, 1.0f);
                break;
        }
    }
    return gestureWaiting;
}

// The control model is set before the actions are delivered, so gadgets handle them under the
// right one. A frame without actions leaves the model as it was, so the UI doesn't fall back to
// focus control between touches. The list is cleared even when there is no UI manager.
void Viewer::HandUiActions(UiSystem::UiManager* ui, UiSystem::InputActions& actions,
                           bool gestureWaiting) {
    if (actions.Empty()) return;
    if (ui) {
        ui->SetControlModel(gestureWaiting ? UiSystem::kControlModelPointer
                                           : UiSystem::kControlModelFocus);
        ui->HandleInput(actions);
    }
    actions.Clear();
}

// Start opens the shortcut menu only from the main context of the menus. It is withheld while the
// music selector or the shortcut menu itself has focus. With no focused gadget the key is 0.
bool Viewer::StartOpensShortcutMenu(int state, const UiSystem::GadgetBase* focus,
                                    const UiSystem::UiContext* mainContext) {
    const uint32_t focusKey = focus ? focus->GetIdKey() : 0;
    return state == STATE_FRONTEND_UI &&
           focusKey != UiSystem::HashedString::KeyOf("musicselector") &&
           focusKey != UiSystem::HashedString::KeyOf("shtctmenu") && IsCurrentContext(mainContext);
}

// Returning true lets the button through as a normal action; false means it was dealt with here. A
// Start that may not open the shortcut menu is therefore passed on as action 3. The user pointer
// must be the Viewer that called PollUiActions.
bool Viewer::OnSpecialButton(int id, void* user) {
    Viewer& viewer = *static_cast<Viewer*>(user);
    if (id == kStart) {
        UiSystem::UiManager* ui = viewer.Ui();
        if (!StartOpensShortcutMenu(viewer.m_state, ui ? ui->GetPrimaryFocusGadget() : nullptr,
                                    viewer.m_coreViewContext))
            return true;
        FrontendManager::PlaySound("Start");
        viewer.SwitchContext(viewer.m_shortcutMenuContext);
    } else if (id == kSelect) {
        // The program ends after this frame.
        if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) callbacks->ExitGame();
    }
    return false;
}

void Viewer::ChannelInputToUiSystem() {
    // The records live on this stack frame while the member list is given their addresses.
    // HandUiActions must empty the list before this method returns, or it would keep dangling
    // pointers.
    UiSystem::InputAction records[kMaxActionsPerFrame];
    const bool gestureWaiting = PollUiActions(m_gestures, m_gestureSlots, &Viewer::OnSpecialButton,
                                              this, records, m_inputActions);
    HandUiActions(Ui(), m_inputActions, gestureWaiting);
}

void Viewer::JumpToTopMenu(bool updateTopMenu) {
    // A save-data question left open would hold its request and the screen.
    if (m_sduHandler) m_sduHandler->CancelDialog();
    // Coming straight from a comic, this also pauses the reader. The remaining steps undo the
    // filter, the breadcrumbs, the menu state and the slide animations before menu1 takes focus,
    // so it opens on a reset screen.
    SetState(STATE_FRONTEND_UI);
    if (m_library) m_library->ClearFilter(false);
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
        frontend->GetBreadcrumbStack(0).Clear();
    if (UiSystem::GadgetBase* menu = FindGadget("menuOptions")) menu->SetUserState(0);
    if (auto* selector = dynamic_cast<BookmarkSelectorGadget*>(FindGadget("bmselector")))
        selector->ResetMenuLink();
    ResetTopMenuAnimations();
    HandOff("menu1", UiSystem::kFocus);
    if (updateTopMenu) SetTopMenuState();
}

namespace {

UiSystem::IGadgetRenderer* FirstRenderer(UiSystem::GadgetBase* gadget) {
    return gadget && !gadget->Renderers().Empty() ? gadget->Renderers()[0] : nullptr;
}

// The animation calls take a non-const char*, but string literals are read-only, so a name passed
// this way must never be written through.
char* Name(const char* text) {
    return const_cast<char*>(text);
}

}  // namespace

void Viewer::ResetTopMenuAnimations() {
    UiSystem::IGadgetRenderer* renderer = FirstRenderer(FindGadget("screenTop"));
    if (!renderer) return;
    // Left forward and right reversed: cancelling then leaves the screen where it rests.
    RendererAnim::SetReversed(renderer, "SlideAnimLeft", false);
    RendererAnim::SetReversed(renderer, "SlideAnimRight", true);
    renderer->CancelAnimation(Name("SlideAnimLeft"));
    renderer->CancelAnimation(Name("SlideAnimRight"));
}

void Viewer::SetTopMenuState() {
    UiSystem::GadgetBase* top = FindGadget("screenTop");
    UiSystem::IGadgetRenderer* renderer = FirstRenderer(top);
    auto* resume = dynamic_cast<MediaitemGadget*>(FindGadget("thumbResume"));
    MediaItem last;
    // While a database load is pending, the last-read entry is not asked for and the menu is set
    // up as if there were none. A later call is needed to bring the resume item up.
    if (!m_dbLoadPending && m_library && m_library->GetLastReadMedia(last, nullptr)) {
        if (renderer) renderer->TriggerAnimation(Name("OffsetLeft"), nullptr, nullptr);
        if (resume) {
            resume->SetArchive(last.GetArchivePath(), last.GetMetadata().m_ageRating);
            const UiSystem::IShowableAbility* showable =
                top ? top->Find<UiSystem::IShowableAbility>() : nullptr;
            if (showable && showable->IsVisible()) {
                // The user state is switched to 1 just for this show event and then put back, so
                // the gadget's own remembered state survives the refresh. A hidden top screen gets
                // no show event.
                const uint32_t remembered = resume->GetUserState();
                resume->SetUserState(1);
                resume->HandoffEvent(nullptr, UiSystem::kShow);
                resume->SetUserState(remembered);
            }
        }
        return;
    }
    if (renderer) renderer->CancelAnimation(Name("OffsetLeft"));
    if (resume) {
        resume->Invalidate();
        resume->HandoffEvent(nullptr, UiSystem::kHide);
    }
}

// Asking for the state already in force does nothing, so DoLibraryStateWork can call this
// repeatedly without replaying the sound or the event.
void Viewer::ShowKxDialog(bool show) {
    if (show == m_kxDialogShown) return;
    FrontendManager::PlaySound(show ? "Popup" : "PopupCancel");
    HandOff("modalSearchKX", show ? UiSystem::kShow : UiSystem::kHide);
    m_kxDialogShown = show;
}

void Viewer::OnMediaStateChange(IMediaStateAwareness::State state) {
    if (state == kEjected) {
        if (m_mediaFileServerType == 1) {
            if (m_state < STATE_VIEW_COMIC) {
                if (m_library) m_library->OnKxEjected();
            } else {
                // Queued archive requests are cancelled before the reader is closed, because they
                // may still refer to the archive it has open. The viewer's state doesn't change
                // here, and an insertion reopens the same reader.
                if (ArchiveManager* archives = ArchiveManager::ms_pSingleton)
                    archives->CancelAndFlushAllRequests();
                if (m_reader) m_reader->Close();
            }
        }
        if (m_library) m_library->SetKxStatus(0);
        if (m_dbRebuilding) m_cardEjectedDuringRebuild = true;
        if (TaskManager* tasks = TaskManager::ms_pSingleton) tasks->ClearTasks();
        return;
    }
    if (m_mediaFileServerType == 1) {
        // An open comic is reopened right away, and a failure marks the reader for dropping. The
        // database check raised just after waits until the comic has been left.
        if (m_state >= STATE_VIEW_COMIC) {
            const int result = m_reader ? m_reader->Open() : -1;
            if (result < 0) m_dropReaderPending = true;
        }
        m_cardCheckPending = true;
    }
    if (m_library) m_library->SetKxStatus(1);
    // The data is not read inside this notification. The flags let the loads wait until the
    // save-data side is idle, and a rebuild already running is marked through m_corruptDbPending.
    m_bookmarksLoadPending = m_optionsLoadPending = m_dbLoadPending = true;
    if (m_dbRebuilding) m_corruptDbPending = true;
}
