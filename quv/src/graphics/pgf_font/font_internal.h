// The font library's own records and the steps its files share: file access, bit streams,
// character lookup, glyph reading and pixel putting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/pgf_font/kivfont.h"

namespace kivfont {

constexpr int kNumFontList = 18;
constexpr uint32_t kMaxNumFonts = 11;
constexpr size_t kPathBufferSize = 1088;
constexpr size_t kFileNameSize = 64;
constexpr uint32_t kCommonBlockSize = 12;
constexpr uint32_t kHeaderSizeV2 = 392;
constexpr uint32_t kHeaderSizeV3 = 412;
constexpr uint32_t kShadowHeaderSize = 6;
constexpr int kMaxJamoComponents = 4;
// Key words of fonts that are not system fonts start here, far above the font list indexes.
constexpr int32_t kFirstPrivateCacheKey = 0x10000;

extern const KivFont_t_fontStyleInfo aFontList[kNumFontList];

// Internal access modes.
enum AccessMode : uint32_t {
    kSystemStream = 0,
    kSystemMemory = 1,
    kUserStream = 2,
    kUserFileMemory = 3,
    kUserMemory = 4,
};

// Common block and version header fields, in file order.
struct FileInfo {
    uint8_t byteOrderMark, scrambled;
    uint16_t headerSize;
    uint8_t signature[4];
    uint16_t versionNumber, formatType;
    uint8_t pixelFormatType, charHeaderType, charmap1Type;
    uint32_t numCharmap0Entry, numCharmap1Entry, charmap0BitsPerEntry, charmap1BitsPerEntry;
    uint8_t numCharmap0Padding, numCharmap1Padding, pixelDepth;
    uint32_t charSizeH64, charSizeV64, hResolution64, vResolution64;
    uint8_t numClutEntry;
    uint8_t fontFamilyName[64], fontStyleName[64];
    uint16_t startCharCode, endCharCode;
    int32_t matrixXX64, matrixXY64, matrixYX64, matrixYY64, matrixDX64, matrixDY64;
    int32_t ascender64, descender64, maxHorizontalBearingX64, maxHorizontalBearingY64,
        maxVerticalBearingX64, maxVerticalBearingY64, maxHorizontalAdvance64, maxVerticalAdvance64;
    uint32_t maxWidth64, maxHeight64;
    uint16_t maxBitmapWidth, maxBitmapHeight, grayscaleDataBlockBoundary;
    uint8_t numCharMetricsRect, numCharMetricsBearingX, numCharMetricsBearingY,
        numCharMetricsAdvance;
    uint8_t Reserved0[100];
    uint32_t numShadowGlyphImageIndexEntry, shadowGlyphImageIndexBitsPerEntry;
    uint8_t numShadowGlyphImageIndexPadding, shadowPixelFormatType;
    uint32_t shadowGlyphImageHScale64, shadowGlyphImageVScale64, shadowHSpreadValue64,
        shadowVSpreadValue64;
    uint32_t charmap0PackingListBitsPerEntry;
    uint16_t numCharmap0PackingList;
    uint8_t numCharmap0PackingListPadding;
    uint32_t jamoBlockListBitsPerEntry;
    uint16_t numJamoBlockList;
    uint8_t numJamoBlockListPadding;
    uint16_t numMaxJamoPair;
};

struct CodeRegion {
    uint16_t start;
    uint16_t num;
};

// A font held in memory: the caller's block (mode 4) or a copy of the file that follows the
// record in the same allocation (modes 1 and 3).
struct MemoryFile {
    uint64_t size;
    uint64_t position;
    const uint8_t* data;
};

struct LibInstance;

// One per open font file, shared by every slot that opens the same font.
struct FontAccessInfo {
    char filename[kPathBufferSize];
    uint32_t accessMode;
    uint32_t fontIndex;
    int32_t cacheKey;  // the first key word of this font's cached glyphs
    LibInstance* libID;
    uint8_t isOpened;
    uint8_t referenceCount;
    uint8_t readDone;
    int fd;                       // mode 0
    KivFont_t_handle userHandle;  // mode 2
    MemoryFile* memory;           // modes 1, 3 and 4
    uint64_t fileSize;            // UINT64_MAX when the caller's callbacks give no size
    uint32_t fontVersion;
    uint32_t bIsChineseDotFont;
    FileInfo fontInfo;
    // Tables; memory modes point into the block, streamed modes own them.
    const uint8_t* pCharMetrics_Rect;
    const uint8_t* pCharMetrics_BearingX;
    const uint8_t* pCharMetrics_BearingY;
    const uint8_t* pCharMetrics_Advance;
    const uint8_t* pShadowGlyphImagePalette;
    const uint8_t* pCharmap0PackingList;
    const uint8_t* pJamoBlockList;
    const uint8_t* pCharmap0;
    const uint8_t* pCharmap1;
    uint64_t shadowTableSize, packingListSize, jamoListSize, charmap0Size, charmap1Size;
    uint64_t bitmapDataOffset;
    uint32_t headerSize;
    uint32_t bUseCash;
    uint32_t bMadeByJamo;
    uint16_t aJamoIndex[kMaxJamoComponents];
};

// What a KivFont_t_fontId points at.
struct FontSlot {
    uint8_t isOpened;
    KivFont_t_charCode charCode;
    FontAccessInfo* fontAccessInfo;
    LibInstance* libID;
    uint8_t* glyphMetricsAndImage;
    uint8_t* extractedGlyphImage;
    uint32_t extractedGlyphImageSize;
    // Bytes the two buffers hold: a smaller glyph reuses them.
    uint32_t streamCapacity;
    uint32_t imageCapacity;
    KivFont_t_charInfo charInfo;
};

struct LibInstance {
    KivFont_t_initRec initRec;
    FontSlot* fontSlot;
    FontAccessInfo* fontAccessInfoSlot;
    uint16_t numOpenedFont;
    uint16_t numOpenedFile;
    float hResolution;
    float vResolution;
    int32_t numFonts;
    KivFont_t_fontStyleInfo* pFontList;
    KivFont_t_charCode alternativeCharacterCode;
    char aSystemFontPath[1024];
    uint32_t flag0;
    int32_t nextCacheKey;
};

// ---- Memory ----
void* Alloc(LibInstance* lib, uint64_t size);
void Free(LibInstance* lib, const void* block);

// ---- File access (font_file.cpp) ----
KivFont_t_error OpenFile(FontAccessInfo* rec, const char* path, const void* data, uint32_t size);
void CloseFile(FontAccessInfo* rec);
KivFont_t_error ReadFile(FontAccessInfo* rec, void* buffer, uint64_t size);
KivFont_t_error SeekFile(FontAccessInfo* rec, uint64_t offset);

// ---- Bit streams and the file format (font_format.cpp) ----
// A field of 1 to 32 bits at bit position `bit` of a stream of `sizeBytes` bytes; bits
// outside the stream read as 0.
uint32_t GetBits(const uint8_t* data, uint64_t sizeBytes, uint64_t bit, uint32_t width);
// Entry `index` of a metric palette: 8-byte little-endian records (the target's order).
template <class Entry>
Entry PaletteEntry(const uint8_t* palette, uint32_t index) {
    static_assert(sizeof(Entry) == 8);
    Entry e;
    std::memcpy(&e, palette + sizeof(Entry) * index, sizeof e);
    return e;
}
int32_t SignExtend(uint32_t value, uint32_t width);
uint64_t TableSize(uint64_t numEntries, uint64_t bitsPerEntry, uint32_t padding);
KivFont_t_error ReadHeader(FontAccessInfo* rec);
KivFont_t_error ReadTables(FontAccessInfo* rec);
void ReleaseTables(FontAccessInfo* rec);
// The file offset of the code's glyph record, 0 when the font has none.
uint64_t FindGlyphRecord(const FontAccessInfo* rec, uint32_t code);
bool InJamoBlock(const FontAccessInfo* rec, uint32_t code);
// Decodes a run-length image into w × h levels; stops at the stream's end.
void DecodeImage(const uint8_t* stream, uint64_t sizeBytes, uint64_t startBit, uint32_t w,
                 uint32_t h, uint32_t mode, uint8_t* out);

// ---- Glyph reading (glyph_reader.cpp) ----
enum class ReadKind { kGlyph, kShadowOwner };
constexpr int kLevelMetrics = 1;
constexpr int kLevelImage = 2;
void FreeGlyphBuffers(FontSlot* slot);
// Makes the stream buffer hold `streamSize` bytes and the image `pixels` zeroed levels.
KivFont_t_error ReserveGlyphBuffers(FontSlot* slot, uint32_t streamSize, uint32_t pixels);
void ClearGlyph(FontSlot* slot);
KivFont_t_error ReadGlyph(FontSlot* slot, KivFont_t_charCode code, int level);
KivFont_t_error ReadShadow(FontSlot* slot, KivFont_t_charCode code, int level);
// The font's own slot substitutes the alternative character for jamo block codes.
KivFont_t_charCode SubstituteJamo(const FontSlot* slot, KivFont_t_charCode code);

// ---- Per-character calls (glyph_image.cpp) ----
// An open slot with its record, else null.
FontSlot* OpenSlot(KivFont_t_fontId FontID);
struct Components {
    int count = 0;
    uint16_t codes[kMaxJamoComponents];
};
// The component codes of the composed glyph just read (none for a plain glyph).
Components TakeComponents(const FontSlot* slot);

// ---- Putting images (glyph_put.cpp) ----
struct Clip {
    int32_t x, y;
    int64_t w, h;
};
Clip WholeBuffer(const KivFont_t_userImageBufferRec* buffer);
bool ClipIsEmpty(const KivFont_t_userImageBufferRec* buffer, int32_t clipX, int32_t clipY,
                 uint32_t clipW, uint32_t clipH);
bool IsPixelFormat(uint32_t format);
void PutImage(const uint8_t* image, uint32_t w, uint32_t h,
              const KivFont_t_userImageBufferRec* buffer, const Clip& clip, int32_t dx64,
              int32_t dy64);

// ---- The dot font (dot_font.cpp) ----
void StartDotFontSupport();
void EndDotFontSupport();
void DotFontCharInfo(KivFont_t_charInfo* info);
void DotFontShadowInfo(KivFont_t_charInfo* info);
void DotFontFontInfo(KivFont_t_fontInfo* info);
void DotFontRecordHeader(FileInfo* info);
int32_t DotFontHasChar(KivFont_t_charCode code);
// The emboldened 16 × 19 image into the slot; `drawn` is false when neither the code nor
// U+FF3F has a glyph.
KivFont_t_error DotFontReadImage(FontSlot* slot, KivFont_t_charCode code, bool* drawn);
KivFont_t_error DotFontGlyphImage(FontSlot* slot, KivFont_t_charCode code,
                                  const KivFont_t_userImageBufferRec* buffer, const Clip& clip);
KivFont_t_error DotFontShadowImage(KivFont_t_charCode code,
                                   const KivFont_t_userImageBufferRec* buffer, const Clip& clip);

// ---- Caption (ARIB) and scaled (NF) glyphs (scaled_glyphs.cpp) ----
// A caption character after conversion: the code to read and how it is placed.
struct AribChar {
    KivFont_t_charCode code;
    bool nativeHalf;    // a half-width form: half cell, no halving
    bool halving;       // drawn at half width from averaged columns
    int32_t xOffset64;  // trim offset at the font's own size
};
AribChar ConvertAribCode(KivFont_t_charCode code, bool halfWidth);

}  // namespace kivfont
