// The Chinese dot font: fixed metrics, 1-bit 16 × 18 glyphs emboldened to 16 × 19, and one
// shared soft shadow.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"
#include "graphics/pgf_font/libGB18030Font/gb18030.h"

namespace kivfont {

namespace {

// Serves glyphs and shadows of a dot font whose file holds bare bitmaps, so metrics and header
// values come from constants here. A character code is turned into a byte offset by the GB18030
// lookup, which has to be started with StartDotFontSupport first. DotFontReadImage reads the
// bitmap at that offset, thickens it and leaves grey levels in the slot, and DotFontGlyphImage
// puts them into the caller's buffer. Shadows skip the file and share one pattern, which the start
// call converts in place.
constexpr int kGlyphBytes = 36;
constexpr int kRows = 18;
constexpr int kImageWidth = 16;
// One row more than the stored 18, because thickening can push the last row down by one. The width
// stays 16, so a spread past the right edge is lost.
constexpr int kImageHeight = 19;
constexpr int kShadowWidth = 13;
constexpr int kShadowHeight = 15;

// Stored as 0 to 255; turned into grey levels once.
uint8_t aChineseFontShadowPattern[kShadowHeight * kShadowWidth] = {
    0, 0,  3,  2,  2,   4,   4,   4,   2,   2,  2,  0,  0,  //
    0, 3,  7,  13, 15,  17,  17,  18,  18,  10, 7,  2,  0,  //
    0, 7,  17, 30, 42,  45,  45,  45,  42,  30, 19, 6,  3,  //
    2, 13, 33, 56, 70,  81,  82,  82,  72,  54, 34, 13, 3,  //
    5, 17, 44, 76, 113, 139, 143, 136, 113, 73, 43, 17, 4,  //
    5, 19, 46, 86, 145, 177, 181, 176, 146, 86, 48, 16, 4,  //
    4, 19, 49, 90, 155, 184, 188, 185, 154, 88, 49, 20, 4,  //
    4, 20, 49, 89, 155, 184, 188, 184, 154, 89, 49, 20, 5,  //
    4, 20, 51, 90, 154, 184, 188, 183, 155, 90, 50, 20, 4,  //
    4, 20, 49, 83, 145, 176, 182, 176, 147, 84, 46, 17, 4,  //
    4, 17, 44, 74, 113, 138, 144, 139, 114, 74, 43, 16, 4,  //
    2, 14, 33, 54, 72,  81,  82,  81,  72,  54, 33, 13, 4,  //
    0, 7,  20, 31, 41,  44,  47,  43,  41,  31, 18, 8,  3,  //
    0, 4,  7,  13, 16,  17,  17,  17,  16,  11, 7,  5,  0,  //
    0, 0,  2,  4,  4,   5,   5,   4,   3,   4,  2,  0,  0,
};
// The conversion overwrites the table, so it may run only once: 188 becomes 12, and a second pass
// would turn that 12 into 1.
bool patternConverted = false;
// Counts Start calls not yet matched by End; the lookup library lives while this is above 0.
int numLookupUsers = 0;

// In 64ths of a pixel: 1024 and 1216 are the 16 × 19 image size, and 1152 is 18 pixels.
constexpr KivFont_t_iGlyphMetricsInfo kCharMetrics = {1024, 1216, 1152, 0,    0,
                                                      1152, -480, 0,    1088, 1280};

// On success the address is the byte offset of the glyph's 36 bytes in the font file.
bool Lookup(KivFont_t_charCode code, int32_t* address) {
    return kivGB18030FontGetAdrs(code, address, nullptr) == 0;
}

// Other formats are not an error: the image functions then return success without touching the
// buffer.
bool CanPut(uint32_t format) {
    return format == KIV_FONT_USERIMAGE_DIRECT4_L || format == KIV_FONT_USERIMAGE_DIRECT8;
}

}  // namespace

void StartDotFontSupport() {
    if (numLookupUsers++ == 0) {
        KivGB18030FontConfig config = {kGlyphBytes, {}, nullptr};
        kivGB18030FontInit(&config);
    }
    if (!patternConverted) {
        // Rounds to the nearest sixteenth: 7 gives 0, 8 gives 1, and the table's peak of 188 gives
        // 12, within the 0 to 15 range of glyph pixels.
        for (uint8_t& v : aChineseFontShadowPattern) v = static_cast<uint8_t>((v + 8) >> 4);
        patternConverted = true;
    }
}

void EndDotFontSupport() {
    // A surplus End is ignored, so the count cannot go negative and spoil the next Start.
    if (numLookupUsers > 0 && --numLookupUsers == 0) kivGB18030FontExit();
}

void DotFontCharInfo(KivFont_t_charInfo* info) {
    std::memset(info, 0, sizeof *info);
    info->bitmapWidth = kImageWidth;
    info->bitmapHeight = kImageHeight;
    info->bitmapLeft = 0;
    info->bitmapTop = 16;
    info->glyphMetrics = kCharMetrics;
}

// Starts from the glyph's record, so the metrics stay those of the character and only the bitmap's
// size and position change.
void DotFontShadowInfo(KivFont_t_charInfo* info) {
    DotFontCharInfo(info);
    info->bitmapWidth = kShadowWidth;
    info->bitmapHeight = kShadowHeight;
    info->bitmapLeft = -2;
    info->bitmapTop = 9;
}

// Fills in the fields that ParseHeader would read from a bitmap font file, so this font can be
// described through the same record.
void DotFontRecordHeader(FileInfo* f) {
    std::memset(f, 0, sizeof *f);
    f->maxWidth64 = 1161;
    f->maxHeight64 = 1251;
    f->ascender64 = 1013;
    f->descender64 = -139;
    f->maxHorizontalBearingX64 = 1008;
    f->maxHorizontalBearingY64 = 1204;
    f->maxVerticalBearingX64 = -580;
    f->maxVerticalBearingY64 = 1151;
    f->maxHorizontalAdvance64 = 1198;
    f->maxVerticalAdvance64 = 1152;
    f->maxBitmapWidth = kImageWidth;
    f->maxBitmapHeight = kImageHeight;
    f->numCharmap1Entry = 28427;
    // 648 / 64 is 10.125 and 8192 / 64 is 128, the same size and resolution that DotFontFontInfo
    // reports as floats; change them together.
    f->charSizeH64 = f->charSizeV64 = 648;
    f->hResolution64 = f->vResolution64 = 8192;
    f->pixelDepth = 1;
    f->shadowGlyphImageHScale64 = f->shadowGlyphImageVScale64 = 32;
    f->shadowHSpreadValue64 = f->shadowVSpreadValue64 = 960;
}

void DotFontFontInfo(KivFont_t_fontInfo* info) {
    std::memset(info, 0, sizeof *info);
    FileInfo f;
    DotFontRecordHeader(&f);
    KivFont_t_iGlyphMetricsInfo& m = info->maxIGlyphMetrics;
    m = {f.maxWidth64,
         f.maxHeight64,
         f.ascender64,
         f.descender64,
         f.maxHorizontalBearingX64,
         f.maxHorizontalBearingY64,
         f.maxVerticalBearingX64,
         f.maxVerticalBearingY64,
         f.maxHorizontalAdvance64,
         f.maxVerticalAdvance64};
    // The order must match the fields of maxFGlyphMetrics, since the loop below fills those by
    // position. Each value is divided by 64: a width of 1161 becomes 18.140625.
    const int32_t values[] = {static_cast<int32_t>(m.width64),
                              static_cast<int32_t>(m.height64),
                              m.ascender64,
                              m.descender64,
                              m.horizontalBearingX64,
                              m.horizontalBearingY64,
                              m.verticalBearingX64,
                              m.verticalBearingY64,
                              m.horizontalAdvance64,
                              m.verticalAdvance64};
    float* floats = &info->maxFGlyphMetrics.width;
    for (int i = 0; i < 10; ++i) floats[i] = values[i] * 0.015625f;
    info->maxGlyphBitmapWidth = kImageWidth;
    info->maxGlyphBitmapHeight = kImageHeight;
    info->numChars = f.numCharmap1Entry;
    info->pixelDepth = 1;
    info->fontStyleInfo.hSize = info->fontStyleInfo.vSize = 10.125f;
    info->fontStyleInfo.hResolution = info->fontStyleInfo.vResolution = 128.0f;
}

// Reports the code itself, without the substitute glyph, so it can return 0 for a code that
// DotFontReadImage still draws.
int32_t DotFontHasChar(KivFont_t_charCode code) {
    int32_t address;
    return Lookup(code, &address) ? 1 : 0;
}

KivFont_t_error DotFontReadImage(FontSlot* slot, KivFont_t_charCode code, bool* drawn) {
    *drawn = false;
    int32_t address;
    // A code that is not found is replaced by 0xFF3F. If that is missing too, the result is
    // success with drawn still false, so callers must test drawn before using the slot's image.
    if (!Lookup(code, &address) && !Lookup(0xFF3F, &address)) return 0;
    FontAccessInfo* rec = slot->fontAccessInfo;
    uint8_t bits[kGlyphBytes];
    if (SeekFile(rec, static_cast<uint64_t>(address))) return KIV_FONT_ERROR_FILESEEK;
    if (ReadFile(rec, bits, kGlyphBytes)) return KIV_FONT_ERROR_FILEREAD;
    if (ReserveGlyphBuffers(slot, 1, kImageWidth * kImageHeight)) return KIV_FONT_ERROR_NOMEMORY;
    // Embolden: a pixel spreads one to the right and one down unless the pixel two further
    // on is set, which keeps strokes apart.
    uint32_t p0[kRows + 2] = {};
    for (int i = 0; i < kRows; ++i) {
        // The first byte holds the left half, which makes bit 15 the leftmost pixel.
        uint32_t r = static_cast<uint32_t>(bits[2 * i] << 8 | bits[2 * i + 1]);
        // Starting pixels 1010 become 1011: the first does not spread because the pixel two to its
        // right is set, while the third spreads into the fourth.
        p0[i] = (r | ((r & ~(r << 2)) >> 1)) & 0xFFFF;
    }
    uint32_t p1[kImageHeight] = {};
    // The two spare zero rows of p0 let i + 2 reach row 19 for the last glyph row, which therefore
    // always spreads down into image row 18.
    for (int i = 0; i < kRows; ++i) p1[i + 1] = p0[i] & ~p0[i + 2];
    // Set pixels become 15, the highest grey level used here, and the rest 0.
    for (int i = 0; i < kImageHeight; ++i)
        for (int j = 0; j < kImageWidth; ++j)
            slot->extractedGlyphImage[i * kImageWidth + j] =
                ((p0[i] | p1[i]) >> (15 - j) & 1) ? 15 : 0;
    *drawn = true;
    return 0;
}

KivFont_t_error DotFontGlyphImage(FontSlot* slot, KivFont_t_charCode code,
                                  const KivFont_t_userImageBufferRec* buffer, const Clip& clip) {
    bool drawn;
    KivFont_t_error err = DotFontReadImage(slot, code, &drawn);
    if (err == 0 && drawn && CanPut(buffer->pixelFormat))
        PutImage(slot->extractedGlyphImage, kImageWidth, kImageHeight, buffer, clip, 0, 0);
    return err;
}

KivFont_t_error DotFontShadowImage(KivFont_t_charCode code,
                                   const KivFont_t_userImageBufferRec* buffer, const Clip& clip) {
    int32_t address;
    // These two codes get no shadow at all, not even through the substitute.
    if (code == 0x3000 || code == 0x20) return 0;
    // Uses the same fallback as the glyph image, so a substituted character keeps its shadow.
    if (!Lookup(code, &address) && !Lookup(0xFF3F, &address)) return 0;
    if (CanPut(buffer->pixelFormat))
        PutImage(aChineseFontShadowPattern, kShadowWidth, kShadowHeight, buffer, clip, 0, 0);
    return 0;
}

}  // namespace kivfont
