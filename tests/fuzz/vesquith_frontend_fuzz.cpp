// Any bytes as a UI description with the front-end gadgets, then 30 frames of actions taken from
// the bytes after the description's terminating zero; the pool must come back level.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fp/FwMem.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/CarouselRenderers.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/OptionsGroupGadget.h"

namespace {

using namespace UiSystem;

class FuzzRenderer : public GadgetRendererBase, public ICarouselCover {
public:
    ~FuzzRenderer() override {
        for (DataPlugHelper* plug : m_plugs) ReleaseDataPlugHelper(plug);
    }
    bool IsListening() const override { return true; }
    void OnAlert(const DataHeader*, bool) override {}
    bool Parse(UiAttributeParser* parser) override {
        float* fields[] = {&m_x, &m_y, &m_w, &m_h};
        const char* names[] = {"x", "y", "w", "h"};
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
    BreadcrumbStack& GetBreadcrumbStack() override { return breadcrumbs; }
    float GetFrameTimeMs() const override { return 1000.0f / 60.0f; }
    FrontendReader* GetReader() override { return nullptr; }
    OptionsSource* GetOptions() override { return nullptr; }
    ComicLaunchListener* GetLaunchListener() override { return nullptr; }
    bool LookupText(const char* key, char* out, unsigned size) const override {
        std::strncpy(out, key, size - 1);
        out[size - 1] = '\0';
        return true;
    }
    void SetReaderReturnGadget(IGadget*) override {}
    IGadget* GetReaderReturnGadget() const override { return nullptr; }
    bool GetLastPositionInfo(const FrontendMediaItem&, const char*&,
                             FrontendReader::Position&) const override {
        return false;
    }
    void Delay(unsigned) override {}
    void UpdateLastMenuItem(IGadget*) override {}
    void ShowActivityIcon() override {}
    void HideActivityIcon() override {}
    UiManager* ui = nullptr;
    BreadcrumbStack breadcrumbs;
};

// Rows 0..rows-1, every one loaded, without metadata.
class FuzzLoadedSet : public MediaLoadedSet {
public:
    bool IsMediaManagerReady() const override { return true; }
    void PushFilter(int, const char*, bool) override {}
    void RefreshIfWasCancelled() override {}
    int GetItem(int index, const FrontendMetadata**) override {
        return index >= 0 && index < rows ? 1 : 0;
    }
    int GetItemCover(int index, const FrontendMetadata** metadata, TexturePtr*) override {
        return GetItem(index, metadata);
    }
    int GetMediaItem(int, const FrontendMediaItem**) override { return 0; }
    int NormaliseIndex(int index) const override {
        return rows ? ((index % rows) + rows) % rows : 0;
    }
    int GetNumFilteredItems() const override { return rows; }
    bool IsGrouped() const override { return false; }
    int GetFilterType() const override { return 0; }
    int GetFilterKeyElement() const override { return -2; }
    int GetFilterItemCount(unsigned) const override { return 1; }
    unsigned JumpToPrevTag(unsigned& row, unsigned) override {
        if (row > 0) --row;
        return 0;
    }
    unsigned JumpToNextTag(unsigned& row, unsigned) override {
        if (static_cast<int>(row) + 1 < rows) ++row;
        return 0;
    }
    void DeleteMedia(unsigned) override {
        if (rows > 0) --rows;
    }
    void PopFilter(bool) override {}
    void AttachObserver(LoadedSetObserver*) override {}
    void ClearFilter(bool) override {}
    void RebuildDb(bool, bool) override {}
    const char* GetFilterItem(unsigned index, int* count) override {
        if (count) *count = 1;
        return static_cast<int>(index) < rows ? "metadata_doctype_Comics" : nullptr;
    }
    int GetNumItemsFromVirtualFilter(int* count, int, const char*) override {
        if (count) *count = rows;
        return rows;
    }
    bool IsBusy() const override { return false; }
    void Refresh(int, bool, bool) override {}
    void RefreshMedia() override {}
    int GetNumRepositoryItems() const override { return rows; }
    int GetNumRecentItems() const override { return rows; }
    int GetNumUnreadItems() const override { return rows; }
    int rows = 12;
};

class FuzzRows : public UiData::IDataSource {
public:
    void SetMode(HashedString) override {}
    int GetNumRows() override { return 7; }
    void* GetRowDataVoid(int) override { return nullptr; }
    void* GetNullRowVoid() override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzRendererFactory renderers;
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t xmlSize = end ? static_cast<size_t>(end - data) : size;
    std::vector<char> buffer(data, data + xmlSize);
    buffer.push_back(0);
    std::vector<uint8_t> moves(end ? end + 1 : data + size, data + size);
    {
        FuzzManager manager;
        FuzzLoadedSet loadedSet;
        FuzzRows rows;
        UiManager ui;
        manager.ui = &ui;
        ui.Initialise(pool, nullptr, kControlModelPointer);
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        std::vector<GadgetBase*> gadgets;
        if (ui.Parse(buffer.data(), static_cast<unsigned>(xmlSize), &renderers, nullptr) == 0) {
            std::vector<OptionsGroupGadget*> groups;
            for (const auto* entry : ui.GetParser().GetGadgetTable().Entries())
                if (GadgetBase* gadget = ui.FindGadget(entry->id)) gadgets.push_back(gadget);
            for (GadgetBase* gadget : gadgets) {
                if (auto* comic = dynamic_cast<MediaItemCarouselGadget*>(gadget))
                    comic->SetDatasource(&loadedSet);
                else if (auto* carousel = dynamic_cast<CarouselBaseGadget*>(gadget))
                    carousel->SetDatasource(&rows);
                if (auto* carousel = dynamic_cast<CarouselBaseGadget*>(gadget)) carousel->Reset();
                if (auto* group = dynamic_cast<OptionsGroupGadget*>(gadget))
                    groups.push_back(group);
                gadget->HandoffEvent(nullptr, kShow);
            }
            for (size_t i = 0; i < groups.size(); ++i)
                groups[i]->Setup(nullptr, &ui, groups[(i + 1) % groups.size()]);
            std::vector<InputAction> storage(4);
            size_t next = 0;
            for (int frame = 0; frame < 30; ++frame) {
                InputActions actions;
                for (int k = 0; k < 4 && next + 1 < moves.size(); ++k, next += 2) {
                    storage[k] = InputAction(moves[next] % 24, (moves[next + 1] - 128) / 8.0f);
                    actions.PushBack(&storage[k]);
                }
                if (!gadgets.empty() && next < moves.size()) {
                    GadgetBase* target = gadgets[moves[next++] % gadgets.size()];
                    target->HandleInput(actions);
                }
                actions.Free();
                ui.Update(nullptr);
                ui.Render();
            }
        }
        manager.breadcrumbs.Clear();
        ui.Shutdown();
    }
    if (pool.GetPool()->GetNetAllocatedCount() != before) std::abort();
    return 0;
}
