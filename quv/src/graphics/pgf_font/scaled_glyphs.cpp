// Caption glyphs (converted to full- or half-width forms, centred in a fixed cell and blended
// with fore and back colours) and scaled glyphs (4/8 to 8/8 of the font's size in one colour),
// both resampled bilinearly from the 4-bit images.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

namespace {

// Draws font images at a changed size by walking destination pixels and sampling the source
// bilinearly. Both drawing calls check their arguments, choose a size row and give ForEachImage a
// draw lambda; the lambda computes a Placement and passes Resample a blend function for the pixel
// format or mode. The caption path first runs the code through ConvertAribCode, which decides how
// half width is reached. The slot holds the latest glyph read, so each image must be drawn before
// the next one is read. The _for_NF queries instead call the unscaled query and scale its results
// in place.
struct SizeRow {
    int n;        // factor n / 8
    // The inverse of n / 8, so the two must change together: n = 5 goes with 1.6.
    float scale;  // source pixels per destination pixel
    // In 64ths of a pixel: a cellFull of 1280 is 20 pixels, and a baseline of 266 is a little over
    // 4.
    int32_t cellFull, cellHalf, baseline;
};
// Rows 0 to 4 serve the _for_NF calls. Row 5, the one enlargement, is reached through captions
// alone, because NfSize stops at 4.
constexpr SizeRow kSizes[6] = {
    {4, 2.0f, 640, 320, 133},        {5, 1.6f, 896, 448, 166},  {6, 1.3333334f, 1024, 512, 199},
    {7, 1.1428572f, 1152, 576, 232}, {8, 1.0f, 1280, 576, 266}, {12, 0.6666667f, 1920, 960, 399},
};
// Maps a caption sizeID to a row of kSizes: 0, 1 and 2 give factors 6/8, 8/8 and 12/8.
constexpr int aCharSizeTable[3] = {2, 4, 5};

// Indexed by code - 0xFF60, so the order is fixed and the 64 entries cover 0xFF60 to 0xFF9F. For
// example, 0xFF71 gives index 17, which holds 0x30A2.
constexpr uint16_t aHalfWidthKatakanaToFullWidthKatakana[64] = {
    0x3000, 0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF,
    0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2,
    0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8,
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

struct Zen2HanRec {
    uint16_t from, to;
};
// Must stay sorted by from, because it is searched with bsearch. The entry count is repeated as a
// literal 63 at that call, so a new entry changes both places.
constexpr Zen2HanRec aZen2HanTable[63] = {
    {0x3001, 0xFF64}, {0x3002, 0xFF61}, {0x300C, 0xFF62}, {0x300D, 0xFF63}, {0x309B, 0xFF9E},
    {0x309C, 0xFF9F}, {0x30A1, 0xFF67}, {0x30A2, 0xFF71}, {0x30A3, 0xFF68}, {0x30A4, 0xFF72},
    {0x30A5, 0xFF69}, {0x30A6, 0xFF73}, {0x30A7, 0xFF6A}, {0x30A8, 0xFF74}, {0x30A9, 0xFF6B},
    {0x30AA, 0xFF75}, {0x30AB, 0xFF76}, {0x30AD, 0xFF77}, {0x30AF, 0xFF78}, {0x30B1, 0xFF79},
    {0x30B3, 0xFF7A}, {0x30B5, 0xFF7B}, {0x30B7, 0xFF7C}, {0x30B9, 0xFF7D}, {0x30BB, 0xFF7E},
    {0x30BD, 0xFF7F}, {0x30BF, 0xFF80}, {0x30C1, 0xFF81}, {0x30C3, 0xFF6F}, {0x30C4, 0xFF82},
    {0x30C6, 0xFF83}, {0x30C8, 0xFF84}, {0x30CA, 0xFF85}, {0x30CB, 0xFF86}, {0x30CC, 0xFF87},
    {0x30CD, 0xFF88}, {0x30CE, 0xFF89}, {0x30CF, 0xFF8A}, {0x30D2, 0xFF8B}, {0x30D5, 0xFF8C},
    {0x30D8, 0xFF8D}, {0x30DB, 0xFF8E}, {0x30DE, 0xFF8F}, {0x30DF, 0xFF90}, {0x30E0, 0xFF91},
    {0x30E1, 0xFF92}, {0x30E2, 0xFF93}, {0x30E3, 0xFF6C}, {0x30E4, 0xFF94}, {0x30E5, 0xFF6D},
    {0x30E6, 0xFF95}, {0x30E7, 0xFF6E}, {0x30E8, 0xFF96}, {0x30E9, 0xFF97}, {0x30EA, 0xFF98},
    {0x30EB, 0xFF99}, {0x30EC, 0xFF9A}, {0x30ED, 0xFF9B}, {0x30EF, 0xFF9C}, {0x30F2, 0xFF66},
    {0x30F3, 0xFF9D}, {0x30FB, 0xFF65}, {0x30FC, 0xFF70},
};

struct TrimInfoRec {
    KivFont_t_charCode code;
    // An index into kTrimOffset64, so it must stay within 0 to 3.
    int type;
};
// Sorted by code for bsearch, with its count of 36 repeated at the call. ConvertAribCode tests the
// ranges 0x2018 to 0x301F and 0xFF01 to 0xFF5D before searching, so an entry outside them would
// not be found.
constexpr TrimInfoRec aTrimTable[36] = {
    {0x2018, 2}, {0x2019, 1}, {0x201A, 3}, {0x201C, 2}, {0x201D, 1}, {0x201E, 3},
    {0x2032, 1}, {0x2033, 1}, {0x3008, 2}, {0x3009, 1}, {0x300A, 2}, {0x300B, 1},
    {0x300E, 2}, {0x300F, 1}, {0x3010, 2}, {0x3011, 1}, {0x3014, 2}, {0x3015, 1},
    {0x301D, 2}, {0x301F, 1}, {0xFF01, 3}, {0xFF02, 3}, {0xFF07, 3}, {0xFF08, 2},
    {0xFF09, 1}, {0xFF0C, 1}, {0xFF0E, 1}, {0xFF1A, 3}, {0xFF1B, 3}, {0xFF3B, 2},
    {0xFF3D, 1}, {0xFF3E, 3}, {0xFF40, 3}, {0xFF5B, 2}, {0xFF5C, 3}, {0xFF5D, 1},
};
// Shifts in 64ths of a source pixel: types 1, 2 and 3 move the image left by 1, 10 and 5 pixels
// before division by the horizontal scale.
constexpr int32_t kTrimOffset64[4] = {0, -64, -640, -320};

// Comparisons for the binary searches of the two tables (searched code against entry).
int compFunc_forZen2Han(const void* key, const void* entry) {
    // bsearch passes the key first and the table element second, and the casts rely on that. Both
    // operands are promoted to int, so the difference cannot wrap and its sign gives the order.
    return *static_cast<const uint16_t*>(key) - static_cast<const Zen2HanRec*>(entry)->from;
}

int compFunc_forTrim(const void* key, const void* entry) {
    return *static_cast<const uint16_t*>(key) - static_cast<const TrimInfoRec*>(entry)->code;
}

// v × n / 8 with a fraction making the magnitude one larger.
int32_t ScaleAway(int64_t v, int n) {
    // The product is formed in 64 bits, so 32-bit inputs cannot overflow. Division truncates
    // toward zero and the remainder then pushes outward: 21 at n = 5 is 105 / 8, giving 14, and
    // -21 gives -14.
    int64_t q = v * n;
    int64_t r = q / 8;
    if (q % 8) r += q > 0 ? 1 : -1;
    return static_cast<int32_t>(r);
}

// Same rounding for floats, so the result is a whole number even for fractional input: 10.5 at n =
// 5 is 6.5625 and becomes 7.
float ScaleAway(float v, int n) {
    float q = v * n / 8;
    float t = std::trunc(q);
    if (t != q) t += q > 0 ? 1 : -1;
    return t;
}

void ScaleMetrics(KivFont_t_iGlyphMetricsInfo* m, int n) {
    // The unsigned fields are widened on their own, so large values do not turn negative on the
    // way.
    m->width64 = static_cast<uint32_t>(ScaleAway(int64_t{m->width64}, n));
    m->height64 = static_cast<uint32_t>(ScaleAway(int64_t{m->height64}, n));
    for (int32_t* f : {&m->ascender64, &m->descender64, &m->horizontalBearingX64,
                       &m->horizontalBearingY64, &m->verticalBearingX64, &m->verticalBearingY64,
                       &m->horizontalAdvance64, &m->verticalAdvance64})
        *f = ScaleAway(int64_t{*f}, n);
}

int NfSize(int32_t id) {
    return id < 0 ? 0 : id > 4 ? 4 : id;
}

// One image to resample: the bitmap and its metrics.
struct Source {
    // One byte per pixel, holding 0 to 15. The pointer is borrowed from the slot or from a
    // temporary buffer, and is valid only while the image is being drawn.
    const uint8_t* image;
    // w is also the row stride of image, so changing it requires a bitmap laid out to match.
    uint32_t w, h;
    int32_t left, top, advance64;
};

// Where a source lands: 26.6 position and size, source pixels per destination pixel.
struct Placement {
    // w64 and h64 bound which destination pixels are visited. They do not affect the sampling,
    // which depends on the position and the scales.
    int64_t x64, y64, w64, h64;
    float scaleX, scaleY;
};

float Sample(const Source& s, int64_t x, int64_t y) {
    // Reading 0 outside the bitmap lets edge pixels fade out, and lets Resample ask for neighbours
    // at ix + 1 and iy + 1 without its own bounds checks.
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0.0f;
    return s.image[y * s.w + x];
}

// Calls blend(pixel address, coverage) for every destination pixel of the placement.
template <class Blend>
void Resample(const Source& s, const KivFont_t_userImageBufferRec* buffer, const Clip& clip,
              int bytesPerPixel, const Placement& p, Blend blend) {
    int64_t width = buffer->rect.width;
    // A row must not run into the next one, so the stride limits the width as well as rect.width
    // does.
    if (width > buffer->bytesPerLine / bytesPerPixel) width = buffer->bytesPerLine / bytesPerPixel;
    int64_t xMin = clip.x > 0 ? clip.x : 0,
            xMax = clip.x + clip.w < width ? clip.x + clip.w : width;
    int64_t yMin = clip.y > 0 ? clip.y : 0;
    int64_t yMax = clip.y + clip.h < buffer->rect.height ? clip.y + clip.h : buffer->rect.height;
    // The start rounds down and the end rounds up, so partly covered pixels are visited. With x64
    // = 96 and w64 = 640 the columns run from 1 up to, but not including, 12.
    int64_t x0 = p.x64 >> 6, x1 = (p.x64 + p.w64 + 63) >> 6;
    int64_t y0 = p.y64 >> 6, y1 = (p.y64 + p.h64 + 63) >> 6;
    if (x0 < xMin) x0 = xMin;
    if (x1 > xMax) x1 = xMax;
    if (y0 < yMin) y0 = yMin;
    if (y1 > yMax) y1 = yMax;
    for (int64_t dy = y0; dy < y1; ++dy) {
        // Maps a destination row back into the source. The last term shifts the sampling point: at
        // scale 2 it is 0.5, so the first row blends source rows 0 and 1 equally, and at scale 1
        // it is 0, which leaves aligned pixels unblurred.
        float sy = (dy - p.y64 / 64.0f) * p.scaleY + (1 - 1 / p.scaleY);
        // floor is needed because sy can be negative near the top edge. For -0.5 it gives row -1
        // and fraction 0.5, where a plain cast would give row 0 and a negative weight.
        int64_t iy = static_cast<int64_t>(std::floor(sy));
        float fy = sy - iy;
        uint8_t* line = buffer->buffer + dy * buffer->bytesPerLine;
        for (int64_t dx = x0; dx < x1; ++dx) {
            float sx = (dx - p.x64 / 64.0f) * p.scaleX + (1 - 1 / p.scaleX);
            int64_t ix = static_cast<int64_t>(std::floor(sx));
            float fx = sx - ix;
            float top = Sample(s, ix, iy) * (1 - fx) + Sample(s, ix + 1, iy) * fx;
            float bottom = Sample(s, ix, iy + 1) * (1 - fx) + Sample(s, ix + 1, iy + 1) * fx;
            // Dividing by 15 turns the 4-bit intensity into a coverage from 0 to 1. Pixels with
            // coverage 0 are still passed to blend.
            blend(line + dx * bytesPerPixel, (top * (1 - fy) + bottom * fy) / 15.0f);
        }
    }
}

// Coverage 0 returns back and 1 returns fore. The fraction is cut off, so halfway between 0 and
// 255 is 127. The result must fit a byte.
uint8_t Mix(float a, float back, float fore) {
    return static_cast<uint8_t>((1 - a) * back + a * fore);
}

// Reads the character (the dot font's image, a glyph, or a composed glyph's components) and
// calls draw(source, dx64, dy64) for each image, offsets relative to the character's bearings.
template <class Draw>
KivFont_t_error ForEachImage(FontSlot* slot, KivFont_t_charCode code, Draw draw) {
    if (slot->fontAccessInfo->bIsChineseDotFont) {
        bool drawn;
        KivFont_t_error err = DotFontReadImage(slot, code, &drawn);
        // Dot font images have one fixed shape: 16 by 19 pixels, top at 16, advance 17 pixels. If
        // the read succeeds but sets drawn to false, the call returns 0 without drawing.
        if (err == 0 && drawn) draw(Source{slot->extractedGlyphImage, 16, 19, 0, 16, 1088}, 0, 0);
        return err;
    }
    KivFont_t_error err = ReadGlyph(slot, SubstituteJamo(slot, code), kLevelImage);
    if (err) return err;
    Components parts = TakeComponents(slot);
    // Copied by value, because reading the components below replaces slot->charInfo, while the
    // offsets still need the composed glyph's bearings.
    const KivFont_t_charInfo base = slot->charInfo;
    // Reads the slot at the time of the call, so it describes whichever glyph was read last.
    auto source = [&] {
        const KivFont_t_charInfo& ci = slot->charInfo;
        return Source{slot->extractedGlyphImage,
                      ci.bitmapWidth,
                      ci.bitmapHeight,
                      ci.bitmapLeft,
                      ci.bitmapTop,
                      ci.glyphMetrics.horizontalAdvance64};
    };
    // A plain glyph with an empty bitmap is not an error: nothing is drawn and 0 is returned.
    if (parts.count == 0) {
        if (base.bitmapWidth && base.bitmapHeight && slot->extractedGlyphImage)
            draw(source(), 0, 0);
        return 0;
    }
    for (int i = 0; i < parts.count; ++i) {
        err = ReadGlyph(slot, parts.codes[i], kLevelImage);
        // Stops at the first failing component, and those drawn before it stay in the buffer.
        if (err) return err;
        const KivFont_t_charInfo& ci = slot->charInfo;
        if (slot->fontAccessInfo->bMadeByJamo || !ci.bitmapWidth || !ci.bitmapHeight ||
            !slot->extractedGlyphImage)
            continue;
        Source s = source();
        // Components take the composed glyph's advance, so that caption centring shifts them all
        // equally and they keep their places relative to each other.
        s.advance64 = base.glyphMetrics.horizontalAdvance64;
        // Whole-pixel bearings become 64ths. The vertical difference is reversed because bitmapTop
        // grows upward and rows grow downward: a base top of 16 and a part top of 12 give 256,
        // four pixels lower.
        draw(s, (ci.bitmapLeft - base.bitmapLeft) * 64, (base.bitmapTop - ci.bitmapTop) * 64);
    }
    return 0;
}

// The brightness flag follows the last scaled read: on for the smallest size of font 17.
void SetBrightness(FontSlot* slot, int32_t id) {
    // The flag belongs to the library, so drawing with one font changes it for the others too.
    // Caption rows are 2, 4 and 5, so a caption draw clears it.
    slot->libID->flag0 = (id == 0 && slot->fontAccessInfo->fontIndex == 17) ? 1 : 0;
}

}  // namespace

// Half width is reached in one of three ways: a code with its own half-width form (nativeHalf), a
// full-size image shifted left (xOffset64), or squeezed pixels (halving). At most one applies, and
// with halfWidth false halving and the shift stay off.
AribChar ConvertAribCode(KivFont_t_charCode code, bool halfWidth) {
    AribChar c = {code, false, halfWidth, 0};
    if (code == 0x20)
        c.code = 0x3000;
    else if (code >= 0x21 && code <= 0x7E)
        c.code = code == 0x5C ? 0xFFE5 : static_cast<KivFont_t_charCode>(code + 0xFEE0);
    // Converted ASCII ends at 0xFF5E, below this range, so only codes that arrived as half-width
    // forms get here. The bounds also keep the table index within 0 to 63.
    if (c.code >= 0xFF60 && c.code <= 0xFF9F) {
        if (halfWidth) {
            c.nativeHalf = true;
            c.halving = false;
        } else {
            c.code = aHalfWidthKatakanaToFullWidthKatakana[c.code - 0xFF60];
        }
    } else if (halfWidth) {
        const auto* found = static_cast<const Zen2HanRec*>(
            std::bsearch(&c.code, aZen2HanTable, 63, sizeof(Zen2HanRec), compFunc_forZen2Han));
        // A code missing from the table, such as 0x30AC, keeps halving set and is squeezed when
        // drawn.
        if (found) {
            c.code = found->to;
            c.nativeHalf = true;
            c.halving = false;
        }
    }
    // Codes replaced by a native half form have halving cleared already and skip this step. As an
    // example, 0x28 becomes 0xFF08, is found with type 2, and ends with halving off and a shift of
    // -640.
    if (c.halving &&
        ((c.code >= 0x2018 && c.code <= 0x301F) || (c.code >= 0xFF01 && c.code <= 0xFF5D))) {
        const auto* trim = static_cast<const TrimInfoRec*>(
            std::bsearch(&c.code, aTrimTable, 36, sizeof(TrimInfoRec), compFunc_forTrim));
        if (trim) {
            c.halving = false;
            c.xOffset64 = kTrimOffset64[trim->type];
        }
    }
    return c;
}

}  // namespace kivfont

using namespace kivfont;

KivFont_t_error kivFontGetCharGlyphImage_forARIB(KivFont_t_fontId FontID,
                                                 KivFont_t_charCode CharCode,
                                                 const KivFont_t_userImageBufferRec* pImageBuffer,
                                                 int32_t bHalfWidth, int32_t sizeID,
                                                 const KivFont_t_Color4* pForeColor,
                                                 const KivFont_t_Color4* pBackColor,
                                                 int32_t pixelBlendMode) {
    FontSlot* slot = OpenSlot(FontID);
    // The range check on sizeID has to come before it indexes aCharSizeTable, and the one on
    // pixelBlendMode leaves mode 3 as the sole value for the default case below.
    if (!slot || !pImageBuffer || !pForeColor || !pBackColor || sizeID < 0 || sizeID > 2 ||
        pixelBlendMode < 0 || pixelBlendMode > 3 ||
        pImageBuffer->pixelFormat != KIV_FONT_USERIMAGE_DIRECT32)
        return KIV_FONT_ERROR_ARG;
    const int id = aCharSizeTable[sizeID];
    const SizeRow& row = kSizes[id];
    const AribChar ch = ConvertAribCode(CharCode, bHalfWidth != 0);
    const bool halfMode = ch.halving && id == 5;  // the large size narrows by its scale instead
    const bool halving = ch.halving && id != 5;
    // 1.3333334 is twice the large row's own scale, so the image comes out half as wide while its
    // height is unchanged. The 960 cell is likewise half of 1920.
    const float scaleX = halfMode ? 1.3333334f : row.scale;
    const int32_t cellFull = halfMode ? 960 : row.cellFull;
    const int32_t cellHalf = halfMode ? 480 : row.cellHalf;
    const int32_t cell = ch.nativeHalf ? cellHalf : cellFull;
    const KivFont_t_Color4 fore = *pForeColor, back = *pBackColor;
    LibInstance* lib = slot->libID;
    auto draw = [&](Source s, int32_t dx64, int32_t dy64) {
        // Centres the scaled advance in the cell. At row 4 an advance of 1088 leaves 1280 - 1088 =
        // 192, so the margin is 96, or 1.5 pixels. When halving, cell and advance both shrink by
        // half, so the margin does too: 192 / 4 = 48.
        int64_t adjuster = (cell - int64_t{s.advance64} * row.n / 8) / (halving ? 4 : 2);
        float xOffset = ch.xOffset64 / scaleX;
        uint8_t* halved = nullptr;
        if (halving) {
            // At the font's own size the margin is rounded down to a whole pixel, 48 becoming 0,
            // so that centring adds no fractional shift and the resampling does not blur the
            // image.
            if (id == 4) adjuster = (adjuster >> 6) << 6;
            xOffset /= 2;
            // Rounds up so that an odd last column is kept: 15 columns become 8, and the last is
            // averaged with 0.
            uint32_t w = (s.w + 1) / 2;
            halved = static_cast<uint8_t*>(Alloc(lib, uint64_t{w} * s.h));
            if (!halved) return;  // nothing is drawn
            for (uint32_t y = 0; y < s.h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    uint32_t a = s.image[y * s.w + 2 * x];
                    uint32_t b = 2 * x + 1 < s.w ? s.image[y * s.w + 2 * x + 1] : 0;
                    // The mean of two 4-bit values stays within 0 to 15, as Resample expects: 15
                    // and 0 give 7.
                    halved[y * w + x] = static_cast<uint8_t>((a + b) >> 1);
                }
            // s is this lambda's own copy, so swapping the image and width leaves the slot
            // untouched.
            s.image = halved;
            s.w = w;
        }
        Placement p;
        // Sums the caller's position, trim shift, centring margin, scaled left bearing and
        // component offset. The pixel bearing is multiplied by 64 before scaling, so its fraction
        // of a pixel is kept.
        p.x64 = pImageBuffer->xPos64 + static_cast<int64_t>(xOffset) + adjuster +
                int64_t{s.left} * 64 * row.n / 8 + int64_t{dx64} * row.n / 8;
        // The image starts above yPos64, since the scaled top bearing and the baseline are both
        // subtracted. At row 4 a top of 16 gives 1024 + 266 = 1290 units, about 20 pixels up.
        p.y64 = pImageBuffer->yPos64 - int64_t{s.top} * 64 * row.n / 8 - row.baseline +
                int64_t{dy64} * row.n / 8;
        // Based on row.n even when scaleX is doubled. A 16-pixel image at row 5 then visits 24
        // columns but fills about 12, and the rest get coverage 0.
        p.w64 = int64_t{s.w} * 64 * row.n / 8;
        p.h64 = int64_t{s.h} * 64 * row.n / 8;
        p.scaleX = scaleX;
        p.scaleY = row.scale;
        Resample(s, pImageBuffer, WholeBuffer(pImageBuffer), 4, p, [&](uint8_t* px, float a) {
            switch (pixelBlendMode) {
                // Writes a mix of the two colours and ignores what the buffer held. Pixels inside
                // the image's rectangle with coverage 0 therefore receive the back colour, with
                // the fore colour's alpha.
                case 0:
                    px[0] = Mix(a, back.red, fore.red);
                    px[1] = Mix(a, back.green, fore.green);
                    px[2] = Mix(a, back.blue, fore.blue);
                    px[3] = static_cast<uint8_t>(fore.alpha);
                    break;
                // Like mode 0, except that alpha is also mixed, so a transparent back colour stays
                // transparent around the strokes.
                case 1:
                    px[0] = Mix(a, back.red, fore.red);
                    px[1] = Mix(a, back.green, fore.green);
                    px[2] = Mix(a, back.blue, fore.blue);
                    px[3] = Mix(a, back.alpha, fore.alpha);
                    break;
                // Colour is constant and coverage goes into alpha: half coverage of alpha 255
                // stores 127. This suits a buffer that is composited later.
                case 2:
                    px[0] = static_cast<uint8_t>(fore.red);
                    px[1] = static_cast<uint8_t>(fore.green);
                    px[2] = static_cast<uint8_t>(fore.blue);
                    px[3] = static_cast<uint8_t>(a * fore.alpha);
                    break;
                // Blends over the existing pixels, alpha included, so coverage 0 leaves them as
                // they were.
                default:
                    px[0] = Mix(a, px[0], fore.red);
                    px[1] = Mix(a, px[1], fore.green);
                    px[2] = Mix(a, px[2], fore.blue);
                    px[3] = Mix(a, px[3], fore.alpha);
                    break;
            }
        });
        // Must follow Resample, which reads through s.image into this buffer.
        Free(lib, halved);
    };
    // Reads the converted code rather than CharCode, so the glyph matches the width choices made
    // above.
    KivFont_t_error err = ForEachImage(slot, ch.code, draw);
    SetBrightness(slot, id);
    return err;
}

KivFont_t_error kivFontGetCharInfo_for_NF(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                          KivFont_t_charInfo* pCharInfo, int32_t charSizeID) {
    KivFont_t_error err = kivFontGetCharInfo(FontID, CharCode, pCharInfo);
    // On failure the error is passed on before any scaling.
    if (err) return err;
    const int n = kSizes[NfSize(charSizeID)].n;
    KivFont_t_charInfo& c = *pCharInfo;
    // Bitmap fields are rounded in whole pixels and glyphMetrics in 64ths, so the two can differ
    // slightly after scaling. Rounding outward keeps the reported size from falling below the
    // exact one: 19 at n = 5 is 11.875 and becomes 12.
    c.bitmapWidth = static_cast<uint32_t>(ScaleAway(int64_t{c.bitmapWidth}, n));
    c.bitmapHeight = static_cast<uint32_t>(ScaleAway(int64_t{c.bitmapHeight}, n));
    c.bitmapLeft = ScaleAway(int64_t{c.bitmapLeft}, n);
    c.bitmapTop = ScaleAway(int64_t{c.bitmapTop}, n);
    ScaleMetrics(&c.glyphMetrics, n);
    return 0;
}

KivFont_t_error kivFontGetFontInfo_for_NF(KivFont_t_fontId FontID, KivFont_t_fontInfo* pFontInfo,
                                          int32_t charSizeID) {
    KivFont_t_error err = kivFontGetFontInfo(FontID, pFontInfo);
    if (err) return err;
    const int n = kSizes[NfSize(charSizeID)].n;
    ScaleMetrics(&pFontInfo->maxIGlyphMetrics, n);
    float* floats = &pFontInfo->maxFGlyphMetrics.width;
    // Covers the ten members of KivFont_t_fGlyphMetricsInfo in declaration order, each rounded
    // outward to a whole number.
    for (int i = 0; i < 10; ++i) floats[i] = ScaleAway(floats[i], n);
    pFontInfo->maxGlyphBitmapWidth =
        static_cast<uint16_t>(ScaleAway(int64_t{pFontInfo->maxGlyphBitmapWidth}, n));
    pFontInfo->maxGlyphBitmapHeight =
        static_cast<uint16_t>(ScaleAway(int64_t{pFontInfo->maxGlyphBitmapHeight}, n));
    pFontInfo->fontStyleInfo.hSize *= n / 8.0f;
    pFontInfo->fontStyleInfo.vSize *= n / 8.0f;
    return 0;
}

KivFont_t_error kivFontGetCharImageRect_for_NF(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                               KivFont_t_irect* pRect, int32_t charSizeID) {
    KivFont_t_error err = kivFontGetCharImageRect(FontID, CharCode, pRect);
    if (err) return err;
    const int n = kSizes[NfSize(charSizeID)].n;
    pRect->width = static_cast<uint16_t>(ScaleAway(int64_t{pRect->width}, n));
    pRect->height = static_cast<uint16_t>(ScaleAway(int64_t{pRect->height}, n));
    return 0;
}

KivFont_t_error kivFontGetCharGlyphImage_for_NF(KivFont_t_fontId FontID,
                                                KivFont_t_charCode CharCode,
                                                const KivFont_t_userImageBufferRec* pImageBuffer,
                                                int32_t clipX, int32_t clipY, uint32_t clipW,
                                                uint32_t clipH, int32_t charSizeID,
                                                const KivFont_t_Color3* pTextColor) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pImageBuffer || !pTextColor) return KIV_FONT_ERROR_ARG;
    // An empty clip counts as success. It returns before the glyph is read, so the library's
    // brightness flag also keeps its earlier value.
    if (ClipIsEmpty(pImageBuffer, clipX, clipY, clipW, clipH)) return 0;
    const int id = NfSize(charSizeID);
    const SizeRow& row = kSizes[id];
    const KivFont_t_Color3 colour = *pTextColor;
    const uint32_t format = pImageBuffer->pixelFormat;
    const Clip clip = {clipX, clipY, clipW, clipH};
    auto draw = [&](const Source& s, int32_t dx64, int32_t dy64) {
        // The character is still read for such a format, so read errors are reported even though
        // no pixel changes.
        if (format > 4) return;
        Placement p;
        // No bearing, baseline or centring is added: the position is the bitmap's own corner, and
        // only component offsets are scaled.
        p.x64 = pImageBuffer->xPos64 + int64_t{dx64} * row.n / 8;
        p.y64 = pImageBuffer->yPos64 + int64_t{dy64} * row.n / 8;
        // The unscaled size is enough because this call does not enlarge. At n = 4 a 16-pixel
        // image visits 16 columns but fills about 8, and coverage 0 keeps the colour of the
        // others.
        p.w64 = int64_t{s.w} * 64;
        p.h64 = int64_t{s.h} * 64;
        p.scaleX = p.scaleY = row.scale;
        if (format <= 1) {
            Resample(s, pImageBuffer, clip, 2, p, [&](uint8_t* px, float a) {
                // The pixel is assembled low byte first, so the result does not depend on the
                // host's byte order or on alignment. Red takes bits 0 to 4, green 5 to 9 and blue
                // 10 to 14.
                uint32_t old = px[0] | px[1] << 8;
                // The text colour loses its low three bits to match the five-bit channels: 255
                // becomes 31.
                uint32_t r = Mix(a, old & 31, colour.red >> 3);
                uint32_t g = Mix(a, old >> 5 & 31, colour.green >> 3);
                uint32_t b = Mix(a, old >> 10 & 31, colour.blue >> 3);
                // Bit 15 is not carried over from the old pixel, so it is written as 0.
                uint32_t value = r | g << 5 | b << 10;
                px[0] = static_cast<uint8_t>(value);
                px[1] = static_cast<uint8_t>(value >> 8);
            });
        } else {
            // The fourth byte of the pixel is left as the caller had it.
            Resample(s, pImageBuffer, clip, 4, p, [&](uint8_t* px, float a) {
                px[0] = Mix(a, px[0], colour.red);
                px[1] = Mix(a, px[1], colour.green);
                px[2] = Mix(a, px[2], colour.blue);
            });
        }
    };
    KivFont_t_error err = ForEachImage(slot, CharCode, draw);
    SetBrightness(slot, id);
    return err;
}
