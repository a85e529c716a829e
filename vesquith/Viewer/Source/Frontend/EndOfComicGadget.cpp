// End-of-comic panel: next issue or store, the arrow back, back-page input, leaving.
#include "Frontend/EndOfComicGadget.h"

#include "Frontend/MediaitemGadget.h"
#include "Frontend/PlugText.h"

using namespace UiSystem;

// The panel is prepared by SetHasNextIssue, which loads the next cover and picks the prompt, and
// is then laid out when kPostShow arrives. HandleInput either requests the next issue or feeds a
// page turn back to the comic's controller, and a cancel event runs Leave. The viewer and the
// controller are set from outside, and until the viewer is there events are refused.
EndOfComicGadget::~EndOfComicGadget() {
    if (m_choicePlug) ReleaseDataPlugHelper(m_choicePlug);
}

GadgetBase* EndOfComicGadget::Find(const char* id) const {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    return ui ? ui->FindGadget(id) : nullptr;
}

// Parts not found stay null and are skipped by their users. A gadget under the thumb id that is
// not a MediaitemGadget counts as missing too, because the cast yields null.
void EndOfComicGadget::FindParts() {
    m_noIssueGadget = Find("endOfComicNoIssue");
    m_thumbGadget = dynamic_cast<MediaitemGadget*>(Find("endOfComicThumb"));
    m_arrowLeftGadget = Find("endOfComicArrowL");
    m_arrowRightGadget = Find("endOfComicArrowR");
}

void EndOfComicGadget::SetViewer(FrontendViewer* viewer) {
    m_viewer = viewer;
    // The panel's parts follow it in the description, so they were not there at its parse.
    FindParts();
}

bool EndOfComicGadget::PostParse() {
    FindParts();
    m_choicePlug = PlugText::Create("text_endOfComic_choice", this);
    return true;
}

void EndOfComicGadget::UpdateAlternativePlug(const char* text) {
    PlugText::Write(m_choicePlug, text);
}

// The flag becomes true only when the thumbnail really loads, so a path whose cover fails ends
// with the store prompt, just like a null path. Call this before the panel is shown: kPostShow
// reads the flag to choose the visible part, and a later call changes the prompt but not that
// choice.
void EndOfComicGadget::SetHasNextIssue(const char* archivePath, unsigned number) {
    m_hasNextIssue = false;
    if (m_thumbGadget) {
        if (archivePath) {
            m_thumbGadget->SetArchive(archivePath, number);
            m_hasNextIssue = m_thumbGadget->LoadThumbnail();
        } else {
            m_thumbGadget->Invalidate();
        }
    }
    UpdateAlternativePlug(m_hasNextIssue ? "prompts_goto_next_issue"
                                         : "prompts_goto_store_next_issue");
}

bool EndOfComicGadget::IsBackPageAction(Action action) const {
    // Until a comic has opened there is no scheme, so no action turns back a page.
    if (!m_controller || !m_viewer) return false;
    const int input = m_viewer->ConvertActionToInputId(action);
    return input == m_controller->GetControlInput(1) || input == m_controller->GetControlInput(3);
}

// HandoffEvent has checked m_viewer before coming here. The reader is dropped and the state
// switched before the focus moves.
void EndOfComicGadget::Leave() {
    m_viewer->DropReader(true, true);
    m_viewer->SetState(FrontendViewer::STATE_FRONTEND_UI);
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    IGadget* back = manager ? manager->GetReaderReturnGadget() : nullptr;
    // Without a gadget the comic was opened from, the top menu takes the focus.
    if (!back) back = Find("menu1");
    if (!back) return;
    if (back->HasId("menu1")) m_viewer->ResetTopMenuAnimations();
    back->HandoffEvent(this, kFocus);
}

bool EndOfComicGadget::HandoffEvent(IGadget* source, EventType event) {
    if (!m_viewer) return false;
    if (event == kPostShow) {
        // The casts give both branches one type; a null part stays null and is skipped below.
        IGadget* shown = m_hasNextIssue ? static_cast<IGadget*>(m_thumbGadget) : m_noIssueGadget;
        IGadget* hidden = m_hasNextIssue ? static_cast<IGadget*>(m_noIssueGadget) : m_thumbGadget;
        if (shown) shown->HandoffEvent(source, kShow);
        if (hidden) hidden->HandoffEvent(source, kHide);
        if (m_controller) {
            // Only the arrow pointing back into the comic stays.
            GadgetBase* away =
                m_controller->GetReadingDirection() == 0 ? m_arrowRightGadget : m_arrowLeftGadget;
            if (away) away->HandoffEvent(source, kHide);
        }
        m_viewer->SetState(FrontendViewer::STATE_COMIC_END);
    } else if (event == kActionCancel) {
        Leave();
    }
    return GadgetBase::HandoffEvent(source, event);
}

void EndOfComicGadget::HandleInput(InputActions& actions) {
    // Without a viewer the loop is skipped, but the base class still receives the actions.
    for (unsigned i = 0; m_viewer && i < actions.Size(); ++i) {
        const Action code = actions[i]->action;
        if (code == 0 && m_hasNextIssue) m_viewer->RequestNextIssue();
        if (IsBackPageAction(code)) {
            if (GadgetBase* facilitator = Find("inputViewerFacilitator"))
                facilitator->HandoffEvent(this, kFocus);
            // IsBackPageAction returns true only with a controller set, so the pointer needs no
            // test here.
            m_controller->FeedGoPrevPageInput();
            m_viewer->SetState(FrontendViewer::STATE_VIEW_COMIC);
        }
    }
    GadgetBase::HandleInput(actions);
}
