// The screen runs' application: set-up lines, the open comic, and the requests of the screens.
#include "screen_application.h"

#include <cstdio>
#include <cstdlib>

#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "App/Viewer.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/PlugText.h"

namespace screens {
namespace {

// Input ids of the reader's buttons.
constexpr int kUp = 2, kRight = 3, kDown = 4, kLeft = 5, kCircle = 9, kStart = 1;

// Accepts a word only when all of it reads as a base 10 number, so "12x" fails because end stops
// at the x. The empty word needs its own test, since strtol leaves end on the closing null there
// as well. The range limit keeps the narrowing to int exact, and value is untouched on failure.
bool ReadNumber(const std::string& word, int& value) {
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || number < -1000000 || number > 1000000) return false;
    value = int(number);
    return true;
}

// The separator goes in only once something has been written, so "a" and "b" give "a, b" and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& list) {
    std::string all;
    for (const std::string& entry : list) all += (all.empty() ? "" : ", ") + entry;
    return all;
}

}  // namespace

// Inputs 0 and 2 turn forward and 1 and 3 turn back, which is how ReaderInput reads them; any
// other input gives 22.
int ScreenController::GetControlInput(int controlInput) const {
    // Scheme 0 turns with right and left and the shoulders; scheme 1 with down and up and right
    // and left.
    static const int kSchemes[2][4] = {{kRight, kLeft, 7, 6}, {kDown, kUp, kRight, kLeft}};
    if (controlInput < 0 || controlInput > 3) return 22;
    // Reading right to left swaps inputs 2 and 3 (5 - 2 = 3, 5 - 3 = 2) and leaves 0 and 1 alone.
    // In scheme 0, input 2 then gives button 6 instead of 7.
    if (rightToLeft && controlInput >= 2) controlInput = 5 - controlInput;
    return kSchemes[scheme & 1][controlInput];
}

// Finds the comic by the file name at the end of the path. A path without a slash works too,
// because npos + 1 wraps to 0 and the whole string is kept. The result points into the library's
// own list, so use it at once rather than keep it over a SetCatalogue call.
const ui_fakes::FakeMetadata* ScreenDisplayItem::Comic() const {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const auto& comic : m_library.Catalogue())
        if (comic.metadata.archive == name) return &comic.metadata;
    return nullptr;
}

// Writes the series and issue in the form "Series #3", cut to size by snprintf. The series is read
// with at(), so each catalogued comic must carry that element. An item that matches no comic falls
// back to the base class.
bool ScreenDisplayItem::GetDisplayName(char* out, unsigned size) const {
    const ui_fakes::FakeMetadata* comic = Comic();
    if (!comic) return FakeDisplayItem::GetDisplayName(out, size);
    std::snprintf(out, size, "%s #%d", comic->elements.at(MetadataInfo::kElementSeries).c_str(),
                  comic->issue);
    return true;
}

bool ScreenDisplayItem::GetPublisherName(char* out, unsigned size) const {
    const ui_fakes::FakeMetadata* comic = Comic();
    // Unlike the series, the publisher may be absent from a comic, so it is counted before at()
    // could throw.
    if (!comic || !comic->elements.count(MetadataInfo::kElementPublisher))
        return FakeDisplayItem::GetPublisherName(out, size);
    std::snprintf(out, size, "%s", comic->elements.at(MetadataInfo::kElementPublisher).c_str());
    return true;
}

// Opens a comic by archive name, with or without the media folder. It returns 0 with the reader
// set up and focused, or -2 with no comic open. A null position starts at the cover.
int ScreenViewer::InitReader(const char* archive, unsigned launchId,
                             const FrontendReader::Position* position) {
    FakeViewer::InitReader(archive, launchId, position);
    const int comic = m_app.ComicOf(archive ? archive : "");
    // The base class has already been told of the opening here, so a failure goes through
    // DropReader to take it back. missingArchives holds bare file names, which is why the lookup
    // uses ArchiveOf and not the path passed in.
    if (comic < 0 || m_app.missingArchives.count(m_app.ArchiveOf(comic))) {
        DropReader(true, false);
        return -2;
    }
    m_app.openComic = comic;
    comicOpen = true;
    // A group belongs to the comic that its first bookmark names, so empty groups are passed over
    // before element 0 is read.
    currentGroup = -1;
    for (int group = 0; group < int(m_app.bookmarks.groups.size()); ++group)
        if (!m_app.bookmarks.groups[size_t(group)].empty() &&
            m_app.ComicOf(m_app.bookmarks.groups[size_t(group)][0].archive) == comic)
            currentGroup = group;
    // A comic without bookmarks gets the index one past the last group: with three groups and no
    // match, currentGroup is 3. It is therefore not always a valid index into groups.
    if (currentGroup < 0) currentGroup = int(m_app.bookmarks.groups.size());
    m_app.reader.position = position ? position->index : 0;
    m_app.reader.cover = m_app.reader.position == 0;
    m_app.frontend.SetReader(&m_app.reader);
    SetState(STATE_VIEW_COMIC);
    // The next issue of the series, when the library holds it.
    const auto& catalogue = m_app.library.Catalogue();
    // The next issue is simply the following catalogue entry, if its series name is the same. The
    // size test must come first, as it keeps the last comic from reading past the end.
    const bool hasNext =
        size_t(comic + 1) < catalogue.size() &&
        catalogue[size_t(comic + 1)].metadata.elements.at(MetadataInfo::kElementSeries) ==
            catalogue[size_t(comic)].metadata.elements.at(MetadataInfo::kElementSeries);
    if (auto* end = dynamic_cast<EndOfComicGadget*>(m_app.ui->FindGadget("endOfComicHandler"))) {
        end->SetComicController(&m_app.controller);
        const std::string next = std::string(GetMediaDir()) + "/" + m_app.ArchiveOf(comic + 1);
        // The number handed over counts entries from one: with comic 0 open, the next entry has
        // index 1 and the number is 2. Null tells the panel that there is no next issue, whatever
        // name ArchiveOf gave.
        end->SetHasNextIssue(hasNext ? next.c_str() : nullptr, unsigned(comic + 2));
    }
    // The reader menu's title: the comic's series and issue, as the program writes it.
    const ui_fakes::FakeMetadata& opened = catalogue[size_t(comic)].metadata;
    PlugText::WriteSocket("vwmenu1hdg", (opened.elements.at(MetadataInfo::kElementSeries) + " #" +
                                         std::to_string(opened.issue))
                                            .c_str());
    m_app.Focus("inputViewerFacilitator");
    return 0;
}

// Resets openComic to -1 and takes the reader from the frontend, so a caller that still needs the
// index of the open comic must read it first.
void ScreenViewer::DropReader(bool a, bool b) {
    FakeViewer::DropReader(a, b);
    comicOpen = false;
    m_app.openComic = -1;
    m_app.frontend.SetReader(nullptr);
}

bool ScreenViewer::CloseReader() {
    FakeViewer::CloseReader();
    return true;
}

// Puts the frontend back to its starting point: no filter, an empty breadcrumb stack, menus reset,
// slides cancelled. Gadgets that the current screens lack are skipped. Focus moves last, once the
// menus have been reset.
void ScreenViewer::JumpToTopMenu(bool update) {
    FakeViewer::JumpToTopMenu(update);
    SetState(STATE_FRONTEND_UI);
    m_app.library.ClearFilter(false);
    m_app.frontend.GetBreadcrumbStack(0).Clear();
    if (UiSystem::GadgetBase* options = m_app.ui->FindGadget("menuOptions"))
        options->SetUserState(0);
    if (auto* selector = dynamic_cast<BookmarkSelectorGadget*>(m_app.ui->FindGadget("bmselector")))
        selector->ResetMenuLink();
    ResetTopMenuAnimations();
    m_app.Focus("menu1");
}

void ScreenViewer::ResetTopMenuAnimations() {
    FakeViewer::ResetTopMenuAnimations();
    UiSystem::GadgetBase* top = m_app.ui->FindGadget("screenTop");
    // Only the first renderer is used, and the empty test guards the index 0 below.
    if (!top || top->Renderers().Empty()) return;
    top->Renderers()[0]->CancelAnimation(const_cast<char*>("SlideAnimLeft"));
    top->Renderers()[0]->CancelAnimation(const_cast<char*>("SlideAnimRight"));
}

// This and the two requests below only record the call and set a flag. RunRequests does the work
// at the next BeginFrame, so the reader and menus do not change inside the caller's own call.
void ScreenViewer::RequestRebuildDb() {
    FakeViewer::RequestRebuildDb();
    m_rebuildRequested = true;
}

void ScreenViewer::RequestDropToTopMenu() {
    FakeViewer::RequestDropToTopMenu();
    m_dropRequested = true;
}

void ScreenViewer::RequestNextIssue() {
    FakeViewer::RequestNextIssue();
    m_nextRequested = true;
}

int ScreenViewer::ConvertActionToInputId(int action) const {
    return Viewer::ActionToInputId(action);
}

// Serves the flags set since the last frame. The next issue comes first, so if a drop or rebuild
// was asked for as well, the run still ends at the top menu.
void ScreenViewer::RunRequests() {
    if (m_nextRequested) {
        m_nextRequested = false;
        // Must be read before DropReader, which sets openComic to -1. With comic 1 open this gives
        // 2; read afterwards it would give 0, the first comic.
        const int next = m_app.openComic + 1;
        DropReader(false, false);
        if (InitReader(m_app.ArchiveOf(next).c_str(), 0, nullptr) != 0)
            if (UiSystem::GadgetBase* end = m_app.ui->FindGadget("endOfComicHandler"))
                end->HandoffEvent(nullptr, UiSystem::kActionCancel);
    }
    // A rebuild also ends at the top menu, so both requests share one drop and one jump, and both
    // flags are cleared together. The rebuild runs before the jump clears the library's filter.
    if (m_dropRequested || m_rebuildRequested) {
        if (m_rebuildRequested) m_app.library.RebuildDb(false, false);
        m_dropRequested = m_rebuildRequested = false;
        DropReader(true, true);
        JumpToTopMenu(true);
    }
}

ScreenApplication::ScreenApplication() {
    // The qualified name calls FrontendManager's own version and passes over any override in the
    // frontend's class.
    frontend.ui = frontend.FrontendManager::GetUiManager();
    ui = frontend.ui;
    frontend.reader = nullptr;
    viewer.bookmarks = &bookmarks;
    viewer.mediaTypes = mediaTypes;
    MakeBookmarks("three");
}

// Removes the summary locales here, while the xml strings stored beside them in summaryLocales
// still exist; the members themselves are destroyed only after this body.
ScreenApplication::~ScreenApplication() {
    resumeItem.Reset();
    for (auto& entry : summaryLocales) frontend.GetLocaleManager()->Remove(entry.first);
}

// Builds the catalogue afresh, which discards series, summary and credits set earlier. A "types"
// line therefore belongs before those lines.
void ScreenApplication::MakeCatalogue() {
    library.SetCatalogue(ui_fakes::ScreenCatalogue(mediaTypes, coverTextures));
    loader.covers.clear();
    loader.coverPicture = coverTextures.empty() ? TexturePtr() : coverTextures[0].first;
    // The loader's covers are keyed by full path, media folder included, whereas the catalogue
    // holds bare file names.
    for (const auto& comic : library.Catalogue())
        loader.covers[std::string(viewer.GetMediaDir()) + "/" + comic.metadata.archive] = true;
}

// An index out of range gives a fixed name instead of an error. Callers lean on this: InitReader
// then finds no such comic and reports the failure.
std::string ScreenApplication::ArchiveOf(int comic) const {
    const auto& catalogue = library.Catalogue();
    return comic >= 0 && size_t(comic) < catalogue.size()
               ? catalogue[size_t(comic)].metadata.archive
               : std::string("none.mnb");
}

// The inverse of ArchiveOf. It strips the media folder if the name starts with it, so a full path
// and a bare file name give the same index, and an unknown name gives -1.
int ScreenApplication::ComicOf(const std::string& archive) const {
    const std::string folder = std::string(viewer.GetMediaDir()) + "/";
    const std::string name =
        archive.compare(0, folder.size(), folder) == 0 ? archive.substr(folder.size()) : archive;
    const auto& catalogue = library.Catalogue();
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].metadata.archive == name) return int(i);
    return -1;
}

// Drops the contexts opened by "dialog" lines. Clearing the list keeps a second call from dropping
// the same contexts again.
void ScreenApplication::DropContexts() {
    for (UiSystem::UiContext* context : dialogContexts) ui->DropContext(context);
    dialogContexts.clear();
}

// Does nothing when there is no ui or no gadget of that name, so callers need not check first.
void ScreenApplication::Focus(const char* gadget) {
    if (UiSystem::GadgetBase* found = ui ? ui->FindGadget(gadget) : nullptr)
        found->HandoffEvent(nullptr, UiSystem::kFocus);
}

// Three comics with bookmarks: the first with a page, a spread and both covers, the second
// with two pages, the third's archive gone. "full": the store holds 200. "none": no bookmark.
void ScreenApplication::MakeBookmarks(const std::string& kind) {
    using ui_fakes::FakeBookmarks;
    // Both stores are emptied first, so a later "bookmarks" line replaces the earlier set instead
    // of adding to it.
    bookmarks.groups.clear();
    covers.entries.clear();
    if (kind == "none") return;
    const std::string a = "ashfall_1.mnb", b = "brightwater_2.mnb", c = "cinder_road_3.mnb";
    bookmarks.groups = {
        {FakeBookmarks::Make(a.c_str(), 12), FakeBookmarks::Make(a.c_str(), 20, 2),
         FakeBookmarks::Make(a.c_str(), 1, 1, true), FakeBookmarks::Make(a.c_str(), 2, 1, true)},
        {FakeBookmarks::Make(b.c_str(), 5), FakeBookmarks::Make(b.c_str(), 31)},
        {FakeBookmarks::Make(c.c_str(), 9)}};
    bookmarks.groups[0][1].date = {2026, 11, 24, 21, 40, 0};
    // Fills the second comic's group up to capacity. The count rises with each bookmark, so each
    // gets a page of its own: seven exist at the start, so the first added is page 47, the next
    // 48.
    if (kind == "full")
        while (bookmarks.GetCount() < FakeBookmarks::kCapacity)
            bookmarks.groups[1].push_back(
                FakeBookmarks::Make(b.c_str(), 40 + bookmarks.GetCount()));
    // Entries are keyed by group index, so 2 is the third comic, whose archive is marked as gone.
    BookmarkCoverSource::Entry gone;
    gone.archivePresent = false;
    covers.entries[2] = gone;
    // Without textures the first two groups get no cover entry at all. The remainder lets a single
    // texture serve both: 1 % 1 is 0.
    for (int group = 0; group < 2 && !coverTextures.empty(); ++group) {
        BookmarkCoverSource::Entry& entry = covers.entries[group];
        entry.archivePresent = true;
        entry.cover = coverTextures[size_t(group) % coverTextures.size()].first;
        entry.width = unsigned(coverTextures[size_t(group) % coverTextures.size()].second);
        entry.height = 256;
    }
}

// Carries out one set-up line, already split into words. Each condition checks the arguments along
// with the keyword, so a known keyword with a bad argument falls through to "unknown set-up".
// Later lines build on the state left by earlier ones, so their order matters.
bool ScreenApplication::Setup(const std::vector<std::string>& words, std::string& error) {
    const std::string what = words.empty() ? "" : words[0];
    const std::string arg = words.size() > 1 ? words[1] : "";
    int number = 0, value = 0;
    if (what == "types" && ReadNumber(arg, number) && (number == 0 || number == 1 || number == 4)) {
        mediaTypes = viewer.mediaTypes = number;
        MakeCatalogue();
    } else if (what == "bookmarks" && (arg == "none" || arg == "three" || arg == "full")) {
        MakeBookmarks(arg);
    } else if (what == "bookmarks" && arg == "refuse") {
        bookmarks.refuseRemoval = true;
    } else if (what == "bookmarks" && arg == "saveframes" && words.size() > 2 &&
               ReadNumber(words[2], number)) {
        bookmarks.saveFrames = number;
    } else if (what == "missing" && !arg.empty()) {
        // The name must be the bare file name, as ArchiveOf gives it. It takes effect the next
        // time that comic is opened.
        missingArchives.insert(arg);
    } else if (what == "series" && words.size() > 2 && ReadNumber(arg, number) && number >= 0 &&
               size_t(number) < library.Catalogue().size()) {
        // The rest of the line, spaces and all, is the series' name as the comic gives it.
        std::string name = words[2];
        for (size_t i = 3; i < words.size(); ++i) name += " " + words[i];
        // The change is made on a copy of the list, which then replaces the library's own through
        // SetCatalogue; the summary and credits lines do the same.
        std::vector<ui_fakes::BrowseLibrary::Comic> comics = library.Catalogue();
        comics[size_t(number)].metadata.elements[MetadataInfo::kElementSeries] = name;
        library.SetCatalogue(comics);
    } else if (what == "summary" && words.size() > 2 && ReadNumber(arg, number) && number >= 0 &&
               size_t(number) < library.Catalogue().size()) {
        // The rest of the line is the summary, which a comic gives as a key of its own texts.
        std::string text = words[2];
        for (size_t i = 3; i < words.size(); ++i) text += " " + words[i];
        const std::string key = "screen_summary_" + arg;
        std::string xml =
            "<metadata><localisation><languages supported=\"en-GB\" num=\"1\" keys=\"1\"/>"
            "<table lang=\"en-GB\"><entry key=\"" +
            key + "\" value=\"" + text + "\"/></table></localisation></metadata>";
        Locale* locale = frontend.GetLocaleManager()->Add(LocaleManager::kTransient, xml.data(),
                                                          int(xml.size()), nullptr);
        // Leaving here keeps the catalogue as it was, since the comic is given its key only after
        // the locale has been added.
        if (!locale) {
            error = "the summary's text does not read";
            return false;
        }
        // The locale was built from a pointer into xml, so the string is kept as long as the
        // locale. It is moved, not copied: a text this long lies on the heap, and the move hands
        // over that same buffer.
        summaryLocales.emplace_back(locale, std::move(xml));
        std::vector<ui_fakes::BrowseLibrary::Comic> comics = library.Catalogue();
        comics[size_t(number)].metadata.elements[MetadataInfo::kElementSummary] = key;
        library.SetCatalogue(comics);
    } else if (what == "credits" && words.size() == 3 && ReadNumber(arg, number) && number >= 0 &&
               size_t(number) < library.Catalogue().size() && ReadNumber(words[2], value) &&
               value >= 0) {
        std::vector<ui_fakes::BrowseLibrary::Comic> comics = library.Catalogue();
        auto& credits = comics[size_t(number)].metadata.lists[MetadataInfo::kElementCredit];
        credits.clear();
        // A count of 3 gives "Name 1" to "Name 3"; 0 leaves the comic with an empty list of
        // credits.
        for (int i = 1; i <= value; ++i) credits.emplace_back("", "Name " + std::to_string(i));
        library.SetCatalogue(comics);
    } else if (what == "resume" && ReadNumber(arg, number) && number >= 0 &&
               size_t(number) < library.Catalogue().size()) {
        viewer.hasLastRead = true;
        ui_fakes::FillMediaItem(resumeItem, library.Catalogue()[size_t(number)].metadata,
                                ArchiveOf(number));
        // The viewer gets a pointer to the application's own item, so another "resume" line
        // refills the item that the viewer already points to.
        viewer.lastRead = &resumeItem;
        frontend.lastPositions[ArchiveOf(number)] = {"main", 3};
    } else if (what == "comic" && arg == "open" && words.size() > 2 &&
               ReadNumber(words[2], number)) {
        // The number needs no range check here: a bad one becomes a name that InitReader cannot
        // find, and the line fails with the error below.
        if (viewer.InitReader(ArchiveOf(number).c_str(), 0, nullptr) != 0) {
            error = "comic " + words[2] + " does not open";
            return false;
        }
    } else if (what == "comic" && arg == "rtl") {
        controller.rightToLeft = true;
    } else if (what == "comic" && arg == "at" && words.size() > 2 && ReadNumber(words[2], number) &&
               number >= 0 && unsigned(number) < positions) {
        // The condition above admits 0 up to positions - 1, testing for a negative number before
        // the cast to unsigned.
        reader.position = unsigned(number);
        reader.cover = number == 0;
    } else if (what == "scheme" && ReadNumber(arg, number) && (number == 0 || number == 1)) {
        controller.scheme = number;
    } else if (what == "dialog" && ui && ui->FindGadget(arg.c_str())) {
        // The application shows a dialog of its own in a context of its own.
        UiSystem::UiContext* context = ui->CreateContext(arg.c_str(), arg.c_str());
        // A context that was created but cannot be switched to is dropped at once. Only contexts
        // that are showing go into dialogContexts for DropContexts to release.
        if (!context || !ui->SwitchContext(context)) {
            if (context) ui->DropContext(context);
            error = "the dialog does not open";
            return false;
        }
        dialogContexts.push_back(context);
    } else if (what == "activity" && (arg == "on" || arg == "off")) {
        if (arg == "on")
            frontend.ShowActivityIcon();
        else
            frontend.HideActivityIcon();
    } else if (what == "busy" && (arg == "on" || arg == "off")) {
        library.busy = arg == "on";
    } else if (what == "language" &&
               Locale::GetLanguageIdFromString(arg.c_str()) != kLanguageNone) {
        // The language the person chose in the options, as the viewer hands it to the locales.
        frontend.GetLocaleManager()->SetCurrentLanguage(
            Locale::GetLanguageIdFromString(arg.c_str()));
    } else if (what == "option" && words.size() == 4 && ReadNumber(arg, number) &&
               ReadNumber(words[3], value)) {
        OptionsSource* options = frontend.FrontendManager::GetOptionsSource();
        FrontendOption* option = options ? options->GetOption(number, words[2].c_str()) : nullptr;
        // One error covers three cases: no options source, no option of that name in the group,
        // and a value the option refuses.
        if (!option || !option->SetValue(value)) {
            error = "no such option to set";
            return false;
        }
    } else {
        error = "unknown set-up";
        return false;
    }
    return true;
}

// Call it once at the start of a frame. The library learns the frame number and the loader
// finishes its issued work before the requests left from the previous frame run.
void ScreenApplication::BeginFrame(int frame) {
    library.SetFrame(frame);
    loader.CompleteIssued();
    viewer.RunRequests();
}

// Plays one button press in the open comic. Circle and start hand over to the comic's menus and
// return early, leaving the position as it was.
void ScreenApplication::ReaderInput(int button) {
    if (button == kCircle) {
        frontend.PlayUiSound("Popup");
        Focus("alertInputhandlerLeave");
        viewer.SetState(FrontendViewer::STATE_COMIC_UI);
        return;
    }
    if (button == kStart) {
        frontend.ShowStartMenu();
        viewer.SetState(FrontendViewer::STATE_COMIC_UI);
        return;
    }
    // In scheme 0, buttons 3 and 7 turn forward and 5 and 6 back; with right-to-left reading, 6
    // turns forward and 7 back.
    const bool forward =
        button == controller.GetControlInput(0) || button == controller.GetControlInput(2);
    const bool back =
        button == controller.GetControlInput(1) || button == controller.GetControlInput(3);
    // With 10 positions, a forward press at position 9 brings up the panel and the position stays
    // at 9.
    if (forward && reader.position + 1 >= positions) {
        // Past the last spread: the end-of-comic panel, with the next issue or the store.
        reader.moves.push_back("end");
        Focus("endOfComicHandler");
        // A back press on the cover matches neither branch. The test for a position above 0
        // matters because the position is unsigned and would wrap.
        frontend.PlayUiSound("Error");
    } else if (forward || (back && reader.position > 0)) {
        reader.position = forward ? reader.position + 1 : reader.position - 1;
        reader.moves.push_back("turn " + std::to_string(reader.position));
    }
    // Works out the pages from the position: 0 is the cover alone, page 0 with a count of 1, and
    // position 3 is a spread that starts at page 6 with a count of 2.
    reader.cover = reader.position == 0;
    reader.firstPage = reader.position * 2;
    reader.pageCount = reader.cover ? 1 : 2;
}

// Must list the same names as Calls, which returns an empty string both for an unknown name and
// for a log with nothing in it; this is how a caller tells the two apart.
bool ScreenApplication::Knows(const std::string& what) {
    return what == "viewer" || what == "library" || what == "filters" || what == "bookmarks" ||
           what == "store" || what == "covers" || what == "sounds" || what == "reader" ||
           what == "controller";
}

std::string ScreenApplication::Calls(const std::string& what) const {
    if (what == "viewer") return viewer.Calls();
    if (what == "library") return Joined(library.calls);
    if (what == "filters") return Joined(library.filters);
    if (what == "bookmarks") return bookmarks.Calls();
    // The store is reported as totals and not as a list of calls, for example "7 bookmarks, 0
    // saves" for the "three" set before a save.
    if (what == "store")
        return std::to_string(bookmarks.GetCount()) + " bookmarks, " +
               std::to_string(bookmarks.saves) + " saves";
    if (what == "covers") return covers.Calls();
    if (what == "sounds") return Joined(frontend.sounds);
    if (what == "reader") return Joined(reader.moves);
    if (what == "controller") return Joined(controller.calls);
    return "";
}

}  // namespace screens
