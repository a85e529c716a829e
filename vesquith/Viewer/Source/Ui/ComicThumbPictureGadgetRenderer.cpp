// The detail cover: corners that move and size it, the cover with its slide blends, and the
// shadows beside it.
#include "Ui/ComicThumbPictureGadgetRenderer.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Graphics.h"
#include "Ui/FrontendServices.h"
#include "Ui/RendererComicCover.h"
#include "Ui/RenderingHelpers.h"

// Draws one cover of the detail screen, chosen by the plugged index plus a fixed offset. Parse
// reads the corners and SetVerts turns them into the centre and size that DrawShadow works from,
// so corners must change through SetVerts. Render asks the loaded set for the cover on each call,
// then draws it with its slide blends and side shadows, or draws the busy picture when the gadget
// is a busy indicator.
bool ComicThumbPictureGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    // The picture's own attributes (its animations are read last, below).
    PictureGadgetRenderer::ParseWithoutAnimations(p);
    if (!m_rectangleMode) SetVerts(&m_corners);
    if (p->FindAttribute("offset")) m_indexOffset = p->GetAttributeValueS32(0);
    m_showBusy = p->FindAttribute("busyindicator") && p->GetAttributeValue() &&
                 std::strcmp(p->GetAttributeValue(), "yes") == 0;
    if (p->FindAttribute("shadowleft")) m_shadowLeftWidth = p->GetAttributeValueS32(0);
    if (p->FindAttribute("shadowright")) m_shadowRightWidth = p->GetAttributeValueS32(0);
    ParseAnim(p);
    return true;
}

bool ComicThumbPictureGadgetRenderer::PostParse() {
    m_shadeTexture = RenderingHelpers::ReadyTexture(
        GetGadget() ? GetGadget()->FindResource("blackshade") : nullptr);
    return true;
}

// Corner 0 is the top left and corner 3 the bottom right, with y growing upwards. Corners (100,
// 200) and (356, 72) give a size of 256 by 128 and the centre (228, 136).
void ComicThumbPictureGadgetRenderer::SetVerts(DynamicVerts const* corners) {
    PictureGadgetRenderer::SetVerts(corners);
    FwVector4 const& tl = *m_corners.corner[0];
    FwVector4 const& br = *m_corners.corner[3];
    m_pictureWidth = br.x - tl.x;
    m_pictureHeight = tl.y - br.y;
    m_x = tl.x + m_pictureWidth / 2;
    m_y = br.y + m_pictureHeight / 2;
}

bool ComicThumbPictureGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    const int index = PlugInt(m_plug) + m_indexOffset;
    // With an offset, the first or last comic has no neighbour on one side; nothing is drawn
    // there.
    if (!set || index < 0 || index >= set->GetNumFilteredItems()) return true;
    FwStd::IntrusivePtr<Texture> cover;
    unsigned coverImageWidth = 0;
    const int result = set->GetDisplayItem(false, index, nullptr, &cover, coverImageWidth);
    Graphics* g = Graphics::ms_pSingleton;
    // A plain gadget draws on result 2 and a busy indicator on any other result, so two gadgets at
    // the same place take turns.
    if (!m_showBusy && result == 2) {
        if (!cover || !cover->IsReady()) {
            Draw(false, false, false, false);
        } else {
            if (g) g->SetTexture(&cover->GetMetaData());
            bool slideLeft = false, slideRight = false;
            // Slide blends are for the cover at the index itself, not for its neighbours. At most
            // one of the two flags is set, as slideright is asked for after slideleft has failed.
            if (m_indexOffset == 0 && m_colour != 0xFF000000u) {
                slideLeft = m_animations.IsAnimating("slideleft");
                if (!slideLeft) slideRight = m_animations.IsAnimating("slideright");
            }
            TextureMetaData const& m = cover->GetMetaData();
            Draw(true, std::max(m.width, m.height) > 64, slideRight, slideLeft);
            // Without the image width the cover's edges are not known, so the shadows have no
            // place to go.
            if (coverImageWidth != 0) {
                if (m_shadowLeftWidth != 0) {
                    if (slideRight) SetTextureBlending(true);
                    DrawShadow(coverImageWidth, m_shadowLeftWidth, true);
                    SetTextureBlending(false);
                }
                if (m_shadowRightWidth != 0) {
                    if (slideLeft) SetTextureBlending(true);
                    DrawShadow(coverImageWidth, m_shadowRightWidth, false);
                    SetTextureBlending(false);
                }
            }
        }
    } else if (m_showBusy && result != 2) {
        DrawBusy();
    }
    return true;
}

void ComicThumbPictureGadgetRenderer::DrawShadow(unsigned coverImageWidth, int shadowWidth,
                                                 bool leftSide) const {
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return;
    // The image fills coverImageWidth of 256 parts of the picture's width: a picture 200 wide with
    // an image width of 192 shows a cover 150 wide.
    const float drawnCoverWidth =
        float(FwFloatToInt(m_pictureWidth * float(coverImageWidth) / 256.0f));
    const float h = m_pictureHeight / 1.137f;
    // Half widths in float: an odd shadow width keeps its half unit.
    const float half = float(shadowWidth) / 2;
    const unsigned colour = (m_colour & 0x00FFFFFFu) | 0xBB000000u;
    // The strip is built lying down and turned upright by SetPosition. The opposite angles turn
    // the same edge of the texture towards the cover on both sides.
    const FwPoint points[4] = {FwPoint(-(h / 2 + 1), half, 0), FwPoint(h / 2 + 1, half, 0),
                               FwPoint(h / 2 + 1, -half, 0), FwPoint(-(h / 2 + 1), -half, 0)};
    const FwVector2 uvs[4] = {FwVector2(0, 0), FwVector2(1, 0), FwVector2(1, 1), FwVector2(0, 1)};
    g->SetAlphaBlendState(true);
    if (m_shadeTexture) g->SetTexture(&m_shadeTexture->GetMetaData());
    g->StartPosition();
    // With m_x 240, a cover 150 wide and a shadow 15 wide, the strips are centred at 157.5 and
    // 322.5, touching the cover's edges.
    const float cx = leftSide ? m_x - drawnCoverWidth / 2 - half : m_x + drawnCoverWidth / 2 + half;
    g->SetPosition(cx, m_y, leftSide ? 90.0f : -90.0f);
    g->DrawTexturedTriFan(points, uvs, 4, colour, false, false);
    g->ClearPosition();
    g->SetAlphaBlendState(false);
}
