// The "consbox" renderer.
#include "Ui/ConstructedBoxRenderer.h"

#include "Graphics/Graphics.h"

// Builds a stretchable frame from nine textures. The order of these names is the order of the
// pieces that Make lays out, so the two must change together. Parse and SetSize set the size and
// call Make, PostParse attaches the textures, and Render draws the pieces as they were last laid
// out.
char const* const ConstructedBoxRenderer::kResourceIds[kPieces] = {
    "consbox_tl", "consbox_tr", "consbox_bl", "consbox_br", "consbox_t",
    "consbox_b",  "consbox_l",  "consbox_r",  "consbox_c"};

bool ConstructedBoxRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // Sizes left out are 0: such a box draws nothing of its own.
    m_boxWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    m_boxHeight = p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) {
        m_boxWidth = ScreenX(m_boxWidth);
        m_boxHeight = ScreenY(m_boxHeight);
    }
    Make();
    return true;
}

bool ConstructedBoxRenderer::PostParse() {
    bool logged = false;
    for (int i = 0; i < kPieces; ++i)
        m_pieces[i].texture = FindBoxTexture(GetGadget(), kResourceIds[i], GetId(), logged);
    return true;
}

void ConstructedBoxRenderer::Make() {
    if (m_boxWidth == 0) return;
    // A relative box is placed by fractions of the whole canvas (its design position).
    m_centreX = IsRelative() ? m_relX * Platform::ms_screenWidth : m_x;
    m_centreY = IsRelative() ? m_relY * Platform::ms_screenHeight : m_y;
    const float c = kCorner;
    // The frame reaches beyond the box, 16 units left, right and above and 17 below. A box of 200
    // by 100 centred at (240, 136) gives l 124, r 356, t 202 and b 69.
    const float l = m_centreX - m_boxWidth / 2 - 16, t = m_centreY + m_boxHeight / 2 + 16;
    const float r = l + m_boxWidth + 32, b = t - (m_boxHeight + 33);
    m_pieces[0].Set(l, t, l + c, t - c);
    m_pieces[1].Set(r - c, t, r, t - c);
    m_pieces[2].Set(l, b + c, l + c, b);
    m_pieces[3].Set(r - c, b + c, r, b);
    m_pieces[4].Set(l + c, t, r - c, t - c);
    m_pieces[5].Set(l + c, b + c, r - c, b);
    m_pieces[6].Set(l, t - c, l + c, b + c);
    m_pieces[7].Set(r - c, t - c, r, b + c);
    m_pieces[8].Set(l + c, t - c, r - c, b + c);
}

// The size is taken as it comes, without the screen scaling that Parse applies. Make must follow,
// as Render does not lay out the pieces itself.
void ConstructedBoxRenderer::SetSize(FwVector4 const& size) {
    m_boxWidth = size.x;
    m_boxHeight = size.y;
    Make();
}

bool ConstructedBoxRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    if (m_boxWidth != 0 && g) {
        g->SetAlphaBlendState(true);
        for (BoxPiece const& piece : m_pieces) piece.Draw(m_frameColour);
        g->SetAlphaBlendState(false);
    }
    return true;
}
