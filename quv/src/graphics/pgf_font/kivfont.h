// The bitmap font library: instances, font search, open and close, font and glyph queries.
#pragma once

#include <cstdint>

// Declares the calls around two opaque handles. A library id comes from kivFontNewLib, the font
// list calls work on that id and deal in font indexes, and the open calls turn an index, a path or
// a memory block into a font id. Glyph, shadow and information queries then take the font id
// alone. Calls whose return value is a handle, count, index or float report errors through
// pErrorCode, while the others return a KivFont_t_error directly.
struct KivFont_t_cacheSystemInterface;

typedef void* KivFont_t_libId;
typedef void* KivFont_t_fontId;
typedef int32_t KivFont_t_fontIndex;
typedef int32_t KivFont_t_error;
typedef void* KivFont_t_handle;
typedef uint16_t KivFont_t_charCode;

enum : int32_t {
    // The literals do not fit a signed 32-bit value, so the casts are needed for the enum's
    // int32_t type. Each code comes out negative: 0x80460001 is -2142896127. Success is 0, which
    // lets callers test an error with a plain if.
    KIV_FONT_ERROR_NOMEMORY = static_cast<int32_t>(0x80460001),
    KIV_FONT_ERROR_NOLIBID = static_cast<int32_t>(0x80460002),
    // The caption and scaled drawing calls return this both for null pointer arguments and when
    // OpenSlot gives no slot for the font id, so the code alone does not tell the two apart.
    KIV_FONT_ERROR_ARG = static_cast<int32_t>(0x80460003),
    KIV_FONT_ERROR_TOOLONGPATH = static_cast<int32_t>(0x80460004),
    KIV_FONT_ERROR_FILEOPEN = static_cast<int32_t>(0x80460005),
    KIV_FONT_ERROR_FILECLOSE = static_cast<int32_t>(0x80460006),
    KIV_FONT_ERROR_FILEREAD = static_cast<int32_t>(0x80460007),
    KIV_FONT_ERROR_FILESEEK = static_cast<int32_t>(0x80460008),
    KIV_FONT_ERROR_TOOMANYOPENED = static_cast<int32_t>(0x80460009),
    KIV_FONT_ERROR_ILLEGALVERSION = static_cast<int32_t>(0x8046000a),
    KIV_FONT_ERROR_DATAINCONSISTENT = static_cast<int32_t>(0x8046000b),
    // The values jump from 0x8046000b to 0x8046000e, so the codes cannot serve as a dense table
    // index.
    KIV_FONT_ERROR_RESOLUTION = static_cast<int32_t>(0x8046000e),
};

// The 16-bit underlying type matches languageCode in KivFont_t_fontStyleInfo. The value 4 has no
// enumerator.
enum KivFontLanguageCode : uint16_t {
    KIV_FONT_DEFAULT_LANGUAGE_CODE = 0,
    KIV_FONT_LANGUAGE_J = 1,
    KIV_FONT_LANGUAGE_LATIN = 2,
    KIV_FONT_LANGUAGE_K = 3,
    KIV_FONT_LANGUAGE_CJK = 5,
};

enum KivFontStyleCode : uint16_t {
    KIV_FONT_DEFAULT_STYLE_CODE = 0,
    KIV_FONT_STYLE_REGULAR = 1,
    KIV_FONT_STYLE_OBLIQUE = 2,
    KIV_FONT_STYLE_NARROW = 3,
    KIV_FONT_STYLE_NARROW_OBLIQUE = 4,
    KIV_FONT_STYLE_BOLD = 5,
    KIV_FONT_STYLE_BOLD_OBLIQUE = 6,
    KIV_FONT_STYLE_BLACK = 7,
    KIV_FONT_STYLE_BLACK_OBLIQUE = 8,
    // A second group starts at 101, well apart from 0 to 8, so the style values are not contiguous
    // either.
    KIV_FONT_STYLE_L = 101,
    KIV_FONT_STYLE_M = 102,
    KIV_FONT_STYLE_DB = 103,
    KIV_FONT_STYLE_B = 104,
    KIV_FONT_STYLE_EB = 105,
    KIV_FONT_STYLE_UB = 106,
};

// The underlying type equals that of the AccessMode parameters, which take a plain uint32_t and so
// accept any number at compile time.
enum KivFontDataAccessMode : uint32_t {
    KIV_FONT_FILEBASEDSTREAM = 0,
    KIV_FONT_MEMORYBASEDSTREAM = 1,
};

// kivFontGetCharGlyphImage_forARIB accepts KIV_FONT_USERIMAGE_DIRECT32 and nothing else.
// kivFontGetCharGlyphImage_for_NF compares the number itself: 0 and 1 select two-byte pixels, 2 to
// 4 select four-byte pixels.
enum KivFontImageByfferPixelFormatType : uint32_t {
    KIV_FONT_USERIMAGE_DIRECT4_L = 0,
    KIV_FONT_USERIMAGE_DIRECT8 = 2,
    KIV_FONT_USERIMAGE_DIRECT32 = 4,
};

// The caller's allocation and (for streamed user files) file callbacks.
struct KivFont_t_initRec {
    // Handed as the first argument to each callback below, which lets the caller reach its own
    // state without globals.
    void* userData;
    uint32_t maxNumFonts;
    KivFont_t_cacheSystemInterface* cache;
    void* (*allocFunc)(void* userData, uint32_t size);
    void (*freeFunc)(void* userData, void* block);
    // Returns a handle, so the error needs the separate pErrorCode. closeFunc and seekFunc return
    // theirs directly.
    KivFont_t_handle (*openFunc)(void* userData, const char* path, KivFont_t_error* pErrorCode);
    KivFont_t_error (*closeFunc)(void* userData, KivFont_t_handle handle);
    uint32_t (*readFunc)(void* userData, KivFont_t_handle handle, void* buffer, uint32_t unitSize,
                         uint32_t numUnit, KivFont_t_error* pErrorCode);
    // The offset is unsigned and comes without an origin argument, so a backward relative move
    // cannot be expressed.
    KivFont_t_error (*seekFunc)(void* userData, KivFont_t_handle handle, uint32_t offset);
    int32_t (*onErrorFunc)(void* userData, int32_t errorCode);
    int32_t (*whenDoneReadFunc)(void* userData, int32_t errorCode);
};

// A font list entry, and the request of a search.
struct KivFont_t_fontStyleInfo {
    // kivFontGetFontInfo_for_NF multiplies hSize and vSize by n / 8 without rounding, so a size of
    // 10 at n = 5 becomes 6.25.
    float hSize;
    float vSize;
    float hResolution;
    float vResolution;
    float weight;
    uint16_t familyCode;
    uint16_t style;
    uint16_t subStyle;
    uint16_t languageCode;
    uint16_t regionCode;
    uint16_t countryCode;
    // Both names are stored inline, so copying the record copies them and there is no string to
    // free. A terminated name has room for 63 characters.
    char fontName[64];
    char fileName[64];
    uint32_t extraAttributes;
    uint32_t expireDate;
};

// Fields ending in 64 count 64ths of a pixel, so an advance of 1088 is 17 pixels. Width and height
// are unsigned and the other eight are signed, which is why ScaleMetrics handles them in two
// groups.
struct KivFont_t_iGlyphMetricsInfo {
    uint32_t width64;
    uint32_t height64;
    int32_t ascender64;
    int32_t descender64;
    int32_t horizontalBearingX64;
    int32_t horizontalBearingY64;
    int32_t verticalBearingX64;
    int32_t verticalBearingY64;
    int32_t horizontalAdvance64;
    int32_t verticalAdvance64;
};

// kivFontGetFontInfo_for_NF walks this struct as ten consecutive floats starting at width. Adding,
// removing or retyping a member means changing that loop too.
struct KivFont_t_fGlyphMetricsInfo {
    float width;
    float height;
    float ascender;
    float descender;
    float horizontalBearingX;
    float horizontalBearingY;
    float verticalBearingX;
    float verticalBearingY;
    float horizontalAdvance;
    float verticalAdvance;
};

struct KivFont_t_fontInfo {
    KivFont_t_iGlyphMetricsInfo maxIGlyphMetrics;
    KivFont_t_fGlyphMetricsInfo maxFGlyphMetrics;
    // Scaling keeps these within 16 bits, because the factors used for font information go no
    // higher than 8/8.
    uint16_t maxGlyphBitmapWidth;
    uint16_t maxGlyphBitmapHeight;
    uint32_t numChars;
    uint32_t numSubChars;
    KivFont_t_fontStyleInfo fontStyleInfo;
    uint8_t pixelDepth;
    uint8_t reserved[3];
};

struct KivFont_t_charInfo {
    uint32_t bitmapWidth;
    uint32_t bitmapHeight;
    // bitmapLeft and bitmapTop are whole pixels, unlike the 64ths in glyphMetrics, so code that
    // mixes them must multiply by 64 first. A larger bitmapTop puts the image higher up.
    int32_t bitmapLeft;
    int32_t bitmapTop;
    KivFont_t_iGlyphMetricsInfo glyphMetrics;
    uint8_t reserved0[2];
    uint16_t reserved1;
};

struct KivFont_t_irect {
    uint16_t width;
    uint16_t height;
};

// Entries of a font file's metric palettes, 26.6 fixed point.
struct KivFont_t_rect {
    uint32_t width;
    uint32_t height;
};
struct KivFont_t_bearing {
    int32_t horizontal;
    int32_t vertical;
};
struct KivFont_t_advance {
    int32_t horizontal;
    int32_t vertical;
};

// The caller's pixel buffer; xPos64/yPos64 place the glyph bitmap's top-left corner (26.6).
struct KivFont_t_userImageBufferRec {
    // A plain integer rather than the enum, so any value can arrive. An unsupported one is an
    // argument error in the caption call, whereas the scaled call draws nothing for values above
    // 4.
    uint32_t pixelFormat;
    // Signed, so a glyph may start left of or above the buffer and be cut off. A value of 96 means
    // 1.5 pixels. The caption call treats the position differently: it adds centring and bearings
    // to it.
    int32_t xPos64;
    int32_t yPos64;
    KivFont_t_irect rect;
    // The distance between rows in bytes. It also limits drawing in the resampled calls: 100 bytes
    // at four bytes per pixel gives 25 columns, even if rect.width is larger.
    uint16_t bytesPerLine;
    uint16_t reserved;
    // The pointed-to bytes are not const, so drawing calls can write pixels through a const
    // KivFont_t_userImageBufferRec pointer.
    uint8_t* buffer;
};

// Library.
KivFont_t_libId kivFontNewLib(const KivFont_t_initRec* pInitRec, KivFont_t_error* pErrorCode);
// Font slots refer back to their library, and drawing reaches through that reference, so the
// library has to outlive any use of its font ids.
KivFont_t_error kivFontDoneLib(KivFont_t_libId LibID);
KivFont_t_error kivFontSetResolution(KivFont_t_libId LibID, float hResolution, float vResolution);
KivFont_t_error kivFontSetAltCharacterCode(KivFont_t_libId LibID, KivFont_t_charCode code);
float kivFontPixelToPointH(KivFont_t_libId LibID, float fPixel, KivFont_t_error* pErrorCode);
float kivFontPixelToPointV(KivFont_t_libId LibID, float fPixel, KivFont_t_error* pErrorCode);
float kivFontPointToPixelH(KivFont_t_libId LibID, float fPoint, KivFont_t_error* pErrorCode);
float kivFontPointToPixelV(KivFont_t_libId LibID, float fPoint, KivFont_t_error* pErrorCode);
uint32_t kivFontCalcMemorySize(KivFont_t_libId LibID, const KivFont_t_fontStyleInfo* pFontStyleInfo,
                               KivFont_t_error* pErrorCode);

// Font list and search.
int32_t kivFontGetNumFontList(KivFont_t_libId LibID, KivFont_t_error* pErrorCode);
// The caller provides the array, and MaxFontList gives its capacity in records, not bytes.
KivFont_t_error kivFontGetFontList(KivFont_t_libId LibID, KivFont_t_fontStyleInfo* pFontStyleList,
                                   int32_t MaxFontList);
KivFont_t_error kivFontGetFontInfoByIndexNumber(KivFont_t_libId LibID,
                                                KivFont_t_fontStyleInfo* pFontStyle,
                                                KivFont_t_fontIndex FontIndex);
KivFont_t_fontIndex kivFontFindOptimumFont(KivFont_t_libId LibID,
                                           const KivFont_t_fontStyleInfo* pFontStyleInfo,
                                           KivFont_t_error* pErrorCode);
KivFont_t_fontIndex kivFontFindFont(KivFont_t_libId LibID,
                                    const KivFont_t_fontStyleInfo* pFontStyleInfo,
                                    KivFont_t_error* pErrorCode);

// Open and close.
KivFont_t_fontId kivFontOpen(KivFont_t_libId LibID, KivFont_t_fontIndex FontIndex,
                             uint32_t AccessMode, KivFont_t_error* pErrorCode);
KivFont_t_fontId kivFontOpenUserFile(KivFont_t_libId LibID, const char* pFilename,
                                     uint32_t AccessMode, KivFont_t_error* pErrorCode);
KivFont_t_fontId kivFontOpenUserMemory(KivFont_t_libId LibID, const void* pFontdata,
                                       uint32_t FontDataSize, KivFont_t_error* pErrorCode);
// The index parameter sits in the same position as in kivFontOpen, so the two functions share one
// signature.
KivFont_t_fontId kivFontOpen_ChineseFont(KivFont_t_libId LibID, KivFont_t_fontIndex dummy,
                                         uint32_t AccessMode, KivFont_t_error* pErrorCode);
KivFont_t_fontId kivFontOpenUserFile_ChineseFont(KivFont_t_libId LibID, const char* pFilename,
                                                 uint32_t AccessMode, KivFont_t_error* pErrorCode);
KivFont_t_fontId kivFontOpenUserMemory_ChineseFont(KivFont_t_libId LibID, const void* pFontdata,
                                                   uint32_t FontDataSize,
                                                   KivFont_t_error* pErrorCode);
// No library id is needed, since the font's slot already holds its library.
KivFont_t_error kivFontClose(KivFont_t_fontId FontID);

// Font information.
int32_t kivFontIsElement(KivFont_t_fontId FontID, KivFont_t_charCode charCode);
KivFont_t_error kivFontGetFontInfo(KivFont_t_fontId FontID, KivFont_t_fontInfo* pFontInfo);

// Characters and their shadows.
KivFont_t_error kivFontGetCharInfo(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                   KivFont_t_charInfo* pCharInfo);
KivFont_t_error kivFontGetShadowInfo(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                     KivFont_t_charInfo* pCharInfo);
KivFont_t_error kivFontGetCharImageRect(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                        KivFont_t_irect* pRect);
KivFont_t_error kivFontGetShadowImageRect(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                          KivFont_t_irect* pRect);
KivFont_t_error kivFontGetCharGlyphImage(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                         const KivFont_t_userImageBufferRec* pImageBuffer);
KivFont_t_error kivFontGetCharGlyphImage_Clip(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                              const KivFont_t_userImageBufferRec* pImageBuffer,
                                              int32_t clipX, int32_t clipY, uint32_t clipW,
                                              uint32_t clipH);
KivFont_t_error kivFontGetShadowGlyphImage(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                           const KivFont_t_userImageBufferRec* pImageBuffer);
KivFont_t_error kivFontGetShadowGlyphImage_Clip(KivFont_t_fontId FontID,
                                                KivFont_t_charCode CharCode,
                                                const KivFont_t_userImageBufferRec* pImageBuffer,
                                                int32_t clipX, int32_t clipY, uint32_t clipW,
                                                uint32_t clipH);
KivFont_t_error kivFontFlush(KivFont_t_fontId FontID);

// Caption and scaled glyphs.
struct KivFont_t_Color4 {
    // Channels are ints, but blending converts its results to single bytes, so callers must keep
    // the values within 0 to 255.
    int red, green, blue, alpha;
};
struct KivFont_t_Color3 {
    int red, green, blue;
};
// sizeID must be 0 to 2 and pixelBlendMode 0 to 3, or the call fails. Both colour pointers are
// required in every mode, including modes 2 and 3, which do not use the back colour.
KivFont_t_error kivFontGetCharGlyphImage_forARIB(
    KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
    const KivFont_t_userImageBufferRec* pImageBuffer, int32_t bHalfWidth, int32_t sizeID,
    const KivFont_t_Color4* pForeColor, const KivFont_t_Color4* pBackColor, int32_t pixelBlendMode);
// charSizeID is clamped to 0 to 4 in the _for_NF calls instead of being rejected: -1 acts as 0 and
// 9 acts as 4, which is the font's own size.
KivFont_t_error kivFontGetCharInfo_for_NF(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                          KivFont_t_charInfo* pCharInfo, int32_t charSizeID);
KivFont_t_error kivFontGetFontInfo_for_NF(KivFont_t_fontId FontID, KivFont_t_fontInfo* pFontInfo,
                                          int32_t charSizeID);
KivFont_t_error kivFontGetCharImageRect_for_NF(KivFont_t_fontId FontID, KivFont_t_charCode CharCode,
                                               KivFont_t_irect* pRect, int32_t charSizeID);
KivFont_t_error kivFontGetCharGlyphImage_for_NF(KivFont_t_fontId FontID,
                                                KivFont_t_charCode CharCode,
                                                const KivFont_t_userImageBufferRec* pImageBuffer,
                                                int32_t clipX, int32_t clipY, uint32_t clipW,
                                                uint32_t clipH, int32_t charSizeID,
                                                const KivFont_t_Color3* pTextColor);
