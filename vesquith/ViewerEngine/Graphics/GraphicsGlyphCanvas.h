// GraphicsGlyphCanvas: the bitmap fonts' glyph drawing over the graphics facade.
#pragma once

#include "Fonts/GlyphCanvas.h"

class GraphicsGlyphCanvas : public GlyphCanvas {
public:
    GlyphVertex* AllocVertices(unsigned count) override;
    void FreeVertices(GlyphVertex* vertices) override;
    void DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) override;

    // Makes the fonts draw through the graphics (after their start-up), and stop again.
    static void Install();
    static void Uninstall();
};
