// GraphicsGlyphCanvas: the bitmap fonts' glyph drawing over the graphics facade.
#pragma once

#include "Fonts/GlyphCanvas.h"

class GraphicsGlyphCanvas : public GlyphCanvas {
public:
    ~GraphicsGlyphCanvas() override;
    // The vertices of one print at a time come from one block kept from print to print, so
    // that text costs no allocation once the longest print has been made; a print begun while
    // that block is in use gets a block of its own.
    GlyphVertex* AllocVertices(unsigned count) override;
    void FreeVertices(GlyphVertex* vertices) override;
    void DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) override;

    // Makes the fonts draw through the graphics (after their start-up), and stop again; the
    // kept block goes with the stop.
    static void Install();
    static void Uninstall();

private:
    void Release();

    GlyphVertex* m_kept = nullptr;
    unsigned m_capacity = 0;
    bool m_inUse = false;
};
