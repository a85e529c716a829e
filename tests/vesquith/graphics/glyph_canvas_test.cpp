// The fonts' glyph canvas: one kept block for the vertices of print after print, a block of
// its own for a print begun while the kept one is in use, and growth for a longer print.
#include "Graphics/GraphicsGlyphCanvas.h"
#include "graphics_fixture.h"

namespace graphics_test {
namespace {

TEST(GlyphCanvasTest, PrintAfterPrintReusesOneBlockAndANestedPrintGetsItsOwn) {
    GraphicsGlyphCanvas canvas;
    GlyphVertex* first = canvas.AllocVertices(8);
    ASSERT_NE(first, nullptr);
    canvas.FreeVertices(first);
    EXPECT_EQ(canvas.AllocVertices(6), first) << "a shorter print takes the kept block";

    GlyphVertex* nested = canvas.AllocVertices(4);
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested, first);
    nested[3] = GlyphVertex{1, 1, kRed, 4, 4, 0};  // its own memory, writable
    canvas.FreeVertices(nested);
    canvas.FreeVertices(first);

    GlyphVertex* longer = canvas.AllocVertices(1000);
    ASSERT_NE(longer, nullptr);
    longer[999] = GlyphVertex{1, 1, kRed, 4, 4, 0};
    canvas.FreeVertices(longer);
    EXPECT_EQ(canvas.AllocVertices(900), longer);
    canvas.FreeVertices(longer);
}

}  // namespace
}  // namespace graphics_test
