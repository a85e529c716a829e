// The fonts' glyph pairs drawn as textured rectangles with alpha blending, y measured downward.
#include "Graphics/GraphicsGlyphCanvas.h"

#include <cstddef>

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"

static_assert(sizeof(GlyphVertex) == sizeof(Graphics::Vertex) &&
                  offsetof(GlyphVertex, colour) == offsetof(Graphics::Vertex, colour) &&
                  offsetof(GlyphVertex, x) == offsetof(Graphics::Vertex, x),
              "the fonts write the graphics' vertex layout");

namespace {

Graphics::Vertex* AsGraphics(GlyphVertex* vertices) {
    return reinterpret_cast<Graphics::Vertex*>(vertices);
}

}  // namespace

GlyphVertex* GraphicsGlyphCanvas::AllocVertices(unsigned count) {
    return reinterpret_cast<GlyphVertex*>(Graphics::AllocVertices(count));
}

void GraphicsGlyphCanvas::FreeVertices(GlyphVertex* vertices) {
    Graphics::FreeVertices(AsGraphics(vertices));
}

void GraphicsGlyphCanvas::DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) {
    Graphics* graphics = Graphics::ms_pSingleton;
    if (!graphics) return;
    graphics->SetTexture(TexturePtr(sheet));
    graphics->SetAlphaBlendState(true);
    graphics->DrawTexturedRectangleVertices(AsGraphics(vertices), count, true);
    graphics->SetAlphaBlendState(false);
}

void GraphicsGlyphCanvas::Install() {
    static GraphicsGlyphCanvas canvas;
    GlyphCanvas::ms_current = &canvas;
}

void GraphicsGlyphCanvas::Uninstall() {
    GlyphCanvas::ms_current = nullptr;
}
