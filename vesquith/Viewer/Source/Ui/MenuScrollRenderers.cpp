// The menu scroll arrows.
#include "Ui/MenuScrollRenderers.h"

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/Gadget.h"

bool MenuScrollArrowRenderer::PostParse() {
    // The subclass names the arrow. Without a gadget it stays null and Render draws nothing.
    m_arrow = GetGadget() ? GetGadget()->FindResource(ArrowId()) : nullptr;
    return true;
}

bool MenuScrollArrowRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    auto* menu = FindView<IListMenuView>(GetGadget(), GetId(), m_notMenuLogged);
    Texture* texture = m_arrow ? static_cast<Texture*>(m_arrow->Get()) : nullptr;
    Graphics* g = Graphics::ms_pSingleton;
    // No menu view, nothing to scroll to or a texture that is not ready leaves the box empty, yet
    // Render still returns true.
    if (menu && CanScroll(*menu) && texture && texture->IsReady() && g) {
        // Draw binds no texture itself, so this must come first.
        g->SetTexture(&texture->GetMetaData());
        Draw(true, false, false, false);
    }
    return true;
}

bool MenuScrollUpRenderer::CanScroll(IListMenuView const& menu) const {
    return menu.CanScrollUp();
}

bool MenuScrollDownRenderer::CanScroll(IListMenuView const& menu) const {
    return menu.CanScrollDown();
}
