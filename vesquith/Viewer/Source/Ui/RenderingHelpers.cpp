// Rendering helpers over the Graphics facade, and the AABB operations.
#include "Ui/RenderingHelpers.h"

#include <cmath>
#include <cstring>

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/ViewerGadgetRendererBase.h"

namespace {

// Draws textured images, overlays, stencils and debug frames through the Graphics singleton, and
// implements the bounding box arithmetic. The image overloads funnel into one that takes texture
// coordinates, which trims padding, sets texture and blending, and draws one rectangle or four
// quarters. Coordinates have y growing upwards; images are placed by their centre, while the glass
// overlay and the round-corner stencil take the lower left corner.
Graphics* G() {
    return Graphics::ms_pSingleton;
}

constexpr unsigned kWhite = 0xFFFFFFFFu;

float Empty() {
    const uint32_t bits = 0x7E967699u;  // 1.0e38
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// An empty box is inside out, with minimums at 1e38 and maximums at -1e38, so the first point
// added becomes both corners.
void AABB::Clear() {
    minX = minY = Empty();
    maxX = maxY = -Empty();
}
AABB& AABB::Add(Vector2 const& p) {
    if (!(p.x > minX)) minX = p.x;
    if (!(p.y > minY)) minY = p.y;
    if (!(p.x < maxX)) maxX = p.x;
    if (!(p.y < maxY)) maxY = p.y;
    return *this;
}
AABB& AABB::Add(AABB const& b) {
    Add(Vector2{b.minX, b.minY});
    return Add(Vector2{b.maxX, b.maxY});
}
// Scales about the origin, not the box's centre, so a box away from the origin also moves: 10 to
// 20 scaled by 2 becomes 20 to 40.
void AABB::Scale(float s) {
    minX *= s, minY *= s, maxX *= s, maxY *= s;
}
void AABB::Translate(Vector2 const& v) {
    minX += v.x, maxX += v.x, minY += v.y, maxY += v.y;
}
// The comparisons are strict: a point on an edge is not inside.
bool AABB::IsInside(Vector2 const& p) const {
    return minX < p.x && p.x < maxX && minY < p.y && p.y < maxY;
}
// Strict as well, so a box does not contain itself or one that shares an edge with it.
bool AABB::IsContainerOf(AABB const& b) const {
    return minX < b.minX && b.maxX < maxX && minY < b.minY && b.maxY < maxY;
}
// The boxes must overlap on both axes; sharing just an edge or a corner does not count.
bool AABB::IsTouching(AABB const& b) const {
    return minX < b.maxX && b.minX < maxX && minY < b.maxY && b.minY < maxY;
}

namespace RenderingHelpers {

// Share of the texture that holds picture, per axis: 480 visible of 512 gives 0.9375. A missing
// visible size counts as the full size, and a zero full size gives 1 instead of a division by
// zero. The texture must not be null.
FwVector2 UsedFraction(Texture const* texture) {
    TextureMetaData const& m = texture->GetMetaData();
    const float uw = m.visibleWidth > 0 ? float(m.visibleWidth) : float(m.width);
    const float uh = m.visibleHeight > 0 ? float(m.visibleHeight) : float(m.height);
    return FwVector2(m.width > 0 ? uw / float(m.width) : 1.0f,
                     m.height > 0 ? uh / float(m.height) : 1.0f);
}

// The cast is unchecked, so the resource must be one that holds a Texture. Null also stands for a
// texture that is not ready yet.
Texture* ReadyTexture(UiResources::IResource* resource) {
    Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
    return texture && texture->IsReady() ? texture : nullptr;
}

// The caller must have checked that Graphics exists and have set the texture. The quarters meet at
// (x, y) and at the middle of the texture range, so together they show the same picture as one
// rectangle.
void DrawQuarters(float x, float y, float w, float h, FwVector2 uv0, FwVector2 uv1,
                  unsigned int colour, void (*blend)(int, void*), void* user) {
    const FwVector2 mid((uv0.x + uv1.x) / 2, (uv0.y + uv1.y) / 2);
    // Order is top left, bottom right, top right, bottom left. The blend callback receives this
    // index before each draw, so reordering the rows would change which quarter its settings
    // reach.
    const struct {
        float x0, y0, u0, v0, x1, y1, u1, v1;
    } quarters[4] = {
        {x - w / 2, y + h / 2, uv0.x, uv0.y, x, y, mid.x, mid.y},
        {x, y, mid.x, mid.y, x + w / 2, y - h / 2, uv1.x, uv1.y},
        {x, y + h / 2, mid.x, uv0.y, x + w / 2, y, uv1.x, mid.y},
        {x - w / 2, y, uv0.x, mid.y, x, y - h / 2, mid.x, uv1.y},
    };
    for (int i = 0; i < 4; ++i) {
        if (blend) blend(i, user);
        auto const& q = quarters[i];
        G()->DrawTexturedRectangle(FwPoint(q.x0, q.y0, 0), FwPoint(q.x1, q.y1, 0),
                                   FwVector2(q.u0, q.v0), FwVector2(q.u1, q.v1), colour, false);
    }
}

void DrawImage(Texture const* texture, float x, float y, float width, float height, FwVector2 uv0,
               FwVector2 uv1) {
    if (!texture || !G()) return;
    // The used part of a padded texture, applied once here for both forms.
    const FwVector2 used = UsedFraction(texture);
    // A far corner of 1 on a texture with 480 of 512 columns in use becomes 0.9375, which keeps
    // the padding out of the picture.
    const FwVector2 far(uv1.x * used.x, uv1.y * used.y);
    G()->SetTexture(&texture->GetMetaData());
    G()->SetAlphaBlendState(true);
    // The longer side decides: exactly kSplitSide is still drawn whole.
    if (std::fmax(width, height) <= kSplitSide)
        G()->DrawTexturedRectangle(FwPoint(x - width / 2, y + height / 2, 0),
                                   FwPoint(x + width / 2, y - height / 2, 0), uv0, far, kWhite,
                                   false);
    else
        DrawQuarters(x, y, width, height, uv0, far, kWhite, nullptr, nullptr);
    // Blending is left off whatever it was before, so callers that need it must enable it again.
    G()->SetAlphaBlendState(false);
}

void DrawImage(Texture const* texture, float x, float y, float width, float height) {
    DrawImage(texture, x, y, width, height, FwVector2(0, 0), FwVector2(1, 1));
}

// Draws nothing until the resource's texture is ready, so it can be called while loading.
void DrawImage(UiResources::IResource* resource, float x, float y, float width, float height) {
    if (Texture* texture = ReadyTexture(resource)) DrawImage(texture, x, y, width, height);
}

void DrawImage1to1(UiResources::IResource* resource, float x, float y) {
    Texture* texture = ReadyTexture(resource);
    if (!texture) return;
    TextureMetaData const& m = texture->GetMetaData();
    DrawImage(texture, x, y, float(m.width), float(m.height), FwVector2(0, 0), FwVector2(1, 1));
}

// A translucent white band across the top whose lower edge slants: at height 100 it reaches down
// to 66 on the left and 75 on the right. Blending is not touched here; the caller switches it on
// around the call.
void DrawGlassOverlay(float x, float y, float width, float height) {
    if (!G()) return;
    const FwPoint fan[4] = {FwPoint(x, y + height, 0), FwPoint(x + width, y + height, 0),
                            FwPoint(x + width, y + 0.75f * height, 0),
                            FwPoint(x, y + 0.66f * height, 0)};
    Graphics::Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0x40FFFFFFu, fan[i].X(), fan[i].Y(), 0};
    G()->DrawFilledTriFan(v, 4, false);
}

// Five rectangles form a cross with a filled centre, leaving an r by r gap at each corner for a
// quarter disc. The radius should be at most half the shorter side, or the strips turn inside out.
void DrawRoundCornerStencil(float x, float y, float w, float h, float r) {
    if (!G()) return;
    const float strips[5][4] = {
        {x + r, y + h - r, x + w - r, y + h}, {x, y + r, x + r, y + h - r},
        {x + r, y + r, x + w - r, y + h - r}, {x + w - r, y + r, x + w, y + h - r},
        {x + r, y, x + w - r, y + r},
    };
    for (auto const& s : strips)
        G()->DrawTexturedRectangle(FwPoint(s[0], s[1], 0), FwPoint(s[2], s[3], 0), FwVector2(0, 0),
                                   FwVector2(1, 1), kWhite, false);
    // Corner centres and the angle each quarter disc starts at.
    const float corners[4][3] = {{x + r, y + h - r, 1.5707963f},
                                 {x + w - r, y + h - r, 0.0f},
                                 {x + r, y + r, 3.1415926f},
                                 {x + w - r, y + r, 4.7123889f}};
    for (auto const& c : corners) {
        Graphics::Vertex fan[7];
        fan[0] = {0, 0, 0, c[0], c[1], 0};
        for (int i = 0; i < 6; ++i) {
            // Six rim points, 18 degrees (0.3141592 radians) apart, make five steps and so exactly
            // the 90 degrees of one corner.
            const float a = c[2] + 0.3141592f * float(i);
            fan[1 + i] = {0, 0, 0, c[0] + r * std::cos(a), c[1] + r * std::sin(a), 0};
        }
        G()->DrawFilledTriFan(fan, 7, false);
    }
}

void DrawHotspotFrame(ViewerGadgetRendererBase const* renderer, unsigned int colour,
                      unsigned int lineWidth) {
    // Bounds hold a centre and a size: x 100 with width 40 gives edges at 80 and 120. Without a
    // renderer or bounds nothing is drawn.
    UiSystem::RendererBounds const* b = renderer ? renderer->GetBounds() : nullptr;
    if (!b || !G()) return;
    const float left = b->x - b->width / 2, right = b->x + b->width / 2;
    const float top = b->y + b->height / 2, bottom = b->y - b->height / 2;
    if (left < 0 || top < 0 || top > 272.0f || right > 480.0f) colour = 0x800000FFu;
    G()->SetAlphaBlendState(true);
    G()->DrawWireframeRectangle(FwPoint(left, top, 0), FwPoint(right, bottom, 0), colour,
                                float(lineWidth), false);
    G()->SetAlphaBlendState(false);
}

void RotateAboutZ(float angle, float& x, float& y) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Both inputs are copied because x is overwritten before y is computed. The angle is in
    // radians, and a quarter turn takes (1, 0) to (0, 1).
    const float ox = x, oy = y;
    x = c * ox - s * oy;
    y = c * oy + s * ox;
}

}  // namespace RenderingHelpers
