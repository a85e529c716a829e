// Glyphs drawn into an 8-bit buffer: the font library over the run root's fonts against
// FreeType with the same faces and size, cold (empty caches: FT_Load_Char renders each
// outline) and warm (filled caches: FreeType's small-bitmap cache).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/pgf_font/kivfont.h"
#include "graphics/text/fontcache/mycache.h"
#include "ratio_reporter.h"

namespace {

constexpr int kGlyphs = 2000;
constexpr int kWidth = 1024, kHeight = 32;

// KIV_ROOT from the environment wins; the folder set at build time is the fallback.
std::string RunRoot() {
    const char* root = std::getenv("KIV_ROOT");
    return root ? root : KIV_BENCH_RUN_ROOT;
}

// One test case: the font file for our library, the comparable face for FreeType, and the
// characters that both draw. familyHint picks a face from a collection file; null takes the first.
struct Script {
    const char* pgf;
    const char* face;
    const char* familyHint;
    std::vector<uint16_t> codes;
};

Script Latin() {
    Script s{"ltn0.pgf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, {}};
    std::vector<uint16_t> set;
    for (uint16_t c = 0x21; c < 0x7F; ++c) set.push_back(c);
    for (uint16_t c = 0xC0; c <= 0xFF; ++c) set.push_back(c);
    for (uint16_t c = 0x410; c < 0x450; ++c) set.push_back(c);
    // The set has 94 + 64 + 64 = 222 characters. Since 7 and 222 share no factor, the stride
    // visits all of them before one repeats, so 2,000 draws go round about nine times.
    for (int i = 0; i < kGlyphs; ++i) s.codes.push_back(set[(i * 7) % set.size()]);
    return s;
}

Script Japanese() {
    Script s{"jpn0.pgf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "JP", {}};
    for (uint16_t c = 0x3042; c < 0x3094; ++c) s.codes.push_back(c);
    // The first loop gives 82 codes; this one adds every third code from 0x4E00 up to 0x6477 to
    // reach 2,000. Unlike the Latin list, no code occurs twice.
    for (uint16_t c = 0x4E00; s.codes.size() < kGlyphs; c += 3) s.codes.push_back(c);
    return s;
}

// A font file held in memory, streamed to the library through its file callbacks.
struct Stream {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};
void* Alloc(void*, uint32_t n) {
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    return std::malloc(n ? n : 1);
}
void Release(void*, void* p) {
    std::free(p);
}
void* CacheAlloc(int32_t n) {
    return std::malloc(n ? n : 1);
}
void CacheFree(void* p) {
    std::free(p);
}
void* CacheCopy(void* d, const void* s, int32_t n) {
    return std::memcpy(d, s, n);
}
KivFont_t_handle Open(void* user, const char*, KivFont_t_error* err) {
    *err = 0;
    // The name is ignored: the handle is the user data, the one Stream that Read and Seek cast it
    // back to.
    return user;
}
KivFont_t_error Close(void*, KivFont_t_handle) {
    // Nothing to release, as the Stream belongs to Ours.
    return 0;
}
uint32_t Read(void*, KivFont_t_handle h, void* b, uint32_t u, uint32_t n, KivFont_t_error* err) {
    auto* s = static_cast<Stream*>(h);
    // Widened before multiplying, so the product of two 32-bit numbers does not wrap.
    size_t want = size_t{u} * n;
    *err = s->position + want > s->bytes.size() ? KIV_FONT_ERROR_FILEREAD : 0;
    // A read is all or nothing. With 10 bytes left, a request for 12 sets the error, returns 0 and
    // leaves the position where it was.
    if (*err) return 0;
    std::memcpy(b, s->bytes.data() + s->position, want);
    s->position += want;
    return n;
}
KivFont_t_error Seek(void*, KivFont_t_handle h, uint32_t offset) {
    // Offsets beyond the end are accepted here; the next Read then reports the error.
    static_cast<Stream*>(h)->position = offset;
    return 0;
}

// Owns the font bytes, the glyph cache and the library handle for one script. The library is given
// the address of stream_, so an object must stay where it was constructed.
class Ours {
public:
    Ours(const Script& script, int slots) {
        std::ifstream in(RunRoot() + "/vs0/data/font/pgf/" + script.pgf, std::ios::binary);
        // A missing file leaves the vector empty, so reads of one byte or more fail. Callers check
        // ok() before drawing.
        stream_.bytes.assign(std::istreambuf_iterator<char>(in), {});
        myCache_t_initRec cacheInit = {CacheAlloc, CacheFree, CacheCopy};
        cache_ = myCache_new(&cacheInit, slots);
        KivFont_t_initRec init = {};
        init.userData = &stream_;
        init.maxNumFonts = 1;
        // The library works through this cache's interface, so the cache is created first and, in
        // the destructor, deleted last.
        init.cache = myCache_getCacheInterfaceHandle(cache_);
        init.allocFunc = Alloc;
        init.freeFunc = Release;
        init.openFunc = Open;
        init.closeFunc = Close;
        init.readFunc = Read;
        init.seekFunc = Seek;
        KivFont_t_error err;
        lib_ = kivFontNewLib(&init, &err);
        font_ = kivFontOpenUserFile(lib_, script.pgf, 0, &err);
    }
    ~Ours() {
        kivFontDoneLib(lib_);
        myCache_delete(cache_);
    }
    bool ok() const { return font_ != nullptr; }
    // Empties the cache without reopening the font, so that Cold_ours can start each pass cold.
    void Expire() { myCache_expireAll(cache_, 1); }
    void Draw(const std::vector<uint16_t>& codes, uint8_t* pixels) {
        KivFont_t_userImageBufferRec buffer = {};
        buffer.pixelFormat = KIV_FONT_USERIMAGE_DIRECT8;
        buffer.rect = {kWidth, kHeight};
        buffer.bytesPerLine = kWidth;
        buffer.buffer = pixels;
        int x = 0;
        for (uint16_t code : codes) {
            // Positions are in 1/64 pixel. x wraps at 992, which leaves 32 columns for a glyph
            // that starts near the right edge: x = 1001 becomes 9, passed as 576.
            buffer.xPos64 = (x % (kWidth - 32)) * 64;
            buffer.yPos64 = 4 * 64;
            kivFontGetCharGlyphImage(font_, code, &buffer);
            x += 11;
        }
    }

private:
    Stream stream_;
    myCache_t_Rec* cache_;
    KivFont_t_libId lib_;
    KivFont_t_fontId font_ = nullptr;
};

// Adds a FreeType bitmap to the buffer, clipped at its edges. Both reference cases use it, so they
// do the same pixel work.
void Blit(const FT_Bitmap& b, int left, int top, int x, uint8_t* pixels) {
    for (unsigned row = 0; row < b.rows; ++row) {
        // The baseline lies at row 22, and top counts upwards from it: a bitmap with top 14 starts
        // at row 8.
        int y = 4 + 18 - top + static_cast<int>(row);
        if (y < 0 || y >= kHeight) continue;
        for (unsigned col = 0; col < b.width; ++col) {
            int px = x + left + static_cast<int>(col);
            if (px < 0 || px >= kWidth) continue;
            // Glyphs may overlap, so coverage is added and held at 255: 200 + 100 gives 255
            // instead of wrapping to 44.
            unsigned sum = pixels[y * kWidth + px] + b.buffer[row * b.pitch + col];
            pixels[y * kWidth + px] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
        }
    }
}

FT_Face OpenFace(FT_Library lib, const Script& s) {
    // Starts at 1 so that face 0 is opened; that face then tells how many the file holds. Faces
    // that do not match are closed, and the one returned is the caller's to release.
    FT_Long count = 1;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face f;
        if (FT_New_Face(lib, s.face, i, &f)) return nullptr;
        count = f->num_faces;
        if (!s.familyHint || std::strstr(f->family_name, s.familyHint)) return f;
        FT_Done_Face(f);
    }
    return nullptr;
}

void Cold_ours(benchmark::State& state, Script script) {
    Ours ours(script, 71);
    if (!ours.ok()) return state.SkipWithError("the run root's fonts are missing");
    std::vector<uint8_t> pixels(kWidth * kHeight);
    for (auto _ : state) {
        // Expired inside the timed loop, or only the first pass would be cold.
        ours.Expire();
        ours.Draw(script.codes, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void Cold_reference(benchmark::State& state, Script script) {
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face = OpenFace(lib, script);
    // Sizes are in 1/64 point: 648 is 10.125 points, which at 128 dpi is 10.125 * 128 / 72 = 18
    // pixels. Warm_reference asks for the same 18 directly.
    FT_Set_Char_Size(face, 648, 648, 128, 128);
    std::vector<uint8_t> pixels(kWidth * kHeight);
    for (auto _ : state) {
        int x = 0;
        for (uint16_t code : script.codes) {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0)
                Blit(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top,
                     x % (kWidth - 32), pixels.data());
            // x advances even when a glyph fails to load, so later glyphs land in the same columns
            // as in Ours::Draw.
            x += 11;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void Warm_ours(benchmark::State& state, Script script) {
    // More slots than the 2,000 codes in a list. The untimed draw below fills the cache, so the
    // loop measures repeated drawing.
    Ours ours(script, 8191);
    if (!ours.ok()) return state.SkipWithError("the run root's fonts are missing");
    std::vector<uint8_t> pixels(kWidth * kHeight);
    ours.Draw(script.codes, pixels.data());
    for (auto _ : state) {
        ours.Draw(script.codes, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The cache manager calls this when it needs the face behind an ID, here the address of a Script.
// The manager then owns the face, so Warm_reference does not close it.
FT_Error Requester(FTC_FaceID id, FT_Library lib, FT_Pointer, FT_Face* face) {
    *face = OpenFace(lib, *static_cast<const Script*>(id));
    return *face ? 0 : 1;
}

void Warm_reference(benchmark::State& state, Script script) {
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FTC_Manager manager;
    // The zeros choose FreeType's default limits for open faces and sizes; the cached data may
    // take up to 64 MiB.
    FTC_Manager_New(lib, 0, 0, 64 << 20, Requester, nullptr, &manager);
    FTC_SBitCache sbits;
    FTC_SBitCache_New(manager, &sbits);
    FTC_CMapCache cmap;
    FTC_CMapCache_New(manager, &cmap);
    // The address of script is the face ID, and the character map lookup below must pass the same
    // one. It stays valid because the parameter outlives the manager.
    FTC_ImageTypeRec type = {&script, 18, 18, FT_LOAD_RENDER};
    std::vector<uint8_t> pixels(kWidth * kHeight);
    auto draw = [&] {
        int x = 0;
        for (uint16_t code : script.codes) {
            FT_UInt index = FTC_CMapCache_Lookup(cmap, &script, -1, code);
            FTC_SBit sbit;
            // A glyph without a bitmap has a null buffer and is skipped. No cache node is held, so
            // the result may vanish at the next lookup and is drawn at once.
            if (FTC_SBitCache_Lookup(sbits, &type, index, &sbit, nullptr) == 0 && sbit->buffer) {
                // Wraps the cache's compact record in an FT_Bitmap, the form that Blit takes.
                FT_Bitmap b = {};
                b.rows = sbit->height;
                b.width = sbit->width;
                b.pitch = sbit->pitch;
                b.buffer = sbit->buffer;
                Blit(b, sbit->left, sbit->top, x % (kWidth - 32), pixels.data());
            }
            x += 11;
        }
    };
    draw();
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(pixels.data());
    }
    // Frees the caches and the faces opened by Requester, so it has to come before the library is
    // closed.
    FTC_Manager_Done(manager);
    FT_Done_FreeType(lib);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

}  // namespace

// The script is handed over by value, and its code list is built outside the timed loop.
BENCHMARK_CAPTURE(Cold_ours, latin, Latin())->Name("Glyphs_Cold_Latin/ours");
BENCHMARK_CAPTURE(Cold_reference, latin, Latin())->Name("Glyphs_Cold_Latin/reference");
BENCHMARK_CAPTURE(Cold_ours, japanese, Japanese())->Name("Glyphs_Cold_Japanese/ours");
BENCHMARK_CAPTURE(Cold_reference, japanese, Japanese())->Name("Glyphs_Cold_Japanese/reference");
BENCHMARK_CAPTURE(Warm_ours, latin, Latin())->Name("Glyphs_Warm_Latin/ours");
BENCHMARK_CAPTURE(Warm_reference, latin, Latin())->Name("Glyphs_Warm_Latin/reference");
BENCHMARK_CAPTURE(Warm_ours, japanese, Japanese())->Name("Glyphs_Warm_Japanese/ours");
BENCHMARK_CAPTURE(Warm_reference, japanese, Japanese())->Name("Glyphs_Warm_Japanese/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
