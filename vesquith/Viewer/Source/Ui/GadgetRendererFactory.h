// The reader's renderer factory: renderers by type name from the type table, and the one list of
// running animations that every renderer shares, advanced once a frame.
#pragma once

#include "Ui/Animation.h"
#include "UiSystem/source/Renderer.h"

class ViewerGadgetRendererBase;

class GadgetRendererFactory : public UiSystem::IGadgetRendererFactory {
public:
    static constexpr int kTypeCount = 38;
    static char const* const s_typeIds[kTypeCount];

    GadgetRendererFactory() = default;
    ~GadgetRendererFactory() override;
    GadgetRendererFactory(const GadgetRendererFactory&) = delete;
    GadgetRendererFactory& operator=(const GadgetRendererFactory&) = delete;

    void Initialise(Memory::MemoryPoolID pool);
    void Shutdown();
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(char const* typeName) const override;
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer* renderer) const override;
    void UpdateAnimations() const override;
    int GetCodeFromTypeId(char const* typeName) const;
    AnimationList* GetRunningAnimations() const { return m_runningAnimations; }

private:
    ViewerGadgetRendererBase* Construct(int code) const;

    Memory::MemoryPoolID m_pool;
    AnimationList* m_runningAnimations = nullptr;
};
