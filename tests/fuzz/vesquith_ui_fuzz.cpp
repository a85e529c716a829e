// Any bytes as a UI description: parse with a renderer factory of two types, run a frame,
// look up every declared gadget and shut down; the pool must come back level.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UiSystem/source/UiManager.h"

namespace {

// Agrees to each parse and update step, so a refused description is the doing of the parser, the
// manager or the factory, not of this renderer. Its only own state is the list of plugs it has
// adopted.
class FuzzRenderer : public UiSystem::GadgetRendererBase {
public:
    ~FuzzRenderer() override {
        for (UiSystem::DataPlugHelper* plug : m_plugs) UiSystem::ReleaseDataPlugHelper(plug);
    }
    bool IsListening() const override { return true; }
    void OnAlert(const UiSystem::DataHeader*, bool) override {}
    bool Parse(UiSystem::UiAttributeParser*) override { return true; }
    bool PostParse() override { return true; }
    // Ownership passes to the renderer here. The destructor releases each entry, so a plug must be
    // handed over only once.
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override { m_plugs.push_back(plug); }
    bool Update() override { return true; }
    bool UpdateWithRendererContext(UiSystem::IGadgetRendererContext*) override { return true; }
    bool Render() const override { return CanRender(); }
    void TriggerAnimation(void*, void*, void*) override {}
    void CancelAnimation(void*) override {}
    bool IsAnimating(void*) const override { return false; }
    float GetAnimationProgress(void*) const override { return 0; }
    UiSystem::IGadgetRendererContext* GetRendererContext() override { return nullptr; }
    void Notify() override {}

private:
    std::vector<UiSystem::DataPlugHelper*> m_plugs;
};

class FuzzRendererFactory : public UiSystem::IGadgetRendererFactory {
public:
    // The match is exact and case-sensitive: "box" gives a renderer, "Box" gives null. The type
    // must not be null, since strcmp reads it.
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char* type) const override {
        if (std::strcmp(type, "test") != 0 && std::strcmp(type, "box") != 0) return nullptr;
        return new FuzzRenderer;
    }
    // Deleting through the interface relies on its virtual destructor to reach ~FuzzRenderer,
    // which releases the adopted plugs.
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer* renderer) const override {
        delete renderer;
    }
    void UpdateAnimations() const override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzRendererFactory renderers;
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    // Only the change in this count matters, so blocks already held before the run do no harm.
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    std::vector<char> buffer(data, data + size);
    // The added zero ends the text but is not counted in the size given to Parse: 10 input bytes
    // make an 11-byte buffer and a size of 10. It also keeps the buffer from being empty.
    buffer.push_back(0);
    UiSystem::UiManager ui;
    ui.Initialise(pool, nullptr, UiSystem::kControlModelPointer);
    if (ui.Parse(buffer.data(), unsigned(size), &renderers, nullptr) == 0) {
        // The list is given the addresses of these locals, so they have to stay in scope until
        // HandleInput and Free are done.
        UiSystem::InputAction x(9, 60), y(10, 248), primary(0, 0.5f);
        UiSystem::InputActions actions;
        actions.PushBack(&x);
        actions.PushBack(&y);
        actions.PushBack(&primary);
        ui.HandleInput(actions);
        actions.Free();
        ui.Update(nullptr);
        ui.Render();
    }
    // This runs after a failed parse too, so gadgets that entered the table before the error must
    // also be found by id.
    for (const auto* entry : ui.GetParser().GetGadgetTable().Entries())
        if (ui.FindGadget(entry->id) == nullptr) std::abort();
    // The manager is still in scope at the count below, so its blocks have to be given back by
    // this call and not by its destructor.
    ui.Shutdown();
    if (pool.GetPool()->GetNetAllocatedCount() != before) std::abort();
    return 0;
}
