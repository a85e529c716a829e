// Animation requests the screens make of renderers by name: trigger, cancel, running test and
// direction, on one renderer or on every renderer of a gadget.
#pragma once

#include "Frontend/Functor.h"
#include "UiSystem/source/Renderer.h"

// Renderers whose animations can run backwards implement this next to the renderer interface.
class IAnimationDirection {
public:
    virtual ~IAnimationDirection() = default;
    virtual void SetAnimationReversed(const char* name, bool reversed) = 0;
};

namespace RendererAnim {

// Triggers the animation; true when the renderer runs it afterwards (it has one of that name).
bool Trigger(UiSystem::IGadgetRenderer* renderer, const char* name, IFunctor* callback = nullptr,
             const char* trigger = nullptr);
void Cancel(UiSystem::IGadgetRenderer* renderer, const char* name);
bool IsRunning(const UiSystem::IGadgetRenderer* renderer, const char* name);
// Nothing for renderers that only run forwards.
void SetReversed(UiSystem::IGadgetRenderer* renderer, const char* name, bool reversed);
UiSystem::IGadgetRenderer* First(const UiSystem::GadgetBase* gadget);
bool IsRunningOnAny(const UiSystem::GadgetBase* gadget, const char* name);
void CancelOnAll(const UiSystem::GadgetBase* gadget, const char* name);
// A visible gadget's hide waits for the "fadeout" of its first renderer: true when that fade
// runs (already or from now on), and the renderer completes the hide when it ends. False, and
// the gadget hides at once, when it is not visible or has no such fade.
bool HoldHideForFadeOut(const UiSystem::GadgetBase* gadget);

}  // namespace RendererAnim
