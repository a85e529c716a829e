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

GraphicsGlyphCanvas::~GraphicsGlyphCanvas() {
    Release();
}

GlyphVertex* GraphicsGlyphCanvas::AllocVertices(unsigned count) {
    if (m_inUse) return reinterpret_cast<GlyphVertex*>(Graphics::AllocVertices(count));
    if (count > m_capacity) {
        // Grown to at least twice the old size, so a rising print length reallocates rarely.
        const unsigned grown = m_capacity > count / 2 ? 2 * m_capacity : count;
        GlyphVertex* block = reinterpret_cast<GlyphVertex*>(Graphics::AllocVertices(grown));
        if (!block) return nullptr;
        Release();
        m_kept = block;
        m_capacity = grown;
    }
    m_inUse = true;
    return m_kept;
}

void GraphicsGlyphCanvas::FreeVertices(GlyphVertex* vertices) {
    if (vertices && vertices == m_kept)
        m_inUse = false;
    else
        Graphics::FreeVertices(AsGraphics(vertices));
}

void GraphicsGlyphCanvas::Release() {
    Graphics::FreeVertices(AsGraphics(m_kept));
    m_kept = nullptr;
    m_capacity = 0;
    m_inUse = false;
}

void GraphicsGlyphCanvas::DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) {
    Graphics* graphics = Graphics::ms_pSingleton;
    if (!graphics) return;
    graphics->SetTexture(TexturePtr(sheet));
    graphics->SetAlphaBlendState(true);
    graphics->DrawTexturedRectangleVertices(AsGraphics(vertices), count, true);
    graphics->SetAlphaBlendState(false);
}

namespace {

// Never destroyed: its block goes back in Uninstall, while the engine's allocator is still up.
GraphicsGlyphCanvas& TheCanvas() {
    static GraphicsGlyphCanvas* const canvas = new GraphicsGlyphCanvas;
    return *canvas;
}

}  // namespace

void GraphicsGlyphCanvas::Install() {
    GlyphCanvas::ms_current = &TheCanvas();
}

void GraphicsGlyphCanvas::Uninstall() {
    if (GlyphCanvas::ms_current == &TheCanvas()) GlyphCanvas::ms_current = nullptr;
    TheCanvas().Release();
}
