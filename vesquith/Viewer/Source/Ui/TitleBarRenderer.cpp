// The "titlebar" renderer.
#include "Ui/TitleBarRenderer.h"

#include <cmath>

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"

// Builds a three-piece bar whose corners are stored in canvas units and drawn later in one colour.
// PostParse finds the textures before it calls Make, because the left cap's size determines the
// layout. Placing the bar from its parent's context or resizing it runs Make again, since Render
// only draws the stored pieces.
char const* const TitleBarRenderer::kResourceIds[kPieces] = {"titlebar_l", "titlebar_r",
                                                             "titlebar_m"};

bool TitleBarRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // A bar without a width is 0 wide and draws nothing.
    m_barWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) m_barWidth = ScreenX(m_barWidth);
    return true;
}

bool TitleBarRenderer::PostParse() {
    bool logged = false;
    for (int i = 0; i < kPieces; ++i)
        m_pieces[i].texture = FindBoxTexture(GetGadget(), kResourceIds[i], GetId(), logged);
    Make();
    return true;
}

void TitleBarRenderer::Make() {
    Texture const* cap = m_pieces[kLeft].texture;
    if (m_barWidth == 0 || !cap) return;
    const float capW = float(cap->GetMetaData().width), capH = float(cap->GetMetaData().height);
    // The width includes both caps. For a width of 200, caps 16 wide and a centre at 100, the
    // middle is 168 wide and spans 16..184; the cap centres lie 92 away, so the caps span 0..16
    // and 184..200.
    const float middleW = m_barWidth - 2 * capW;
    const float X = std::floor(m_x + 0.5f), Y = std::floor(m_y + 0.5f);
    m_pieces[kMiddle].Set(X - middleW / 2, Y + capH / 2, X + middleW / 2, Y - capH / 2);
    const float offset = middleW / 2 + capW / 2;
    for (int i : {kLeft, kRight}) {
        const float cx = i == kLeft ? X - offset : X + offset;
        m_pieces[i].Set(cx - capW / 2, Y + capH / 2, cx + capW / 2, Y - capH / 2);
    }
}

void TitleBarRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
    Make();
}

void TitleBarRenderer::SetSize(FwVector4 const& size) {
    // Only the width is taken; the height stays that of the left cap.
    m_barWidth = size.x;
    Make();
}

bool TitleBarRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    // Without the left cap the bar was never built.
    if (m_barWidth != 0 && m_pieces[kLeft].texture && g) {
        g->SetAlphaBlendState(true);
        for (BoxPiece const& piece : m_pieces) piece.Draw(m_colour);
        g->SetAlphaBlendState(false);
    }
    return true;
}
