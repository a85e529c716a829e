// The view renderer.
#include "Ui/ViewGadgetRenderer.h"

#include <cstring>

#include "Graphics/Graphics.h"

// Places a group of child renderers and passes its box on to them. Parse scales the size to the
// screen, SetRelativePosition or SetPosition sets the centre, and GetRendererContext publishes
// both for the children's own placement. Render draws at most an outline.
bool ViewGadgetRenderer::Parse(UiSystem::UiAttributeParser* parser) {
    ViewerGadgetRendererBase::Parse(parser);
    // A view's size is in canvas units even when the view itself is relative.
    if (parser->FindAttribute("width"))
        m_width = ScreenX(parser->GetAttributeValueFloat(0));
    else
        m_width = ScreenX(m_width);
    if (parser->FindAttribute("height"))
        m_height = ScreenY(parser->GetAttributeValueFloat(0));
    else
        m_height = ScreenY(m_height);
    const char* frame = parser->FindAttribute("frame") ? parser->GetAttributeValue() : nullptr;
    m_showFrame = frame && std::strcmp(frame, "on") == 0;
    return true;
}

bool ViewGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    if (m_showFrame && Graphics::ms_pSingleton)
        Graphics::ms_pSingleton->DrawWireframeRectangle(
            FwPoint(m_x - m_width / 2, m_y - m_height / 2, 0),
            FwPoint(m_x + m_width / 2, m_y + m_height / 2, 0), 0x80FF0000u, 4.0f, false);
    return true;
}

UiSystem::IGadgetRendererContext* ViewGadgetRenderer::GetRendererContext() {
    // The context is a member refilled on each call, so the returned pointer belongs to this
    // renderer and a later call overwrites what it shows.
    m_positionContext.x = m_x;
    m_positionContext.y = m_y;
    m_positionContext.width = m_width;
    m_positionContext.height = m_height;
    return &m_positionContext;
}

void ViewGadgetRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    // Position and offset are both fractions of the parent's box: a parent at 100 with width 200,
    // m_relX 0.25 and m_offsetX 0.1 gives 100 + 200 * 0.35 = 170.
    SetAbsolutePosition(FwVector4(c->x + c->width * (m_relX + m_offsetX),
                                  c->y + c->height * (m_relY + m_offsetY), 0, 0));
}

void ViewGadgetRenderer::SetPosition(float x, float y) {
    m_placed = true;
    SetAbsolutePosition(FwVector4(x, y, 0, 0));
}
