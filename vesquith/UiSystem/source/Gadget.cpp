// GadgetBase: the event hand-off, input handling, contexts and lookups up the tree.
#include "UiSystem/source/Gadget.h"

#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/Renderer.h"

namespace UiSystem {

// Carries events through the gadget tree and applies the state changes they cause. HandoffEvent
// offers an event to the listeners, then to the children, then to the gadget's own HandleOwnEvent,
// which may start follow-up events through the same path. A true result means handled: it ends the
// hand-off, and HandleInput erases the action. Showing, focusing and the other state changes
// depend on abilities, which are looked up by type at each use.
uint32_t GadgetBase::ms_uid = 0;

// Releases the data plugs and the listeners marked as managed; abilities, renderers and other
// listeners are not freed here.
GadgetBase::~GadgetBase() {
    for (DataPlugHelper* plug : m_dataPlugs) ReleaseDataPlugHelper(plug);
    for (IGadgetEventListener* listener : m_listeners) {
        auto* owned = dynamic_cast<GadgetEventListener*>(listener);
        if (owned && owned->IsManaged()) PoolDelete(UiPoolFinder::s_pool, owned);
    }
}

bool GadgetBase::IsActive() const {
    const auto* a = Find<IActivatableAbility>();
    return a && a->IsActive();
}
bool GadgetBase::IsVisible() const {
    const auto* a = Find<IShowableAbility>();
    return a && a->IsVisible();
}
bool GadgetBase::IsSelected() const {
    const auto* a = Find<ISelectableAbility>();
    return a && a->IsSelected();
}
bool GadgetBase::IsFocused() const {
    const auto* a = Find<IFocusableAbility>();
    return a && a->IsFocused();
}

void GadgetBase::Initialise(const char* id, const char* type) {
    m_uid = ++ms_uid;
    m_idKey = HashedString::KeyOf(id);
    m_typeKey = HashedString::KeyOf(type);
    // Clears the contextual bit a new gadget starts with, and the nannied bit too, so both must be
    // set after Initialise.
    m_state = 0;
}

bool GadgetBase::Parse(UiAttributeParser*) {
    return true;
}

void GadgetBase::SetIsContextual(bool contextual) {
    if (contextual)
        m_state |= kStateContextual;
    else
        m_state &= ~kStateContextual;
}

void GadgetBase::SetIsNannied(bool nannied) {
    if (nannied)
        m_state |= kStateNannied;
    else
        m_state &= ~kStateNannied;
}

void GadgetBase::SetInCurrentUiContext(bool inContext) {
    // A gadget that is not contextual stays in context whatever is passed. The children get the
    // original argument, not this result, so a contextual child below it can still go out of
    // context.
    m_inCurrentUiContext = IsContextual() ? inContext : true;
    if (auto* group = Find<IGroupAbility>())
        for (unsigned i = 0; i < group->GetChildCount(); ++i)
            static_cast<GadgetBase*>(group->GetChild(i))->SetInCurrentUiContext(inContext);
}

IGadgetAbility* GadgetBase::FindAbilityInterface(const RuntimeType* type) const {
    // Accepts only types that derive directly from IGadgetAbility; the match below is by exact
    // type, so a base type finds nothing.
    if (!type || type->parent != &IGadgetAbility::ms_Type) return nullptr;
    for (IGadgetAbility* ability : m_abilities)
        if (ability->GetType() == type) return ability;
    return nullptr;
}

DataPlugHelper* GadgetBase::FindDataPlug(HashedString key) const {
    for (DataPlugHelper* plug : m_dataPlugs)
        if (plug->GetKey() == key.GetKey()) return plug;
    return nullptr;
}

void GadgetBase::NotifyRenderers() const {
    for (IGadgetRenderer* renderer : m_renderers) renderer->Notify();
}

UiResources::IResource* GadgetBase::FindResource(const char* id) const {
    // The nearest gadget wins, starting with this one. An ancestor whose resources lack the id
    // does not stop the climb.
    for (const GadgetBase* g = this; g; g = g->m_parent)
        if (const auto* resources = g->Find<IResourceAbility>())
            if (UiResources::IResource* r = resources->GetResource(id)) return r;
    return nullptr;
}

void GadgetBase::HandleInput(InputActions& actions) {
    for (unsigned i = 0; i < actions.Size();) {
        if (HandoffEvent(this, actions[i]->GetEvent()))
            actions.Erase(i);
        else
            ++i;
    }
}

bool GadgetBase::HandoffEvent(IGadget* source, EventType event) {
    IGadget* src = source ? source : this;
    // A nannied gadget sends focus up to its parent unless the parent is the source. The parent
    // names itself as source when it passes events to nannied children, so the focus that comes
    // back down is taken here instead of bouncing.
    if (IsNannied() && source != m_parent && event == kFocus && m_parent)
        return m_parent->HandoffEvent(src, kFocus);
    // Out of context, events count as handled and go no further, so input is swallowed.
    // Deactivation still passes, so the active bit can be cleared.
    if (!IsInCurrentUiContext() && event != kDeactivate) return true;
    for (unsigned i = 0; i < m_listeners.Size(); ++i)
        if (m_listeners[i]->OnEvent(src, event)) return true;

    IGroupAbility* group = Find<IGroupAbility>();
    auto childSource = [&](IGadget* child) -> IGadget* {
        return static_cast<GadgetBase*>(child)->IsNannied() ? this : src;
    };
    if (group) {
        // Events below kFirstActionEvent go to every child with the results ignored; action events
        // go to the focused child alone, which can consume them.
        if (event < kFirstActionEvent) {
            // Hiding runs from the parent down, so the children get kHide after this gadget has
            // handled its own; other events here reach the children first.
            if (event != kHide)
                for (unsigned i = 0; i < group->GetChildCount(); ++i) {
                    IGadget* child = group->GetChild(i);
                    child->HandoffEvent(childSource(child), event);
                }
        } else if (IGadget* child = group->GetChild(group->GetFocusedItemIdx())) {
            if (child->HandoffEvent(childSource(child), event)) return true;
        }
    }
    if (HandleOwnEvent(this, event)) return true;
    if (event == kHide && group)
        for (unsigned i = 0; i < group->GetChildCount(); ++i) {
            IGadget* child = group->GetChild(i);
            child->HandoffEvent(childSource(child), kHide);
        }
    return false;
}

// Step 5 of the hand-off: the gadget's own state change for the event.
bool GadgetBase::HandleOwnEvent(IGadget* self, EventType event) {
    switch (event) {
        case kShow:
            // If the kPreShow pass is handled, for example by a listener, the show ends here as
            // handled.
            if (HandoffEvent(self, kPreShow)) return true;
            [[fallthrough]];
        case kPreShow:
        case kInternalShow:
            if (auto* show = Find<IShowableAbility>()) show->Show();
            return HandoffEvent(self, kPostShow);
        case kHide:
            if (HandoffEvent(self, kPreHide)) return true;
            [[fallthrough]];
        case kPreHide:
        case kInternalHide:
            if (Find<IShowableAbility>()) m_state &= ~kStateVisible;
            return HandoffEvent(self, kPostHide);
        case kActivate:
            // The parent hears of an activation only when the bit was clear. The bit is set before
            // the call, so if the parent passes kActivate back down, this gadget finds itself
            // active and the exchange stops.
            if (Find<IActivatableAbility>() && !(m_state & kStateActive)) {
                m_state |= kStateActive;
                if (m_parent) m_parent->HandoffEvent(this, kActivate);
            }
            return false;
        case kDeactivate:
            if (Find<IActivatableAbility>()) m_state &= ~kStateActive;
            return false;
        case kFocus:
            // Without the ability neither the state nor kPostFocus follows. The result of
            // kPostFocus is ignored, so a listener can react to it but cannot make the focus count
            // as handled.
            if (auto* focus = Find<IFocusableAbility>()) {
                focus->Focus();
                HandoffEvent(self, kPostFocus);
            }
            return false;
        case kBlur:
            if (Find<IFocusableAbility>()) {
                m_state &= ~kStateFocused;
                HandoffEvent(self, kPostBlur);
            }
            return false;
        case kSelect:
            if (Find<ISelectableAbility>()) m_state |= kStateSelected;
            return false;
        case kDeselect:
            if (Find<ISelectableAbility>()) m_state &= ~kStateSelected;
            return false;
        default:
            return false;
    }
}

}  // namespace UiSystem
