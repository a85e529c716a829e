// The renderer base: names and the render test.
#include "UiSystem/source/Renderer.h"

#include "Fp/FwString.h"
#include "UiSystem/source/GadgetAbilities.h"

namespace UiSystem {

bool GadgetRendererBase::CanRender() const {
    if (!m_gadget) return false;
    const auto* show = m_gadget->Find<IShowableAbility>();
    const auto* focus = m_gadget->Find<IFocusableAbility>();
    return (show && show->IsVisible()) || (focus && focus->IsFocused());
}

void GadgetRendererBase::SetNames(const char* id, const char* type) {
    FwStrCpy(m_id, id ? id : "", kNameSize);
    FwStrCpy(m_type, type ? type : "", kNameSize);
}

}  // namespace UiSystem
