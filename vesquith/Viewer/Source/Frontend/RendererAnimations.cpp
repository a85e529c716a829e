// Named animation requests on renderers.
#include "Frontend/RendererAnimations.h"

using namespace UiSystem;

namespace RendererAnim {

namespace {

// Lets the screens start, stop and test animations by name without checking for null renderers or
// gadgets first. The renderer's trigger, cancel and test calls take untyped, non-const names, so
// the single-renderer helpers pass theirs through this cast. The helpers for a whole gadget loop
// over those, and the hide helper builds on First, IsRunning and Trigger.
void* Name(const char* name) {
    return const_cast<char*>(name);
}

}  // namespace

bool Trigger(IGadgetRenderer* renderer, const char* name, IFunctor* callback, const char* trigger) {
    if (!renderer) return false;
    renderer->TriggerAnimation(Name(name), callback, Name(trigger));
    // Triggering gives no result, so the running test stands in for it. It is also true if the
    // animation was already playing before the call.
    return renderer->IsAnimating(Name(name));
}

void Cancel(IGadgetRenderer* renderer, const char* name) {
    if (renderer) renderer->CancelAnimation(Name(name));
}

bool IsRunning(const IGadgetRenderer* renderer, const char* name) {
    return renderer && renderer->IsAnimating(Name(name));
}

void SetReversed(IGadgetRenderer* renderer, const char* name, bool reversed) {
    // The cast gives null for a null renderer as well as for one without the interface.
    if (auto* direction = dynamic_cast<IAnimationDirection*>(renderer))
        direction->SetAnimationReversed(name, reversed);
}

IGadgetRenderer* First(const GadgetBase* gadget) {
    return gadget && !gadget->Renderers().Empty() ? gadget->Renderers()[0] : nullptr;
}

bool IsRunningOnAny(const GadgetBase* gadget, const char* name) {
    if (!gadget) return false;
    for (unsigned i = 0; i < gadget->Renderers().Size(); ++i)
        if (IsRunning(gadget->Renderers()[i], name)) return true;
    return false;
}

void CancelOnAll(const GadgetBase* gadget, const char* name) {
    if (!gadget) return;
    for (unsigned i = 0; i < gadget->Renderers().Size(); ++i) Cancel(gadget->Renderers()[i], name);
}

bool HoldHideForFadeOut(const GadgetBase* gadget) {
    IGadgetRenderer* first = First(gadget);
    if (!first || !gadget->IsVisible()) return false;
    // The running test comes first, so a second hide during the fade does not trigger it again.
    return IsRunning(first, "fadeout") || Trigger(first, "fadeout", nullptr, "AnimOnHide");
}

}  // namespace RendererAnim
