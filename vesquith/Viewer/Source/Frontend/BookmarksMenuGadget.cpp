// Bookmark rows, sort order, counter, preview requests and removal.
#include "Frontend/BookmarksMenuGadget.h"

#include <cstdio>
#include <cstring>

#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/OptionsSource.h"
#include "Frontend/PlugText.h"

using namespace UiSystem;

namespace {

// Shows one comic's bookmarks as text in a window of rows, reading the FrontendBookmarks store at
// the group held by the "bmselectorindex" plug. Focus, sorting, choosing and removal change the
// state first and then call Refresh, which rewrites the counter, the rows and their visibility.
// Refresh also raises a flag that Update passes to the selector until the preview request is
// taken. PostParse has to bind the plugs first; before that the group reads as -1 and the list
// counts as empty.
constexpr unsigned kCoverTextSize = 20;  // the cover text alone, at most 19 characters
constexpr unsigned kDateSize = 20;

FrontendBookmarks* Bookmarks() {
    return FrontendBookmarks::ms_pSingleton;
}

}  // namespace

// The order comes from the "options_format" option at each call, and day first holds when the
// manager, its options or the option itself is absent. The month gets two digits in both orders
// and the day does not: 5 March with year 14 gives "03/5/14" or "5/03/14". A size of zero leaves
// the buffer untouched.
void FormatBookmarkDate(const BookmarkDateTime& date, char* out, unsigned size) {
    if (!size) return;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    OptionsSource* options = manager ? manager->GetOptionsSource() : nullptr;
    FrontendOption* order = options ? options->GetOption(3, "options_format") : nullptr;
    int monthFirst = 0;
    if (order) order->GetValue(monthFirst);
    if (monthFirst)
        std::snprintf(out, size, "%02d/%d/%02d", date.month, date.day, date.year);
    else
        std::snprintf(out, size, "%d/%02d/%02d", date.day, date.month, date.year);
}

GadgetBase* BookmarksMenuGadget::Find(const char* id) const {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    return ui ? ui->FindGadget(id) : nullptr;
}

bool BookmarksMenuGadget::PostParse() {
    m_selector = dynamic_cast<BookmarkSelectorGadget*>(Find("bmselector"));
    BindIndexPlug();
    DataPlugHelper* selector = FindDataPlug(HashedString("bmselectorindex"));
    DataPlugHelper* max = FindDataPlug(HashedString("bmmenuindexmax"));
    m_selectorIndex = selector ? selector->GetPlug<int>() : nullptr;
    m_maxIndex = max ? max->GetPlug<int>() : nullptr;
    UpdateBookmarkSortModeDisplay(false);
    return true;
}

int BookmarksMenuGadget::CountInGroup(int group) const {
    FrontendBookmarks* bookmarks = Bookmarks();
    return bookmarks && group >= 0 ? bookmarks->GetNumBookmarksForMediaItem(group) : 0;
}

int BookmarksMenuGadget::GetNumItems() const {
    return CountInGroup(SelectedGroup()) + (m_noPlaceholder ? 0 : 1);
}

// `format` is the socket's name, with %d where the row number goes: row 1 turns "textbkmk%d" into
// "textbkmk1". A name without %d ignores the row.
void BookmarksMenuGadget::WriteOwn(const char* format, int row, const char* text) {
    char socket[32];
    std::snprintf(socket, sizeof socket, format, row);
    PlugText::Write(FindDataPlug(HashedString(socket)), text);
}

// Reaches only the first row's gadget, whose renderer 0 takes the first colour and renderer 1 the
// second; renderers of another kind are passed over.
void BookmarksMenuGadget::ColourPageLabel(uint32_t page, uint32_t date) {
    GadgetBase* row = Find("bmmenuopt1");
    if (!row) return;
    const uint32_t colours[2] = {page, date};
    for (unsigned i = 0; i < 2 && i < row->Renderers().Size(); ++i)
        if (auto* label = dynamic_cast<ILabelColour*>(row->Renderers()[i]))
            label->SetColour(colours[i]);
}

void BookmarksMenuGadget::SetLabelColours() {
    FrontendBookmarks* bookmarks = Bookmarks();
    const bool byPage = bookmarks && bookmarks->IsOrderedByPage();
    ColourPageLabel(byPage ? kBright : kDim, byPage ? kDim : kBright);
}

void BookmarksMenuGadget::UpdateBookmarkSortModeDisplay(bool showNotice) {
    FrontendBookmarks* bookmarks = Bookmarks();
    const bool byPage = bookmarks && bookmarks->IsOrderedByPage();
    PlugText::Write(FindDataPlug(HashedString("textbkmksortmode")),
                    byPage ? "bookmark_sorted_by_page" : "bookmark_sorted_by_date");
    SetLabelColours();
    if (!showNotice) return;
    if (GadgetBase* notice = Find("bkmksortmodetimed")) {
        notice->HandoffEvent(this, kActivate);
        notice->HandoffEvent(this, kShow);
    }
}

void BookmarksMenuGadget::ToggleBookmarkSortMode() {
    if (FrontendBookmarks* bookmarks = Bookmarks())
        bookmarks->SetOrderedByPage(!bookmarks->IsOrderedByPage());
    Refresh();
    UpdateBookmarkSortModeDisplay(true);
}

// Entering and leaving add mode both put the store back to date order and forget an earlier choice
// of the create row. The rows are not rewritten here; that waits for the next Refresh.
void BookmarksMenuGadget::SetAddMode(bool on) {
    m_addMode = on;
    m_createChosen = false;
    if (FrontendBookmarks* bookmarks = Bookmarks()) bookmarks->SetOrderedByPage(false);
    UpdateBookmarkSortModeDisplay(false);
}

void BookmarksMenuGadget::RequestPreview() {
    // The flag falls only when the selector accepts, so a refused request is tried again on the
    // next visible frame.
    if (m_previewPending && m_selector && m_selector->RequestPreview()) m_previewPending = false;
}

// A cover on page 1 is the label alone and on page 5 the label and "5"; a single page 7 gives the
// label and "7", and a spread of two from 8 gives "8-9", the last page being first + count - 1.
void BookmarksMenuGadget::PageText(const FrontendBookmark& bookmark, char* out,
                                   unsigned size) const {
    bool cover = false;
    int first = 0, count = 0;
    bookmark.GetSpreadPageNumbers(&cover, &first, &count);
    char label[kTextSize];
    if (cover) {
        PlugText::Lookup("goto_page_cover", label, kCoverTextSize);
        if (first == 1)
            std::snprintf(out, size, "%s", label);
        else
            std::snprintf(out, size, "%s %d", label, first);
    } else if (count < 2) {
        PlugText::Lookup("bookmark_page", label, sizeof label);
        std::snprintf(out, size, "%s %d", label, first);
    } else {
        PlugText::Lookup("bookmark_pages", label, sizeof label);
        std::snprintf(out, size, "%s %d-%d", label, first, first + count - 1);
    }
}

void BookmarksMenuGadget::DateText(const FrontendBookmark& bookmark, char* out,
                                   unsigned size) const {
    char date[kDateSize];
    FormatBookmarkDate(bookmark.date, date, sizeof date);
    // The hour is padded with a space and the minute with a zero, so 9:05 keeps the width of
    // 19:05.
    std::snprintf(out, size, "%s %2d:%02d", date, bookmark.date.hour, bookmark.date.minute);
}

// The first row says that there is no bookmark, on the card it brings up with it; on a screen
// not shown nothing is shown, as showing a row shows what holds it. (Add mode without a group is
// a full store, whose dialog stands over an empty screen.)
void BookmarksMenuGadget::ShowOnlyTheFirstRow() {
    GadgetBase* screen = GetParent();
    IGroupAbility* rows = ListMenuGadget::Group();
    if (!rows || !screen || !screen->IsVisible()) return;
    for (unsigned r = 0; r < rows->GetChildCount(); ++r)
        rows->GetChild(r)->HandoffEvent(this, r == 0 ? kShow : kHide);
}

void BookmarksMenuGadget::Refresh() {
    FrontendBookmarks* bookmarks = Bookmarks();
    const int group = SelectedGroup();
    const int n = CountInGroup(group);
    if (m_maxIndex) {
        m_maxIndex->SetValue(n);
        m_maxIndex->Commit();
    }
    char page[kTextSize], date[kTextSize];
    if (n == 0) {
        WriteOwn("testbkmknumlist", 0, " ");
        PlugText::Lookup(m_addMode ? "bookmark_create_new" : "bookmark_none", page, sizeof page);
        WriteOwn("textbkmk%d", 1, page);
        WriteOwn("textbkmkdate%d", 1, " ");
        if (!m_addMode) ShowOnlyTheFirstRow();
        return;
    }
    // The position counts from one over the whole list: first visible item 2 and focused row 1 of
    // seven bookmarks give "4/7".
    std::snprintf(page, sizeof page, "%d/%d",
                  static_cast<int>(GetFocusedItemIdx()) + GetFirstVisibleItem() + 1, n);
    WriteOwn("testbkmknumlist", 0, page);
    if (m_addMode && static_cast<int>(GetFocusedItemIdx()) >= n) {
        SetFocusedItemIdx(0);
        SetPlugs(0);
    }
    IGroupAbility* rows = ListMenuGadget::Group();
    for (int r = 0; rows && r < static_cast<int>(rows->GetChildCount()); ++r) {
        IGadget* row = rows->GetChild(static_cast<unsigned>(r));
        const int item = GetFirstVisibleItem() + r;
        // With the placeholder on, item 3 is bookmark 2, and item 0 is held at bookmark 0 instead
        // of falling to -1.
        int b = item - (m_noPlaceholder ? 0 : 1);
        if (b < 0) b = 0;
        const FrontendBookmark* bookmark = bookmarks ? bookmarks->GetBookmark(group, b) : nullptr;
        if (!bookmark) {
            row->HandoffEvent(this, kHide);
            continue;
        }
        // Until creation is chosen, item 0 covers the bookmark at that place with the create text;
        // once m_createChosen is set, it shows that bookmark's own page and date.
        if (m_addMode && item == 0 && !m_createChosen) {
            PlugText::Lookup("bookmark_create_new", page, sizeof page);
            std::strcpy(date, " ");
            ColourPageLabel(kBright, kBright);
        } else {
            SetLabelColours();
            PageText(*bookmark, page, sizeof page);
            DateText(*bookmark, date, sizeof date);
        }
        WriteOwn("textbkmk%d", r + 1, page);
        WriteOwn("textbkmkdate%d", r + 1, date);
        row->HandoffEvent(this, kShow);
    }
    m_previewPending = true;
}

// Nothing is taken off the list, so the sort and scroll actions also reach the base handler.
// Sorting answers only in view mode, and scrolling only when the comic has bookmarks.
void BookmarksMenuGadget::HandleInput(InputActions& actions) {
    const bool hasBookmarks = CountInGroup(SelectedGroup()) > 0;
    for (unsigned i = 0; i < actions.Size(); ++i) {
        const Action code = actions[i]->action;
        if (code == 2 && !m_addMode) {
            ToggleBookmarkSortMode();
        } else if ((code == kActionCodeNavigateUp || code == kActionCodeNavigateDown) &&
                   hasBookmarks) {
            if (GadgetBase* bar = Find("bkmkpreviewscrollbar"))
                bar->HandoffEvent(
                    this, code == kActionCodeNavigateUp ? kActionNavigateUp : kActionNavigateDown);
        }
    }
    GroupGadget::HandleInput(actions);
}

bool BookmarksMenuGadget::Update() {
    if (IsVisible()) {
        RequestPreview();
        if (GadgetBase* bar = Find("bkmkpreviewscrollbar"))
            bar->HandoffEvent(this, CountInGroup(SelectedGroup()) > 1 ? kShow : kHide);
    }
    return ListMenuGadget::Update();
}

// The state changes before the base class sees the event, so its handling meets rows already
// rewritten. A null source is replaced by this gadget.
bool BookmarksMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kPostFocus) {
        m_noPlaceholder = true;
        Refresh();
        m_createChosen = false;
        Refresh();
    } else if (event == kActionPrimary && m_addMode) {
        if (GetIndex() == 0) m_createChosen = true;
        Refresh();
    }
    return ListMenuGadget::HandoffEvent(source ? source : this, event);
}

void BookmarksMenuGadget::DoRemoveBookmark() {
    FrontendBookmarks* bookmarks = Bookmarks();
    if (!bookmarks) return;
    // Group, row and count are taken before the removal, because the steps after it move the
    // selection and need the old values. The row serves as the bookmark's index, which fits only
    // while the placeholder row is off.
    const int group = SelectedGroup();
    const int row = GetIndex();
    int n = CountInGroup(group);
    if (!bookmarks->RemoveBookmark(group, row)) {
        FrontendManager::PlaySound("Error");
        return;
    }
    if (n == 1) {
        // The comic's only bookmark went: the selection moves to the previous comic.
        if (m_selector) m_selector->Reset();
        const int previous = group > 0 ? group - 1 : 0;
        if (m_selectorIndex) {
            m_selectorIndex->SetValue(previous);
            m_selectorIndex->Commit();
        }
        n = CountInGroup(previous);
    } else {
        --n;
    }
    // True when the last row was removed: of five bookmarks row 4 goes, n becomes 4, and the index
    // steps back to 3. The focus moves up inside the window or, when it is on the top row, the
    // window itself moves up.
    if (row == n && row >= 1) {
        SetPlugs(row - 1);
        const unsigned focused = GetFocusedItemIdx();
        if (focused > 0)
            SetFocusedItemIdx(focused - 1);
        else if (GetFirstVisibleItem() > 0)
            SetFirstVisibleItem(GetFirstVisibleItem() - 1);
    }
    Refresh();
    bookmarks->Save(false);
}
