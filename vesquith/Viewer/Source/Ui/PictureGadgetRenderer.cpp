// The picture renderer: attributes, the texture lookup and the rectangle, quarter, quadrilateral
// and rotated forms.
#include "Ui/PictureGadgetRenderer.h"

#include <cmath>
#include <cstring>

#include "Fp/FwMem.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/RenderingHelpers.h"
#include "UiSystem/source/DataPlug.h"

namespace {

Graphics* G() {
    return Graphics::ms_pSingleton;
}

// Gives a constructed copy of the value, or null when the allocation fails, which is why users
// test the pointers. The blocks are freed without a destructor call, so T must be a plain value
// type.
template <class T>
T* NewBlock(T const& value) {
    void* block = FwMem::CallAllocCallback(sizeof(T), 16, __FILE__, __LINE__);
    return block ? new (block) T(value) : nullptr;
}

}  // namespace

PictureGadgetRenderer::PictureGadgetRenderer() : m_rotation(NewBlock(0.0f)) {
    for (FwVector4*& corner : m_corners.corner) corner = NewBlock(FwVector4(0, 0, 0, 0));
}

PictureGadgetRenderer::~PictureGadgetRenderer() {
    // The picture owns its adopted plug and releases it here or when AdoptDataPlug replaces it.
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
    for (FwVector4* corner : m_corners.corner) FwMem::CallFreeCallback(corner);
    FwMem::CallFreeCallback(m_rotation);
}

bool PictureGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ParseWithoutAnimations(p);
    ParseAnim(p);
    return true;
}

void PictureGadgetRenderer::ParseWithoutAnimations(UiSystem::UiAttributeParser* p) {
    // A missing attribute leaves the member as it was, and the member's present value is also the
    // fallback passed to the parser.
    auto value = [p](const char* name, float& out) {
        if (p->FindAttribute(name)) out = p->GetAttributeValueFloat(out);
    };
    // The presence of "x" alone chooses the form: with it the picture is a centre and a size,
    // without it four corners.
    if (p->FindAttribute("x")) {
        m_rectangleMode = true;
        value("x", m_x);
        value("y", m_y);
        value("width", m_pictureWidth);
        value("height", m_pictureHeight);
        // The size is scaled at once, but x and y wait for ReadRelative below, since a relative
        // picture's position is a fraction and must not be scaled.
        m_pictureWidth = ScreenX(m_pictureWidth);
        m_pictureHeight = ScreenY(m_pictureHeight);
    } else {
        m_rectangleMode = false;
        static const char* const kNames[4][2] = {
            {"tlx", "tly"}, {"trx", "try"}, {"blx", "bly"}, {"brx", "bry"}};
        // These carry over from corner to corner, so a corner without an x attribute repeats the
        // one before, and a y counts only beside its x. With tlx 10, tly 200 and trx 110 but no
        // try, the top right corner is (110, 200).
        float cx = 0, cy = 0;
        for (int i = 0; i < 4; ++i) {
            if (p->FindAttribute(kNames[i][0])) {
                cx = p->GetAttributeValueFloat(0);
                if (p->FindAttribute(kNames[i][1])) cy = p->GetAttributeValueFloat(0);
            }
            if (m_corners.corner[i])
                *m_corners.corner[i] = FwVector4(ScreenX(cx), ScreenY(cy), 0, 0);
        }
    }
    value("clipw", m_clipWidth);
    value("cliph", m_clipHeight);
    m_clipWidth = ScreenX(m_clipWidth);
    m_clipHeight = ScreenY(m_clipHeight);
    if (!ReadRelative(p)) {
        m_x = ScreenX(m_x);
        m_y = ScreenY(m_y);
    }
    if (p->FindAttribute("col")) ReadColourAttribute(p, m_colour);
    if (p->FindAttribute("rotation")) {
        const int degrees = p->GetAttributeValueS32(0);
        // The angle is kept as a fraction of a turn, 90 degrees as 0.25; DrawRotated turns it back
        // into degrees.
        if (degrees != 0 && m_rotation) *m_rotation = float(degrees) / 360.0f;
    }
    value("rotspeed", m_rotationSpeed);
    m_filtered = p->FindAttribute("filtered") && p->GetAttributeValue() &&
                 std::strcmp(p->GetAttributeValue(), "true") == 0;
}

// Takes over the plug and releases the one held before.
void PictureGadgetRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
    m_plug = plug;
}

bool PictureGadgetRenderer::UpdateWithRendererContext(UiSystem::IGadgetRendererContext* c) {
    // Without a context there is nothing to inherit, so the plain Update runs.
    if (!c) return Update();
    return ViewerGadgetRendererBase::UpdateWithRendererContext(c);
}

UiSystem::IGadgetRendererContext* PictureGadgetRenderer::GetRendererContext() {
    ViewerGadgetRendererBase::GetRendererContext();
    // The opacity is the colour's top byte as a number from 0 to 255, not 0 to 1: 0x80FFFFFF gives
    // 128.
    m_positionContext.opacity = float(m_colour >> 24);
    return &m_positionContext;
}

void PictureGadgetRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    // A context at x 100 with width 400 and m_relX 0.25 puts the picture's centre at 200.
    SetAbsolutePosition(FwVector4(c->x + c->width * m_relX, c->y + c->height * m_relY, 0, 0));
}

void PictureGadgetRenderer::SetVerts(DynamicVerts const* corners) {
    if (!corners) return;
    // Copies the values into the picture's own blocks, so the caller keeps its corners. A corner
    // that is null on either side is skipped.
    for (int i = 0; i < 4; ++i)
        if (m_corners.corner[i] && corners->corner[i]) *m_corners.corner[i] = *corners->corner[i];
}

// The plug's text is the id of the resource to show. Null when the plug, the gadget, the text or
// the resource is missing.
UiResources::IResource* PictureGadgetRenderer::PluggedResource() const {
    if (!m_plug || !GetGadget()) return nullptr;
    UiSystem::DataPlug<String>* text = m_plug->GetPlug<String>();
    if (!text || !text->GetValue().Begin()) return nullptr;
    return GetGadget()->FindResource(text->GetValue().Begin());
}

bool PictureGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    if (UiResources::IResource* resource = PluggedResource()) {
        if (m_pictureWidth == -1.0f && m_pictureHeight == -1.0f) {
            RenderingHelpers::DrawImage1to1(resource, m_x, m_y);
            return true;
        }
        if (Texture* texture = RenderingHelpers::ReadyTexture(resource)) {
            if (G()) G()->SetTexture(&texture->GetMetaData());
            // The picture is split into quarters when its longer side on the screen exceeds the
            // limit; DrawTexture decides by the texture's size instead.
            Draw(true, std::fmax(m_pictureWidth, m_pictureHeight) > RenderingHelpers::kSplitSide,
                 false, false);
            return true;
        }
    }
    // Reached without a resource and also while its texture is not ready: a plain rectangle in
    // m_colour stands in.
    Draw(false, false, false, false);
    return true;
}

void PictureGadgetRenderer::DrawBusy() const {
    Texture* busy =
        RenderingHelpers::ReadyTexture(GetGadget() ? GetGadget()->FindResource("busy") : nullptr);
    if (busy && G()) G()->SetTexture(&busy->GetMetaData());
    if (G()) G()->SetTextureFiltering(true);
    // Without a ready busy texture this draws the plain rectangle, where DrawResource draws
    // nothing.
    Draw(busy != nullptr, false, false, false);
    if (G()) G()->SetTextureFiltering(false);
}

void PictureGadgetRenderer::DrawResource(char const* id, bool filtered) const {
    Texture* texture =
        RenderingHelpers::ReadyTexture(GetGadget() ? GetGadget()->FindResource(id) : nullptr);
    if (!texture || !G()) return;
    G()->SetTexture(&texture->GetMetaData());
    if (filtered) G()->SetTextureFiltering(true);
    Draw(true, false, false, false);
    if (filtered) G()->SetTextureFiltering(false);
}

void PictureGadgetRenderer::DrawTexture(Texture const& texture, bool blendA, bool blendB) const {
    if (!G()) return;
    G()->SetTexture(&texture.GetMetaData());
    TextureMetaData const& m = texture.GetMetaData();
    // The longer side of the texture decides: 64 by 64 is drawn whole, 65 by 10 in quarters.
    Draw(true, (m.width > m.height ? m.width : m.height) > 64, blendA, blendB);
}

// True adds the picture to what is behind it, false is ordinary alpha blending. The quarter
// drawings finish with false, so that the additive mode does not reach later drawing.
void PictureGadgetRenderer::SetTextureBlending(bool flag) const {
    if (!G()) return;
    if (flag) {
        G()->SetTextureBlending(Graphics::kBlendAdd, Graphics::kBlendSrcAlpha, Graphics::kBlendOne);
        G()->SetTextureFormatExpansion(false);
    } else {
        G()->SetTextureBlending(Graphics::kBlendAdd, Graphics::kBlendSrcAlpha,
                                Graphics::kBlendInvSrcAlpha);
        G()->SetTextureFormatExpansion(true);
    }
}

// The caller must have set the texture when textured is true. The corner form is tested before the
// rotation, so a picture given by corners is never turned. The blend flags matter only when split
// is true, and a rotated picture uses neither split, clip nor custom texture coordinates.
void PictureGadgetRenderer::Draw(bool textured, bool split, bool blendA, bool blendB) const {
    if (!G()) return;
    const float x = m_x, y = m_y, w = m_pictureWidth, h = m_pictureHeight;
    if (!textured) {
        G()->SetAlphaBlendState(true);
        G()->DrawFilledRectangle(FwPoint(x - w / 2, y + h / 2, 0), FwPoint(x + w / 2, y - h / 2, 0),
                                 m_colour, false);
        G()->SetAlphaBlendState(false);
        return;
    }
    G()->SetAlphaBlendState(true);
    if (m_filtered) G()->SetTextureFiltering(true);
    // The rotation advances with each textured draw, not in Update, so its speed is per drawn
    // frame. This const method can change it because the value lives in a separate block.
    if (m_rotationSpeed != 0 && m_rotation) {
        *m_rotation += m_rotationSpeed;
        if (*m_rotation > 1.0f) *m_rotation = 0.0f;
    }
    if (!m_rectangleMode) {
        if (!split) {
            FwPoint points[4];
            // The corners are stored top left, top right, bottom left, bottom right, which is the
            // order a triangle strip needs to cover the whole shape.
            for (int i = 0; i < 4; ++i) {
                FwVector4 const& c = *m_corners.corner[i];
                points[i] = FwPoint(c.x, c.y, c.z);
            }
            const FwVector2 uvs[4] = {FwVector2(0, 0), FwVector2(1, 0), FwVector2(0, 1),
                                      FwVector2(1, 1)};
            G()->DrawTexturedTriStrip(points, uvs, 4, m_colour, false, false);
        } else {
            DrawQuad(blendA, blendB);
        }
    } else if (GetRotation() == 0) {
        // Clipping needs both sizes; a zero in either turns it off.
        const bool clip = m_clipWidth != 0 && m_clipHeight != 0;
        if (clip) {
            // The region is centred on the picture, but its y counts from the opposite screen
            // edge. With a screen height of 544, y 300 and a clip height of 100 it starts at 544 -
            // 300 - 50 = 194.
            G()->SetScissorRegion(FwFloatToInt(x - m_clipWidth / 2),
                                  FwFloatToInt(Platform::ms_screenHeight - y - m_clipHeight / 2),
                                  FwFloatToInt(m_clipWidth), FwFloatToInt(m_clipHeight), false);
            G()->SetScissorTest(true);
        }
        if (!split)
            G()->DrawTexturedRectangle(FwPoint(x - w / 2, y + h / 2, 0),
                                       FwPoint(x + w / 2, y - h / 2, 0),
                                       m_customUv ? m_uvMin : FwVector2(0, 0),
                                       m_customUv ? m_uvMax : FwVector2(1, 1), m_colour, false);
        else
            DrawRectangle(blendA, blendB, nullptr, nullptr, nullptr, false);
        // Left on, the scissor would cut whatever is drawn next.
        if (clip) G()->SetScissorTest(false);
    } else {
        DrawRotated();
    }
    G()->SetAlphaBlendState(false);
    if (m_filtered) G()->SetTextureFiltering(false);
}

namespace {

// Carries the picture and its two blend choices through the callback's void pointer. It lives on
// DrawRectangle's stack, so it serves only during that call.
struct QuarterBlend {
    PictureGadgetRenderer const* picture;
    bool a, b;
};

// Quarters in order top left (A), bottom right (B), top right (B), bottom left (A).
void BlendQuarter(int quarter, void* user) {
    auto* q = static_cast<QuarterBlend*>(user);
    q->picture->SetTextureBlending(quarter == 0 || quarter == 3 ? q->a : q->b);
}

}  // namespace

void PictureGadgetRenderer::DrawRectangle(bool blendA, bool blendB, float* px, float* py,
                                          float* pwidth, bool ignoreCustomUv) const {
    // The given place and width count only when all three pointers are set; otherwise the
    // picture's own are used. The height is always the picture's.
    const bool given = px && py && pwidth;
    const float x = given ? *px : m_x, y = given ? *py : m_y, w = given ? *pwidth : m_pictureWidth;
    const bool custom = m_customUv && !ignoreCustomUv;
    QuarterBlend blend{this, blendA, blendB};
    RenderingHelpers::DrawQuarters(x, y, w, m_pictureHeight, custom ? m_uvMin : FwVector2(0, 0),
                                   custom ? m_uvMax : FwVector2(1, 1), m_colour, BlendQuarter,
                                   &blend);
    SetTextureBlending(false);
}

void PictureGadgetRenderer::DrawQuad(bool blendA, bool blendB) const {
    if (!G()) return;
    FwVector4 const &tl = *m_corners.corner[0], &tr = *m_corners.corner[1],
                    &bl = *m_corners.corner[2], &br = *m_corners.corner[3];
    // The point where the quarters meet takes x from the middle of the top edge and y from the
    // middle of the left edge: corners (0, 100), (200, 100) and (0, 0) give (100, 50).
    const float cx = (tl.x + tr.x) / 2, cy = (tl.y + bl.y) / 2;
    // The left quarters take blendA and the right ones blendB, as in BlendQuarter. Each quarter
    // lists its points going round its outline, as a triangle fan needs; a strip's order would
    // leave part of it uncovered.
    const struct {
        bool blend;
        float v[4][4];  // x, y, u, v
    } fans[4] = {
        {blendA,
         {{tl.x, tl.y, 0, 0}, {tl.x, cy, 0, 0.5f}, {cx, cy, 0.5f, 0.5f}, {cx, tr.y, 0.5f, 0}}},
        {blendB,
         {{cx, cy, 0.5f, 0.5f}, {cx, tr.y, 0.5f, 0}, {tr.x, tr.y, 1, 0}, {tr.x, cy, 1, 0.5f}}},
        {blendB,
         {{tr.x, cy, 1, 0.5f}, {br.x, br.y, 1, 1}, {cx, br.y, 0.5f, 1}, {cx, cy, 0.5f, 0.5f}}},
        {blendA,
         {{cx, br.y, 0.5f, 1}, {cx, cy, 0.5f, 0.5f}, {tl.x, cy, 0, 0.5f}, {bl.x, bl.y, 0, 1}}},
    };
    for (auto const& fan : fans) {
        SetTextureBlending(fan.blend);
        FwPoint points[4];
        FwVector2 uvs[4];
        for (int i = 0; i < 4; ++i) {
            points[i] = FwPoint(fan.v[i][0], fan.v[i][1], 0);
            uvs[i] = FwVector2(fan.v[i][2], fan.v[i][3]);
        }
        G()->DrawTexturedTriFan(points, uvs, 4, m_colour, false, false);
    }
    SetTextureBlending(false);
}

void PictureGadgetRenderer::DrawRotated() const {
    if (!G()) return;
    const float w = m_pictureWidth, h = m_pictureHeight;
    // The points are centred on the origin because SetPosition supplies both the place and the
    // angle, so the picture turns about its centre. They go round the outline for the fan, and the
    // texture coordinates must keep the same order.
    const FwPoint points[4] = {FwPoint(-w / 2, h / 2, 0), FwPoint(w / 2, h / 2, 0),
                               FwPoint(w / 2, -h / 2, 0), FwPoint(-w / 2, -h / 2, 0)};
    const FwVector2 uvs[4] = {FwVector2(0, 0), FwVector2(1, 0), FwVector2(1, 1), FwVector2(0, 1)};
    G()->StartPosition();
    // A quarter turn, 0.25, becomes -90 degrees.
    G()->SetPosition(m_x, m_y, GetRotation() * -360.0f);
    G()->DrawTexturedTriFan(points, uvs, 4, m_colour, false, false);
    G()->ClearPosition();
}
