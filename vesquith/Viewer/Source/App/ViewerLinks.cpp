// ViewerLinks: reading positions between the screens and the reader, the comic controller for
// the end-of-comic panel, and the front end's busy icon, jump bars and notice sound for the
// reader helper.
#include "App/ViewerLinks.h"

#include "App/FrontendManager.h"
#include "App/FrontendPositions.h"
#include "Comic/ComicController.h"
#include "Comic/QOMAReader.h"
#include "Comic/Reader.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Input/Input.h"

namespace {

// Passes calls between the front-end screens and the open comic, in both directions. The screens
// reach the reader and the comic controller through links that hold plain pointers, set from
// outside and not owned; while a pointer is null, the calls return neutral values or do nothing.
// The other way, the reader helper's calls look up the front end and its jump bars by name each
// time, so nothing is kept that could outlast the UI.
UiSystem::UiManager* Ui() {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    return frontend ? frontend->GetUiManager() : nullptr;
}

ComicPageJumpbarGadget* Jumpbar(const char* name) {
    UiSystem::UiManager* ui = Ui();
    // A gadget of another type under this name is treated like a missing one.
    return ui ? dynamic_cast<ComicPageJumpbarGadget*>(ui->FindGadget(name)) : nullptr;
}

}  // namespace

bool ViewerFrontendReader::GetCurrentPosition(Position& out) const {
    MediaPosition position;
    // On failure `out` keeps what the caller had in it.
    if (!m_reader || !m_reader->GetCurrentPosition(position)) return false;
    out = ToFrontendPosition(position);
    return true;
}

bool ViewerFrontendReader::SetCurrentPosition(const Position& position) {
    // Only the index moves the reader; the rest of the screen position is ignored.
    return m_reader && m_reader->GotoPositionIndex(position.index);
}

bool ViewerFrontendReader::GotoPositionIndex(unsigned index) {
    return m_reader && m_reader->GotoPositionIndex(index);
}

void ViewerFrontendReader::GetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                                      unsigned& pageCount) const {
    // The outputs are set first, so without a reader the caller gets no cover and zero pages, not
    // stale values.
    isCover = false;
    firstPage = pageCount = 0;
    if (m_reader) m_reader->GetCurrentPositionPageInfo(isCover, firstPage, pageCount);
}

int ViewerFrontendReader::GetNavigationMode() const {
    return m_reader ? int(m_reader->GetNavigationMode()) : 0;
}

int ViewerFrontendReader::GetNumCovers() const {
    return m_reader ? int(m_reader->GetNumCovers()) : 0;
}

int ViewerFrontendReader::CountCurrentCoverIndex() const {
    // The fallback is -1, since 0 could be taken for a cover's index.
    return m_reader ? m_reader->CountCurrentCoverIndex() : -1;
}

bool ViewerFrontendReader::ShowBackCover(bool show) {
    // Only a QOMAReader with a comic open can show a back cover; any other reader gives false.
    auto* comic = dynamic_cast<QOMAReader*>(m_reader);
    return comic && comic->GetComic() ? comic->GetComic()->ShowBackCover(show) : false;
}

int ViewerComicControllerLink::GetControlInput(int controlInput) const {
    if (!m_controller) return Input::kNone;
    return m_controller->GetControlInput(ComicController::ControlInput(controlInput));
}

void ViewerComicControllerLink::FeedGoPrevPageInput() {
    if (m_controller) m_controller->FeedGoPrevPageInput();
}

int ViewerComicControllerLink::GetReadingDirection() const {
    const Comic* comic = m_controller ? m_controller->GetComic() : nullptr;
    // Mode 1 alone gives 1; any other mode, or no comic, gives 0.
    return comic && comic->GetNavigationMode() == 1 ? 1 : 0;
}

void ViewerReaderFrontend::ShowActivityIcon() {
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->ShowActivityIcon();
}

void ViewerReaderFrontend::HideActivityIcon() {
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->HideActivityIcon();
}

void ViewerReaderFrontend::InitialiseJumpbars(unsigned spreadCount, bool rightToLeft) {
    // Each bar is looked up separately, so one that is missing does not keep the other from being
    // set up.
    for (const char* name : {"comicpagejumpbar", "vwmenu1pagejumpbar"})
        if (ComicPageJumpbarGadget* bar = Jumpbar(name)) bar->Initialize(spreadCount, rightToLeft);
}

void ViewerReaderFrontend::SetNextPage(unsigned newSpread, unsigned oldSpread, bool flag) {
    if (ComicPageJumpbarGadget* bar = Jumpbar("comicpagejumpbar"))
        bar->SetNextPage(newSpread, oldSpread, flag);
    // The reader menu's bar is hidden while the comic moves: it marks the new page at once, so
    // that the menu opens on the page shown.
    if (ComicPageJumpbarGadget* bar = Jumpbar("vwmenu1pagejumpbar")) {
        bar->SetPage(newSpread);
        bar->UpdateCurrPage();
    }
}

void ViewerReaderFrontend::DismissPageBar() {
    if (ComicPageJumpbarGadget* bar = Jumpbar("comicpagejumpbar")) bar->Dismiss();
}

void ViewerReaderFrontend::PlayNoticeSound() {
    FrontendManager::PlaySound("Error");
}
