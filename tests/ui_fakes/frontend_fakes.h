// Stand-ins for what the front-end screens use of the reader application until it exists: the
// front-end manager, the loaded set, row sources, and renderers a carousel can lay out.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Fp/FwMem.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/CarouselRenderers.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/Functor.h"
#include "Frontend/OptionsSource.h"
#include "ui_fakes.h"

namespace ui_fakes {

// The engine allocator the front end copies texts into (the application starts it).
inline void EnsureFwMem() {
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
}

class FakeFrontendManager : public FrontendManager {
public:
    UiSystem::UiManager* GetUiManager() override { return ui; }
    void PlayUiSound(const char* name) override { sounds.push_back(name); }
    BreadcrumbStack& GetBreadcrumbStack() override { return breadcrumbs; }
    float GetFrameTimeMs() const override { return frameMs; }
    FrontendReader* GetReader() override { return reader; }
    OptionsSource* GetOptions() override { return options; }
    ComicLaunchListener* GetLaunchListener() override { return launcher; }
    void SetReaderReturnGadget(UiSystem::IGadget* gadget) override { returnGadget = gadget; }
    UiSystem::IGadget* GetReaderReturnGadget() const override { return returnGadget; }
    bool GetLastPositionInfo(const FrontendMediaItem& item, const char* launchText,
                             FrontendReader::Position& position) const override {
        auto found = lastPositions.find(item.GetArchiveName());
        if (found == lastPositions.end() || found->second.first != launchText) return false;
        position = FrontendReader::Position();
        position.index = found->second.second;
        return true;
    }
    void Delay(unsigned microseconds) override { delayed += microseconds; }
    bool LookupText(const char* key, char* out, unsigned size) const override {
        auto found = texts.find(key);
        if (found == texts.end()) return false;
        std::snprintf(out, size, "%s", found->second.c_str());
        return true;
    }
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
    BreadcrumbStack breadcrumbs;
    float frameMs = 1000.0f / 60.0f;
    int activity = 0;
};

// A texture that is ready once told so; made in the engine allocator, which frees it.
class FakeTexture : public Texture {
public:
    static TexturePtr Make(bool ready) {
        void* block = AllocateTextureMemory(nullptr, sizeof(FakeTexture), 16);
        auto* texture = new (block) FakeTexture;
        if (ready) texture->Finish();
        return TexturePtr(texture, false);
    }
    int FinishCreate() override { return 0; }
    void Finish() {
        SetOk(true);
        SetCreated();
    }

private:
    FakeTexture() : Texture(kRgba8888, nullptr) {}
};

// A comic's metadata: which of extras, chapters and credits it has; whether it has loaded.
class FakeMetadata : public FrontendMetadata {
public:
    FakeMetadata(bool e = false, bool ch = false, bool cr = false, bool r = true)
        : extras(e), chapters(ch), credits(cr), ready(r) {}
    bool HasExtras() const override { return extras; }
    bool HasChapters() const override { return chapters; }
    bool HasCredits() const override { return credits; }
    bool HasFormatVersion() const override { return version; }
    // Launch data ids: "main" is 0, "extra<N>" is N.
    unsigned GetLaunchDataId(const char* text) const override {
        return std::strncmp(text, "extra", 5) == 0 ? static_cast<unsigned>(std::atoi(text + 5)) : 0;
    }
    bool GetElementLocalised(int element, char* out, unsigned size) const override {
        auto found = elements.find(element);
        if (found == elements.end()) return false;
        std::snprintf(out, size, "%s", found->second.c_str());
        return true;
    }
    void MakeDisplayName(char* out, unsigned size) const override {
        std::snprintf(out, size, "%s", displayName.c_str());
    }
    int GetThumbImageWidth(const char* name) const override {
        return std::strcmp(name, "cover_hd") == 0 ? 512 : sdWidth;
    }
    int GetThumbImageHeight(const char*) const override { return 256; }
    int GetElementCount(int element) const override {
        auto found = lists.find(element);
        return found == lists.end() ? 0 : static_cast<int>(found->second.size());
    }
    bool GetElementData(int element, int index, const char** key,
                        const char** launch) const override {
        auto found = lists.find(element);
        if (found == lists.end() || index < 0 || index >= static_cast<int>(found->second.size()))
            return false;
        *key = found->second[index].first.c_str();
        *launch = found->second[index].second.c_str();
        return true;
    }
    int sdWidth = 180;
    TexturePtr cover;
    std::map<int, std::vector<std::pair<std::string, std::string>>> lists;  // key, launch name
    bool extras, chapters, credits, ready;
    bool version = true;
    std::map<int, std::string> elements;  // 8 series, 7 genre, 3 publisher
    std::string displayName = "Comic";
    int loadingFrames = 0;  // GetItem answers "loading" this many more times
};

class FakeMediaItem : public FrontendMediaItem {
public:
    const char* GetArchiveName() const override { return archive.c_str(); }
    const char* GetDefaultLaunchText() const override { return "main"; }
    const FrontendMetadata* GetMetadata() const override { return metadata; }
    std::string archive;
    const FrontendMetadata* metadata = nullptr;
};

class FakeLoadedSet : public MediaLoadedSet {
public:
    bool IsMediaManagerReady() const override { return ready; }
    void PushFilter(int element, const char* tag, bool) override {
        filters.push_back(std::to_string(element) + ":" + tag);
    }
    void RefreshIfWasCancelled() override { ++refreshes; }
    int GetItem(int index, const FrontendMetadata** metadata) override {
        auto found = items.find(index);
        if (found == items.end()) return 0;
        if (metadata) *metadata = &found->second;
        if (found->second.loadingFrames > 0) {
            --found->second.loadingFrames;
            return 1;
        }
        return found->second.ready ? 2 : 1;
    }
    int GetItemCover(int index, const FrontendMetadata** metadata, TexturePtr* cover) override {
        const int state = GetItem(index, metadata);
        if (state == 2 && cover) *cover = items[index].cover;
        return state;
    }
    int GetMediaItem(int index, const FrontendMediaItem** item) override {
        auto found = items.find(index);
        if (found == items.end() || !found->second.ready) return found == items.end() ? 0 : 1;
        media[index].archive = "comic" + std::to_string(index) + ".mnb";
        media[index].metadata = &found->second;
        *item = &media[index];
        return 2;
    }
    int NormaliseIndex(int index) const override {
        const int n = static_cast<int>(items.size());
        return n ? ((index % n) + n) % n : 0;
    }
    std::map<int, FakeMediaItem> media;
    int GetNumFilteredItems() const override { return static_cast<int>(items.size()); }
    bool IsGrouped() const override { return grouped; }
    int GetFilterType() const override { return filterType; }
    int GetFilterKeyElement() const override { return filterKey; }
    int GetFilterItemCount(unsigned row) const override {
        auto found = groupSizes.find(static_cast<int>(row));
        return found == groupSizes.end() ? 1 : found->second;
    }
    // Tags are the first letters of the rows' series; rows are sorted by them.
    unsigned TagOf(int row) const {
        auto found = items.find(row);
        if (found == items.end()) return 0;
        auto series = found->second.elements.find(8);
        return series == found->second.elements.end()
                   ? ' '
                   : static_cast<unsigned char>(series->second[0]);
    }
    unsigned JumpToNextTag(unsigned& row, unsigned tag) override {
        int r = static_cast<int>(row);
        while (r + 1 < GetNumFilteredItems() && TagOf(r) == tag) ++r;
        row = static_cast<unsigned>(r);
        return TagOf(r);
    }
    unsigned JumpToPrevTag(unsigned& row, unsigned tag) override {
        int r = static_cast<int>(row);
        while (r > 0 && TagOf(r) == tag) --r;
        const unsigned found = TagOf(r);
        while (r > 0 && TagOf(r - 1) == found) --r;
        row = static_cast<unsigned>(r);
        return found;
    }
    void DeleteMedia(unsigned row) override {
        calls.push_back("delete " + std::to_string(row));
        std::map<int, FakeMetadata> kept;
        for (auto& [index, metadata] : items)
            if (index != static_cast<int>(row))
                kept.emplace(index < static_cast<int>(row) ? index : index - 1, metadata);
        items.swap(kept);
    }
    void PopFilter(bool) override { filters.push_back("pop"); }
    void AttachObserver(LoadedSetObserver* observer) override { observers.push_back(observer); }
    bool grouped = false;
    int filterType = 0, filterKey = -2;
    std::map<int, int> groupSizes;
    std::vector<LoadedSetObserver*> observers;
    void ClearFilter(bool) override { calls.push_back("clear"); }
    void RebuildDb(bool, bool) override { calls.push_back("rebuild"); }
    std::vector<std::string> calls;
    bool ready = true;
    std::map<int, FakeMetadata> items;
    std::vector<std::string> filters;
    int refreshes = 0;
};

// An open comic: positions 0..n, covers, spreads by position, moves logged.
class FakeReader : public FrontendReader {
public:
    bool GetCurrentPosition(Position& out) const override {
        out = Position();
        out.index = position;
        return true;
    }
    bool SetCurrentPosition(const Position& p) override {
        moves.push_back("set " + std::to_string(p.index));
        position = p.index;
        return true;
    }
    bool GotoPositionIndex(unsigned index) override {
        moves.push_back("goto " + std::to_string(index));
        position = index;
        return true;
    }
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
    void SetState(int s) override {
        state = s;
        calls.push_back("state " + std::to_string(s));
    }
    bool IsComicOpen() const override { return comicOpen; }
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
        calls.push_back(std::string("open ") + archive + " " + std::to_string(launchId) +
                        (position ? " at " + std::to_string(position->index) : ""));
        return openResult;
    }
    int openResult = 0;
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
    FakeOption(std::string t, int fwd, int bk, Kind k = kNoValue, int v = 0, int lo = 0, int hi = 0)
        : tag(std::move(t)), forward(fwd), back(bk), kind(k), value(v), low(lo), high(hi) {}
    const char* GetTag() const override { return tag.c_str(); }
    int GetForward() const override { return forward; }
    int GetBack() const override { return back; }
    Kind GetKind() const override { return kind; }
    bool GetValue(int& out) const override {
        out = value;
        return kind != kNoValue;
    }
    void SetValue(int v) override { value = v; }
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
        for (int i = 0; i < 7; ++i) Add(0, FakeOption(top[i], i + 1, -1));
        Add(1, FakeOption("options_page", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(2, FakeOption("options_controls", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(3, FakeOption("options_format", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(4, FakeOption("options_autosave", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(4, FakeOption("options_rebuild_db", 100, 0));
        Add(5, FakeOption("options_applanguage", -1, 0, FakeOption::kCombo, 0, 0, 6));
        Add(6, FakeOption("options_sfx", -1, 0, FakeOption::kSlider, 5, 0, 10));
        Add(6, FakeOption("options_mp3", -1, 0, FakeOption::kSlider, 6, 0, 10));
        Add(6, FakeOption("options_track", -1, 0, FakeOption::kCombo, 0, 0, 1));
        Add(7, FakeOption("options_credits", 101, 0));
    }
    void Add(int set, FakeOption option) { sets[set].push_back(std::move(option)); }
    void Remove(int set, const std::string& tag) {
        auto& list = sets[set];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->tag == tag) {
                list.erase(it);
                return;
            }
    }
    int GetNumOptions(int set) const override {
        auto found = sets.find(set);
        return found == sets.end() ? 0 : static_cast<int>(found->second.size());
    }
    FrontendOption* GetOptionAt(int set, int index) override {
        return index >= 0 && index < GetNumOptions(set) ? &sets[set][index] : nullptr;
    }
    FrontendOption* GetOption(int set, const char* tag) override {
        for (FakeOption& option : sets[set])
            if (option.tag == tag) return &option;
        return nullptr;
    }
    void Store() override { stored = Values(); }
    bool EqualToStored() const override { return stored == Values(); }
    void Save() override { ++saves; }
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

// A data source of `rows` empty rows.
class FakeRows : public UiData::IDataSource {
public:
    explicit FakeRows(int n) : rows(n) {}
    void SetMode(UiSystem::HashedString) override {}
    int GetNumRows() override { return rows; }
    void* GetRowDataVoid(int) override { return nullptr; }
    void* GetNullRowVoid() override { return nullptr; }
    int rows;
};

// A renderer with a place: x, y, w, h read from its element; logs animation requests.
class PlacedRenderer : public ui_test::TestRenderer, public ICarouselCover {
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
        const std::string n = static_cast<const char*>(name);
        animations.push_back("+" + n);
        if (known.count(n)) playing[n] = static_cast<IFunctor*>(callback);
    }
    void CancelAnimation(void* name) override {
        const std::string n = static_cast<const char*>(name);
        animations.push_back("-" + n);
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
        playing.erase(found);
        if (callback) callback->Call();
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
        const std::string t = type ? type : "";
        if (t == "view" || t == "comiccover") {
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
        m_before = pool.GetPool()->GetNetAllocatedCount();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        manager.ui = &ui;
    }
    void TearDown() override {
        manager.breadcrumbs.Clear();
        ui.Shutdown();
        EXPECT_EQ(pool.GetPool()->GetNetAllocatedCount(), m_before) << "blocks left in the UI pool";
        EXPECT_EQ(renderers.live, 0);
    }
    int Parse(const std::string& xml) {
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
        return dynamic_cast<PlacedRenderer*>(G(id)->Renderers()[index]);
    }
    void Input(UiSystem::GadgetBase* gadget, std::vector<std::pair<int, float>> list) {
        std::vector<UiSystem::InputAction> storage;
        for (auto& [code, value] : list) storage.emplace_back(code, value);
        UiSystem::InputActions actions;
        for (auto& a : storage) actions.PushBack(&a);
        gadget->HandleInput(actions);
        left = actions.Size();
        actions.Free();
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    FrontendRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    UiSystem::UiManager ui;
    FakeFrontendManager manager;
    FakeLoadedSet loadedSet;
    unsigned left = 0;  // actions left after the last Input

private:
    unsigned m_before = 0;
};

}  // namespace ui_fakes
