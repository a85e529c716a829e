// Stand-ins for what the front-end screens use of the reader application until it exists: the
// front-end manager, the loaded set, row sources, and renderers a carousel can lay out.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Fp/FwMem.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/CarouselRenderers.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/Functor.h"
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
    std::map<std::string, std::string> texts{{"goto_page_cover", "Cover"}};
    std::vector<std::string> sounds;
    BreadcrumbStack breadcrumbs;
    float frameMs = 1000.0f / 60.0f;
    int activity = 0;
};

class FakeLoadedSet : public MediaLoadedSet {
public:
    bool IsMediaManagerReady() const override { return ready; }
    void PushFilter(int element, const char* tag, bool) override {
        filters.push_back(std::to_string(element) + ":" + tag);
    }
    void RefreshIfWasCancelled() override { ++refreshes; }
    bool ready = true;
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

    unsigned position = 0;
    bool cover = false;
    unsigned firstPage = 1, pageCount = 1;
    int navigationMode = 0, covers = 1, coverIndex = 0;
    std::vector<std::string> moves;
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
