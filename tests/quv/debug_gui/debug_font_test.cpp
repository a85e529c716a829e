// The built-in debug font: unpacking, pixels, text vertices, the nestable shader binding, the
// 2D set-up and drawing into a target.
#include "debug_gui/debug_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "debug_gui/debug_font_data.h"

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
namespace font = quv::graph::debug_gui::embedded_debug_font;
using quv::math::v2;
using quv::math::v4;

// Overlay vertices pack a screen position into x and y and a texture coordinate into z and w, so
// one v4 is a complete vertex.
void ExpectV4(const v4& got, float x, float y, float u, float v) {
    EXPECT_FLOAT_EQ(got.extract_x(), x);
    EXPECT_FLOAT_EQ(got.extract_y(), y);
    EXPECT_FLOAT_EQ(got.extract_z(), u);
    EXPECT_FLOAT_EQ(got.extract_w(), v);
}

// The texture is 512 by 64 with one byte per texel. Cells are 9 by 18 in two rows, which fill
// texel rows 0 to 35. Column 0 must be blank because each cell keeps its first column free of ink.
TEST(DebugFontData, UnpacksIntoTheTextureLayout) {
    std::vector<unsigned char> pixels;
    font::decompress(pixels);
    ASSERT_EQ(pixels.size(), 512u * 64u);
    for (int y = 0; y < 36; ++y) EXPECT_EQ(pixels[y * 512], 0) << y;
    EXPECT_EQ(pixels[63 * 512 + 511], 255);
    EXPECT_EQ(pixels[40 * 512 + 100], 255);  // filler below the cells
    // Entry 94 is character 126, as the table starts at the space. 56 cells fit across 512 texels,
    // so 94 = 56 + 38 lands in the second row at x = 38 * 9 = 342, with v running from 18 to 36.
    const font::Char& last = font::char_data[94];
    EXPECT_FLOAT_EQ(last._uv0.extract_x(), 342.0f / 512);
    EXPECT_FLOAT_EQ(last._uv0.extract_y(), 18.0f / 64);
    EXPECT_FLOAT_EQ(last._uv2.extract_x(), 351.0f / 512);
    EXPECT_FLOAT_EQ(last._uv2.extract_y(), 36.0f / 64);
    // Glyph 33 ('A') row r sits upside down: texel row 17 - r of its cell.
    const int x0 = 9 * 33;
    // The extra 1 in the texel index steps over the cell's blank first column, so glyph pixel 0 of
    // 'A' is read at texel x = 297 + 1.
    for (int r = 0; r < 18; ++r) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(pixels[(17 - r) * 512 + x0 + 1 + x] != 0, font::GetFontPixel('A', x, r) == 1);
        }
    }
}

// GetFontPixel must accept any coordinate and any char value. Where char is signed, char(128) and
// char(255) arrive as negative numbers, so a range check on the upper end alone would index before
// the table.
TEST(DebugFontData, GetFontPixelIsZeroOutsideGlyphsAndCharacters) {
    const struct {
        char c;
        int x, y;
    } cases[] = {{'A', -1, 5}, {'A', 16, 5}, {'A', 8, 5},       {'A', 3, -1},     {'A', 3, 18},
                 {31, 3, 8},   {127, 3, 8},  {char(128), 3, 8}, {char(255), 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.c) << " " << c.x << "," << c.y);
        EXPECT_EQ(font::GetFontPixel(c.c, c.x, c.y), 0);
    }
    // Sixteen columns are twice the glyph width, so the blank result is checked both inside the
    // space's cell data and beyond it.
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_EQ(font::GetFontPixel(' ', x, y), 0);
    }
}

// The tool packs the text art kept with the sources: every "#" comes back as ink.
TEST(DebugFontData, TextArtRoundTripsThroughTheTable) {
    // If the art can't be opened, the loop body never runs and the glyph count at the end is what
    // fails.
    std::ifstream in(KIV_DEBUG_FONT_ART);
    std::string line;
    int glyphs = 0, ink = 0;
    while (std::getline(in, line)) {
        // A header carries the character code in decimal from position 6 on: "glyph 65" selects
        // 'A'. The 18 lines that follow it are its pixel rows, top row first.
        if (line.rfind("glyph ", 0) != 0) continue;
        const char c = char(std::stoi(line.substr(6)));
        for (int y = 0; y < 18; ++y) {
            // A truncated glyph stops the test here. Each row must be at least eight characters
            // wide, since line[0] to line[7] are read without a length check.
            ASSERT_TRUE(std::getline(in, line));
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(font::GetFontPixel(c, x, y), line[x] == '#' ? 1 : 0) << int(c);
                ink += line[x] == '#';
            }
        }
        ++glyphs;
    }
    // Codes 32 to 126 make 95 characters.
    EXPECT_EQ(glyphs, 95);
    // Blank art would agree with a blank table, so a floor of more than ten ink pixels per glyph
    // on average rules that match out.
    EXPECT_GT(ink, 95 * 10);
}

class DebugFontTest : public GpuTest {
protected:
    // The overlay holds GPU objects, so it has to go before the base fixture takes the GPU layer
    // down. It also gives each test a fresh font state.
    void TearDown() override {
        dg::Shutdown();
        GpuTest::TearDown();
    }
    // The vertices of the last one-call draw of the overlay's array.
    static std::vector<v4> LastDrawn() {
        // The fake GPU counters keep the raw stream and index pointers of the last draw. Both are
        // turned back into a vertex position in the overlay's own array, so this needs a draw made
        // from that array beforehand.
        auto& imm = dg::get_local()->m_direct_mode;
        const auto* identity =
            static_cast<const uint16_t*>(arl::Gl().get_default_index_array()->Address());
        const KivTestGxmCounters c = Counters();
        const v4* base = static_cast<const v4*>(imm.getVertexArray().Address());
        // A draw may start further on by moving the stream pointer, the index pointer or both, so
        // the two offsets are added. A stream at the base with indices starting 8 entries in gives
        // first = 8.
        const size_t first = size_t(static_cast<const v4*>(c.lastVertexStream) - base) +
                             size_t(static_cast<const uint16_t*>(c.lastIndexData) - identity);
        return std::vector<v4>(base + first, base + first + c.lastIndexCount);
    }
    // The vertex program's set-up object is non-null just while the program is bound, which makes
    // it a direct probe for the outermost push and pop.
    static bool ProgramsBound() {
        return dg::get_local()->m_shader_pair.vert().params().m_setup_data.m_setup_obj != nullptr;
    }
};

// Each character becomes four vertices. The pen's y is the top of the cell and y grows upwards, so
// a cell at y = 100 reaches down to 82. Because glyphs are stored upside down, the top left vertex
// takes _uv3 and the bottom right one _uv1.
TEST_F(DebugFontTest, DrawTextMakesOneStripOfCells) {
    EXPECT_FLOAT_EQ(dg::CharSize().extract_x(), 9);
    EXPECT_FLOAT_EQ(dg::CharSize().extract_y(), 18);
    // Two advances of 9 move the pen from x = 10 to 28, and y stays on the same line.
    v2 end = dg::DrawText("AB", v2(10, 100));
    EXPECT_FLOAT_EQ(end.extract_x(), 28);
    EXPECT_FLOAT_EQ(end.extract_y(), 100);
    std::vector<v4> v = LastDrawn();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(Counters().lastPrimitive, uint32_t(arl::TRIANGLE_STRIP));
    const font::Char& a = font::char_data[33];
    const font::Char& b = font::char_data[34];
    ExpectV4(v[0], 10, 100, a._uv3.extract_x(), a._uv3.extract_y());
    ExpectV4(v[7], 28, 82, b._uv1.extract_x(), b._uv1.extract_y());

    // A line feed returns x to the starting value and lowers y by 18, giving 50 - 18 = 32. It adds
    // no vertices, so three characters still make just eight.
    end = dg::DrawText("a\nb", v2(0, 50));
    EXPECT_FLOAT_EQ(end.extract_x(), 9);
    EXPECT_FLOAT_EQ(end.extract_y(), 32);
    v = LastDrawn();
    ASSERT_EQ(v.size(), 8u);
    ExpectV4(v[0], 0, 50, font::char_data['a' - 32]._uv3.extract_x(),
             font::char_data['a' - 32]._uv3.extract_y());
    EXPECT_FLOAT_EQ(v[4].extract_y(), 32);
    EXPECT_FLOAT_EQ(v[7].extract_x(), 9);
    EXPECT_FLOAT_EQ(v[7].extract_y(), 14);
}

// Three line feeds lower the pen by 3 * 18 = 54, from 60 to 6, without issuing a draw.
TEST_F(DebugFontTest, LineFeedsOnlyDrawNothingAndOtherBytesAreSpaces) {
    kivTestResetGxmCounters();
    v2 end = dg::DrawText("\n\n\n", v2(5, 60));
    EXPECT_EQ(Counters().draws, 0u);
    EXPECT_FLOAT_EQ(end.extract_x(), 5);
    EXPECT_FLOAT_EQ(end.extract_y(), 6);
    // The explicit length makes the zero byte count as a character too: five bytes advance 5 * 9 =
    // 45 and make 20 vertices.
    const char odd[] = {1, 127, char(128), char(255), 0};
    end = dg::DrawText(odd, 5, v2(0, 0));
    EXPECT_FLOAT_EQ(end.extract_x(), 45);
    const std::vector<v4> v = LastDrawn();
    ASSERT_EQ(v.size(), 20u);
    for (const v4& vertex : v) {
        const bool space_u = vertex.extract_z() == font::char_data[0]._uv0.extract_x() ||
                             vertex.extract_z() == font::char_data[0]._uv1.extract_x();
        EXPECT_TRUE(space_u);
    }
    // With nothing to draw the start position comes back, and a null pointer is accepted even with
    // a non-zero length.
    EXPECT_FLOAT_EQ(dg::DrawText("", v2(3, 4)).extract_x(), 3);
    EXPECT_FLOAT_EQ(dg::DrawText(nullptr, 4, v2(3, 4)).extract_x(), 3);
}

// The depth must never go below zero. If an unmatched pop were counted, the next push would bring
// the depth back to 0 instead of 1 and the binding would be lost.
TEST_F(DebugFontTest, ShaderPushesNestAndAnExtraPopDoesNothing) {
    dg::PopShader();
    EXPECT_EQ(dg::get_local()->m_begin_depth, 0);
    dg::PushShader();
    dg::PushShader();
    dg::PopShader();
    EXPECT_TRUE(ProgramsBound());
    dg::PopShader();
    EXPECT_FALSE(ProgramsBound());
    dg::PopShader();
    EXPECT_EQ(dg::get_local()->m_begin_depth, 0);
}

// The first capacity wins: 900 is ignored because the state already has 500. Shutdown forgets the
// setting, so the next use falls back to the default.
TEST_F(DebugFontTest, PollInitSetsTheCapacityOnce) {
    dg::PollInit(500);
    dg::PollInit(900);
    dg::PushShader();
    dg::PopShader();
    EXPECT_EQ(dg::get_local()->m_direct_mode.capacity(), 500u);
    dg::Shutdown();
    dg::PushShader();  // a fresh state after shutdown sets itself up with the default
    EXPECT_EQ(dg::get_local()->m_direct_mode.capacity(), dg::kDefaultDrawCapacity);
    dg::PopShader();
    kivTestResetGxmCounters();
    dg::DrawText("x", v2(0, 0));
    EXPECT_EQ(Counters().draws, 1u);
}

TEST_F(DebugFontTest, LinesLeaveFillModesAndSetupRestoresTheStacks) {
    arl::ArlInstance& gl = arl::Gl();
    // Texture coordinate (1, 1) hits the white filler texel, so untextured shapes can share the
    // font's program.
    const v4 lines[2] = {v4(0, 0, 1, 1), v4(5, 5, 1, 1)};
    dg::PushShader();
    dg::Draw(arl::LINES, 2, lines);
    dg::PopShader();
    EXPECT_EQ(gl.m_cached.m_front_polygon_mode, arl::POLYGON_MODE_FILL);
    EXPECT_EQ(gl.m_cached.m_back_polygon_mode, arl::POLYGON_MODE_FILL);
    EXPECT_EQ(Counters().lastPrimitive, uint32_t(arl::LINES));

    const quv::math::matrix model_before = gl.ModelMatrix().Top();
    // A colour other than white makes it visible that PushSetup resets it.
    gl.m_cached.m_current_color = v4(0.2f, 0.2f, 0.2f, 1);
    dg::PushSetup();
    EXPECT_TRUE(gl.m_cached.m_blend_enabled);
    EXPECT_FALSE(gl.m_cached.m_depth_test_enabled);
    EXPECT_FLOAT_EQ(gl.m_cached.m_current_color.extract_x(), 1);
    // The projection maps viewport pixels, origin bottom left, onto clip space.
    const quv::graph::ViewportObj vp = gl.get_viewport();
    const v4 corner = gl.GetMVP() * v4(float(vp.m_w), float(vp.m_h), 0, 1);
    EXPECT_NEAR(corner.extract_x(), 1, 1e-5);
    EXPECT_NEAR(corner.extract_y(), 1, 1e-5);
    dg::PopSetup();
    // The bytes are compared, not the values within a tolerance, because the pop must bring back
    // the saved matrix itself and not a recomputed one.
    EXPECT_EQ(memcmp(&model_before, &gl.ModelMatrix().Top(), sizeof model_before), 0);
}

TEST_F(DebugFontTest, SolidFillAndGlyphPixelsReachTheTarget) {
    arl::ArlInstance& gl = arl::Gl();
    // Rows of the target are stored from the top while the overlay counts y from the bottom, hence
    // the 63 - y in the reads below.
    OffscreenTarget target(64, 64);
    gl.Viewport(0, 0, 64, 64);
    gl.ClearColor({0, 0, 1, 1});
    gl.BeginScene();
    gl.Clear(4);
    dg::PushSetup();
    dg::PushShader();
    // A white texel at the texture's corner: a solid red square from (0, 0) to (20, 20).
    const v4 square[4] = {v4(0, 0, 1, 1), v4(20, 0, 1, 1), v4(0, 20, 1, 1), v4(20, 20, 1, 1)};
    // Set after PushSetup, which would overwrite an earlier colour. Draw still picks it up
    // although the program is already bound.
    gl.m_cached.m_current_color = v4(1, 0, 0, 1);
    dg::Draw(arl::TRIANGLE_STRIP, 4, square);
    dg::PopShader();
    // An underscore in green at (30, 40): its ink is row 15 of the cell.
    gl.m_cached.m_current_color = v4(0, 1, 0, 1);
    // No PushShader surrounds this call, so DrawText has to bind the program itself.
    dg::DrawText("_", v2(30, 40));
    dg::PopSetup();
    gl.EndScene(nullptr);
    // The overlay's blending writes no destination alpha.
    EXPECT_TRUE(PixelNear(target.At(10, 63 - 10), {255, 0, 0, 0}));
    // Row 15 of the cell is 15.5 pixels below its top at y = 40.
    EXPECT_TRUE(PixelNear(target.At(33, 63 - 24), {0, 255, 0, 0}));
    // Blank texels of the glyph leave the frame's colour as it was.
    EXPECT_TRUE(PixelNear(target.At(33, 63 - 30), {0, 0, 255, 0}));
    // This pixel lies outside both shapes and keeps the cleared alpha of 255, in contrast to the
    // zero alpha wherever the overlay drew.
    EXPECT_TRUE(PixelNear(target.At(50, 5), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace quv_graphics_test
