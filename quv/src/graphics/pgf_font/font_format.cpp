// The bitmap font file format: bit streams, header and tables, code lookup, run-length images.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

namespace {

// Turns the packed bytes of a bitmap font file into a header record, tables and pixels. ReadHeader
// has to come first, because ReadTables computes the table sizes and the start of the glyph data
// from its fields. FindGlyphRecord then takes a character code through two bit-packed maps to a
// file offset, and DecodeImage expands a run-length stream into one byte per pixel. GetBits
// underlies the table lookups, with entries that may start at any bit. Tables are released with
// ReleaseTables while the file is still open.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// Built byte by byte, so header fields need no alignment; the family name, for one, starts at byte
// 53.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Header fields by their file offset (the buffer holds the file from byte 0).
void ParseHeader(const uint8_t* b, uint32_t version, FileInfo* f) {
    f->byteOrderMark = b[0];
    f->scrambled = b[1];
    f->headerSize = Le16(b + 2);
    std::memcpy(f->signature, b + 4, 4);
    f->versionNumber = Le16(b + 8);
    f->formatType = Le16(b + 10);
    f->pixelFormatType = b[12];
    f->charHeaderType = b[13];
    f->charmap1Type = b[14];
    f->numCharmap0Entry = Le32(b + 16);
    f->numCharmap1Entry = Le32(b + 20);
    f->charmap0BitsPerEntry = Le32(b + 24);
    f->charmap1BitsPerEntry = Le32(b + 28);
    f->numCharmap0Padding = b[32];
    f->numCharmap1Padding = b[33];
    f->pixelDepth = b[34];
    f->charSizeH64 = Le32(b + 36);
    f->charSizeV64 = Le32(b + 40);
    f->hResolution64 = Le32(b + 44);
    f->vResolution64 = Le32(b + 48);
    f->numClutEntry = b[52];
    std::memcpy(f->fontFamilyName, b + 53, 64);
    std::memcpy(f->fontStyleName, b + 117, 64);
    f->startCharCode = Le16(b + 182);
    f->endCharCode = Le16(b + 184);
    int32_t* s32[] = {&f->matrixXX64,
                      &f->matrixXY64,
                      &f->matrixYX64,
                      &f->matrixYY64,
                      &f->matrixDX64,
                      &f->matrixDY64,
                      &f->ascender64,
                      &f->descender64,
                      &f->maxHorizontalBearingX64,
                      &f->maxHorizontalBearingY64,
                      &f->maxVerticalBearingX64,
                      &f->maxVerticalBearingY64,
                      &f->maxHorizontalAdvance64,
                      &f->maxVerticalAdvance64};
    // Fourteen signed fields in a row, from byte 188 to 243; the order of the pointer list is the
    // order in the file.
    for (int i = 0; i < 14; ++i) *s32[i] = static_cast<int32_t>(Le32(b + 188 + 4 * i));
    f->maxWidth64 = Le32(b + 244);
    f->maxHeight64 = Le32(b + 248);
    f->maxBitmapWidth = Le16(b + 252);
    f->maxBitmapHeight = Le16(b + 254);
    f->grayscaleDataBlockBoundary = Le16(b + 256);
    f->numCharMetricsRect = b[258];
    f->numCharMetricsBearingX = b[259];
    f->numCharMetricsBearingY = b[260];
    f->numCharMetricsAdvance = b[261];
    std::memcpy(f->Reserved0, b + 262, 100);
    f->numShadowGlyphImageIndexEntry = Le32(b + 364);
    f->shadowGlyphImageIndexBitsPerEntry = Le32(b + 368);
    f->numShadowGlyphImageIndexPadding = b[372];
    f->shadowPixelFormatType = b[373];
    f->shadowGlyphImageHScale64 = Le32(b + 376);
    f->shadowGlyphImageVScale64 = Le32(b + 380);
    f->shadowHSpreadValue64 = Le32(b + 384);
    f->shadowVSpreadValue64 = Le32(b + 388);
    // In version 2 these fields stay 0 from ReadHeader's memset, which gives the two lists a size
    // of 0.
    if (version == 3) {
        f->charmap0PackingListBitsPerEntry = Le32(b + 392);
        f->numCharmap0PackingList = Le16(b + 396);
        f->numCharmap0PackingListPadding = b[398];
        f->jamoBlockListBitsPerEntry = Le32(b + 400);
        f->numJamoBlockList = Le16(b + 404);
        f->numJamoBlockListPadding = b[406];
        f->numMaxJamoPair = Le16(b + 408);
    }
    // Without shadow entries the related fields get fixed values, so the index table comes out as
    // 0 bytes whatever the file says.
    if (f->numShadowGlyphImageIndexEntry == 0) {
        f->shadowGlyphImageIndexBitsPerEntry = 0;
        f->numShadowGlyphImageIndexPadding = 1;
        f->shadowGlyphImageHScale64 = f->shadowGlyphImageVScale64 = 32;
        f->shadowHSpreadValue64 = f->shadowVSpreadValue64 = 64;
    }
}

uint64_t RoundUp(uint64_t bytes, uint32_t padding) {
    // Padding 0 counts as 1, which avoids a division by zero and leaves the size unchanged.
    uint64_t unit = padding == 0 ? 1 : padding;
    return unit * ((unit + bytes - 1) / unit);
}

// One table: memory modes point into the block, streamed modes read a copy.
KivFont_t_error LoadTable(FontAccessInfo* rec, uint64_t offset, uint64_t size,
                          const uint8_t** table) {
    *table = nullptr;
    // An absent table is a null pointer and no error; GetBits answers 0 for it.
    if (size == 0) return 0;
    // Subtracts only after the offset is known to be within the file, so the sum cannot overflow.
    if (offset > rec->fileSize || size > rec->fileSize - offset) return KIV_FONT_ERROR_FILEREAD;
    if (rec->memory) {
        *table = rec->memory->data + offset;
        return 0;
    }
    if (size > UINT32_MAX) return KIV_FONT_ERROR_FILEREAD;
    uint8_t* copy = static_cast<uint8_t*>(Alloc(rec->libID, size));
    if (!copy) return KIV_FONT_ERROR_NOMEMORY;
    *table = copy;
    // The record already holds the copy at this point, so ReleaseTables can free it even when the
    // seek or read fails.
    KivFont_t_error err = SeekFile(rec, offset);
    if (err == 0) err = ReadFile(rec, copy, size);
    return err;
}

}  // namespace

// Reads up to 32 bits, lowest bit first, from any bit position. Bits beyond the end of the data
// read as 0.
uint32_t GetBits(const uint8_t* data, uint64_t sizeBytes, uint64_t bit, uint32_t width) {
    if (width == 0 || width > 32 || !data) return 0;
    // The fast path loads 8 bytes, so they must all lie inside the data; the size is tested first
    // to keep the subtraction from wrapping. After a shift of at most 7, at least 57 bits remain,
    // enough for any width.
    if (sizeBytes >= 8 && (bit >> 3) <= sizeBytes - 8) {
        uint64_t word;
        std::memcpy(&word, data + (bit >> 3), 8);  // little-endian target
        word >>= bit & 7;
        return static_cast<uint32_t>(word & ((uint64_t{1} << width) - 1));
    }
    uint64_t total = sizeBytes * 8;
    uint32_t value = 0;
    uint32_t got = 0;
    // Near the end the value is gathered byte by byte. Six bits from bit 5 take three from the
    // first byte, then three from the next, placed above them.
    while (got < width && bit < total) {
        uint32_t inByte = static_cast<uint32_t>(bit & 7);
        uint32_t take = 8 - inByte;
        if (take > width - got) take = width - got;
        uint32_t bits = (data[bit >> 3] >> inByte) & ((1u << take) - 1);
        value |= bits << got;
        got += take;
        bit += take;
    }
    return value;
}

// Treats the top bit of the field as its sign: with width 6, 63 becomes 31 after the exclusive-or
// and -1 after subtracting 32.
int32_t SignExtend(uint32_t value, uint32_t width) {
    if (width == 0 || width >= 32) return static_cast<int32_t>(value);
    uint32_t sign = 1u << (width - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

// Entries are packed without gaps and only the whole table is padded: 3 entries of 11 bits are 33
// bits, so 5 bytes, and padding 4 makes 8.
uint64_t TableSize(uint64_t numEntries, uint64_t bitsPerEntry, uint32_t padding) {
    return RoundUp((numEntries * bitsPerEntry + 7) / 8, padding);
}

KivFont_t_error ReadHeader(FontAccessInfo* rec) {
    uint8_t bytes[kHeaderSizeV3] = {};
    KivFont_t_error err = SeekFile(rec, 0);
    if (err) return err;
    // The common block is read alone, since the version in it decides how long the header is.
    err = ReadFile(rec, bytes, kCommonBlockSize);
    if (err) return err;
    uint16_t version = Le16(bytes + 8);
    // Version 1 files carry tables at an offset of their own that nothing defines well.
    if (version != 2 && version != 3) return KIV_FONT_ERROR_ILLEGALVERSION;
    rec->headerSize = version == 3 ? kHeaderSizeV3 : kHeaderSizeV2;
    // Carries on from the position the first read left, so no seek may come between them.
    err = ReadFile(rec, bytes + kCommonBlockSize, rec->headerSize - kCommonBlockSize);
    if (err) return err;
    std::memset(&rec->fontInfo, 0, sizeof rec->fontInfo);
    ParseHeader(bytes, version, &rec->fontInfo);
    rec->fontVersion = version;
    return 0;
}

KivFont_t_error ReadTables(FontAccessInfo* rec) {
    const FileInfo& f = rec->fontInfo;
    uint64_t offset = rec->headerSize;
    // The rows stand in file order, each table starting where the previous one ends. Sizes are
    // stored in the record as well, because GetBits needs them as limits later.
    struct {
        uint64_t size;
        const uint8_t** table;
    } tables[] = {
        {8ull * f.numCharMetricsRect, &rec->pCharMetrics_Rect},
        {8ull * f.numCharMetricsBearingX, &rec->pCharMetrics_BearingX},
        {8ull * f.numCharMetricsBearingY, &rec->pCharMetrics_BearingY},
        {8ull * f.numCharMetricsAdvance, &rec->pCharMetrics_Advance},
        {rec->shadowTableSize =
             TableSize(f.numShadowGlyphImageIndexEntry, f.shadowGlyphImageIndexBitsPerEntry,
                       f.numShadowGlyphImageIndexPadding),
         &rec->pShadowGlyphImagePalette},
        {rec->packingListSize = RoundUp(
             (uint64_t{f.charmap0PackingListBitsPerEntry} * f.numCharmap0PackingList + 7) / 8 * 2,
             f.numCharmap0PackingListPadding),
         &rec->pCharmap0PackingList},
        {rec->jamoListSize =
             RoundUp((uint64_t{f.jamoBlockListBitsPerEntry} * f.numJamoBlockList + 7) / 8 * 2,
                     f.numJamoBlockListPadding),
         &rec->pJamoBlockList},
        {rec->charmap0Size =
             TableSize(f.numCharmap0Entry, f.charmap0BitsPerEntry, f.numCharmap0Padding),
         &rec->pCharmap0},
        {rec->charmap1Size =
             TableSize(f.numCharmap1Entry, f.charmap1BitsPerEntry, f.numCharmap1Padding),
         &rec->pCharmap1},
    };
    for (auto& t : tables) {
        KivFont_t_error err = LoadTable(rec, offset, t.size, t.table);
        // Tables loaded so far stay in the record, so ReleaseTables is still due after a failure.
        if (err) return err;
        offset += t.size;
    }
    // Glyph records begin right after the last table.
    rec->bitmapDataOffset = offset;
    return 0;
}

void ReleaseTables(FontAccessInfo* rec) {
    const uint8_t** tables[] = {&rec->pCharMetrics_Rect,
                                &rec->pCharMetrics_BearingX,
                                &rec->pCharMetrics_BearingY,
                                &rec->pCharMetrics_Advance,
                                &rec->pShadowGlyphImagePalette,
                                &rec->pCharmap0PackingList,
                                &rec->pJamoBlockList,
                                &rec->pCharmap0,
                                &rec->pCharmap1};
    for (const uint8_t** t : tables) {
        // In the memory modes the tables point into the file's block, which CloseFile frees; only
        // streamed copies are freed one by one.
        if (!rec->memory && *t) Free(rec->libID, *t);
        *t = nullptr;
    }
}

// Returns 0 for a code without a glyph; that cannot be mistaken for a record, because the header
// occupies the start of the file.
uint64_t FindGlyphRecord(const FontAccessInfo* rec, uint32_t code) {
    const FileInfo& f = rec->fontInfo;
    if (code < f.startCharCode || code > f.endCharCode) return 0;
    uint64_t index;
    if (rec->fontVersion == 3 && f.numCharmap0PackingList > 0) {
        uint32_t b = f.charmap0PackingListBitsPerEntry;
        uint64_t total = 0;
        bool found = false;
        for (uint32_t i = 0; i < f.numCharmap0PackingList && !found; ++i) {
            // Each entry is a start code and a count side by side. With 16-bit values, entry 1 has
            // its start at bit 32 and its count at bit 48.
            uint32_t start =
                GetBits(rec->pCharmap0PackingList, rec->packingListSize, uint64_t{2} * i * b, b) &
                0xFFFF;
            uint32_t num = GetBits(rec->pCharmap0PackingList, rec->packingListSize,
                                   (uint64_t{2} * i + 1) * b, b) &
                           0xFFFF;
            // A code below this start lies in a gap, which ends the search; the list has to be in
            // ascending order for that.
            if (code < start) return 0;
            if (code <= start + num) {
                index = code - start + total;
                found = true;
            } else {
                total += num;
            }
        }
        if (!found) return 0;
    } else {
        // Without a packing list the map has one entry for each code from startCharCode on.
        index = code - f.startCharCode;
    }
    if (index >= f.numCharmap0Entry) return 0;
    uint32_t b0 = f.charmap0BitsPerEntry;
    uint32_t glyph = GetBits(rec->pCharmap0, rec->charmap0Size, index * b0, b0);
    // An entry with all bits set means no glyph, 0x7FF for 11-bit entries. Width 32 is handled
    // apart because shifting a 32-bit value by 32 is undefined.
    uint32_t allOnes = b0 >= 32 ? UINT32_MAX : (1u << b0) - 1;
    if (b0 == 0 || b0 > 32 || glyph == allOnes || glyph >= f.numCharmap1Entry) return 0;
    uint32_t b1 = f.charmap1BitsPerEntry;
    uint64_t block = GetBits(rec->pCharmap1, rec->charmap1Size, uint64_t{glyph} * b1, b1);
    // The second map counts in blocks, not bytes: entry 100 with a boundary of 4 lies 400 bytes
    // into the glyph data.
    uint64_t offset = rec->bitmapDataOffset + block * f.grayscaleDataBlockBoundary;
    return offset < rec->fileSize ? offset : 0;
}

bool InJamoBlock(const FontAccessInfo* rec, uint32_t code) {
    const FileInfo& f = rec->fontInfo;
    uint32_t b = f.jamoBlockListBitsPerEntry;
    for (uint32_t i = 0; i < f.numJamoBlockList; ++i) {
        uint32_t start =
            GetBits(rec->pJamoBlockList, rec->jamoListSize, uint64_t{2} * i * b, b) & 0xFFFF;
        uint32_t num =
            GetBits(rec->pJamoBlockList, rec->jamoListSize, (uint64_t{2} * i + 1) * b, b) & 0xFFFF;
        // The end is exclusive: a start of 10 with a count of 3 covers 10, 11 and 12.
        if (code >= start && code < start + num) return true;
    }
    return false;
}

namespace {

// Nibble n of the stream from startBit; aligned streams are read a byte at a time.
template <bool kAligned>
uint32_t Nibble(const uint8_t* stream, uint64_t sizeBytes, uint64_t bit) {
    // The low half of a byte comes first: 0x2B yields 0xB, then 0x2. There is no bounds test here,
    // so Decode checks that 4 bits remain before calling.
    if (kAligned) return (stream[bit >> 3] >> (bit & 4)) & 15u;
    return GetBits(stream, sizeBytes, bit, 4);
}

// Expands runs until w × h pixels are written or the stream ends. The template flags settle pixel
// order and alignment outside the loop. A stream that is too short leaves the remaining pixels of
// out as they were.
template <bool kColumns, bool kAligned>
void Decode(const uint8_t* stream, uint64_t sizeBytes, uint64_t bit, uint32_t w, uint32_t h,
            uint8_t* out) {
    const uint64_t count = uint64_t{w} * h;
    const uint64_t endBit = sizeBytes * 8;
    uint64_t written = 0;
    uint32_t row = 0, col = 0;
    auto put = [&](uint32_t value) {
        // Column order fills downwards and moves right after h pixels, while out itself stays row
        // by row.
        if (kColumns) {
            out[uint64_t{row} * w + col] = static_cast<uint8_t>(value);
            if (++row == h) {
                row = 0;
                ++col;
            }
        } else {
            out[written] = static_cast<uint8_t>(value);
        }
        ++written;
    };
    while (written < count && bit + 4 <= endBit) {
        uint32_t code = Nibble<kAligned>(stream, sizeBytes, bit);
        bit += 4;
        if (code >= 8) {
            // Codes 8 to 15 announce 16 - code separate pixels: 13 is followed by three nibbles,
            // one for each. The count test drops whatever would run past the image.
            for (uint32_t n = 16 - code; n > 0 && written < count; --n) {
                if (bit + 4 > endBit) return;
                put(Nibble<kAligned>(stream, sizeBytes, bit));
                bit += 4;
            }
        } else {
            if (bit + 4 > endBit) return;
            uint32_t value = Nibble<kAligned>(stream, sizeBytes, bit);
            bit += 4;
            // Codes 0 to 7 repeat the next nibble code + 1 times, so 3 followed by 9 gives four
            // pixels of 9.
            for (uint32_t n = code + 1; n > 0 && written < count; --n) put(value);
        }
    }
}

}  // namespace

// Mode 1 stores the pixels by rows and mode 2 by columns; with another mode nothing is written to
// out.
void DecodeImage(const uint8_t* stream, uint64_t sizeBytes, uint64_t startBit, uint32_t w,
                 uint32_t h, uint32_t mode, uint8_t* out) {
    // Images start on a byte in every glyph record, so their nibbles are aligned.
    const bool aligned = (startBit & 3) == 0;
    if (mode == 1)
        aligned ? Decode<false, true>(stream, sizeBytes, startBit, w, h, out)
                : Decode<false, false>(stream, sizeBytes, startBit, w, h, out);
    else if (mode == 2)
        aligned ? Decode<true, true>(stream, sizeBytes, startBit, w, h, out)
                : Decode<true, false>(stream, sizeBytes, startBit, w, h, out);
}

}  // namespace kivfont
