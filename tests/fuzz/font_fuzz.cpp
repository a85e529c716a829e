// Fuzz target of the font library and the emoji rasteriser: any bytes opened as a bitmap font (from
// memory, and streamed through the caller's callbacks with a glyph cache) or as a dot font must
// give result codes while every glyph, shadow and rectangle is drawn, never a crash or an
// out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/pgf_font/kivfont.h"
#include "graphics/text/emoji_image_font.h"
#include "graphics/text/fontcache/mycache.h"
#include "graphics/text/text_result.h"

namespace {

// Feeds one input to the font library by three routes, then to the emoji rasteriser. The Cursor is
// the library's user data and also the file handle that Open returns, so Read and Seek move the
// same position. The bytes are borrowed, and the Cursor must outlive the library. Result codes are
// mostly ignored, since only memory errors and crashes matter here.
struct Cursor {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Refuses blocks above 64 MiB, so a huge size taken from the input becomes an allocation failure.
// A zero size still gets one byte, leaving null to mean failure only.
void* Alloc(void*, uint32_t size) {
    return size > (64u << 20) ? nullptr : std::malloc(size ? size : 1);
}
void Release(void*, void* p) {
    std::free(p);
}
void* CacheAlloc(int32_t size) {
    return std::malloc(size > 0 ? size : 1);
}
void CacheFree(void* p) {
    std::free(p);
}
void* CacheCopy(void* d, const void* s, int32_t n) {
    return std::memcpy(d, s, n);
}

// Rewinds, so every open reads from the first byte. Handles share one position and cannot be read
// independently.
KivFont_t_handle Open(void* user, const char*, KivFont_t_error* err) {
    *err = 0;
    static_cast<Cursor*>(user)->position = 0;
    return user;
}
KivFont_t_error Close(void*, KivFont_t_handle) {
    return 0;
}
// Reads all n units or none, and returns units, not bytes. The product is 64-bit because 0x10000
// units of 0x10000 bytes would wrap to 0 in 32 bits. Checking the position first keeps the
// subtraction from wrapping.
uint32_t Read(void*, KivFont_t_handle h, void* buffer, uint32_t unit, uint32_t n,
              KivFont_t_error* err) {
    auto* c = static_cast<Cursor*>(h);
    uint64_t want = uint64_t{unit} * n;
    *err = 0;
    if (c->position > c->size || want > c->size - c->position) {
        *err = KIV_FONT_ERROR_FILEREAD;
        return 0;
    }
    std::memcpy(buffer, c->data + c->position, want);
    c->position += want;
    return n;
}
// An offset equal to the size is valid, but any non-empty read from there fails.
KivFont_t_error Seek(void*, KivFont_t_handle h, uint32_t offset) {
    auto* c = static_cast<Cursor*>(h);
    if (offset > c->size) return KIV_FONT_ERROR_FILESEEK;
    c->position = offset;
    return 0;
}

void DrawEverything(KivFont_t_fontId id) {
    KivFont_t_fontInfo info;
    kivFontGetFontInfo(id, &info);
    static uint8_t pixels[64 * 64 * 4];
    uint32_t formats[] = {KIV_FONT_USERIMAGE_DIRECT4_L, KIV_FONT_USERIMAGE_DIRECT8,
                          KIV_FONT_USERIMAGE_DIRECT32};
    int drawn = 0;
    // The Latin and Cyrillic codes, then a sample of the rest.
    for (uint32_t code = 0; code < 0x10000 && drawn < 300; code += code < 0x500 ? 1 : 251) {
        // Codes the font lacks are still drawn when divisible by 7, to reach the missing-glyph
        // path. Skipped codes do not use up the limit of 300, so a font holding every code stops
        // after 0x12B.
        if (!kivFontIsElement(id, static_cast<KivFont_t_charCode>(code)) && code % 7 != 0) continue;
        ++drawn;
        auto c = static_cast<KivFont_t_charCode>(code);
        KivFont_t_charInfo ci;
        KivFont_t_irect rect;
        kivFontGetCharInfo(id, c, &ci);
        kivFontGetShadowInfo(id, c, &ci);
        kivFontGetCharImageRect(id, c, &rect);
        kivFontGetShadowImageRect(id, c, &rect);
        KivFont_t_userImageBufferRec buffer = {};
        buffer.pixelFormat = formats[code % 3];
        buffer.rect = {64, 64};
        // Bytes for a row of 64 pixels: 32 at 4 bits, 64 at 8 bits and 256 at 32 bits. The last
        // fills the pixels array exactly, so a larger rect needs a larger array.
        buffer.bytesPerLine = buffer.pixelFormat == KIV_FONT_USERIMAGE_DIRECT32  ? 256
                              : buffer.pixelFormat == KIV_FONT_USERIMAGE_DIRECT8 ? 64
                                                                                 : 32;
        // Spreads x from -400 to 3152 and y from -400 to 3208, so that drawing also starts before
        // the buffer's origin.
        buffer.xPos64 = static_cast<int32_t>(code % 97) * 37 - 400;
        buffer.yPos64 = static_cast<int32_t>(code % 89) * 41 - 400;
        buffer.buffer = pixels;
        kivFontGetCharGlyphImage(id, c, &buffer);
        kivFontGetShadowGlyphImage_Clip(id, c, &buffer, 3, 5, 40, 30);
    }
    kivFontFlush(id);
}

}  // namespace

extern std::vector<uint8_t> g_emojiInput;

namespace {

// The same bytes as an emoji image font: every emoji's picture.
void DecodeEmoji(const uint8_t* data, size_t size) {
    // Must come before the font is created, because its files read this vector.
    g_emojiInput.assign(data, data + size);
    // Tries both values of the flag, with the same bytes behind either opener.
    for (bool onMemory : {false, true}) {
        quv::graph::emoji::ImageFont font("fuzz", onMemory);
        if (font.CreateImageInfo() != 0) continue;
        for (const quv::graph::emoji::ImageInfo& info : font.m_imageInfos) {
            quv::graph::emoji::Picture picture;
            font.LoadPicture(info.code, 64, 64, &picture);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The 16 MiB cap also keeps the casts of size to uint32_t lossless.
    if (size == 0 || size > (1u << 24)) return 0;
    Cursor cursor = {data, size, 0};
    myCache_t_initRec cacheInit = {CacheAlloc, CacheFree, CacheCopy};
    myCache_t_Rec* cache = myCache_new(&cacheInit, 71);
    KivFont_t_initRec init = {};
    init.userData = &cursor;
    // Room for the three opens below, as no font is closed before the library ends.
    init.maxNumFonts = 3;
    init.cache = myCache_getCacheInterfaceHandle(cache);
    init.allocFunc = Alloc;
    init.freeFunc = Release;
    init.openFunc = Open;
    init.closeFunc = Close;
    init.readFunc = Read;
    init.seekFunc = Seek;
    KivFont_t_error err;
    KivFont_t_libId lib = kivFontNewLib(&init, &err);
    if (KivFont_t_fontId id = kivFontOpenUserMemory(lib, data, static_cast<uint32_t>(size), &err))
        DrawEverything(id);
    if (KivFont_t_fontId id = kivFontOpenUserFile(lib, "fuzz", 0, &err)) DrawEverything(id);
    if (KivFont_t_fontId id =
            kivFontOpenUserMemory_ChineseFont(lib, data, static_cast<uint32_t>(size), &err)) {
        KivFont_t_userImageBufferRec buffer = {};
        static uint8_t pixels[32 * 32];
        buffer.pixelFormat = KIV_FONT_USERIMAGE_DIRECT8;
        buffer.rect = {32, 32};
        buffer.bytesPerLine = 32;
        buffer.buffer = pixels;
        // A fixed handful of codes, including both ends of the 0x4E00 to 0x9FA5 ideograph range
        // and a plain Latin letter.
        for (KivFont_t_charCode c : {0x00A4, 0x4E00, 0x9FA5, 0xFF3F, 0x0041})
            kivFontGetCharGlyphImage(id, c, &buffer);
    }
    // The library goes first, since it was given the cache's interface and may still use it while
    // shutting down.
    kivFontDoneLib(lib);
    myCache_delete(cache);
    DecodeEmoji(data, size);
    return 0;
}
