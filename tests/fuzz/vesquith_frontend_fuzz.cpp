// Any bytes as a UI description with the front-end gadgets, then bookmark records and 30 frames of
// actions taken from the bytes after the description's terminating zero; the pool must come back
// level, and no archive name that reaches the reader may be longer than its record's field or
// leave the media folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../ui_fakes/quiet_viewer.h"
#include "Fp/FwMem.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/BookmarksMenuGadget.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/CarouselRenderers.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/LibraryMenuGadgets.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/OptionsGroupGadget.h"

namespace {

using namespace UiSystem;

// Splits the input into description text, bookmark records and bytes that steer the frames, then
// runs the real UI parser and gadgets against doubles for what surrounds them. UiManager parses
// the text and asks the renderer factory here for renderers; the gadgets it builds get their data
// sources, viewer and neighbours before their first show event. Each frame sends actions to one
// gadget, may fire the selectors' open action, then updates and renders. Manager, gadgets and most
// doubles live in an inner scope, so the pool count is compared only once they are gone. A failed
// check ends the process with abort.
class FuzzRenderer : public GadgetRendererBase, public ICarouselCover {
public:
    ~FuzzRenderer() override {
        // The renderer owns the plugs that AdoptDataPlug stored, and each is released here once.
        for (DataPlugHelper* plug : m_plugs) ReleaseDataPlugHelper(plug);
    }
    bool IsListening() const override { return true; }
    void OnAlert(const DataHeader*, bool) override {}
    bool Parse(UiAttributeParser* parser) override {
        float* fields[] = {&m_x, &m_y, &m_w, &m_h};
        const char* names[] = {"x", "y", "w", "h"};
        // Names and fields pair up by index, so a new attribute needs the same place in both
        // arrays and a higher bound. An absent attribute leaves its field as it was, at first 0.
        for (int i = 0; i < 4; ++i)
            if (parser->FindAttribute(names[i])) *fields[i] = parser->GetAttributeValueFloat(0);
        return true;
    }
    bool PostParse() override { return true; }
    void AdoptDataPlug(DataPlugHelper* plug) override { m_plugs.push_back(plug); }
    bool Update() override { return true; }
    bool UpdateWithRendererContext(IGadgetRendererContext*) override { return true; }
    bool Render() const override { return CanRender(); }
    void TriggerAnimation(void*, void*, void*) override {}
    void CancelAnimation(void*) override {}
    bool IsAnimating(void*) const override { return false; }
    float GetAnimationProgress(void*) const override { return 0; }
    IGadgetRendererContext* GetRendererContext() override { return nullptr; }
    void Notify() override {}
    float GetX() const override { return m_x; }
    float GetY() const override { return m_y; }
    float GetWidth() const override { return m_w; }
    float GetHeight() const override { return m_h; }
    void SetPosition(float x, float y) override {
        m_x = x;
        m_y = y;
    }
    void SetWidth(float w) override { m_w = w; }
    void SetHeight(float h) override { m_h = h; }
    void SetIndexOffset(int) override {}
    float GetNaturalWidth() const override { return 128; }
    float GetNaturalHeight() const override { return 128; }

private:
    std::vector<DataPlugHelper*> m_plugs;
    float m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

class FuzzRendererFactory : public IGadgetRendererFactory {
public:
    IGadgetRenderer* CreateGadgetRenderer(const char* type) const override {
        // Three type names get a renderer; a description that asks for another gets null, which
        // drives the path where creation fails.
        for (const char* known : {"test", "view", "comiccover"})
            if (std::strcmp(type, known) == 0) return new FuzzRenderer;
        return nullptr;
    }
    void DestroyGadgetRenderer(IGadgetRenderer* renderer) const override { delete renderer; }
    void UpdateAnimations() const override {}
};

class FuzzManager : public FrontendManager {
public:
    UiManager* GetUiManager() override { return ui; }
    void PlayUiSound(const char*) override {}
    // One frame lasts about 16.67 ms, so the 30 frames of a run cover half a second of animation
    // time.
    float GetFrameTimeMs() const override { return 1000.0f / 60.0f; }
    FrontendReader* GetReader() override { return nullptr; }
    OptionsSource* GetOptionsSource() override { return nullptr; }
    ComicLaunchListener* GetLaunchListener() override { return nullptr; }
    bool LookupText(const char* key, char* out, unsigned size) const override {
        // The key serves as its own text, cut to fit: with size 4, "title" becomes "tit". strncpy
        // writes no terminator when it fills its range, hence the next line. It also zero-fills
        // the rest, so a caller that overstates its buffer is written past the end. The size must
        // be at least 1.
        std::strncpy(out, key, size - 1);
        out[size - 1] = '\0';
        return true;
    }
    void SetReaderReturnGadget(IGadget*) override {}
    IGadget* GetReaderReturnGadget() const override { return nullptr; }
    bool GetLastPositionInfo(const MediaItem&, const char*&,
                             FrontendReader::Position&) const override {
        return false;
    }
    void Delay(unsigned) override {}
    bool UpdateLastMenuItem(IGadget*) override { return false; }
    void ShowActivityIcon() override {}
    void HideActivityIcon() override {}
    // Borrowed, and set by the target before parsing, because gadgets reach the UI through
    // GetUiManager.
    UiManager* ui = nullptr;
    BreadcrumbStack& breadcrumbs = GetBreadcrumbStack();
};

// Rows 0..rows-1, every one loading for ever, so no metadata is read.
class FuzzLoadedSet : public MediaLoadedSet {
public:
    bool IsMediaManagerReady() const override { return true; }
    void PushFilter(MetadataInfo::Element, const char*, bool) override {}
    void RefreshIfWasCancelled() override {}
    int GetItem(int index, const MetadataInfo**, TexturePtr*) override {
        // Neither out pointer is written, even for a row in range, so a caller must not read them
        // after a 1.
        return index >= 0 && index < rows ? 1 : 0;
    }
    int GetMediaItem(int, const MediaItem**) override { return 0; }
    int NormaliseIndex(int index) const override {
        // C++ keeps the sign of a remainder, so rows is added before the second one: with 12 rows,
        // -1 gives -1, then 11, and 12 gives 0. An empty set answers 0 and avoids dividing by
        // zero.
        return rows ? ((index % rows) + rows) % rows : 0;
    }
    int GetNumFilteredItems() const override { return rows; }
    int GetFilterItemCount(unsigned) const override { return 1; }
    // Both jumps move a single row and stop at the ends, so row stays inside the set when it
    // started there.
    unsigned JumpToPrevTag(unsigned& row, const unsigned&) override {
        if (row > 0) --row;
        return 0;
    }
    unsigned JumpToNextTag(unsigned& row, const unsigned&) override {
        if (static_cast<int>(row) + 1 < rows) ++row;
        return 0;
    }
    bool DeleteMedia(unsigned) override {
        // Deleting shrinks the set whichever row is named, so carousels meet a row count that
        // drops beneath the position they hold. At zero it stays there and still reports success.
        if (rows > 0) --rows;
        return true;
    }
    void PopFilter(bool) override {}
    void AttachObserver(MediaLoadedSetObserver*) override {}
    void ClearFilter(bool) override {}
    bool RebuildDb(bool, bool) override { return false; }
    const char* GetFilterItem(unsigned index, int* count) override {
        if (count) *count = 1;
        return static_cast<int>(index) < rows ? "metadata_doctype_Comics" : nullptr;
    }
    bool GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element, const char*) override {
        if (count) *count = rows;
        return true;
    }
    void Refresh(MediaState, bool, bool) override {}
    void RefreshMedia() override {}
    int GetNumRepositoryItems() const override { return rows; }
    int GetNumRecentItems() const override { return rows; }
    int GetNumUnreadItems() const override { return rows; }
    int rows = 12;
};

// The application module: opening a comic checks the name it is handed.
class FuzzViewer : public ui_fakes::QuietViewer {
public:
    FuzzViewer() { mediaTypes = 4; }
    int InitReader(const char* archive, unsigned, const FrontendReader::Position*) override {
        // A length equal to kTextSize passes, since a record's text may fill its field with no
        // zero byte; a longer name means that a copy ran on into the next field. strstr gives the
        // first match, so comparing it with archive is true just when the name begins with "..":
        // "a..b" passes, while "a/../b" is caught by the next test.
        if (std::strlen(archive) > FrontendBookmark::kTextSize || archive[0] == '/' ||
            std::strstr(archive, "..") == archive || std::strstr(archive, "/../") ||
            std::strchr(archive, ':'))
            std::abort();
        return 0;
    }
};

// Bookmarks whose records are raw bytes of the input: texts need not end in a zero byte.
class FuzzBookmarks : public FrontendBookmarks {
public:
    int TrawlBookmarks(int n) const override {
        // A negative n asks for the number of groups, any other for the flat index of that group's
        // first record. With 2 groups of 2, -1 gives 2, 1 gives 2 and 2 gives -1.
        if (n < 0) return groups;
        return n < groups ? n * perGroup : -1;
    }
    int GetNumBookmarksForMediaItem(int group) const override {
        return group >= 0 && group < groups ? perGroup : 0;
    }
    FrontendBookmark* GetBookmark(int group, int index) override {
        if (group < 0 || group >= groups || index < 0 || index >= perGroup) return nullptr;
        // Records lie group after group: with 2 per group, group 1 index 1 is record 3. The
        // pointer stays valid because records does not change after Read.
        return &records[static_cast<size_t>(group * perGroup + index)];
    }
    // Only tells whether the bookmark exists. Nothing is erased, so counts and pointers already
    // handed out still hold.
    bool RemoveBookmark(int group, int index) override { return GetBookmark(group, index); }
    int GetLastAccessed(int* index) const override {
        if (index) *index = 0;
        return groups ? 0 : -1;
    }
    void Save(bool) override {}
    bool IsSaveComplete() const override { return true; }
    void RegisterLoadCb(LoadCallback, void*) override {}
    int GetCount() const override { return groups * perGroup; }
    bool IsOrderedByPage() const override { return byPage; }
    void SetOrderedByPage(bool on) override { byPage = on; }
    FrontendBookmark& GetResumeBookmark() override { return resume; }
    // Reads up to 4 records from the bytes; returns the bytes used.
    size_t Read(const uint8_t* data, size_t size) {
        size_t used = 0;
        // used grows only after a whole record was found to fit, so the subtraction cannot wrap. A
        // shorter tail is left for the moves.
        while (records.size() < 4 && size - used >= sizeof(FrontendBookmark)) {
            FrontendBookmark b;
            std::memcpy(b.title, data + used, sizeof b.title);
            std::memcpy(b.archive, data + used + sizeof b.title, sizeof b.archive);
            std::memcpy(&b.date, data + used + 2 * FrontendBookmark::kTextSize, sizeof b.date);
            const uint8_t* spread = data + used + 2 * FrontendBookmark::kTextSize + sizeof b.date;
            // These three fields are built from one byte each instead of copied: the low bit gives
            // a plain 0 or 1, and int8_t keeps the pages in -128..127, so that byte 0xFF becomes
            // page -1 and negative pages get tried.
            b.isCover = spread[0] & 1;
            b.firstPage = static_cast<int8_t>(spread[1]);
            b.pageCount = static_cast<int8_t>(spread[2]);
            records.push_back(b);
            used += sizeof(FrontendBookmark);
        }
        // Two groups are made as soon as two records exist, to exercise moving between groups.
        // Three records give 1 per group and the third is not reached; four give 2 each.
        groups = records.size() >= 2 ? 2 : static_cast<int>(records.size());
        perGroup = groups ? static_cast<int>(records.size()) / groups : 0;
        return used;
    }
    std::vector<FrontendBookmark> records;
    int groups = 0, perGroup = 0;
    bool byPage = false;
    FrontendBookmark resume;
};

// Covers never become ready, so the covers' textures stay out of this target.
class FuzzCoverSource : public BookmarkCoverSource {
public:
    void Initialise(unsigned char, unsigned char) override {}
    void SetMediaDir(const char*) override {}
    void Refresh(int, bool) override {}
    void CancelAllRequests(bool) override {}
    // Two groups match the most that FuzzBookmarks forms. The entry pointer is not written.
    int GetItem(int group, Entry**) override { return group >= 0 && group < 2 ? 1 : 0; }
    bool FetchPreview(int, int, int) override { return true; }
    void InvalidatePreview() override {}
};

class FuzzRows : public UiData::IDataSource {
public:
    void SetMode(HashedString) override {}
    int GetNumRows() override { return 7; }
    // Rows exist but carry no data, so carousels must cope with a null row among the seven they
    // count.
    void* GetRowDataVoid(int) override { return nullptr; }
    void* GetNullRowVoid() override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzRendererFactory renderers;
    // The fuzzer calls this function many times in one process, so the memory system is set up on
    // the first call only.
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    // Taken before anything is built for this input, as the level that the last check compares
    // with.
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    // Without a zero byte the whole input is description, and no records or moves remain.
    const size_t xmlSize = end ? static_cast<size_t>(end - data) : size;
    std::vector<char> buffer(data, data + xmlSize);
    buffer.push_back(0);
    const uint8_t* rest = end ? end + 1 : data + size;
    FuzzBookmarks bookmarks;
    rest += bookmarks.Read(rest, static_cast<size_t>(data + size - rest));
    std::vector<uint8_t> moves(rest, data + size);
    {
        // Locals are destroyed in reverse order, so ui goes before the doubles that its gadgets
        // point to. Keep it declared last among them.
        FuzzManager manager;
        FuzzViewer viewer;
        FuzzCoverSource covers;
        FuzzLoadedSet loadedSet;
        FuzzRows rows;
        UiManager ui;
        manager.ui = &ui;
        ui.Initialise(pool, nullptr, kControlModelPointer);
        // The factory must know the front-end types before Parse meets their names.
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        std::vector<GadgetBase*> gadgets;
        // Zero means success. After a failed parse the frames are skipped, but the clean-up below
        // still runs and has to release whatever was built by then.
        if (ui.Parse(buffer.data(), static_cast<unsigned>(xmlSize), &renderers, nullptr) == 0) {
            std::vector<OptionsGroupGadget*> groups;
            std::vector<BookmarkSelectorGadget*> selectors;
            for (const auto* entry : ui.GetParser().GetGadgetTable().Entries())
                if (GadgetBase* gadget = ui.FindGadget(entry->id)) gadgets.push_back(gadget);
            for (GadgetBase* gadget : gadgets) {
                // The comic carousel is tested first because it takes the media set, while other
                // carousels take plain rows. Reset follows, once the source is in place.
                if (auto* comic = dynamic_cast<MediaItemCarouselGadget*>(gadget))
                    comic->SetDatasource(&loadedSet);
                else if (auto* carousel = dynamic_cast<CarouselBaseGadget*>(gadget))
                    carousel->SetDatasource(&rows);
                if (auto* carousel = dynamic_cast<CarouselBaseGadget*>(gadget)) carousel->Reset();
                if (auto* group = dynamic_cast<OptionsGroupGadget*>(gadget))
                    groups.push_back(group);
                if (auto* selector = dynamic_cast<BookmarkSelectorGadget*>(gadget)) {
                    selector->SetViewer(&viewer);
                    selector->SetUiManager(&ui);
                    selectors.push_back(selector);
                }
                if (auto* menu = dynamic_cast<LibraryMenuGadget*>(gadget)) {
                    menu->SetViewer(&viewer);
                    menu->SetUiManager(&ui);
                }
                if (auto* panel = dynamic_cast<EndOfComicGadget*>(gadget))
                    panel->SetViewer(&viewer);
                if (auto* list = dynamic_cast<BookmarksMenuGadget*>(gadget)) list->Refresh();
                // Shown last, so that the handlers for kShow find the sources and viewer already
                // set.
                gadget->HandoffEvent(nullptr, kShow);
            }
            // Links the groups in a ring, which needs the full list and so its own loop: of three,
            // 0 gets 1, 1 gets 2 and 2 gets 0. A lone group gets itself as neighbour.
            for (size_t i = 0; i < groups.size(); ++i)
                groups[i]->Setup(nullptr, &ui, groups[(i + 1) % groups.size()]);
            // The action list holds pointers into this vector, so it has its full size from the
            // start and must not grow.
            std::vector<InputAction> storage(4);
            size_t next = 0;
            for (int frame = 0; frame < 30; ++frame) {
                InputActions actions;
                for (int k = 0; k < 4 && next + 1 < moves.size(); ++k, next += 2) {
                    // Two bytes make one action: an id from 0 to 23 and a value from -16 (byte 0)
                    // through 0 (byte 128) to 15.875 (byte 255).
                    storage[k] = InputAction(moves[next] % 24, (moves[next + 1] - 128) / 8.0f);
                    actions.PushBack(&storage[k]);
                }
                if (!gadgets.empty() && next < moves.size()) {
                    // One byte picks the target, so 12 with 5 gadgets takes gadget 2. The gadget
                    // gets the list even when it is empty.
                    GadgetBase* target = gadgets[moves[next++] % gadgets.size()];
                    target->HandleInput(actions);
                }
                // Now and then the open path, as the end of the exit slide would take it.
                if (next < moves.size() && moves[next++] % 8 == 0)
                    for (BookmarkSelectorGadget* selector : selectors)
                        selector->HandoffEvent(selector, kActionPrimary);
                actions.Free();
                // Runs in every frame, also after the moves are used up, so animations and delayed
                // work go on without input.
                ui.Update(nullptr);
                ui.Render();
            }
        }
        // Cleared while the gadgets still exist, before Shutdown takes them down.
        manager.breadcrumbs.Clear();
        ui.Shutdown();
    }
    if (pool.GetPool()->GetNetAllocatedCount() != before) std::abort();
    return 0;
}
