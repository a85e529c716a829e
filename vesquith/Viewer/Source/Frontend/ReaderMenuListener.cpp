// Reader menu listener: opening and leaving the in-reader menu, the leave prompt, go to page.
#include "Frontend/ReaderMenuListener.h"

#include "Fp/FwBaseAssert.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/OptionsGroupGadget.h"

using namespace UiSystem;

// Moves the viewer between application states as the reader menu, the leave prompt and the page
// chooser raise events. Init comes first: it stores the viewer and manager and subscribes to the
// gadgets, and OnEvent does nothing until a viewer is set. The state the menu was opened from is
// kept when the menu takes the focus, and HandleReturnToPreviousAppState puts it back on the way
// out. The back cover is treated likewise: its value is kept when the page chooser takes the focus
// and handed back on cancel.
void ReaderMenuListener::Init(FrontendViewer* viewer, UiManager* manager) {
    m_viewer = viewer;
    m_uiManager = manager;
    for (const char* id : {"vwmenu1", "alertInputhandlerLeave", "bmselector", "pagevalueadjust"})
        if (GadgetBase* gadget = manager ? manager->FindGadget(id) : nullptr) {
            AddSubject(gadget);
            gadget->AddListener(this);
        }
    // When the pool yields no rule, that event goes without one and Init carries on.
    for (EventType event : {kActionPrimary, kActionCancel})
        if (auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool())) {
            rule->eventType = event;
            AddRule(rule);
        }
    m_returnState = FrontendViewer::STATE_VIEW_COMIC;
    m_backCoverHidden = false;
}

void ReaderMenuListener::Focus(const char* id, IGadget* source) {
    // A missing manager or gadget leaves the focus where it is.
    if (GadgetBase* gadget = m_uiManager ? m_uiManager->FindGadget(id) : nullptr)
        gadget->HandoffEvent(source, kFocus);
}

// Sets the state before the focus moves. The comic's end has its own input handler; the other
// remembered state goes back to the reading input.
void ReaderMenuListener::HandleReturnToPreviousAppState() {
    if (m_viewer) m_viewer->SetState(m_returnState);
    Focus(m_returnState == FrontendViewer::STATE_COMIC_END ? "endOfComicHandler"
                                                           : "inputViewerFacilitator",
          nullptr);
}

bool ReaderMenuListener::OnEvent(IGadget* source, EventType event) {
    if (!source || !m_viewer) return false;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    FrontendReader* comic = manager ? manager->GetReader() : nullptr;
    const bool leavePrompt = source->HasId("alertInputhandlerLeave");
    if (event == kPostFocus && source->HasId("vwmenu1")) {
        // Just the two reading states are remembered. When the menu regains the focus from one of
        // its own screens, the state is a menu state, and storing it would make cancel lead back
        // into the menu instead of the comic.
        const int state = m_viewer->GetState();
        if (state == FrontendViewer::STATE_VIEW_COMIC || state == FrontendViewer::STATE_COMIC_END)
            m_returnState = state;
        m_viewer->SetState(FrontendViewer::STATE_COMIC_UI);
    } else if (event == kPostFocus && source->HasId("pagevalueadjust")) {
        // Keeps what ShowBackCover returns, because the cancel branch passes that value back to
        // it.
        if (comic) m_backCoverHidden = comic->ShowBackCover(false);
    } else if (event == kActionPrimary) {
        if (leavePrompt) FrontendManager::PlaySound("Accept");
        if (source->HasId("vwmenu1opt1") || leavePrompt) {
            // The menu's first row and the confirmed prompt leave the same way: the reader is
            // dropped, the front end's state is set, and then the focus moves.
            m_viewer->DropReader(true, true);
            m_viewer->SetState(FrontendViewer::STATE_FRONTEND_UI);
            // Without a gadget the comic was opened from, the top menu takes the focus.
            IGadget* back = manager ? manager->GetReaderReturnGadget() : nullptr;
            if (!back && m_uiManager) back = m_uiManager->FindGadget("menu1");
            // The reset is tied to menu1 taking the focus, so a return to another gadget skips it.
            if (back && back->HasId("menu1")) m_viewer->ResetTopMenuAnimations();
            if (back) back->HandoffEvent(source, kFocus);
        } else if (source->HasId("vwmenu1opt2") || source->HasId("vwmenu1opt3")) {
            m_viewer->SetState(FrontendViewer::STATE_COMIC_UI_FULLSCREEN);
            auto* selector =
                m_uiManager
                    ? dynamic_cast<BookmarkSelectorGadget*>(m_uiManager->FindGadget("bmselector"))
                    : nullptr;
            // Both casts may give null; the row is needed for its parent, which becomes the place
            // to return to.
            auto* row = dynamic_cast<GadgetBase*>(source);
            if (!selector) {
                FwBasePrintf("[ReaderMenuListener] no bookmark selector \"bmselector\"\n");
            } else if (source->HasId("vwmenu1opt2")) {
                // Adding a bookmark opens the bookmark screen in add mode.
                selector->SetAddMode(true);
                selector->HandoffEvent(source, kFocus);
            } else if (row) {
                // The bookmark screen returns to the reader menu; the description's rule
                // focuses it.
                selector->SetReturnGadget(row->GetParent());
            }
        } else if (source->HasId("vwmenu1opt5")) {
            auto* options =
                m_uiManager
                    ? dynamic_cast<OptionsGroupGadget*>(m_uiManager->FindGadget("menuOptions"))
                    : nullptr;
            auto* row = dynamic_cast<GadgetBase*>(source);
            if (options && row) options->SetReturnGadget(row->GetParent());
        } else if (source->HasId("pagevalueadjust")) {
            m_viewer->SetState(FrontendViewer::STATE_VIEW_COMIC);
        }
    } else if (event == kActionQuaternary && source->HasId("vwmenu1")) {
        HandleReturnToPreviousAppState();
    } else if (event == kActionCancel) {
        if (leavePrompt) FrontendManager::PlaySound("PopupCancel");
        if (source->HasId("vwmenu1") || source->HasId("tapback_reader") || leavePrompt) {
            HandleReturnToPreviousAppState();
        } else if (source->HasId("pagevalueadjust")) {
            // Clears the kept value after handing it back, so the next visit starts from false
            // until its own post-focus stores a new one.
            if (comic) comic->ShowBackCover(m_backCoverHidden);
            m_backCoverHidden = false;
        }
    }
    // Events acted on above are reported as not handled too.
    return false;
}
