// Bitmap fonts: reading configurations, the walk with kerning and phases, the vertex forms,
// the three prints with their layout cache, trims, escapes and counters.
#include <gtest/gtest.h>

#include <string>

#include "font_files.h"

// What the application asks of the C heap (the engine's memory manager reads it).
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x1000000;

namespace {

using fonttest::Bytes;
using fonttest::ConfigWriter;
using fonttest::Glyph;

String Text(std::string const& text) {
    static std::vector<std::string> kept;  // the String refers to the bytes
    kept.push_back(text);
    return String(kept.back().c_str(), unsigned(kept.back().size() + 1));
}

// The left x of every glyph WriteArray writes.
std::vector<int> Lefts(Font const& font, std::string const& text, int x = 0) {
    GlyphVertex vertices[64];
    int glyphs = font.WriteArray(x, 0, 0, Text(text), vertices, 64);
    std::vector<int> lefts;
    for (int i = 0; i < glyphs; ++i) lefts.push_back(int(vertices[2 * i].x));
    return lefts;
}

// Letters A, B, T (advance 8, A kerned to 7 before T), "?", a space of 5 and, when asked, a
// missing-glyph mark (code point 0) of advance 9.
Bytes LetterFont(bool question = true, bool mark = false) {
    ConfigWriter writer(12, 0);
    writer.Add({'A', 8, 1, 2, 4, 6, true, {{'T', 7}}}).Add({'B', 8}).Add({'T', 8});
    writer.Add({' ', 5, 0, 0, 0, 0, false});
    if (question) writer.Add({'?', 6});
    if (mark) writer.Add({0, 9});
    return writer.Finish();
}

class FontTest : public fonttest::FontFixture {};

TEST_F(FontTest, KerningReplacesTheAdvanceOnlyBeforeItsPartner) {
    auto font = Make(LetterFont());
    ASSERT_TRUE(font->IsReady());
    EXPECT_EQ(Lefts(*font, "AT"), (std::vector<int>{1, 7}));  // A's x offset 1
    EXPECT_EQ(Lefts(*font, "AB"), (std::vector<int>{1, 8}));
    FwVector2 size;
    EXPECT_EQ(font->GetExtent(Text("AT"), size), 2);
    EXPECT_EQ(size.x, 15.0f);
    EXPECT_EQ(size.y, 12.0f);
    font->GetExtent(Text("AB"), size);
    EXPECT_EQ(size.x, 16.0f);
    font->GetExtent(Text("A B"), size);  // the space draws nothing but advances
    EXPECT_EQ(size.x, 21.0f);
    EXPECT_EQ(Lefts(*font, "A B"), (std::vector<int>{1, 13}));
}

TEST_F(FontTest, UnknownCharactersDrawTheMissingGlyphMarkElseQuestionMarkElseAdvance) {
    struct Case {
        const char* name;
        Bytes config;
        size_t glyphs;
        float width;
    };
    ConfigWriter noSpace(10, 0);
    noSpace.Add({'A', 8});
    const Case cases[] = {
        {"with a missing-glyph mark and ?: the mark", LetterFont(true, true), 3, 27.0f},
        {"with a missing-glyph mark only", LetterFont(false, true), 3, 27.0f},
        {"with ?", LetterFont(true), 3, 18.0f},
        {"without ?: the space's advance", LetterFont(false), 0, 15.0f},
        {"without space: the line height", noSpace.Finish(), 0, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Make(c.config);
        EXPECT_EQ(Lefts(*font, "x\xC3\xA9z").size(), c.glyphs);
        FwVector2 size;
        EXPECT_EQ(font->GetExtent(Text("x\xC3\xA9z"), size), 3);
        EXPECT_EQ(size.x, c.width);
    }
}

TEST_F(FontTest, SubPixelPhasesChooseTheirCoordinates) {
    ConfigWriter writer(10, 1);
    writer.Add({'A', 3});  // 1.5 pixels
    auto font = Make(writer.Finish());
    GlyphVertex v[8];
    ASSERT_EQ(font->WriteArray(0, 0, 0, Text("AAA"), v, 8), 3);
    // Pens 0, 1.5, 3: phases 0, 1, 0, at pixels 0, 1, 3.
    const float phaseU[] = {0.25f, 0.25f + 1 / 8.0f, 0.25f};
    const int x[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[2 * i].x, float(x[i]));
        EXPECT_FLOAT_EQ(v[2 * i].u, phaseU[i]);
    }
    FwVector2 size;
    font->GetExtent(Text("AAA"), size);
    EXPECT_EQ(size.x, 4.5f);
}

TEST_F(FontTest, ConfigurationsAreReadWithinTheirSize) {
    Bytes good = LetterFont();
    Bytes cut(good.begin(), good.begin() + 16 + 96 + 50);
    Bytes badTrailer = ConfigWriter(12, 0).Add({'A', 8}).Finish(2);
    Bytes version1 = ConfigWriter(12, 0, 1).Add({'A', 8}).Finish();
    Bytes hugeKerning = ConfigWriter(12, 0).Add({'A', 8}).Finish();
    Bytes hugeLine = ConfigWriter(0x80000000u, 0).Add({'A', 8}).Finish();
    fonttest::Bytes count = {0xFF, 0xFF, 0xFF, 0x3F};  // K of 2^30: 8 x K passes 32 bits
    std::memcpy(&hugeKerning[16 + 92], count.data(), 4);
    const struct {
        const char* name;
        Bytes const& config;
        bool ok;
        size_t characters;
        int lineHeight;
    } cases[] = {
        {"whole", good, true, 5, 12},
        {"cut record", cut, false, 1, 12},
        {"trailer 2", badTrailer, false, 1, 12},
        {"version 1", version1, false, 0, 0},
        {"kerning past the end", hugeKerning, false, 0, 12},
        {"line taller than any sheet", hugeLine, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font font;
        EXPECT_EQ(font.Initialise(c.config.data(), unsigned(c.config.size())), c.ok);
        EXPECT_EQ(font.GetCharacters().size(), c.characters);
        EXPECT_EQ(font.GetLineHeight(), c.lineHeight);
    }
    Font font;
    ASSERT_TRUE(font.Initialise(good.data(), unsigned(good.size())));
    Font::Character const& a = font.GetCharacters().at('A');
    EXPECT_EQ(a.width, 4);  // the high half of each word is not read
    EXPECT_EQ(a.kerning.at('T'), 7);
    EXPECT_EQ(font.GetDefaultAdvance(), 5);
}

TEST_F(FontTest, VertexFormsPlaceCornersAndTexels) {
    ConfigWriter writer(12, 0);
    writer.Add({'A', 8, 1, 2, 4, 6, true, {}, 0.25f, 0.5f, 0.5f, 0.75f});
    auto font = Make(writer.Finish(), 16, 16);
    // The sheet's size patches the right u and the bottom v by one texel.
    GlyphVertex v[2];
    ASSERT_EQ(font->WriteArray(10, 20, 0xFF00FF00u, Text("A"), v, 2), 1);
    EXPECT_EQ(v[0].x, 11.0f);
    EXPECT_EQ(v[0].y, 272.0f - 22.0f);
    EXPECT_EQ(v[1].x, 15.0f);
    EXPECT_EQ(v[1].y, 272.0f - 16.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.4375f);  // 0.5 - 1/16
    EXPECT_FLOAT_EQ(v[1].v, 0.6875f);
    EXPECT_EQ(v[0].colour, 0xFF00FF00u);

    ASSERT_EQ(font->WriteArrayNormalMode(10, 20, 0, Text("A"), v, 2), 1);
    EXPECT_EQ(v[0].y, 272.0f - (12 + 20 - 2));
    EXPECT_EQ(v[1].y, 272.0f - (12 + 20 - 2 + 6));
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);    // trunc(4) / 16
    EXPECT_FLOAT_EQ(v[1].u, 0.4375f);  // trunc(7 + 0.5) / 16

    ASSERT_EQ(font->WriteArrayDownward(10, 20, 0, Text("A"), v, 2), 1);
    EXPECT_EQ(v[0].x, float(10 + 2 - 6));
    EXPECT_EQ(v[0].y, 272.0f - (20 - 1 - 4));
    EXPECT_EQ(v[1].x, 12.0f);
    EXPECT_FLOAT_EQ(v[0].u, 7.0f);  // in texels

    EXPECT_EQ(font->WriteArray(0, 0, 0, Text(""), v, 2), 0);
    EXPECT_EQ(font->WriteArray(0, 0, 0, Text("AA"), v, 3), 1);  // vertex room for one glyph
}

TEST_F(FontTest, PrintAtAlignsAndDrawsTwoVerticesPerGlyph) {
    auto font = Make(LetterFont());
    const struct {
        FontDef::HAlign h;
        FontDef::VAlign v;
        int left, top;
    } cases[] = {
        {FontDef::kLeft, FontDef::kTopUnchanged, 101, 52},
        {FontDef::kCentre, FontDef::kMiddle, 101 - 8, 52 - 6},
        {FontDef::kRight, FontDef::kBottom, 101 - 16, 52 - 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        m_canvas.draws.clear();
        font->PrintAt(100, 50, 7, Text("AB"), c.h, c.v, -1);
        ASSERT_EQ(m_canvas.draws.size(), 1u);
        ASSERT_EQ(m_canvas.draws[0].size(), 4u);
        EXPECT_EQ(m_canvas.draws[0][0].x, float(c.left));
        EXPECT_EQ(m_canvas.draws[0][0].y, 272.0f - float(c.top));
        EXPECT_EQ(m_canvas.drawnSheet, font->Sheet().Get());
    }
    m_canvas.draws.clear();
    font->PrintAt(0, 0, 7, Text("AB"), FontDef::kLeft, FontDef::kTop, 1);
    ASSERT_EQ(m_canvas.draws.size(), 1u);
    EXPECT_EQ(m_canvas.draws[0].size(), 2u);
    m_canvas.refuse = true;  // no vertices: nothing drawn
    font->PrintAt(0, 0, 7, Text("AB"), FontDef::kLeft, FontDef::kTop, -1);
    font->PrintDownwardAt(0, 0, 7, Text("AB"));
    EXPECT_EQ(m_canvas.draws.size(), 1u);
}

// Lines of a wrapped print as {first x, y, colour}.
struct Printed {
    float x, y;
    unsigned colour;
    bool operator==(Printed const& o) const { return x == o.x && y == o.y && colour == o.colour; }
};

class WrapTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        m_font = Make(LetterFont());
    }
    std::vector<Printed> Print(String const& text, int width, int first = 0, int max = 100,
                               FontDef::VAlign v = FontDef::kTopUnchanged,
                               Font::PrintCache* cache = nullptr) {
        m_canvas.draws.clear();
        m_font->PrintWrappedAt(0, 100, width, first, max, 9, text, FontDef::kLeft, v, cache);
        std::vector<Printed> lines;
        for (auto const& draw : m_canvas.draws)
            lines.push_back({draw[0].x, 272.0f - draw[0].y, draw[0].colour});
        return lines;
    }
    std::vector<std::pair<int, int>> Layout() const {
        std::vector<std::pair<int, int>> lines;
        Font::PrintCache const& cache = m_font->OwnCache();
        for (int i = 0; i < cache.lineCount; ++i)
            lines.emplace_back(cache.lines[i].start, cache.lines[i].length);
        return lines;
    }
    std::unique_ptr<Font> m_font;
};

TEST_F(WrapTest, WordsWrapAtTheWidthAndLinesAreTrimmed) {
    using Lines = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        const char* text;
        int width;
        Lines lines;  // {start, length}
    } cases[] = {
        // "AB " is 21 wide, "AB" 16.
        {"fits", "AB AB", 40, {{0, 5}}},
        {"wraps before the word", "AB AB AB", 45, {{0, 5}, {6, 2}}},
        {"line feed", "AB\nAB", 100, {{0, 2}, {3, 2}}},
        {"over-wide first word: an empty line first", "ABABAB AB", 20, {{0, 0}, {0, 6}, {7, 2}}},
        {"blanks trimmed", " \tAB  \r\nAB", 100, {{2, 2}, {8, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Print(Text(c.text), c.width);
        EXPECT_EQ(Layout(), c.lines);
        EXPECT_EQ(FontManager::ms_numTotalWrappedLinesInLastPrint, int(c.lines.size()));
    }
}

TEST_F(WrapTest, ColourEscapesColourTheirLineAndAreNotDrawn) {
    std::string text =
        "AB \x01\x11\x22\x33\x44"
        "AB AB\n\x01\x55\x66\x77";  // the last escape lacks a byte
    // The String ends with the text's last byte: the last escape has three of its four.
    auto lines = Print(String(text.data(), unsigned(text.size())), 50);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, 0x44332211u);
    EXPECT_EQ(lines[1].colour, 9u);
    EXPECT_EQ(m_canvas.draws[0].size(), 8u);  // four glyphs, the escape not among them
    EXPECT_EQ(Layout().back(), std::make_pair(int(text.size()) - 4, 0));  // ended at the escape
    // At the start of a line an escape is skipped whole by the front trim.
    unsigned char const escape[] = {0x01, ' ', ' ', 'A', 'B', 'A'};
    EXPECT_EQ(Font::LeftTrim(escape, escape + 6), escape + 5);
    unsigned char const tail[] = {'A', 0x01, 'x', ' ', ' ', 0};
    EXPECT_EQ(Font::RightTrim(tail, tail + 6), tail + 6);  // the escape's bytes are kept
    unsigned char const blanks[] = {'A', ' ', '\t', 0, '\n'};
    EXPECT_EQ(Font::RightTrim(blanks, blanks + 5), blanks + 1);
}

TEST_F(WrapTest, OnlyAHundredLinesAreKeptAndTheWindowIsPrinted) {
    std::string text;
    for (int i = 0; i < 101; ++i) text += "AB\n";
    text += "AB";
    auto lines = Print(Text(text), 100);
    EXPECT_EQ(lines.size(), 100u);
    EXPECT_EQ(FontManager::ms_numTotalWrappedLinesInLastPrint, 100);
    EXPECT_EQ(FontManager::ms_numWrappedLinesLastPrinted, 100);

    String five = Text("AB\nAB\nAB\nAB\nAB\nAB");
    lines = Print(five, 100, 2, 3);
    EXPECT_EQ(FontManager::ms_numWrappedLinesLastPrinted, 3);
    EXPECT_EQ(FontManager::ms_numTotalWrappedLinesInLastPrint, 6);
    // Starting at the start y and stepping by the line height.
    EXPECT_EQ(lines, (std::vector<Printed>{{1, 102, 9}, {1, 90, 9}, {1, 78, 9}}));
    const struct {
        FontDef::VAlign v;
        float firstTop;
    } starts[] = {{FontDef::kBottom, 102 - 12},
                  {FontDef::kMiddle, 102 - 12 + 36},
                  {FontDef::kTop, 102 - 12 + 72}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.v);
        EXPECT_EQ(Print(five, 100, 0, 1, s.v)[0].y, s.firstTop);
    }
    m_font->SetLineSpacingPerc(1.5f);
    lines = Print(five, 100, 0, 2);
    EXPECT_EQ(lines[1].y, 102.0f - 18);
}

TEST_F(WrapTest, LayoutStopsAt65535Bytes) {
    std::string text(70000, 'A');  // one word, wider than any line
    Print(Text(text), 100);
    auto lines = Layout();
    ASSERT_EQ(lines.size(), 2u);  // the empty line before the over-wide word
    EXPECT_EQ(lines[1], std::make_pair(0, 65535));
}

TEST_F(WrapTest, TheCacheIsKeyedByAddressAndWidth) {
    std::string text = "AB AB AB";
    String string(text.data(), unsigned(text.size() + 1));
    Font::PrintCache cache;
    Print(string, 45, 0, 100, FontDef::kTopUnchanged, &cache);
    ASSERT_EQ(cache.lineCount, 2);
    EXPECT_EQ(cache.lines[1].start, 6);
    text[2] = '\n';  // changed in place: the layout stays
    Print(string, 45, 0, 100, FontDef::kTopUnchanged, &cache);
    EXPECT_EQ(cache.lines[1].start, 6);
    // A new width lays out again; a word is measured with its cut ("?" for the line feed).
    Print(string, 46, 0, 100, FontDef::kTopUnchanged, &cache);
    ASSERT_EQ(cache.lineCount, 2);
    EXPECT_EQ(cache.lines[1].start, 3);
    EXPECT_FALSE(m_font->OwnCache().valid);  // the font's own cache was not used
}

TEST_F(FontTest, AFontWithoutAReadySheetDrawsNothing) {
    Font font;
    Bytes config = LetterFont();
    font.Initialise(config.data(), unsigned(config.size()));
    EXPECT_FALSE(font.IsReady());
    font.WaitForLoad();  // no sheet will come: returns
    font.PrintAt(0, 0, 0, Text("AB"), FontDef::kLeft, FontDef::kTop, -1);
    FontManager::ms_numTotalWrappedLinesInLastPrint = 5;
    font.PrintWrappedAt(0, 0, 100, 0, 10, 0, Text("AB"), FontDef::kLeft, FontDef::kTop, nullptr);
    EXPECT_EQ(FontManager::ms_numTotalWrappedLinesInLastPrint, 0);
    EXPECT_TRUE(m_canvas.draws.empty());
}

}  // namespace
