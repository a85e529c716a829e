// Stateless drawing helpers shared by renderers (textures into boxes, 1:1 images, glass sheen,
// rounded stencil shapes, hit-box outlines, point rotation) and a 2D axis-aligned box.
#pragma once

#include "Fp/FwMath.h"
#include "UiSystem/source/UiResources.h"

class Texture;
class ViewerGadgetRendererBase;

struct Vector2 {
    float x = 0, y = 0;
};

class AABB {
public:
    AABB() { Clear(); }
    void Clear();
    AABB& Add(Vector2 const& p);
    AABB& Add(AABB const& b);
    void Scale(float s);
    void Translate(Vector2 const& v);
    bool IsInside(Vector2 const& p) const;
    bool IsContainerOf(AABB const& b) const;
    bool IsTouching(AABB const& b) const;

    float minX, minY, maxX, maxY;
};

namespace RenderingHelpers {

// Boxes up to this side are drawn in one piece, larger ones in four quarters.
constexpr float kSplitSide = 64.0f;

// The used part of a texture as a fraction of its size (1, 1 unless it was padded).
FwVector2 UsedFraction(Texture const* texture);
// The texture of a resource when it exists and is ready, else null.
Texture* ReadyTexture(UiResources::IResource* resource);

void DrawImage(Texture const* texture, float x, float y, float width, float height, FwVector2 uv0,
               FwVector2 uv1);
void DrawImage(Texture const* texture, float x, float y, float width, float height);
void DrawImage(UiResources::IResource* resource, float x, float y, float width, float height);
void DrawImage1to1(UiResources::IResource* resource, float x, float y);
// Four textured quarter rectangles meeting at (x, y) and at the middle of uv0..uv1, in the
// order top left, bottom right, top right, bottom left; `blend` (may be null) runs before each
// with its quarter's index.
void DrawQuarters(float x, float y, float width, float height, FwVector2 uv0, FwVector2 uv1,
                  unsigned int colour, void (*blend)(int quarter, void* user), void* user);
void DrawGlassOverlay(float x, float y, float width, float height);
void DrawRoundCornerStencil(float x, float y, float width, float height, float radius);
void DrawHotspotFrame(ViewerGadgetRendererBase const* renderer, unsigned int colour,
                      unsigned int lineWidth);
void RotateAboutZ(float angle, float& x, float& y);

}  // namespace RenderingHelpers
