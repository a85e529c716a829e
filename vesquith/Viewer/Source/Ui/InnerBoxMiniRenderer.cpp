// The strip: middle, then the caps, each only once its texture is ready.
#include "Ui/InnerBoxMiniRenderer.h"

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/RenderingHelpers.h"
#include "Ui/ViewerGadgetRendererBase.h"

// Draws a horizontal strip centred on the given point, scaling its layout to the screen and
// tinting all pieces alike when highlighted. A piece without a ready texture is left out while the
// others still draw.
void InnerBoxMiniRenderer::RenderInnerBox(InnerBoxData& d) const {
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return;
    const float x = ScreenX(d.x), y = ScreenY(d.y), w = ScreenX(d.width);
    const float half = ScreenY(16), cap = ScreenX(8);
    const unsigned tint = d.highlighted ? 0xFF0000BFu : 0xFFFFFFFFu;
    // With x 100, w 40 and cap 8 the middle spans 80 to 120, the left cap 72 to 88 and the right
    // cap 112 to 128.
    const struct {
        UiResources::IResource* resource;
        float l, r;
    } pieces[3] = {{d.middle, x - w / 2, x + w / 2},
                   {d.left, x - w / 2 - cap, x - w / 2 + cap},
                   {d.right, x + w / 2 - cap, x + w / 2 + cap}};
    g->SetAlphaBlendState(true);
    for (auto const& piece : pieces)
        if (Texture* texture = RenderingHelpers::ReadyTexture(piece.resource)) {
            g->SetTexture(&texture->GetMetaData());
            g->DrawTexturedRectangle(FwPoint(piece.l, y + half, 0), FwPoint(piece.r, y - half, 0),
                                     FwVector2(0, 0), FwVector2(1, 1), tint, false);
        }
    g->SetAlphaBlendState(false);
}
