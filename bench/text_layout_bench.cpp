// Text layout of 2,000-character paragraphs (Latin with word wrap, Japanese with kinsoku) with
// the run root's fonts, against HarfBuzz shaping (hb-ft, same faces and pixel size) with a plain
// greedy breaker: layout only; a full update into an empty surface cache against shaping plus
// FreeType rendering the lines into A8 pictures; an update after a colour change (pictures from
// the cache) against the same with FreeType's small-bitmap cache.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/text/font_rasterizer_pgf.h"
#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_surface_cache.h"
#include "ratio_reporter.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::TextLayout;
using L = quv::graph::TextLayoutAttribute;

constexpr int kChars = 2000;
constexpr float kBoxWidth = 400;

// One paragraph and how to break it. Only the reference opens the face path and reads the break
// rule; our side takes the text alone.
struct Script {
    const char* face;
    std::u16string text;
    bool spaces;  // breaks at spaces (Latin) or between any two characters (Japanese)
};

Script Latin() {
    const char16_t* words[] = {u"layout", u"of",   u"text",  u"runs",  u"wraps",
                               u"at",     u"the",  u"box",   u"width", u"and",
                               u"every",  u"line", u"keeps", u"words"};
    Script s{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", {}, true};
    // 5 and 14 share no factor, so the stride visits all 14 words before repeating: layout, at,
    // every, of, the and so on.
    for (int i = 0; s.text.size() < kChars; ++i)
        s.text += std::u16string(words[(i * 5) % 14]) + u" ";
    // The loop stops past the target, at 2,003 characters, and the cut leaves the last word as
    // "kee".
    s.text.resize(kChars);
    return s;
}

Script Japanese() {
    Script s{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", {}, false};
    const std::u16string piece =
        u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u306f\u884c\u672b\u3067"
        u"\u6298\u308a\u8fd4\u3055\u308c\u3001\u53e5\u70b9\u3002";
    while (s.text.size() < kChars) s.text += piece;
    // The piece has 19 characters; 106 copies make 2,014, so the last one is cut after its fifth
    // character.
    s.text.resize(kChars);
    return s;
}

// --- ours -------------------------------------------------------------------------------------

struct Ours {
    // The raw graph pointer is handed to a SharedPtr for the layout and must not be deleted here;
    // Run uses it only while the layout exists.
    explicit Ours(const Script& script)
        : graph(new quv::graph::TextGraphicsArl),
          ras("pgf"),
          cache(nullptr, 32 << 20, "KivQuvTextSurfaceCache") {
        quv::graph::TextStyle style;
        style.m_point = 10.125f / 2;
        layout.reset(new TextLayout(style, SharedPtr<quv::graph::TextGraphics>(graph)));
        layout->SetString(script.text);
        layout->SetLayoutAttribute(L::TextLayoutAttribute_WordWrap, true);
        layout->SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize,
                                   quv::math::v2(kBoxWidth, 100000));
    }
    void Run() {
        layout->Update(&ras, nullptr, &cache);
        graph->Update();  // lets go of the pictures of removed items
    }
    quv::graph::TextGraphicsArl* graph;
    quv::graph::FontRasterizerPgf ras;
    quv::graph::TextSurfaceCache cache;
    // Declared last and so destroyed first, while the rasteriser and the cache that Run passed to
    // it still exist.
    std::unique_ptr<TextLayout> layout;
};

void OursLayoutOnly(benchmark::State& state, Script script) {
    Ours ours(script);
    ours.layout->SetLayoutAttribute(L::TextLayoutAttribute_LayoutOnly, true);
    for (auto _ : state) {
        // The text and style stay the same between passes, so the layout has to be invalidated
        // before each Run.
        ours.layout->Invalidate();
        ours.Run();
    }
}

void OursFullUpdate(benchmark::State& state, Script script) {
    Ours ours(script);
    for (auto _ : state) {
        // Emptied inside the timed loop, so no pass can reuse pictures made by the one before it;
        // the cost of emptying is part of the result.
        ours.cache.DeleteAllSurfaces();
        ours.layout->Invalidate();
        ours.Run();
    }
}

void OursColourChange(benchmark::State& state, Script script) {
    Ours ours(script);
    // Fills the cache before timing starts.
    ours.Run();
    bool red = false;
    for (auto _ : state) {
        // Alternates red and white, so each pass sets a colour that differs from the last one. The
        // range covers the whole paragraph, and nothing is invalidated by hand.
        red = !red;
        ours.layout->SetStyleAttribute(quv::graph::TextStyleAttribute_Color, 0, kChars,
                                       red ? quv::math::v4(1, 0, 0, 1) : quv::math::v4(1));
        ours.Run();
    }
}

// --- reference --------------------------------------------------------------------------------

struct Reference {
    // The size is set before the HarfBuzz font is made, because hb-ft takes its scale from the
    // face at that point. 10.125 points at 128 dpi are 10.125 * 128 / 72 = 18 pixels. The cache
    // manager keeps the address of this object for its requester, so the object must not be copied
    // or moved.
    explicit Reference(const Script& script) : spaces(script.spaces) {
        FT_Init_FreeType(&lib);
        FT_New_Face(lib, script.face, 0, &face);
        FT_Set_Char_Size(face, 0, FT_F26Dot6(10.125 * 64), 128, 128);
        font = hb_ft_font_create_referenced(face);
        text = script.text;
        FTC_Manager_New(lib, 0, 0, 0, &Requester, this, &manager);
        FTC_SBitCache_New(manager, &sbits);
    }
    // The font goes first, giving back its own reference to the face, and the library goes last.
    // The face has one closing owner: the manager if a lookup ever requested it, otherwise this
    // destructor, as in the runs that never render from the cache.
    ~Reference() {
        hb_font_destroy(font);
        FTC_Manager_Done(manager);  // closes the face once the cache has asked for it
        if (!faceInCache) FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // Runs when the cache first needs the face. The ID is ignored since there is only one face,
    // and handing it out passes the duty of closing it to the manager.
    static FT_Error Requester(FTC_FaceID, FT_Library, FT_Pointer data, FT_Face* out) {
        auto* self = static_cast<Reference*>(data);
        self->faceInCache = true;
        *out = self->face;
        return 0;
    }

    // Shapes the paragraph and breaks it greedily: the glyph ranges of the lines.
    void Lay() {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()),
                            0, int(text.size()));
        // Sets direction, script and language from the text; shaping needs them.
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        // The arrays belong to the buffer, so glyphs and advances are copied out before it is
        // destroyed.
        glyphs.assign(info, info + n);
        advances.resize(n);
        for (unsigned i = 0; i < n; ++i) advances[i] = pos[i].x_advance;
        hb_buffer_destroy(buf);
        lines.clear();
        // Advances are in 1/64 pixel, so the limit is 400 * 64 = 25600.
        const long limit = long(kBoxWidth * 64);
        size_t start = 0, lastBreak = 0;
        long x = 0;
        for (size_t i = 0; i < n; ++i) {
            // A cluster is the index of the glyph's character in the text; glyph and character
            // indices need not match.
            const bool breakable = !spaces || text[glyphs[i].cluster] == u' ';
            // The second test lets the first glyph of a line stay even if it is too wide, so no
            // line is empty and the loop moves on.
            if (x + advances[i] > limit && i > start) {
                // Without a break in the current line, the word is split before glyph i. When
                // every glyph is breakable, lastBreak equals i here, which gives the same end.
                const size_t end = lastBreak > start ? lastBreak : i;
                lines.push_back({start, end});
                start = end;
                x = 0;
                // Glyphs after the break move to the new line and are measured again. With start
                // 0, a break at 6 and overflow at 9, the line is [0, 6) and x restarts as the
                // width of glyphs 6 to 8; glyph 9 is added below.
                for (size_t k = start; k < i; ++k) x += advances[k];
            }
            x += advances[i];
            // One past the glyph, so a space stays at the end of its line.
            if (breakable) lastBreak = i + 1;
        }
        // The rest of the glyphs form the last line, which no overflow has closed.
        lines.push_back({start, n});
    }
    // Renders every line into an A8 picture, rendering each glyph or taking it from the cache.
    void Render(bool cached) {
        for (const auto& [start, end] : lines) {
            // 464 x 48 bytes, cleared for each line; the storage is reused between lines.
            picture.assign(size_t(kBoxWidth + 64) * 48, 0);
            long pen = 0;
            for (size_t i = start; i < end; ++i) {
                const uint8_t* src = nullptr;
                int w = 0, h = 0, pitch = 0, left = 0, top = 0;
                if (cached) {
                    // The address of this object serves as the face ID, and the pixel size is read
                    // from the face so that cached glyphs match those rendered directly.
                    FTC_ImageTypeRec type{this, FT_UShort(face->size->metrics.x_ppem),
                                          FT_UShort(face->size->metrics.y_ppem), FT_LOAD_DEFAULT};
                    FTC_SBit sbit = nullptr;
                    if (FTC_SBitCache_Lookup(sbits, &type, glyphs[i].codepoint, &sbit, nullptr))
                        continue;
                    // No cache node was requested, so this bitmap is only sure to last until the
                    // next lookup; its pixels are merged below before that.
                    src = sbit->buffer;
                    w = sbit->width;
                    h = sbit->height;
                    pitch = sbit->pitch;
                    left = sbit->left;
                    top = sbit->top;
                } else {
                    if (FT_Load_Glyph(face, glyphs[i].codepoint, FT_LOAD_RENDER)) continue;
                    // The glyph slot is overwritten by the next load, so it too is used up within
                    // this step.
                    const FT_Bitmap& b = face->glyph->bitmap;
                    src = b.buffer;
                    w = int(b.width);
                    h = int(b.rows);
                    pitch = b.pitch;
                    left = face->glyph->bitmap_left;
                    top = face->glyph->bitmap_top;
                }
                const int stride = int(kBoxWidth + 64);
                // The baseline is row 36 of 48: a glyph whose top is 14 starts at row 22. The pen
                // drops its 6 fraction bits to give a whole pixel.
                const int x0 = int(pen >> 6) + left, y0 = 36 - top;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Pixels outside the picture are dropped, since a glyph may begin left of
                        // the pen or reach past an edge. The OR keeps what a neighbouring glyph
                        // already drew there.
                        const int px = x0 + x, py = y0 + y;
                        if (px >= 0 && px < stride && py >= 0 && py < 48)
                            picture[size_t(py) * stride + px] |= src[y * pitch + x];
                    }
                pen += advances[i];
            }
            benchmark::DoNotOptimize(picture.data());
        }
    }

    bool spaces;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    std::u16string text;
    FTC_Manager manager = nullptr;
    FTC_SBitCache sbits = nullptr;
    bool faceInCache = false;
    // Lay fills these three and Render reads them, so Lay must run first. After shaping, the
    // codepoint field holds a glyph index, which is what FreeType is given.
    std::vector<hb_glyph_info_t> glyphs;
    std::vector<long> advances;
    // Half-open ranges of glyph indices, not of text positions.
    std::vector<std::pair<size_t, size_t>> lines;
    std::vector<uint8_t> picture;
};

void RefLayoutOnly(benchmark::State& state, Script script) {
    Reference ref(script);
    for (auto _ : state) ref.Lay();
}

void RefFullUpdate(benchmark::State& state, Script script) {
    Reference ref(script);
    for (auto _ : state) {
        ref.Lay();
        ref.Render(false);
    }
}

// No colour is applied: an A8 picture holds coverage only, so a change means laying out again and
// merging cached bitmaps.
void RefColourChange(benchmark::State& state, Script script) {
    Reference ref(script);
    ref.Lay();
    ref.Render(true);  // fills the cache
    for (auto _ : state) {
        ref.Lay();
        ref.Render(true);
    }
}

}  // namespace

// The macro places its extra arguments inside the call, so the script is built anew at each run,
// before the timed loop.
BENCHMARK_CAPTURE(OursLayoutOnly, latin, Latin())->Name("LayoutOnly_Latin/ours");
BENCHMARK_CAPTURE(RefLayoutOnly, latin, Latin())->Name("LayoutOnly_Latin/reference");
BENCHMARK_CAPTURE(OursLayoutOnly, japanese, Japanese())->Name("LayoutOnly_Japanese/ours");
BENCHMARK_CAPTURE(RefLayoutOnly, japanese, Japanese())->Name("LayoutOnly_Japanese/reference");
BENCHMARK_CAPTURE(OursFullUpdate, latin, Latin())->Name("FullUpdate_Latin/ours");
BENCHMARK_CAPTURE(RefFullUpdate, latin, Latin())->Name("FullUpdate_Latin/reference");
BENCHMARK_CAPTURE(OursFullUpdate, japanese, Japanese())->Name("FullUpdate_Japanese/ours");
BENCHMARK_CAPTURE(RefFullUpdate, japanese, Japanese())->Name("FullUpdate_Japanese/reference");
BENCHMARK_CAPTURE(OursColourChange, latin, Latin())->Name("ColourChange_Latin/ours");
BENCHMARK_CAPTURE(RefColourChange, latin, Latin())->Name("ColourChange_Latin/reference");
BENCHMARK_CAPTURE(OursColourChange, japanese, Japanese())->Name("ColourChange_Japanese/ours");
BENCHMARK_CAPTURE(RefColourChange, japanese, Japanese())->Name("ColourChange_Japanese/reference");

// A KIV_ROOT already in the environment wins over the built-in path. The rasteriser is initialised
// before any benchmark creates one and shut down after all have returned; the result is kept so
// that this happens before the exit.
int main(int argc, char** argv) {
    // The rasteriser reads the run root through the host layer's devices.
    setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    quv::graph::FontRasterizerPgfInitParam param;
    param.heapSize = 0x80000;
    quv::graph::FontRasterizerPgf::Init(param);
    const int result = kiv_bench::RunWithRatios(argc, argv);
    quv::graph::FontRasterizerPgf::Term();
    return result;
}
