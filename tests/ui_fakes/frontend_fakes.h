// Test doubles for what the front-end screens use of the reader application: the front-end
// manager with its calls recorded, the loaded set, row sources, and renderers a carousel can
// lay out.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../common/metadata_records.h"
#include "App/MediaItem.h"
#include "App/MediaLoadedSet.h"
#include "Fp/FwMem.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/CarouselRenderers.h"
#include "Frontend/FrontendBookmarks.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/Functor.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/OptionsSource.h"
#include "Frontend/RendererAnimations.h"
#include "ui_fakes.h"

namespace ui_fakes {

// The engine allocator the front end copies texts into (the application starts it).
inline void EnsureFwMem() {
    // The flag makes repeated calls harmless, so each fake and the fixture can call this without
    // knowing who came first.
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
}

// Starts the engine allocator before the front-end manager, whose option sets allocate from it.
struct FwMemStarted {
    FwMemStarted() { EnsureFwMem(); }
};

// Base classes are constructed in the order listed, so FwMemStarted must stay in front of
// FrontendManager. The getters hand out the public pointers below, which are null until a test
// sets them and are not owned here.
class FakeFrontendManager : private FwMemStarted, public FrontendManager {
public:
    UiSystem::UiManager* GetUiManager() override { return ui; }
    void PlayUiSound(const char* name) override { sounds.push_back(name); }
    float GetFrameTimeMs() const override { return frameMs; }
    FrontendReader* GetReader() override { return reader; }
    OptionsSource* GetOptionsSource() override { return options; }
    ComicLaunchListener* GetLaunchListener() override { return launcher; }
    void SetReaderReturnGadget(UiSystem::IGadget* gadget) override { returnGadget = gadget; }
    UiSystem::IGadget* GetReaderReturnGadget() const override { return returnGadget; }
    // launchText works both ways: null on entry asks for the stored text, anything else must equal
    // it. With {"main", 7} stored, null gives "main" and index 7, while "extra1" gives false and
    // leaves position alone. The text handed out points into lastPositions and lasts as long as
    // that entry is unchanged.
    bool GetLastPositionInfo(const MediaItem& item, const char*& launchText,
                             FrontendReader::Position& position) const override {
        auto found = lastPositions.find(item.GetArchiveName());
        if (found == lastPositions.end() || (launchText && found->second.first != launchText))
            return false;
        if (!launchText) launchText = found->second.first.c_str();
        // Clears the other fields first, so nothing of the caller's old position survives beside
        // the new index.
        position = FrontendReader::Position();
        position.index = found->second.second;
        return true;
    }
    // Adds up the time without sleeping, so waits cost a test nothing and can still be checked.
    void Delay(unsigned microseconds) override { delayed += microseconds; }
    bool LookupText(const char* key, char* out, unsigned size) const override {
        auto found = texts.find(key);
        if (found == texts.end()) return false;
        // Cuts the text to size - 1 characters and terminates it: "Cover" in a buffer of 4 becomes
        // "Cov". An unknown key leaves the buffer untouched.
        std::snprintf(out, size, "%s", found->second.c_str());
        return true;
    }
    bool UpdateLastMenuItem(UiSystem::IGadget*) override {
        ++lastMenuUpdates;
        return false;
    }
    int lastMenuUpdates = 0;
    // Show and hide share one counter, so 0 means balanced calls and a negative value means more
    // hides than shows.
    void ShowActivityIcon() override { ++activity; }
    void HideActivityIcon() override { --activity; }
    std::string Sounds() const {
        std::string all;
        for (const std::string& s : sounds) all += (all.empty() ? "" : " ") + s;
        return all;
    }

    UiSystem::UiManager* ui = nullptr;
    FrontendReader* reader = nullptr;
    OptionsSource* options = nullptr;
    ComicLaunchListener* launcher = nullptr;
    UiSystem::IGadget* returnGadget = nullptr;
    std::map<std::string, std::pair<std::string, unsigned>> lastPositions;  // archive: text, index
    unsigned long long delayed = 0;
    std::map<std::string, std::string> texts{{"goto_page_cover", "Cover"}};
    std::vector<std::string> sounds;
    // A reference and not a copy, so the fixture's Clear in TearDown reaches the stack the manager
    // hands out.
    BreadcrumbStack& breadcrumbs = GetBreadcrumbStack();
    float frameMs = 1000.0f / 60.0f;
    int activity = 0;
};

// A texture that is ready once told so; made in the engine allocator, which frees it.
class FakeTexture : public Texture {
public:
    static TexturePtr Make(bool ready) {
        // The object is built in place in a block from the texture allocator, because a block from
        // plain new would not belong to the allocator that frees it.
        void* block = AllocateTextureMemory(nullptr, sizeof(FakeTexture), 16);
        auto* texture = new (block) FakeTexture;
        if (ready) texture->Finish();
        return TexturePtr(texture, false);
    }
    // Does nothing to the state; a texture made with ready false stays unready until the test
    // calls Finish.
    int FinishCreate() override { return 0; }
    void Finish() {
        SetOk(true);
        SetCreated();
    }

private:
    // Private, so that other code has to go through Make and its allocation.
    FakeTexture() : Texture(kRgba8888, nullptr) {}
};

// A comic as a test describes it: which lists it has, its series and issue, its cover, and
// whether it has loaded. The fake loaded set turns it into the application's metadata record.
struct FakeMetadata {
    // The order is extras, then chapters, then ready: FakeMetadata(true) is a loaded comic with
    // extras and no chapters.
    FakeMetadata(bool e = false, bool ch = false, bool r = true)
        : extras(e), chapters(ch), ready(r) {}
    int sdWidth = 180;  // the "cover_sd" thumbnail's width; "cover_hd" is 512 wide
    TexturePtr cover;
    // List elements (14 chapters, 15 credits, 18 extras): title (or role) key and launch data
    // (or name). A chapter or extra list the comic has but the test leaves empty gets one entry.
    std::map<int, std::vector<std::pair<std::string, std::string>>> lists;
    bool extras, chapters, ready;
    bool version = true;
    // 8 the series name ("Comic" when not given); 3 publisher, 4 media type tag, 7 genre tag,
    // 13 summary key.
    std::map<int, std::string> elements;
    int issue = -1;         // shown after the series as " #n"
    int loadingFrames = 0;  // GetItem answers "loading" this many more times
    std::string archive;    // the archive name; "comic<row>.mnb" when empty
};

// Fills a media item's record from a description; the comic's own launch data is "main".
inline void FillMediaItem(MediaItem& item, const FakeMetadata& comic, const std::string& archive) {
    // Starts from an empty record, because the same item is filled again and again and the lists
    // below are appended to. Without the reset a second fill would double them.
    item.Reset();
    item.Initialise(archive.c_str(), nullptr);
    MetadataInfo& m = item.Metadata();
    m.m_isValid = 1;
    m.m_hasVersion = comic.version;
    std::snprintf(m.m_launchData, sizeof m.m_launchData, "main");
    auto series = comic.elements.find(MetadataInfo::kElementSeries);
    metadata_records::SetSeries(
        m, series == comic.elements.end() ? "Comic" : series->second.c_str(), comic.issue);
    metadata_records::AddThumb(m, "cover_sd.dxt3", unsigned(comic.sdWidth));
    metadata_records::AddThumb(m, "cover_hd.dxt3", 512);
    // Publisher (3), media type (4), genre (7) and summary (13) when the comic names them.
    auto text = [&comic](int element) {
        // The pointer returned belongs to the comic's own string and is copied at once below. Null
        // means the comic does not name the element, and the record's field stays as the reset
        // left it.
        auto found = comic.elements.find(element);
        return found == comic.elements.end() ? nullptr : found->second.c_str();
    };
    if (const char* publisher = text(3))
        std::snprintf(m.m_publisher, sizeof m.m_publisher, "%s", publisher);
    if (const char* type = text(4)) std::snprintf(m.m_typeTag, sizeof m.m_typeTag, "%s", type);
    // Genres are a linked list and not a fixed field, so a node is appended first; if none can be
    // had, the genre is left out.
    if (const char* genre = text(7))
        if (MetadataInfo::Genre* node = metadata_records::AppendNode(m.m_genres))
            std::snprintf(node->tag, sizeof node->tag, "%s", genre);
    if (const char* summary = text(13))
        std::snprintf(m.m_summaryTag, sizeof m.m_summaryTag, "%s", summary);
    const struct {
        MetadataInfo::Element element;
        bool has;
        // A reference to the record's own head pointer, so that AddEntry can set it when the list
        // is still empty. A plain copy would leave the record without its entries.
        MetadataInfo::IterableElement*& head;
        const char* first[2];
    } lists[] = {{MetadataInfo::kElementChapter, comic.chapters, m.m_chapters, {"ch", "chapter1"}},
                 {MetadataInfo::kElementExtra, comic.extras, m.m_extras, {"ex", "extra1"}},
                 {MetadataInfo::kElementCredit, false, m.m_credits, {"", ""}}};
    for (const auto& list : lists) {
        auto found = comic.lists.find(list.element);
        std::vector<std::pair<std::string, std::string>> entries;
        if (found != comic.lists.end()) entries = found->second;
        // The flag matters only when the test gave no entries. With chapters set and no list, the
        // record gets {"ch", "chapter1"}; entries given for a list are added whatever the flag
        // says. Credits have no flag, so an empty credit list stays empty.
        if (entries.empty() && list.has) entries.emplace_back(list.first[0], list.first[1]);
        for (const auto& [key, launch] : entries)
            metadata_records::AddEntry(list.head, key.c_str(), launch.c_str());
    }
}

// The launch-data id of the index-th extra.
inline unsigned ExtraLaunchId(unsigned index) {
    // The index sits above the low 16 bits, which hold the launch kind: index 2 gives 0x20000 |
    // kLaunchKindExtra.
    return index << 16 | MetadataInfo::kLaunchKindExtra;
}

// Tests describe rows in items, and Built turns a description into a real record when a row is
// asked for. Changes to items therefore show at the next request. FwMemStarted has to stay the
// first base so that the allocator runs before MediaLoadedSet is constructed.
class FakeLoadedSet : private FwMemStarted, public MediaLoadedSet {
public:
    ~FakeLoadedSet() override {
        for (auto& [index, item] : built) item->Reset();
    }
    bool IsMediaManagerReady() const override { return ready; }
    void PushFilter(MetadataInfo::Element element, const char* tag, bool) override {
        // Logged as element number, colon, tag, such as "7:horror". The tag must not be null,
        // since it is appended to a string.
        filters.push_back(std::to_string(element) + ":" + tag);
    }
    void RefreshIfWasCancelled() override { ++refreshes; }
    // Answers 0 for no such row, 1 for loading and 2 for loaded. With loadingFrames 2 the first
    // two calls give 1 and the third gives 2. A description with ready false goes on answering 1
    // after its countdown. The out parameters may be null and are written only with 2.
    int GetItem(int index, const MetadataInfo** metadata, TexturePtr* cover) override {
        auto found = items.find(index);
        if (found == items.end()) return 0;
        if (found->second.loadingFrames > 0) {
            --found->second.loadingFrames;
            return 1;
        }
        if (!found->second.ready) return 1;
        // The item object is reused but its record is made anew, so list nodes taken from an
        // earlier answer for this row must not be used after this call.
        if (metadata) *metadata = &Built(index).GetMetadata();
        if (cover) *cover = found->second.cover;
        return 2;
    }
    // Uses the same answers as GetItem but neither checks nor lowers loadingFrames, so a row still
    // counting down there is already given out here. The item pointer is written only with 2.
    int GetMediaItem(int index, const MediaItem** item) override {
        auto found = items.find(index);
        if (found == items.end() || !found->second.ready) return found == items.end() ? 0 : 1;
        *item = &Built(index);
        return 2;
    }
    // The row's media item, made again from its description (archive "comic<row>.mnb" unless
    // the description names one).
    MediaItem& Built(int index) {
        // The object is kept per row, so its address stays the same while its contents follow the
        // description.
        std::unique_ptr<MediaItem>& item = built[index];
        if (!item) item = std::make_unique<MediaItem>();
        // Indexing a map adds a missing row, which would raise the item count. GetItem and
        // GetMediaItem look the row up first; other callers must pass an existing row too.
        const FakeMetadata& comic = items[index];
        FillMediaItem(
            *item, comic,
            comic.archive.empty() ? "comic" + std::to_string(index) + ".mnb" : comic.archive);
        return *item;
    }
    int NormaliseIndex(int index) const override {
        const int n = static_cast<int>(items.size());
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again. With 5 rows, -1 gives 4 and 7 gives 2. No rows give 0 and avoid a division
        // by zero.
        return n ? ((index % n) + n) % n : 0;
    }
    int GetNumFilteredItems() const override {
        // The marker is -3 so that a test can force 0, -1 or -2 as an answer.
        return filteredOverride != -3 ? filteredOverride : static_cast<int>(items.size());
    }
    int GetFilterType() const override { return filterType; }
    MetadataInfo::Element GetFilterKeyElement() const override {
        return MetadataInfo::Element(filterKey);
    }
    int GetFilterItemCount(unsigned row) const override {
        auto found = groupSizes.find(static_cast<int>(row));
        // A row without a given size counts as a group of one.
        return found == groupSizes.end() ? 1 : found->second;
    }
    // Tags are the first letters of the rows' series; rows are sorted by them.
    unsigned TagOf(int row) const {
        // Gives 0 for a row that does not exist and a space for a row whose description names no
        // series. The cast to unsigned char keeps letters beyond ASCII from turning into huge
        // values.
        auto found = items.find(row);
        if (found == items.end()) return 0;
        auto series = found->second.elements.find(8);
        return series == found->second.elements.end()
                   ? ' '
                   : static_cast<unsigned char>(series->second[0]);
    }
    // Walks to the first row whose tag differs. For series A, A, B from row 0 with tag A it stops
    // at row 2 and returns B. In the last group there is nothing further, so it ends on the last
    // row and returns the same tag.
    unsigned JumpToNextTag(unsigned& row, const unsigned& tag) override {
        int r = static_cast<int>(row);
        while (r + 1 < GetNumFilteredItems() && TagOf(r) == tag) ++r;
        row = static_cast<unsigned>(r);
        return TagOf(r);
    }
    // Takes two walks: the first leaves the current group backwards and lands on the last row of
    // the group before, the second goes on to that group's first row. For A, A, B, B from row 3
    // with tag B the row goes to 1, then to 0, and A is returned. From the first group it ends at
    // row 0.
    unsigned JumpToPrevTag(unsigned& row, const unsigned& tag) override {
        int r = static_cast<int>(row);
        while (r > 0 && TagOf(r) == tag) --r;
        const unsigned found = TagOf(r);
        while (r > 0 && TagOf(r - 1) == found) --r;
        row = static_cast<unsigned>(r);
        return found;
    }
    bool DeleteMedia(unsigned row) override {
        calls.push_back("delete " + std::to_string(row));
        // Map keys cannot be changed in place, so the rows are copied into a new map with those
        // behind the deleted one moved down. Deleting row 1 of 0, 1, 2 leaves 0 and 1, the latter
        // being the old row 2. Records built under the old numbers need no moving, since Built
        // fills them again.
        std::map<int, FakeMetadata> kept;
        for (auto& [index, metadata] : items)
            if (index != static_cast<int>(row))
                kept.emplace(index < static_cast<int>(row) ? index : index - 1, metadata);
        items.swap(kept);
        return true;
    }
    void PopFilter(bool) override {
        // Goes into the same list as the pushes, so a test can check their order. The hook runs
        // after the entry is made and lets a test swap the rows, as leaving a filter level would.
        filters.push_back("pop");
        if (onPop) onPop();
    }
    std::function<void()> onPop;
    void AttachObserver(MediaLoadedSetObserver* observer) override {
        // Observers are only recorded; a test that wants one notified calls it itself.
        observers.push_back(observer);
    }
    int filterType = 0, filterKey = -2;
    std::map<int, int> groupSizes;
    std::vector<MediaLoadedSetObserver*> observers;
    void ClearFilter(bool) override { calls.push_back("clear"); }
    bool RebuildDb(bool, bool) override {
        calls.push_back("rebuild");
        return true;
    }
    // A null answer has two meanings. Past the end, count is untouched; for a row with an empty
    // tag, count is still written. {"", 4} thus answers null with count 4.
    const char* GetFilterItem(unsigned index, int* count) override {
        if (index >= filterItems.size()) return nullptr;
        if (count) *count = filterItems[index].second;
        return filterItems[index].first.empty() ? nullptr : filterItems[index].first.c_str();
    }
    bool GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element element,
                                      const char*) override {
        // An element without an entry answers false and sets count to 0, so the caller does not
        // read an old number.
        auto found = virtualCounts.find(element);
        if (count) *count = found == virtualCounts.end() ? 0 : found->second;
        return found != virtualCounts.end();
    }
    void Refresh(MediaState state, bool, bool) override {
        calls.push_back("refresh " + std::to_string(state));
    }
    void RefreshMedia() override { calls.push_back("refresh media"); }
    // A database task holds the library: the counts answer -2.
    int GetNumRepositoryItems() const override { return busy ? -2 : repositoryItems; }
    int GetNumRecentItems() const override { return busy ? -2 : recentItems; }
    int GetNumUnreadItems() const override { return busy ? -2 : unreadItems; }
    // Rows of the current filter level: tag ("" unreadable) and count.
    std::vector<std::pair<std::string, int>> filterItems;
    std::map<int, int> virtualCounts;
    int filteredOverride = -3;  // when not -3, GetNumFilteredItems answers it
    bool busy = false;
    int repositoryItems = 12, recentItems = 3, unreadItems = 5;
    std::vector<std::string> calls;
    bool ready = true;
    // Rows should be numbered from 0 without gaps, because the counts and NormaliseIndex go by the
    // size of the map. Keys 0 and 5 would count as two rows, and row 5 would lie outside them.
    std::map<int, FakeMetadata> items;
    std::vector<std::string> filters;
    int refreshes = 0;

private:
    std::map<int, std::unique_ptr<MediaItem>> built;
};

// An open comic: positions 0..n, covers, spreads by position, moves logged.
class FakeReader : public FrontendReader {
public:
    bool GetCurrentPosition(Position& out) const override {
        // Starts from a fresh position, so fields other than the index carry nothing over from the
        // caller.
        out = Position();
        out.index = position;
        return true;
    }
    bool SetCurrentPosition(const Position& p) override {
        // Setting and going to a position have the same effect here but different words in the
        // log, so a test can tell which call a screen made. Neither checks the index against a
        // range.
        moves.push_back("set " + std::to_string(p.index));
        position = p.index;
        return true;
    }
    bool GotoPositionIndex(unsigned index) override {
        moves.push_back("goto " + std::to_string(index));
        position = index;
        return true;
    }
    // These values are the test's own and do not follow position; a test that moves the reader
    // must set them to match.
    void GetCurrentPositionPageInfo(bool& isCover, unsigned& first,
                                    unsigned& count) const override {
        isCover = cover;
        first = firstPage;
        count = pageCount;
    }
    int GetNavigationMode() const override { return navigationMode; }
    int GetNumCovers() const override { return covers; }
    int CountCurrentCoverIndex() const override { return coverIndex; }
    bool ShowBackCover(bool show) override {
        // Returns the earlier setting so that a caller can put it back. It starts as true, so the
        // first ShowBackCover(false) answers true.
        const bool was = backCover;
        backCover = show;
        return was;
    }
    bool backCover = true;

    unsigned position = 0;
    bool cover = false;
    unsigned firstPage = 1, pageCount = 1;
    int navigationMode = 0, covers = 1, coverIndex = 0;
    std::vector<std::string> moves;
};

// The application module: state and the calls the front end makes, logged.
class FakeViewer : public FrontendViewer {
public:
    int GetState() const override { return state; }
    // Logs the change as well as making it; a test that only wants a starting state assigns the
    // field and keeps the log empty.
    void SetState(int s) override {
        state = s;
        calls.push_back("state " + std::to_string(s));
    }
    bool IsComicOpen() const override { return comicOpen; }
    // Logged whether or not a comic was open. InitReader and OpenReader do not set comicOpen
    // again, so a test that needs an open comic sets it itself.
    bool CloseReader() override {
        calls.push_back("close");
        comicOpen = false;
        return true;
    }
    void DropReader(bool, bool) override { calls.push_back("drop"); }
    void CancelLoadedSetTasks() override { calls.push_back("cancel tasks"); }
    void JumpToTopMenu(bool) override { calls.push_back("top menu"); }
    void ResetMusicScreen() override {}
    void ResetTopMenuAnimations() override { calls.push_back("reset top"); }
    void SetClosedForLanguageChange() override { calls.push_back("closed for language"); }
    void ShowDialog(int dialog, const char*, const char*) override {
        calls.push_back("dialog " + std::to_string(dialog));
    }
    int InitReader(const char* archive, unsigned launchId,
                   const FrontendReader::Position* position) override {
        // The place is logged only when a position is given: "open a.mnb 0" or "open a.mnb 0 at
        // 3". The archive must not be null, as it is appended to a string. The answer is whatever
        // the test put in openResult.
        calls.push_back(std::string("open ") + archive + " " + std::to_string(launchId) +
                        (position ? " at " + std::to_string(position->index) : ""));
        return openResult;
    }
    bool OpenReader() override {
        calls.push_back("reopen");
        return true;
    }
    int GetNumMediaTypes() const override { return mediaTypes; }
    const char* GetSingleMediaTypeTag() const override { return "metadata_doctype_Comics"; }
    bool HasPendingMediaInsertion() const override { return mediaInsertion; }
    void RequestRebuildDb() override { calls.push_back("rebuild request"); }
    void RequestDropToTopMenu() override { calls.push_back("drop to top"); }
    void RequestNextIssue() override { calls.push_back("next issue"); }
    // Defined after FakeBookmarks, because their bodies need its complete type.
    int AddBookmark(int group, int index) override;
    bool BookmarkExists(int* group) const override;
    // Action codes map to input ids one to one below 23.
    int ConvertActionToInputId(int action) const override { return action < 23 ? action : 22; }
    const char* GetMediaDir() const override { return "comics"; }
    bool HasLastReadMedia() const override { return hasLastRead; }
    // Does not look at hasLastRead, so a test can announce a last comic and still have the fetch
    // fail by leaving lastRead null.
    bool GetLastReadMedia(const MediaItem** item) override {
        if (!lastRead) return false;
        *item = lastRead;
        return true;
    }
    int openResult = 0;
    int mediaTypes = 4;
    int currentGroup = 0;  // the open comic's bookmark group
    // The page a bookmark made by AddBookmark points to.
    int readingPage = 99;
    bool mediaInsertion = false;
    bool hasLastRead = false;
    const MediaItem* lastRead = nullptr;       // null: the fetch fails
    // The word "class" also declares FakeBookmarks, which is defined further down, so the pointer
    // needs no separate declaration. The store belongs to the test; while this is null,
    // AddBookmark answers -1 and BookmarkExists false.
    class FakeBookmarks* bookmarks = nullptr;  // AddBookmark and BookmarkExists work on these
    std::string Calls() const {
        std::string all;
        for (const std::string& c : calls) all += (all.empty() ? "" : ", ") + c;
        return all;
    }
    int state = STATE_FRONTEND_UI;
    bool comicOpen = false;
    std::vector<std::string> calls;
};

// One option: combo (choices counted from 0), slider (min..max) or a row that opens something.
class FakeOption : public FrontendOption {
public:
    // forward and back say where the row leads, with -1 for nowhere. The limits are inclusive, so
    // a combo with 0 and 6 has seven choices.
    FakeOption(std::string t, int fwd, int bk, Kind k = kNoValue, int v = 0, int lo = 0, int hi = 0)
        : tag(std::move(t)), forward(fwd), back(bk), kind(k), value(v), low(lo), high(hi) {}
    const char* GetTag() const override { return tag.c_str(); }
    int GetForward() const override { return forward; }
    int GetBack() const override { return back; }
    Kind GetKind() const override { return kind; }
    // Writes the value in each case; the return value tells whether the row really has one.
    bool GetValue(int& out) const override {
        out = value;
        return kind != kNoValue;
    }
    // Stores the number as given, without holding it to low and high. CanIncrement and
    // CanDecrement are what tell a caller where to stop.
    bool SetValue(int v) override {
        value = v;
        return kind != kNoValue;
    }
    // A row made with the default limits has 0 for both, so it can go neither way.
    bool CanIncrement() const override { return value < high; }
    bool CanDecrement() const override { return value > low; }
    std::string tag;
    int forward, back;
    Kind kind;
    int value, low, high;
};

// The option sets of the reader's "options.xml", or a variant of it.
class FakeOptions : public OptionsSource {
public:
    FakeOptions() {
        const char* top[] = {"options_reading", "options_controls", "options_date",
                             "options_tavrin",  "options_language", "options_audio",
                             "options_about"};
        // Row i opens set i + 1, so the order of the names decides which set each one leads to:
        // "options_reading" opens set 1 and "options_about" set 7. The sets below lead back to 0.
        for (int i = 0; i < 7; ++i) Add(0, FakeOption(top[i], i + 1, -1));
        Add(1, FakeOption("options_page", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(2, FakeOption("options_controls", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(3, FakeOption("options_format", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(4, FakeOption("options_autosave", -1, 0, FakeOption::kCombo, 0, 0, 1));
        // This row has no value and leads to a number that is not one of the sets made here, as
        // does "options_credits" below.
        Add(4, FakeOption("options_rebuild_db", 100, 0));
        Add(5, FakeOption("options_applanguage", -1, 0, FakeOption::kCombo, 0, 0, 6));
        Add(6, FakeOption("options_sfx", -1, 0, FakeOption::kSlider, 5, 0, 10));
        Add(6, FakeOption("options_mp3", -1, 0, FakeOption::kSlider, 6, 0, 10));
        Add(6, FakeOption("options_track", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(7, FakeOption("options_credits", 101, 0));
    }
    // The options lie in a vector, so adding or removing one can leave pointers from GetOptionAt
    // and GetOption dangling. Tests should change a set before they fetch from it.
    void Add(int set, FakeOption option) { sets[set].push_back(std::move(option)); }
    void Remove(int set, const std::string& tag) {
        auto& list = sets[set];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->tag == tag) {
                // Erasing makes the iterator invalid, so the loop is left at once; only the first
                // option with the tag goes.
                list.erase(it);
                return;
            }
    }
    int GetNumOptions(int set) const override {
        auto found = sets.find(set);
        return found == sets.end() ? 0 : static_cast<int>(found->second.size());
    }
    FrontendOption* GetOptionAt(int set, int index) override {
        // The range check comes first, so an unknown set answers null and is not created by the
        // indexing.
        return index >= 0 && index < GetNumOptions(set) ? &sets[set][index] : nullptr;
    }
    FrontendOption* GetOption(int set, const char* tag) override {
        for (FakeOption& option : sets[set])
            if (option.tag == tag) return &option;
        return nullptr;
    }
    // Takes a snapshot of the values in order of set and row. Before the first call the snapshot
    // is empty, so EqualToStored is false while there are any options. Adding or removing an
    // option changes the length and also counts as a difference.
    void Store() override { stored = Values(); }
    bool EqualToStored() const override { return stored == Values(); }
    bool Save() override {
        // Saving is only counted; it does not renew the snapshot, which takes a Store.
        ++saves;
        return true;
    }
    std::vector<int> Values() const {
        std::vector<int> all;
        for (auto& [set, list] : sets)
            for (const FakeOption& option : list) all.push_back(option.value);
        return all;
    }
    std::map<int, std::vector<FakeOption>> sets;
    std::vector<int> stored;
    int saves = 0;
};

// The bookmark store: groups of bookmarks in stored order (newest first), 200 at most.
class FakeBookmarks : public FrontendBookmarks {
public:
    static constexpr int kCapacity = 200;
    // The title repeats the archive name and the position's index repeats the first page, so a
    // test can recognise a bookmark by either. The date is fixed to keep texts built from it the
    // same on each run.
    static FrontendBookmark Make(const char* archive, int firstPage, int pages = 1,
                                 bool cover = false) {
        FrontendBookmark b;
        std::snprintf(b.archive, sizeof b.archive, "%s", archive);
        std::snprintf(b.title, sizeof b.title, "%s", archive);
        b.firstPage = firstPage;
        b.pageCount = pages;
        b.isCover = cover;
        b.position.index = static_cast<unsigned>(firstPage);
        b.date = {2026, 3, 5, 9, 5, 0};
        return b;
    }
    // A negative number asks for the count of groups, any other for the place of that group's
    // first bookmark in the whole store. With groups of 3, 2 and 4, -1 gives 3, 0 gives 0, 2 gives
    // 5, and 3 gives -1 because there is no such group.
    int TrawlBookmarks(int n) const override {
        if (n < 0) return static_cast<int>(groups.size());
        if (n >= static_cast<int>(groups.size())) return -1;
        int first = 0;
        for (int g = 0; g < n; ++g) first += static_cast<int>(groups[g].size());
        return first;
    }
    int GetNumBookmarksForMediaItem(int group) const override {
        return group >= 0 && group < static_cast<int>(groups.size())
                   ? static_cast<int>(groups[group].size())
                   : 0;
    }
    FrontendBookmark* GetBookmark(int group, int index) override {
        // An unknown group counts 0 bookmarks, so this one test covers a wrong group as well as a
        // wrong index.
        if (index < 0 || index >= GetNumBookmarksForMediaItem(group)) return nullptr;
        std::vector<FrontendBookmark>& list = groups[group];
        if (!byPage) return &list[index];
        // Sorts pointers and not the bookmarks, so the stored order stays and the caller still
        // gets the stored bookmark to change. With pages 9, 2, 5 stored, index 0 is page 2. The
        // stable sort keeps bookmarks of the same page in stored order.
        std::vector<FrontendBookmark*> sorted;
        for (FrontendBookmark& b : list) sorted.push_back(&b);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](auto* a, auto* b) { return a->firstPage < b->firstPage; });
        return sorted[index];
    }
    bool RemoveBookmark(int group, int index) override {
        // Logged before any check, so a refused removal shows in the log too.
        calls.push_back("remove " + std::to_string(group) + " " + std::to_string(index));
        if (refuseRemoval || index < 0 || index >= GetNumBookmarksForMediaItem(group)) return false;
        groups[group].erase(groups[group].begin() + index);
        // A group that loses its last bookmark goes as well, and the groups behind it move down by
        // one. Group numbers held from before the call may then name another comic.
        if (groups[group].empty()) groups.erase(groups.begin() + group);
        return true;
    }
    int GetLastAccessed(int* index) const override {
        // The index is written even when the store is empty; the -1 returned is what says there is
        // nothing to go to.
        if (index) *index = lastIndex;
        return groups.empty() ? -1 : lastGroup;
    }
    void Save(bool) override {
        ++saves;
        // Starts the countdown that IsSaveComplete works off. With saveFrames 2 it answers false
        // twice and then true.
        saveFramesLeft = saveFrames;
    }
    // Complete after `saveFrames` more questions.
    bool IsSaveComplete() const override { return saveFramesLeft-- <= 0; }
    void RegisterLoadCb(LoadCallback cb, void* user) override {
        // Only keeps the callback and its argument; the test calls it to play the end of a load.
        callback = cb;
        callbackUser = user;
    }
    int GetCount() const override {
        int n = 0;
        for (auto& g : groups) n += static_cast<int>(g.size());
        return n;
    }
    bool IsOrderedByPage() const override { return byPage; }
    void SetOrderedByPage(bool on) override { byPage = on; }
    FrontendBookmark& GetResumeBookmark() override { return resume; }
    std::string Calls() const {
        std::string all;
        for (const std::string& c : calls) all += (all.empty() ? "" : ", ") + c;
        return all;
    }

    std::vector<std::vector<FrontendBookmark>> groups;
    int lastGroup = 0, lastIndex = 0;
    bool byPage = false;
    bool refuseRemoval = false;
    int saves = 0, saveFrames = 0;
    // Mutable because IsSaveComplete is const and yet counts down each time it is asked.
    mutable int saveFramesLeft = 0;
    LoadCallback callback = nullptr;
    void* callbackUser = nullptr;
    // Kept apart from the groups, so GetCount and the capacity do not include it.
    FrontendBookmark resume = Make("resume.mnb", 4);
    std::vector<std::string> calls;
};

// A negative group adds a new bookmark to the open comic's group; any other overwrites the
// bookmark at that place. The result is the group used, or -1 when nothing was stored.
inline int FakeViewer::AddBookmark(int group, int index) {
    calls.push_back("add bookmark " + std::to_string(group) + " " + std::to_string(index));
    if (!bookmarks) return -1;
    FrontendBookmark current = FakeBookmarks::Make("open.mnb", readingPage);
    if (group < 0) {
        // The capacity limits only new bookmarks, since overwriting does not make the store
        // larger.
        if (bookmarks->GetCount() >= FakeBookmarks::kCapacity || currentGroup < 0) return -1;
        // The open comic may not have a group yet. With two groups and currentGroup 2, the store
        // grows to three and the new bookmark goes into the last.
        if (currentGroup >= static_cast<int>(bookmarks->groups.size()))
            bookmarks->groups.resize(static_cast<size_t>(currentGroup) + 1);
        auto& list = bookmarks->groups[static_cast<size_t>(currentGroup)];
        // Goes in front, which keeps the groups newest first.
        list.insert(list.begin(), current);
        return currentGroup;
    }
    // Looked up through GetBookmark, so the index follows the order in force: when ordered by
    // page, the bookmark replaced is the one at that place in page order.
    FrontendBookmark* target = bookmarks->GetBookmark(group, index);
    if (!target) return -1;
    *target = current;
    return group;
}

inline bool FakeViewer::BookmarkExists(int* group) const {
    // Any bookmark in the open comic's group is enough, whatever its page. The group is written
    // only with a true answer.
    if (!bookmarks || bookmarks->GetNumBookmarksForMediaItem(currentGroup) == 0) return false;
    if (group) *group = currentGroup;
    return true;
}

// Covers of bookmarked comics: each group ready, loading or outside the window, logged.
class FakeCoverSource : public BookmarkCoverSource {
public:
    void Initialise(unsigned char before, unsigned char after) override {
        // to_string turns the unsigned chars into numbers, so the log reads "init 2 3" and not two
        // raw characters.
        calls.push_back("init " + std::to_string(before) + " " + std::to_string(after));
    }
    void SetMediaDir(const char* dir) override { mediaDir = dir; }
    void Refresh(int state, bool) override { calls.push_back("refresh " + std::to_string(state)); }
    void CancelAllRequests(bool) override { calls.push_back("cancel"); }
    int GetItem(int group, Entry** entry) override {
        // A group without a state counts as 2, which is ready. Only then is entry written, so a
        // caller must look at the answer before using it.
        auto found = states.find(group);
        const int state = found == states.end() ? 2 : found->second;
        if (state == 2 && entry) {
            auto placed = entries.find(group);
            if (placed == entries.end()) {
                // The first request for a group makes an entry with its archive present, and later
                // requests get the same one. A test that wants an absent archive places its own
                // entry beforehand. Map nodes do not move, so the pointer stays good as other
                // groups are added.
                Entry present;
                present.archivePresent = true;
                placed = entries.emplace(group, present).first;
            }
            *entry = &placed->second;
        }
        return state;
    }
    bool FetchPreview(int group, int index, int page) override {
        // The request is logged whether or not it succeeds; a test sets previewPlaced to false to
        // have it refused.
        calls.push_back("preview " + std::to_string(group) + " " + std::to_string(index) + " at " +
                        std::to_string(page));
        return previewPlaced;
    }
    void InvalidatePreview() override { calls.push_back("invalidate"); }
    std::string Calls() const {
        std::string all;
        for (const std::string& c : calls) all += (all.empty() ? "" : ", ") + c;
        return all;
    }
    std::map<int, int> states;     // absent: ready
    std::map<int, Entry> entries;  // absent: the archive is present
    bool previewPlaced = true;
    std::string mediaDir;
    std::vector<std::string> calls;
};

// A media item whose archive loads when its path names no missing file.
class FakeDisplayItem : public DisplayMediaItem {
public:
    // Both pointers are borrowed and must outlive the item. The map is read at Load and the
    // picture at GetCover, so a test can still change them after the item is made.
    explicit FakeDisplayItem(std::map<std::string, bool>* covers,
                             const TexturePtr* picture = nullptr)
        : m_covers(covers), m_picture(picture) {}
    bool Initialise(const char* p) override {
        path = p;
        return true;
    }
    void Reset() override {
        path.clear();
        loaded = cover = false;
    }
    bool Load() override {
        loaded = true;
        // Loading succeeds for each path, and one that is absent from the map simply has no cover.
        // Missing files are a matter for FakeLoader::FileExists.
        auto found = m_covers->find(path);
        cover = found != m_covers->end() && found->second;
        return loaded;
    }
    // Drops the cover alone; the item still counts as loaded and keeps its path.
    void ReleaseCover() override { cover = false; }
    bool HasCover() const override { return cover; }
    // HasCover can be true while this is empty, namely when the test gave no picture to show.
    TexturePtr GetCover() const override { return cover && m_picture ? *m_picture : TexturePtr(); }
    const char* GetPath() const override { return path.c_str(); }
    bool GetDisplayName(char* out, unsigned size) const override {
        std::snprintf(out, size, "%s", path.c_str());
        return true;
    }
    bool GetPublisherName(char* out, unsigned size) const override {
        std::snprintf(out, size, "Publisher");
        return true;
    }
    bool GetSummary(char* out, unsigned size) const override {
        std::snprintf(out, size, "Summary");
        return true;
    }
    bool IsLocked() const override { return false; }
    std::string path;
    bool loaded = false, cover = false;

private:
    std::map<std::string, bool>* m_covers;
    const TexturePtr* m_picture;  // the cover of every archive that has one; none when null
};

// Loads queued until started; completions delivered when told, as the task manager would.
class FakeLoader : public MediaItemLoader {
public:
    struct Load {
        DisplayMediaItem* item;
        MediaItemLoadObserver* observer;
        bool started = false;
        bool done = false;
    };
    // Fails the test if CreateItem and DestroyItem were not called equally often.
    ~FakeLoader() override { EXPECT_EQ(live, 0) << "media items left"; }
    DisplayMediaItem* CreateItem() override {
        ++live;
        return new FakeDisplayItem(&covers, &coverPicture);
    }
    void DestroyItem(DisplayMediaItem* item) override {
        // A load that was started and not delivered would still be using the item, so freeing it
        // then fails the test. An item whose load is only queued passes.
        for (auto& [id, load] : loads)
            if (load.item == item && load.started && !load.done)
                ADD_FAILURE() << "item " << item << " freed while its load runs";
        --live;
        delete item;
    }
    unsigned IssueLoad(DisplayMediaItem* item, int type, MediaItemLoadObserver* observer) override {
        // A refused load answers 0 and is not recorded. Numbering begins at 1 through ++next, so 0
        // is free to mean "no load".
        if (refuse) return 0;
        loadTypes.push_back(type);
        loads[++next] = {item, observer};
        return next;
    }
    bool CancelLoad(unsigned& id) override {
        auto found = loads.find(id);
        // Only a queued load can be cancelled. For a started or unknown one the id keeps its value
        // and the caller has to wait or let it complete.
        if (found == loads.end() || found->second.started) return false;
        loads.erase(found);
        ++cancelled;
        id = 0;
        return true;
    }
    void WaitForLoad(unsigned id) override {
        auto found = loads.find(id);
        if (found == loads.end()) return;
        // Runs the load on the spot and takes it off the list without telling the observer, unlike
        // Complete. A caller that waits must not count on OnComplete.
        found->second.item->Load();
        loads.erase(found);
        ++waited;
    }
    bool FileExists(const char* path) const override { return !missing.count(path); }
    // An unknown id throws, so a mistake in the test shows at once.
    void Start(unsigned id) { loads.at(id).started = true; }
    // Runs and delivers a load, as the worker and the main loop's task update would.
    void Complete(unsigned id) {
        // Copied, because the entry is erased before the observer is called. By then the load is
        // off the list, so the observer may free the item or issue another load from inside
        // OnComplete.
        Load load = loads.at(id);
        load.item->Load();
        loads.at(id).done = true;
        loads.erase(id);
        load.observer->OnComplete(load.item, id);
    }
    // Counts started loads as well as queued ones.
    unsigned Pending() const { return static_cast<unsigned>(loads.size()); }

    std::map<unsigned, Load> loads;
    std::map<std::string, bool> covers;  // path: has a cover
    TexturePtr coverPicture;             // what those covers show (none when empty)
    std::set<std::string> missing;
    std::vector<int> loadTypes;
    unsigned next = 0;
    int live = 0, cancelled = 0, waited = 0;
    bool refuse = false;
};

// A data source of `rows` empty rows.
class FakeRows : public UiData::IDataSource {
public:
    explicit FakeRows(int n) : rows(n) {}
    void SetMode(UiSystem::HashedString) override {}
    // Only the number of rows means anything here; the row data is null, so code under test must
    // not read through it.
    int GetNumRows() override { return rows; }
    void* GetRowDataVoid(int) override { return nullptr; }
    void* GetNullRowVoid() override { return nullptr; }
    int rows;
};

// A renderer with a place: x, y, w, h read from its element; logs animation requests.
class PlacedRenderer : public ui_test::TestRenderer,
                       public ICarouselCover,
                       public IAnimationDirection {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override {
        float* fields[] = {&x, &y, &w, &h};
        const char* names[] = {"x", "y", "w", "h"};
        for (int i = 0; i < 4; ++i)
            if (parser->FindAttribute(names[i])) *fields[i] = parser->GetAttributeValueFloat(0);
        return true;
    }
    bool PostParse() override { return true; }
    bool Update() override {
        ++updates;
        return true;
    }
    void TriggerAnimation(void* name, void* callback, void*) override {
        // The untyped name has to be a C string. The request is logged in each case, but only a
        // name listed in known starts playing. For others the callback is dropped and IsAnimating
        // stays false. Triggering a playing animation again replaces its callback.
        const std::string n = static_cast<const char*>(name);
        animations.push_back("+" + n);
        if (known.count(n)) playing[n] = static_cast<IFunctor*>(callback);
    }
    void CancelAnimation(void* name) override {
        const std::string n = static_cast<const char*>(name);
        animations.push_back("-" + n);
        // The callback is forgotten without being called; only Finish calls it.
        playing.erase(n);
    }
    bool IsAnimating(void* name) const override {
        return playing.count(static_cast<const char*>(name)) != 0;
    }
    // Ends a playing animation normally: its callback runs.
    void Finish(const std::string& name) {
        auto found = playing.find(name);
        if (found == playing.end()) return;
        IFunctor* callback = found->second;
        // Taken off before the callback runs, so the callback sees the animation as ended and may
        // start the same one again. Erasing afterwards would remove the new one.
        playing.erase(found);
        if (callback) callback->Call();
    }
    // Logged as "<name" (backwards) or ">name" (forwards).
    void SetAnimationReversed(const char* name, bool reversed) override {
        animations.push_back((reversed ? "<" : ">") + std::string(name));
    }
    std::string Animations() const {
        std::string all;
        for (const std::string& a : animations) all += (all.empty() ? "" : " ") + a;
        return all;
    }
    float GetX() const override { return x; }
    float GetY() const override { return y; }
    float GetWidth() const override { return w; }
    float GetHeight() const override { return h; }
    void SetPosition(float px, float py) override {
        x = px;
        y = py;
    }
    void SetWidth(float v) override { w = v; }
    void SetHeight(float v) override { h = v; }
    void SetIndexOffset(int offset) override { indexOffset = offset; }
    // The natural size is independent of w and h, so resizing the renderer does not change it.
    float GetNaturalWidth() const override { return naturalWidth; }
    float GetNaturalHeight() const override { return naturalHeight; }

    float x = 0, y = 0, w = 0, h = 0;
    float naturalWidth = 128, naturalHeight = 128;
    int indexOffset = 0;
    int updates = 0;
    std::vector<std::string> animations;
    std::set<std::string> known;  // animations this renderer has
    std::map<std::string, IFunctor*> playing;
};

// Makes PlacedRenderers of "view" and "comiccover", TestRenderers of "test" and "box".
class FrontendRendererFactory : public ui_test::TestRendererFactory {
public:
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char* type) const override {
        // A null type becomes an empty string, since building a string from null is not allowed.
        const std::string t = type ? type : "";
        if (t == "view" || t == "comiccover") {
            // These renderers do not pass through the base factory, so they are counted here;
            // TearDown expects the count to be back at 0.
            ++live;
            return new PlacedRenderer;
        }
        return TestRendererFactory::CreateGadgetRenderer(type);
    }
};

// The toolkit fixture with the front-end builders registered and the fakes installed.
class FrontendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::Log().clear();
        EnsureFwMem();
        // Taken before the UI starts, so that everything the UI and its gadgets allocate
        // afterwards has to be given back by TearDown.
        m_before = pool.GetPool()->GetNetAllocatedCount();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
        // The gadget builders go into the manager's factory, so this follows Initialise; documents
        // can be parsed only after it.
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        manager.ui = &ui;
    }
    void TearDown() override {
        // The breadcrumbs are emptied while the UI still stands, then the UI is shut down. The two
        // counts are checked last, because blocks and renderers are still legitimately held before
        // that.
        manager.breadcrumbs.Clear();
        ui.Shutdown();
        EXPECT_EQ(pool.GetPool()->GetNetAllocatedCount(), m_before) << "blocks left in the UI pool";
        EXPECT_EQ(renderers.live, 0);
    }
    int Parse(const std::string& xml) {
        // The parser takes a writable buffer, so it gets a copy with a terminator that the size
        // does not include. The copy is gone when this returns.
        std::vector<char> buffer(xml.begin(), xml.end());
        buffer.push_back(0);
        return ui.Parse(buffer.data(), static_cast<unsigned>(xml.size()), &renderers, nullptr);
    }
    UiSystem::GadgetBase* G(const char* id) { return ui.FindGadget(id); }
    template <class T>
    T* As(const char* id) {
        return dynamic_cast<T*>(G(id));
    }
    PlacedRenderer* Placed(const char* id, unsigned index) {
        // The id must exist and the index be in range, as neither is checked. The result is null
        // for a renderer of another kind, such as one of "box".
        return dynamic_cast<PlacedRenderer*>(G(id)->Renderers()[index]);
    }
    void Input(UiSystem::GadgetBase* gadget, std::vector<std::pair<int, float>> list) {
        // All actions are stored before any address is taken, because a growing vector would move
        // them and leave the list with dangling pointers.
        std::vector<UiSystem::InputAction> storage;
        for (auto& [code, value] : list) storage.emplace_back(code, value);
        UiSystem::InputActions actions;
        for (auto& a : storage) actions.PushBack(&a);
        gadget->HandleInput(actions);
        // Read before the list is freed. Given two actions of which the gadget removes one, left
        // is 1.
        left = actions.Size();
        actions.Free();
    }
    // A touch at (x, y) as the application hands it on: the pointer moved there and the primary
    // action given in the pointer model; the buttons' focus model is back afterwards.
    void Tap(UiSystem::GadgetBase* gadget, float x, float y) {
        // The position is set before the action is sent, so the gadget handles it with the pointer
        // already in place.
        ui.GetPointer().SetPosition(x, y, 0);
        ui.SetControlModel(UiSystem::kControlModelPointer);
        Input(gadget, {{0, 1.0f}});
        ui.SetControlModel(UiSystem::kControlModelFocus);
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    FrontendRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    // Declared after the factories, so it is destroyed before them.
    UiSystem::UiManager ui;
    FakeFrontendManager manager;
    FakeLoadedSet loadedSet;
    unsigned left = 0;  // actions left after the last Input

private:
    unsigned m_before = 0;
};

}  // namespace ui_fakes
