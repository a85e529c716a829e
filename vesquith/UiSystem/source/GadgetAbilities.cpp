// Ability behaviour and the run-time type records of the abilities.
#include "UiSystem/source/GadgetAbilities.h"

#include <cstdio>

#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

namespace UiSystem {

const RuntimeType IGadgetAbility::ms_Type = {"IGadgetAbility", nullptr};
const RuntimeType IShowableAbility::ms_Type = {"IShowableAbility", &IGadgetAbility::ms_Type};
const RuntimeType IActivatableAbility::ms_Type = {"IActivatableAbility", &IGadgetAbility::ms_Type};
const RuntimeType IFocusableAbility::ms_Type = {"IFocusableAbility", &IGadgetAbility::ms_Type};
const RuntimeType ISelectableAbility::ms_Type = {"ISelectableAbility", &IGadgetAbility::ms_Type};
const RuntimeType IGroupAbility::ms_Type = {"IGroupAbility", &IGadgetAbility::ms_Type};
const RuntimeType IResourceAbility::ms_Type = {"IResourceAbility", &IGadgetAbility::ms_Type};
const RuntimeType IDataAbility::ms_Type = {"IDataAbility", &IGadgetAbility::ms_Type};

void IShowableAbility::Show() {
    for (GadgetBase* g = m_owner; g && !g->IsVisible();) {
        *g->GetState() |= kStateVisible;
        g = g->GetParent();
        if (!g || !g->Find<IShowableAbility>()) break;
    }
}

void IActivatableAbility::Activate(bool quiet) {
    uint32_t* state = m_owner->GetState();
    if (*state & kStateActive) return;
    *state |= kStateActive;
    if (!quiet && m_owner->GetParent()) m_owner->GetParent()->HandoffEvent(m_owner, kActivate);
}

void IFocusableAbility::Focus() {
    if (IsFocused()) return;
    auto* activatable = m_owner->Find<IActivatableAbility>();
    if (!activatable) return;
    activatable->Activate(false);
    *m_owner->GetState() |= kStateFocused;
    // A context being made current already names its default focus as the primary one: that
    // gadget must not blur itself.
    GadgetBase* previous = UiManager::GetPrimaryFocusGadget();
    if (previous && previous != m_owner) previous->HandoffEvent(m_owner, kBlur);
    if (UiManager::ms_currentContext) UiManager::ms_currentContext->SetPrimaryFocusGadget(m_owner);
}

void IGroupAbility::Add(IGadget* child) {
    m_children.PushBack(child);
    if (IGadgetEventListener* listener = m_owner->GetListener()) listener->AddSubject(child);
    if (m_children.Size() == 1) SetFocusedItemIdx(0);
}

void IGroupAbility::SetFocusedItemIdx(unsigned index) {
    if (m_children.Empty()) return;
    if (m_focusedIdx < m_children.Size()) *m_children[m_focusedIdx]->GetState() &= ~kStateSelected;
    m_focusedIdx = index < m_children.Size() ? index : 0;
    *m_children[m_focusedIdx]->GetState() |= kStateSelected;
}

IResourceAbility::~IResourceAbility() {
    for (unsigned i = m_resources.Size(); i-- > 0;) {
        if (m_manager && m_resources[i]->resource)
            m_manager->DropResource(m_resources[i]->resource);
        PoolFree(UiPoolFinder::s_pool, m_resources[i]);
    }
    m_resources.Free();
    if (m_factory && m_manager) m_factory->ReleaseManager(m_manager);
}

void IResourceAbility::Setup(const UiResources::IFactory* factory) {
    m_factory = factory;
    m_manager = factory ? factory->CreateManager() : nullptr;
}

void IResourceAbility::Add(TaggedResource* record) {
    if (!record) return;
    if (auto* copy = PoolNew<TaggedResource>(UiPoolFinder::s_pool, *record))
        if (!m_resources.PushBack(copy)) PoolFree(UiPoolFinder::s_pool, copy);
}

UiResources::IResource* IResourceAbility::GetResource(const char* id) const {
    const uint32_t key = HashedString::KeyOf(id);
    for (TaggedResource* record : m_resources)
        if (record->key == key) return record->resource;
    return nullptr;
}

void IDataAbility::SetMode(HashedString mode) {
    std::printf("IDataAbility::SetMode() using [%u]\n", mode.GetKey());
    if (m_source) {
        m_source->SetMode(mode);
        m_mode = mode.GetKey();
    }
}

}  // namespace UiSystem
