// GlyphCanvas: the drawing the bitmap fonts ask of the graphics layer, which installs one.
#pragma once

class Texture;

// The graphics layer's 24-byte vertex as the fonts write it: texture coordinates, ABGR colour,
// position.
struct GlyphVertex {
    float u, v;
    unsigned colour;
    float x, y, z;
};
static_assert(sizeof(GlyphVertex) == 24, "the layout the GPU reads");

class GlyphCanvas {
public:
    virtual ~GlyphCanvas() = default;
    // Ordinary memory for the vertices of one print (null when there is none).
    virtual GlyphVertex* AllocVertices(unsigned count) = 0;
    virtual void FreeVertices(GlyphVertex* vertices) = 0;
    // Binds the sheet, switches alpha blending on, draws one rectangle per vertex pair (the
    // second vertex the opposite corner, y measured downward), switches alpha blending off.
    virtual void DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) = 0;

    // The canvas prints draw on; without one nothing is drawn.
    static GlyphCanvas* ms_current;
};
