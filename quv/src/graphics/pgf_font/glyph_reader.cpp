// The glyph reader: one glyph or shadow record through the glyph cache or from the file, with
// the alternative character for missing codes and checked metrics and images.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"
#include "graphics/pgf_font/kivfont_cache.h"

namespace kivfont {

namespace {

// CH_Size counts these bytes, so the stream after the header is recordSize minus 8.
constexpr uint32_t kCharHeaderSize = 8;

// Used when flag0 is set. Level 0 stays 0, so blank pixels stay blank, and no entry passes 15, the
// highest level PutImage can look up.
constexpr uint8_t aBrightnessTable[16] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15};

// One record read, from finding the record to unlocking the cache.
struct Reader {
    FontSlot* slot;
    FontAccessInfo* rec;
    KivFont_t_cacheSystemInterface* cache;  // null when this read does not use it
    void* cacheSlot;                        // null when nothing more is written
    // Filled in by findFunc. When it is nonzero, Piece takes its data from the cache and Seek
    // leaves the file alone.
    int32_t hit;
    uint32_t code;
    // Zero stands for no record found.
    uint64_t recordOffset;
    uint32_t recordSize;  // CH_Size
    uint32_t compressMode;

    ~Reader() {
        // The lock taken in Begin is released on whichever path the caller returns by. A second
        // Reader should start only after the first has gone out of scope, as ReadShadow arranges,
        // or the cache would be locked twice.
        if (cache) cache->unlockFunc(cache->cacheInstance);
    }

    // Finds the record (or the alternative character's) and looks it up in the cache; false
    // when the font has neither, which leaves the slot with an empty glyph.
    bool Begin(KivFont_t_charCode wanted, int32_t shadowBit) {
        LibInstance* lib = slot->libID;
        slot->charCode = wanted;
        code = wanted;
        recordOffset = FindGlyphRecord(rec, code);
        // Codes below 0x20 do not fall back, so a missing control character gives an empty glyph
        // and not a visible substitute.
        if (recordOffset == 0 && code >= 0x20) {
            code = lib->alternativeCharacterCode;
            recordOffset = FindGlyphRecord(rec, code);
        }
        // Cleared for each read so that the flag describes this glyph alone; Glyph sets it again
        // for a composed one.
        rec->bMadeByJamo = 0;
        if (recordOffset == 0) {
            ClearGlyph(slot);
            return false;
        }
        if (rec->bUseCash && lib->initRec.cache) {
            cache = lib->initRec.cache;
            void* instance = cache->cacheInstance;
            // The lock must come before the search and last until the Reader ends, because
            // cacheSlot refers to an entry inside the cache.
            cache->lockFunc(instance);
            int32_t sizeH64 = static_cast<int32_t>(rec->fontInfo.charSizeH64);
            // The key holds the code really read, so missing characters share the alternative
            // character's entry. The shadow bit keeps the glyph and shadow entries of one
            // character apart, as they store different things in blocks 2 and 3.
            KivFontCacheKey key = {rec->cacheKey, sizeH64, static_cast<int32_t>(code), shadowBit};
            uint32_t e = code << 1 | ((rec->fontInfo.charSizeH64 >> 6) & 0x7F) << 17 |
                         static_cast<uint32_t>(shadowBit);
            e ^= (rec->fontIndex & 0x1F) << 11;
            // For code 0x41, charSizeH64 640, font index 1 and no shadow, e is 0x82 | 10 << 17 =
            // 0x140082, then 0x140882 after the font index, and the hash is 0x14000 ^ 0x882 =
            // 0x14882.
            uint32_t hash = ((e >> 12) << 8) ^ (e & 0xFFF);
            cacheSlot = cache->findFunc(instance, hash, &key, &hit);
            // On a miss the key is written first to claim the entry. If that fails, the read goes
            // on from the file without caching.
            if (!hit && cacheSlot && cache->writeKeyValueToCacheFunc(instance, cacheSlot, &key))
                cacheSlot = nullptr;
        }
        return true;
    }

    using WriteFn = int32_t (*)(void*, void*, const void*, int32_t);
    using ReadFn = int32_t (*)(void*, void*, void*);

    // Needs a cache. Callers test cacheSlot first, which is set only when there is one.
    WriteFn Writer(int kind) const {
        const WriteFn w[] = {cache->write0ToCacheFunc, cache->write1ToCacheFunc,
                             cache->write2ToCacheFunc, cache->write3ToCacheFunc};
        return w[kind];
    }

    // One piece of the record: from the cache on a hit, else from the file into the cache.
    KivFont_t_error Piece(int kind, void* buffer, uint32_t size) {
        // On a hit the size is not passed on, so the buffer must have room for the block as it was
        // stored.
        if (hit) {
            const ReadFn r[] = {cache->read0FromCacheFunc, cache->read1FromCacheFunc,
                                cache->read2FromCacheFunc, cache->read3FromCacheFunc};
            return r[kind](cache->cacheInstance, cacheSlot, buffer) == 0 ? 0
                                                                         : KIV_FONT_ERROR_FILEREAD;
        }
        // Reads from the current file position, so pieces must be asked for in file order. The
        // stream follows the header directly, which is why Glyph does not seek between them.
        KivFont_t_error err = ReadFile(rec, buffer, size);
        if (err) return err;
        // Failing to store a block is not an error for the caller, who already has the data.
        if (cacheSlot &&
            Writer(kind)(cache->cacheInstance, cacheSlot, buffer, static_cast<int32_t>(size)))
            cacheSlot = nullptr;  // a failed write emptied the slot
        return 0;
    }

    // Writes the kinds this read did not use as empty blocks, so the slot is complete.
    void Complete(int firstKind, int lastKind) {
        static const uint8_t nothing = 0;
        // Does nothing on a hit, where the entry was filled by an earlier read.
        for (int kind = firstKind; kind <= lastKind && !hit && cacheSlot; ++kind)
            if (Writer(kind)(cache->cacheInstance, cacheSlot, &nothing, 0)) cacheSlot = nullptr;
    }

    KivFont_t_error Seek(uint64_t offset) { return hit ? 0 : SeekFile(rec, offset); }

    // The character header into the slot's bitmap and reserved fields; false for a bad record.
    KivFont_t_error Header(bool* good) {
        *good = false;
        // A fileSize of UINT64_MAX turns this check off. Subtracting instead of adding 8 to the
        // offset keeps a huge offset from wrapping past the test.
        if (!hit && rec->fileSize != UINT64_MAX &&
            (recordOffset > rec->fileSize || rec->fileSize - recordOffset < kCharHeaderSize))
            return 0;
        KivFont_t_error err = Seek(recordOffset);
        uint8_t h[kCharHeaderSize] = {};
        if (err == 0) err = Piece(0, h, kCharHeaderSize);
        if (err) return err;
        recordSize = GetBits(h, 8, 0, 14);
        KivFont_t_charInfo& ci = slot->charInfo;
        std::memset(&ci, 0, sizeof ci);
        // A smaller size would wrap when Glyph subtracts the header. With good still false the
        // record becomes an empty glyph and not an error.
        if (recordSize < kCharHeaderSize) return 0;
        ci.bitmapWidth = GetBits(h, 8, 14, 7);
        ci.bitmapHeight = GetBits(h, 8, 21, 7);
        // Seven bits with a sign cover -64 to 63: a stored 125 becomes 125 - 128 = -3.
        ci.bitmapLeft = SignExtend(GetBits(h, 8, 28, 7), 7);
        ci.bitmapTop = SignExtend(GetBits(h, 8, 35, 7), 7);
        compressMode = GetBits(h, 8, 42, 2);
        // Packs three small fields into one byte: 1, 2 and 5 give 0x20 | 0x10 | 5 = 0x35.
        ci.reserved0[0] = static_cast<uint8_t>(GetBits(h, 8, 48, 2) << 5 |
                                               GetBits(h, 8, 50, 2) << 3 | GetBits(h, 8, 52, 3));
        // ReadShadow uses this value as the index into the shadow table.
        ci.reserved1 = static_cast<uint16_t>(GetBits(h, 8, 55, 9) & 0xFF);
        indexedFlags = GetBits(h, 8, 44, 4);
        *good = true;
        return 0;
    }

    // One bit per metric pair, in the order Metrics reads them: set means an 8-bit palette index
    // in the stream, clear means two 32-bit values.
    uint32_t indexedFlags = 0;

    KivFont_t_error Buffers(uint32_t streamSize) {
        // Both sides are 7-bit fields, so the product is at most 127 * 127 = 16129 and cannot
        // overflow.
        return ReserveGlyphBuffers(slot, streamSize,
                                   slot->charInfo.bitmapWidth * slot->charInfo.bitmapHeight);
    }

    // Entry `index` of metric palette m (rectangle, bearing X, bearing Y, advance) as a pair.
    static void PalettePair(int m, const uint8_t* palette, uint32_t index, int32_t pair[2]) {
        if (m == 0) {
            const auto r = PaletteEntry<KivFont_t_rect>(palette, index);
            pair[0] = static_cast<int32_t>(r.width), pair[1] = static_cast<int32_t>(r.height);
        } else if (m < 3) {
            const auto b = PaletteEntry<KivFont_t_bearing>(palette, index);
            pair[0] = b.horizontal, pair[1] = b.vertical;
        } else {
            const auto a = PaletteEntry<KivFont_t_advance>(palette, index);
            pair[0] = a.horizontal, pair[1] = a.vertical;
        }
    }

    // Metrics of the stream into the slot; the bit where they end, or 0 for a bad record.
    uint64_t Metrics(const uint8_t* s, uint64_t size) {
        const FileInfo& f = rec->fontInfo;
        uint64_t bit = 0;
        int32_t pair[4][2];
        const uint8_t* palettes[] = {rec->pCharMetrics_Rect, rec->pCharMetrics_BearingX,
                                     rec->pCharMetrics_BearingY, rec->pCharMetrics_Advance};
        const uint32_t counts[] = {f.numCharMetricsRect, f.numCharMetricsBearingX,
                                   f.numCharMetricsBearingY, f.numCharMetricsAdvance};
        // The four pairs lie one after another without padding, so the length depends on the
        // flags: 32 bits when all are indexed, 256 when none is.
        for (int m = 0; m < 4; ++m) {
            if (indexedFlags & (1u << m)) {
                uint32_t index = GetBits(s, size, bit, 8);
                bit += 8;
                // Returning 0 is free to mean failure, since a good record uses at least 32 bits.
                if (index >= counts[m]) return 0;
                PalettePair(m, palettes[m], index, pair[m]);
            } else {
                pair[m][0] = static_cast<int32_t>(GetBits(s, size, bit, 32));
                pair[m][1] = static_cast<int32_t>(GetBits(s, size, bit + 32, 32));
                bit += 64;
            }
        }
        // Rejects a stream that ended before its metrics did; four direct pairs need 32 bytes.
        if (bit > size * 8) return 0;
        KivFont_t_iGlyphMetricsInfo& g = slot->charInfo.glyphMetrics;
        g.width64 = static_cast<uint32_t>(pair[0][0]);
        g.height64 = static_cast<uint32_t>(pair[0][1]);
        g.horizontalBearingX64 = pair[1][0];
        // Each bearing palette serves both writing directions: its first value is for horizontal
        // text and its second for vertical.
        g.verticalBearingX64 = pair[1][1];
        g.horizontalBearingY64 = pair[2][0];
        g.verticalBearingY64 = pair[2][1];
        g.horizontalAdvance64 = pair[3][0];
        g.verticalAdvance64 = pair[3][1];
        g.ascender64 = g.horizontalBearingY64;
        // A bearing of 640 and a height of 768 give -128, two pixels below the baseline.
        // Subtracting as unsigned avoids signed overflow with odd values from the font.
        g.descender64 =
            static_cast<int32_t>(static_cast<uint32_t>(g.horizontalBearingY64) - g.height64);
        return bit;
    }

    // Header, metrics and (at level 2) image of the glyph; empty for a bad record.
    KivFont_t_error Glyph(int level, bool decodeImage, bool* good) {
        KivFont_t_error err = Header(good);
        if (err || !*good) return Empty(err);
        uint32_t streamSize = recordSize - kCharHeaderSize;
        // Must come before Piece, which writes the stream into the buffer reserved here. It also
        // clears the image.
        err = Buffers(streamSize);
        if (err == 0) err = Piece(1, slot->glyphMetricsAndImage, streamSize);
        if (err) return Empty(err);
        const uint8_t* s = slot->glyphMetricsAndImage;
        uint64_t bit = Metrics(s, streamSize);
        if (bit == 0) {
            *good = false;
            return Empty(0);
        }
        // In this mode the metrics are followed by 16-bit component codes in place of pixels. The
        // slot keeps the composed glyph's metrics, and DrawGlyph reads the parts itself.
        if (compressMode == 3) {
            uint32_t n = rec->fontInfo.numMaxJamoPair;
            if (n > kMaxJamoComponents) n = kMaxJamoComponents;
            // Clears codes left by an earlier composed glyph, so entries past n are 0.
            std::memset(rec->aJamoIndex, 0, sizeof rec->aJamoIndex);
            for (uint32_t i = 0; i < n; ++i)
                rec->aJamoIndex[i] =
                    static_cast<uint16_t>(GetBits(s, streamSize, bit + 16 * i, 16));
            rec->bMadeByJamo = 1;
            return 0;
        }
        // CachedImage fills the image buffer, so it runs only after the buffers are reserved and
        // only when pixels are wanted.
        if (level >= kLevelImage && decodeImage && !CachedImage()) {
            const KivFont_t_charInfo& ci = slot->charInfo;
            uint8_t* image = slot->extractedGlyphImage;
            DecodeImage(s, streamSize, bit, ci.bitmapWidth, ci.bitmapHeight, compressMode, image);
            if (slot->libID->flag0 && ci.bitmapWidth >= 1 && ci.bitmapHeight != 1)
                for (uint32_t i = 0; i < slot->extractedGlyphImageSize; ++i)
                    image[i] = aBrightnessTable[image[i] & 15];
            // Tells CompleteGlyph that there are new pixels to store.
            imageDecoded = true;
        }
        return 0;
    }

    // A glyph's slot keeps its decoded image in the two blocks a shadow's slot fills: block 3
    // the pixels, block 2 one byte naming the brightness they were decoded with (none when
    // only the metrics were read). A warm draw then copies the pixels instead of decoding.
    uint8_t ImageTag() const { return slot->libID->flag0 ? 2 : 1; }

    bool CachedImage() {
        if (!hit) return false;
        uint8_t tag = 0;
        // An empty block leaves the tag at 0, which matches neither brightness, so the image is
        // decoded afresh.
        if (cache->read2FromCacheFunc(cache->cacheInstance, cacheSlot, &tag) != 0 ||
            tag != ImageTag())
            return false;
        return cache->read3FromCacheFunc(cache->cacheInstance, cacheSlot,
                                         slot->extractedGlyphImage) == 0;
    }

    // Fills blocks 2 and 3 of a glyph's slot: with the image just decoded, else empty.
    void CompleteGlyph() {
        if (!imageDecoded) return Complete(2, 3);
        // Unlike Complete, this also writes on a hit. An entry first filled by a metrics-only
        // read, or decoded under the other flag0 setting, thus gains the pixels just decoded.
        if (!cacheSlot) return;
        uint8_t tag = ImageTag();
        // The pixels go first and the tag second, so the tag is not written when storing the
        // pixels failed.
        if (Writer(3)(cache->cacheInstance, cacheSlot, slot->extractedGlyphImage,
                      static_cast<int32_t>(slot->extractedGlyphImageSize)) ||
            Writer(2)(cache->cacheInstance, cacheSlot, &tag, 1))
            cacheSlot = nullptr;
    }

    bool imageDecoded = false;

    // The shadow record behind the glyph record into the slot's bitmap fields and image.
    KivFont_t_error Shadow(int level) {
        if (!hit && rec->fileSize != UINT64_MAX &&
            rec->fileSize - recordOffset < uint64_t{recordSize} + kShadowHeaderSize)
            return Empty(0);
        // Header must have run, as it sets recordSize. The seek is needed because the owner's path
        // in ReadShadow has read only the header and skipped the stream.
        KivFont_t_error err = Seek(recordOffset + recordSize);
        uint8_t h[kShadowHeaderSize] = {};
        if (err == 0) err = Piece(2, h, kShadowHeaderSize);
        if (err) return Empty(err);
        uint32_t size = GetBits(h, 6, 0, 14);
        // The size includes the header, so a smaller value would wrap in the subtraction below.
        if (size < kShadowHeaderSize) return Empty(0);
        KivFont_t_charInfo& ci = slot->charInfo;
        // Only the bitmap fields change; the glyph metrics already in the slot stay.
        ci.bitmapWidth = GetBits(h, 6, 14, 7);
        ci.bitmapHeight = GetBits(h, 6, 21, 7);
        ci.bitmapLeft = SignExtend(GetBits(h, 6, 28, 7), 7);
        ci.bitmapTop = SignExtend(GetBits(h, 6, 35, 7), 7);
        uint32_t mode = GetBits(h, 6, 42, 2);
        uint32_t streamSize = size - kShadowHeaderSize;
        err = Buffers(streamSize);
        // The shadow's stream overwrites the glyph's in the shared buffer, so the metrics must
        // already have been taken from it.
        if (err == 0) err = Piece(3, slot->glyphMetricsAndImage, streamSize);
        if (err) return Empty(err);
        if (level >= kLevelImage)
            DecodeImage(slot->glyphMetricsAndImage, streamSize, 0, ci.bitmapWidth, ci.bitmapHeight,
                        mode, slot->extractedGlyphImage);
        return 0;
    }

    // Passing 0 turns a bad record into an empty glyph that still counts as success.
    KivFont_t_error Empty(KivFont_t_error err) {
        ClearGlyph(slot);
        return err;
    }
};

}  // namespace

void FreeGlyphBuffers(FontSlot* slot) {
    Free(slot->libID, slot->glyphMetricsAndImage);
    Free(slot->libID, slot->extractedGlyphImage);
    slot->glyphMetricsAndImage = nullptr;
    slot->extractedGlyphImage = nullptr;
    slot->extractedGlyphImageSize = 0;
    // The capacities are reset along with the pointers, so the next reservation allocates instead
    // of trusting a freed block.
    slot->streamCapacity = 0;
    slot->imageCapacity = 0;
}

// Buffers grow but do not shrink: with room for 400 pixels, a request for 300 reuses the block.
// Growing one discards its old contents, so nothing may be expected to survive this call.
KivFont_t_error ReserveGlyphBuffers(FontSlot* slot, uint32_t streamSize, uint32_t pixels) {
    LibInstance* lib = slot->libID;
    if (streamSize > slot->streamCapacity || !slot->glyphMetricsAndImage) {
        Free(lib, slot->glyphMetricsAndImage);
        // A size of 0 still asks for one byte, so that a null pointer can only mean failure.
        slot->glyphMetricsAndImage = static_cast<uint8_t*>(Alloc(lib, streamSize ? streamSize : 1));
        slot->streamCapacity = slot->glyphMetricsAndImage ? streamSize : 0;
    }
    if (pixels > slot->imageCapacity || !slot->extractedGlyphImage) {
        Free(lib, slot->extractedGlyphImage);
        slot->extractedGlyphImage = static_cast<uint8_t*>(Alloc(lib, pixels ? pixels : 1));
        slot->imageCapacity = slot->extractedGlyphImage ? pixels : 0;
    }
    if (!slot->glyphMetricsAndImage || !slot->extractedGlyphImage) {
        // If either allocation failed both buffers are dropped, so the slot is not left with just
        // one.
        FreeGlyphBuffers(slot);
        return KIV_FONT_ERROR_NOMEMORY;
    }
    std::memset(slot->extractedGlyphImage, 0, pixels);
    slot->extractedGlyphImageSize = pixels;
    return 0;
}

void ClearGlyph(FontSlot* slot) {
    std::memset(&slot->charInfo, 0, sizeof slot->charInfo);
    FreeGlyphBuffers(slot);
}

// Replaces a code inside one of the font's jamo blocks with the library's alternative character.
// The public calls apply it to the caller's code before reading.
KivFont_t_charCode SubstituteJamo(const FontSlot* slot, KivFont_t_charCode code) {
    const FontAccessInfo* rec = slot->fontAccessInfo;
    if (rec->fontInfo.numJamoBlockList > 0 && InJamoBlock(rec, code))
        return slot->libID->alternativeCharacterCode;
    return code;
}

KivFont_t_error ReadGlyph(FontSlot* slot, KivFont_t_charCode code, int level) {
    Reader r{slot, slot->fontAccessInfo, nullptr, nullptr, 0, 0, 0, 0, 0};
    // A character with no record returns success with a cleared slot, so callers must look at the
    // sizes and not only at the error.
    if (!r.Begin(code, 0)) return 0;
    bool good;
    KivFont_t_error err = r.Glyph(level, true, &good);
    if (err == 0 && good) r.CompleteGlyph();
    return err;
}

KivFont_t_error ReadShadow(FontSlot* slot, KivFont_t_charCode code, int level) {
    FontAccessInfo* rec = slot->fontAccessInfo;
    const FileInfo& f = rec->fontInfo;
    // Clears the slot so that its previous glyph is not taken for this character's shadow.
    if (f.numShadowGlyphImageIndexEntry == 0) {
        slot->charCode = code;
        ClearGlyph(slot);
        return 0;
    }
    KivFont_t_charInfo kept;
    uint32_t index;
    {
        Reader r{slot, rec, nullptr, nullptr, 0, 0, 0, 0, 0};
        if (!r.Begin(code, 1)) return 0;
        bool good;
        // Only the metrics and the shadow index are wanted from the glyph record, so its image is
        // not decoded.
        KivFont_t_error err = r.Glyph(kLevelMetrics, false, &good);
        if (err || !good) return err;
        index = slot->charInfo.reserved1;
        if (index >= f.numShadowGlyphImageIndexEntry) return KIV_FONT_ERROR_DATAINCONSISTENT;
        uint32_t b = f.shadowGlyphImageIndexBitsPerEntry;
        // Entries are packed without padding: index 5 at 12 bits per entry starts at bit 60.
        uint32_t owner =
            GetBits(rec->pShadowGlyphImagePalette, rec->shadowTableSize, uint64_t{index} * b, b) &
            0xFFFF;
        // Compared with the code really read, which may be the alternative character. When they
        // match, the shadow follows this very record and the open reader can go on.
        if (owner == r.code) return r.Shadow(level);
        // Saved because reading the owner's record overwrites charInfo.
        kept = slot->charInfo;
        // This character has no shadow data of its own, so blocks 2 and 3 are closed as empty.
        r.Complete(2, 3);
        code = static_cast<KivFont_t_charCode>(owner);
    }
    // Another character owns the image: its shadow with this character's metrics.
    {
        // Opened in a new scope so that the first reader has already released the cache lock.
        Reader owner{slot, rec, nullptr, nullptr, 0, 0, 0, 0, 0};
        if (owner.Begin(code, 1)) {
            bool good;
            if (owner.Header(&good) == 0 && good) owner.Shadow(level);
        }
    }
    KivFont_t_charInfo& ci = slot->charInfo;
    // The bitmap size, bearings and pixels stay the owner's, while the metrics and reserved fields
    // are put back to those of the character asked for.
    ci.glyphMetrics = kept.glyphMetrics;
    std::memcpy(ci.reserved0, kept.reserved0, sizeof ci.reserved0);
    ci.reserved1 = static_cast<uint16_t>(index);
    return 0;
}

}  // namespace kivfont
