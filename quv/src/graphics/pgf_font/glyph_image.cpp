// Per-character calls: character and shadow information, image rectangles, glyph and shadow
// images (composed glyphs drawn component by component), and flushing a slot.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"

using namespace kivfont;

namespace kivfont {

// Turns the caller's id into a slot, or null when the id is null, the slot is not open or it has
// no access record. The id is cast straight to a pointer, so it must be null or point to a
// FontSlot.
FontSlot* OpenSlot(KivFont_t_fontId FontID) {
    auto* slot = static_cast<FontSlot*>(FontID);
    return slot && slot->isOpened && slot->fontAccessInfo ? slot : nullptr;
}

// Copies the codes out of the access record because the next ReadGlyph clears bMadeByJamo and may
// refill aJamoIndex while the caller is still walking the list. Callers take a count of 0 to mean
// a glyph that is not composed.
Components TakeComponents(const FontSlot* slot) {
    Components c;
    const FontAccessInfo* rec = slot->fontAccessInfo;
    if (!rec->bMadeByJamo) return c;
    uint32_t n = rec->fontInfo.numMaxJamoPair;
    // The count belongs to the font and not to the glyph, and it is capped just as the reader caps
    // it when filling aJamoIndex.
    c.count = static_cast<int>(n > kMaxJamoComponents ? kMaxJamoComponents : n);
    std::memcpy(c.codes, rec->aJamoIndex, sizeof c.codes);
    return c;
}

}  // namespace kivfont

namespace {

bool IsDotFont(const FontSlot* slot) {
    return slot->fontAccessInfo->bIsChineseDotFont != 0;
}

// Reads the glyph into the slot and adds it to the buffer. For a composed glyph the parts pass
// through the same slot one after another, so afterwards the slot describes the last part read and
// not the character asked for.
KivFont_t_error DrawGlyph(FontSlot* slot, KivFont_t_charCode code,
                          const KivFont_t_userImageBufferRec* buffer, const Clip& clip) {
    if (IsDotFont(slot)) return DotFontGlyphImage(slot, code, buffer, clip);
    // The read comes before the pixel format check, so a read error wins over an argument error,
    // and a bad format still leaves this glyph loaded in the slot.
    KivFont_t_error err = ReadGlyph(slot, SubstituteJamo(slot, code), kLevelImage);
    if (err) return err;
    if (!IsPixelFormat(buffer->pixelFormat)) return KIV_FONT_ERROR_ARG;
    Components parts = TakeComponents(slot);
    if (parts.count == 0) {
        const KivFont_t_charInfo& ci = slot->charInfo;
        // A missing character arrives here with zeroed sizes and no image, since ClearGlyph freed
        // it. Testing the size first makes that a success that draws nothing instead of a memory
        // error.
        if (ci.bitmapWidth == 0 || ci.bitmapHeight == 0) return 0;
        if (!slot->extractedGlyphImage) return KIV_FONT_ERROR_NOMEMORY;
        PutImage(slot->extractedGlyphImage, ci.bitmapWidth, ci.bitmapHeight, buffer, clip, 0, 0);
        return 0;
    }
    // The composed glyph's own bearings are the origin for its parts. They are saved now because
    // each ReadGlyph in the loop overwrites charInfo.
    const int32_t baseLeft = slot->charInfo.bitmapLeft;
    const int32_t baseTop = slot->charInfo.bitmapTop;
    for (int i = 0; i < parts.count; ++i) {
        // Component codes go to the reader directly. SubstituteJamo would turn those inside a jamo
        // block into the alternative character.
        err = ReadGlyph(slot, parts.codes[i], kLevelImage);
        // Parts added before a failing one stay in the buffer.
        if (err) return err;
        const KivFont_t_charInfo& ci = slot->charInfo;
        // A component that is itself composed would recurse without end: it draws nothing.
        if (slot->fontAccessInfo->bMadeByJamo || ci.bitmapWidth == 0 || ci.bitmapHeight == 0)
            continue;
        if (!slot->extractedGlyphImage) return KIV_FONT_ERROR_NOMEMORY;
        // Offsets are in 64ths of a pixel. With a base left of 2 and a part's left of 5 the part
        // moves 3 * 64 = 192 to the right; with a base top of 10 and a part's top of 7 it moves
        // 192 down, as bearings count upwards and rows downwards.
        PutImage(slot->extractedGlyphImage, ci.bitmapWidth, ci.bitmapHeight, buffer, clip,
                 (ci.bitmapLeft - baseLeft) * 64, (baseTop - ci.bitmapTop) * 64);
    }
    return 0;
}

// Draws a single image whatever bMadeByJamo says: a composed character's shadow is not assembled
// from parts.
KivFont_t_error DrawShadow(FontSlot* slot, KivFont_t_charCode code,
                           const KivFont_t_userImageBufferRec* buffer, const Clip& clip) {
    if (IsDotFont(slot)) return DotFontShadowImage(code, buffer, clip);
    // A font without shadows succeeds before any read, so the slot keeps the glyph it already had.
    if (slot->fontAccessInfo->fontInfo.numShadowGlyphImageIndexEntry == 0) return 0;
    KivFont_t_error err = ReadShadow(slot, SubstituteJamo(slot, code), kLevelImage);
    if (err) return err;
    if (!IsPixelFormat(buffer->pixelFormat)) return KIV_FONT_ERROR_ARG;
    const KivFont_t_charInfo& ci = slot->charInfo;
    if (ci.bitmapWidth == 0 || ci.bitmapHeight == 0) return 0;
    if (!slot->extractedGlyphImage) return KIV_FONT_ERROR_NOMEMORY;
    PutImage(slot->extractedGlyphImage, ci.bitmapWidth, ci.bitmapHeight, buffer, clip, 0, 0);
    return 0;
}

}  // namespace

namespace {

// Character or shadow information: fixed for the dot font, else from the reader.
KivFont_t_error CopyInfo(KivFont_t_fontId FontID, KivFont_t_charCode code, KivFont_t_charInfo* out,
                         void (*dotFont)(KivFont_t_charInfo*),
                         KivFont_t_error (*read)(FontSlot*, KivFont_t_charCode, int)) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !out) return KIV_FONT_ERROR_ARG;
    if (IsDotFont(slot)) {
        // The code is not looked at here, so any character gets the same answer.
        dotFont(out);
        return 0;
    }
    // The metrics level skips decoding the image, but the read still replaces the glyph held in
    // the slot.
    KivFont_t_error err = read(slot, SubstituteJamo(slot, code), kLevelMetrics);
    // The output is written only on success. A character found nowhere in the font also counts as
    // success and gives an all-zero record.
    if (err == 0) *out = slot->charInfo;
    return err;
}

}  // namespace

KivFont_t_error kivFontGetCharInfo(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                   KivFont_t_charInfo* pCharInfo) {
    return CopyInfo(FontID, CharCode, pCharInfo, DotFontCharInfo, ReadGlyph);
}

// In a font without shadow entries ReadShadow clears the slot and succeeds, so the caller receives
// zeros.
KivFont_t_error kivFontGetShadowInfo(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                     KivFont_t_charInfo* pCharInfo) {
    return CopyInfo(FontID, CharCode, pCharInfo, DotFontShadowInfo, ReadShadow);
}

KivFont_t_error kivFontGetCharImageRect(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                        KivFont_t_irect* pRect) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pRect) return KIV_FONT_ERROR_ARG;
    if (IsDotFont(slot)) {
        *pRect = {16, 19};
        return 0;
    }
    // Metrics are enough here, for the character and for its parts, so no image is decoded.
    KivFont_t_error err = ReadGlyph(slot, SubstituteJamo(slot, CharCode), kLevelMetrics);
    if (err) return err;
    Components parts = TakeComponents(slot);
    if (parts.count == 0) {
        pRect->width = static_cast<uint16_t>(slot->charInfo.bitmapWidth);
        pRect->height = static_cast<uint16_t>(slot->charInfo.bitmapHeight);
        return 0;
    }
    // The bounding box of the components, in pixels relative to their bearings.
    bool any = false;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < parts.count; ++i) {
        err = ReadGlyph(slot, parts.codes[i], kLevelMetrics);
        if (err) return err;
        // A nested composed part is left out of the box because DrawGlyph draws nothing for it.
        if (slot->fontAccessInfo->bMadeByJamo) continue;
        const KivFont_t_charInfo& ci = slot->charInfo;
        int32_t l = ci.bitmapLeft, r = ci.bitmapLeft + static_cast<int32_t>(ci.bitmapWidth);
        // Rows grow downwards from the baseline: a top bearing of 10 and a height of 12 give t =
        // -10 and b = 2.
        int32_t t = -ci.bitmapTop, b = static_cast<int32_t>(ci.bitmapHeight) - ci.bitmapTop;
        // While any is false the part's own edges are taken, so the zeros set above do not pull
        // the box towards the origin.
        left = any && left < l ? left : l;
        right = any && right > r ? right : r;
        top = any && top < t ? top : t;
        bottom = any && bottom > b ? bottom : b;
        any = true;
    }
    // Parts spanning columns 2 to 9 and 5 to 14 give a width of 14 - 2 = 12. If no part counted,
    // the result is 0 by 0 and still a success.
    pRect->width = static_cast<uint16_t>(any && right > left ? right - left : 0);
    pRect->height = static_cast<uint16_t>(any && bottom > top ? bottom - top : 0);
    return 0;
}

KivFont_t_error kivFontGetShadowImageRect(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                          KivFont_t_irect* pRect) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pRect) return KIV_FONT_ERROR_ARG;
    if (IsDotFont(slot)) {
        *pRect = {13, 15};
        return 0;
    }
    KivFont_t_error err = ReadShadow(slot, SubstituteJamo(slot, CharCode), kLevelMetrics);
    if (err) return err;
    pRect->width = static_cast<uint16_t>(slot->charInfo.bitmapWidth);
    pRect->height = static_cast<uint16_t>(slot->charInfo.bitmapHeight);
    return 0;
}

KivFont_t_error kivFontGetCharGlyphImage(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                         const KivFont_t_userImageBufferRec* pImageBuffer) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pImageBuffer) return KIV_FONT_ERROR_ARG;
    return DrawGlyph(slot, CharCode, pImageBuffer, WholeBuffer(pImageBuffer));
}

KivFont_t_error kivFontGetCharGlyphImage_Clip(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                              const KivFont_t_userImageBufferRec* pImageBuffer,
                                              int32_t clipX, int32_t clipY, uint32_t clipW,
                                              uint32_t clipH) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pImageBuffer) return KIV_FONT_ERROR_ARG;
    // An empty clip succeeds before the glyph is read, so the slot is unchanged and neither a bad
    // pixel format nor a read error is reported.
    if (ClipIsEmpty(pImageBuffer, clipX, clipY, clipW, clipH)) return 0;
    return DrawGlyph(slot, CharCode, pImageBuffer, {clipX, clipY, clipW, clipH});
}

KivFont_t_error kivFontGetShadowGlyphImage(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                           const KivFont_t_userImageBufferRec* pImageBuffer) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pImageBuffer) return KIV_FONT_ERROR_ARG;
    return DrawShadow(slot, CharCode, pImageBuffer, WholeBuffer(pImageBuffer));
}

KivFont_t_error kivFontGetShadowGlyphImage_Clip(KivFont_t_fontId FontID,
                                                KivFont_t_charCode CharCode,
                                                const KivFont_t_userImageBufferRec* pImageBuffer,
                                                int32_t clipX, int32_t clipY, uint32_t clipW,
                                                uint32_t clipH) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot || !pImageBuffer) return KIV_FONT_ERROR_ARG;
    if (ClipIsEmpty(pImageBuffer, clipX, clipY, clipW, clipH)) return 0;
    return DrawShadow(slot, CharCode, pImageBuffer, {clipX, clipY, clipW, clipH});
}

// Zeroes the slot's character information and frees its stream and image buffers. The slot stays
// open, and the next read allocates the buffers again.
KivFont_t_error kivFontFlush(KivFont_t_fontId FontID) {
    FontSlot* slot = OpenSlot(FontID);
    if (!slot) return KIV_FONT_ERROR_ARG;
    ClearGlyph(slot);
    return 0;
}
