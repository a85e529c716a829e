// Opening and closing fonts with shared file-access records, and font-wide information.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

namespace {

void Set(KivFont_t_error* p, KivFont_t_error e) {
    if (p) *p = e;
}

// What the public open calls boil down to. Which fields count depends on the mode: fontIndex for
// system fonts, name for files and for dot fonts opened by path, data and size for caller memory.
struct OpenRequest {
    uint32_t mode;
    bool dotFont;
    int32_t fontIndex;
    const char* name;
    const void* data;
    uint32_t size;
};

// Decides whether an open can share an existing record. The access mode must agree too, so one
// font opened as a stream and as memory gets two records. The 255 limit keeps the 8-bit reference
// count from wrapping to 0.
bool HoldsSameFont(const FontAccessInfo& rec, const OpenRequest& r) {
    if (!rec.isOpened || rec.accessMode != r.mode || rec.referenceCount >= 255) return false;
    if ((rec.bIsChineseDotFont != 0) != r.dotFont) return false;
    // Caller memory is matched by address and size, not by content. This comes before the name
    // tests because such a request has no name to compare.
    if (r.mode == kUserMemory) return rec.memory->data == r.data && rec.memory->size == r.size;
    // Names are compared whole: a shared prefix is not the same file.
    if (r.mode == kUserStream || r.mode == kUserFileMemory || r.dotFont)
        return std::strcmp(rec.filename, r.name) == 0;
    return rec.fontIndex == static_cast<uint32_t>(r.fontIndex);
}

// Drops one reference, and only the last one closes the file. The tables go first because in the
// memory modes they point into the block that CloseFile deals with.
void ReleaseRecord(FontAccessInfo* rec) {
    if (!rec->isOpened) return;
    if (--rec->referenceCount > 0) return;
    ReleaseTables(rec);
    CloseFile(rec);
    rec->isOpened = 0;
    rec->libID->numOpenedFile--;
}

// Fills a record and opens its file; on failure the record stays closed.
KivFont_t_error OpenRecord(LibInstance* lib, FontAccessInfo* rec, const OpenRequest& r,
                           const char* path) {
    std::memset(rec, 0, sizeof *rec);
    rec->libID = lib;
    // The memset above also cleared the -1 that marks "no file", so it is set again before
    // anything can fail.
    rec->fd = -1;
    rec->accessMode = r.mode;
    rec->bUseCash = (r.mode == kSystemStream || r.mode == kUserStream) ? 1 : 0;
    bool system = !r.dotFont && (r.mode == kSystemStream || r.mode == kSystemMemory);
    rec->fontIndex = system ? static_cast<uint32_t>(r.fontIndex) : 0;
    if (system) {
        // System fonts use their table index as the key, so opening the same font again finds the
        // same key. Other fonts take the next number from 0x10000 up, which stays clear of indexes
        // 0 to 17. At INT32_MAX the counter starts over instead of overflowing.
        rec->cacheKey = r.fontIndex;
    } else {
        rec->cacheKey = lib->nextCacheKey;
        lib->nextCacheKey =
            lib->nextCacheKey == INT32_MAX ? kFirstPrivateCacheKey : lib->nextCacheKey + 1;
    }
    // The copy fits because OpenFont has already refused names of kPathBufferSize characters or
    // more. HoldsSameFont later compares against this copy.
    if (r.name && !system) std::strcpy(rec->filename, r.name);
    rec->bIsChineseDotFont = r.dotFont ? 1 : 0;
    KivFont_t_error err = OpenFile(rec, path, r.data, r.size);
    if (err) return err;
    // Marked open with one reference before the header is read, so that a failure below can go
    // through ReleaseRecord, which ignores closed records and brings numOpenedFile back down.
    rec->isOpened = 1;
    rec->referenceCount = 1;
    lib->numOpenedFile++;
    // Dot fonts have their header filled in by DotFontRecordHeader, so the header and table
    // readers for the other format are passed over.
    if (r.dotFont) {
        DotFontRecordHeader(&rec->fontInfo);
        return 0;
    }
    err = ReadHeader(rec);
    if (err == 0) err = ReadTables(rec);
    if (err) ReleaseRecord(rec);
    return err;
}

// Finds a free slot, then a record to share or a new one to fill, and ties the two together. The
// slot is written only after the record is ready, so each failure return leaves it closed and
// numOpenedFont unchanged.
KivFont_t_fontId OpenFont(KivFont_t_libId LibID, const OpenRequest& r, KivFont_t_error* pError) {
    auto* lib = static_cast<LibInstance*>(LibID);
    Set(pError, 0);
    if (!lib) {
        Set(pError, KIV_FONT_ERROR_NOLIBID);
        return nullptr;
    }
    const uint32_t n = lib->initRec.maxNumFonts;
    if (lib->numOpenedFont >= n) {
        Set(pError, KIV_FONT_ERROR_TOOMANYOPENED);
        return nullptr;
    }
    bool system = r.mode == kSystemStream || r.mode == kSystemMemory;
    bool valid = system                  ? (r.fontIndex >= 0 && r.fontIndex < kNumFontList)
                 : r.mode == kUserMemory ? (r.data && r.size > 0)
                                         : r.name != nullptr;
    // Dot fonts opened by path use the system modes with index 0, which would pass the index test
    // above even without a name, so the name is checked here instead.
    if (r.dotFont && r.mode != kUserMemory) valid = r.name != nullptr;
    if (!valid) {
        Set(pError, KIV_FONT_ERROR_ARG);
        return nullptr;
    }
    FontSlot* slot = nullptr;
    for (uint32_t i = 0; i < n && !slot; ++i)
        if (!lib->fontSlot[i].isOpened) slot = &lib->fontSlot[i];
    if (!slot) {
        Set(pError, KIV_FONT_ERROR_TOOMANYOPENED);
        return nullptr;
    }
    FontAccessInfo* rec = nullptr;
    for (uint32_t i = 0; i < n && !rec; ++i)
        if (HoldsSameFont(lib->fontAccessInfoSlot[i], r)) rec = &lib->fontAccessInfoSlot[i];
    if (rec) {
        // Sharing only adds a reference: no path is built and the file is not read again.
        rec->referenceCount++;
    } else {
        for (uint32_t i = 0; i < n && !rec; ++i)
            if (!lib->fontAccessInfoSlot[i].isOpened) rec = &lib->fontAccessInfoSlot[i];
        if (!rec) {
            Set(pError, KIV_FONT_ERROR_TOOMANYOPENED);
            return nullptr;
        }
        char path[kPathBufferSize] = {};
        if (system && !r.dotFont) {
            const char* file = aFontList[r.fontIndex].fileName;
            // System paths are limited to 63 characters, much less than the path buffer holds. The
            // default folder has 18, so "ltn10.pgf" makes 27.
            if (std::strlen(lib->aSystemFontPath) + std::strlen(file) > 63) {
                Set(pError, KIV_FONT_ERROR_TOOLONGPATH);
                return nullptr;
            }
            std::strcpy(path, lib->aSystemFontPath);
            std::strcat(path, file);
        } else if (r.name) {
            // A name that the path buffer cannot hold whole is refused, never cut.
            if (std::strlen(r.name) >= kPathBufferSize) {
                Set(pError, KIV_FONT_ERROR_ARG);
                return nullptr;
            }
            std::strcpy(path, r.name);
        }
        KivFont_t_error err = OpenRecord(lib, rec, r, path);
        if (err) {
            Set(pError, err);
            return nullptr;
        }
    }
    // Wipes whatever the slot's last font left, buffer pointers included, which is why
    // kivFontClose calls FreeGlyphBuffers before a slot can be reused. libID must then be set
    // again.
    std::memset(slot, 0, sizeof *slot);
    slot->libID = lib;
    slot->isOpened = 1;
    slot->fontAccessInfo = rec;
    lib->numOpenedFont++;
    return slot;
}

constexpr char kDotFontPath[] = "vs0:data/font/pgf/gb3s1518.bwfon";

}  // namespace

}  // namespace kivfont

using namespace kivfont;

KivFont_t_fontId kivFontOpen(KivFont_t_libId LibID, KivFont_t_fontIndex FontIndex,
                             uint32_t AccessMode, KivFont_t_error* pErrorCode) {
    // Any value other than KIV_FONT_MEMORYBASEDSTREAM selects streaming.
    uint32_t mode = AccessMode == KIV_FONT_MEMORYBASEDSTREAM ? kSystemMemory : kSystemStream;
    return OpenFont(LibID, {mode, false, FontIndex, nullptr, nullptr, 0}, pErrorCode);
}

KivFont_t_fontId kivFontOpenUserFile(KivFont_t_libId LibID, const char* pFilename,
                                     uint32_t AccessMode, KivFont_t_error* pErrorCode) {
    auto* lib = static_cast<LibInstance*>(LibID);
    // Streaming a user file goes through the caller's four file callbacks, so all must be present;
    // the memory mode is let through without them. A null library skips this test and gets its own
    // error from OpenFont.
    if (lib && AccessMode != KIV_FONT_MEMORYBASEDSTREAM) {
        const KivFont_t_initRec& i = lib->initRec;
        if (!i.openFunc || !i.closeFunc || !i.readFunc || !i.seekFunc) {
            Set(pErrorCode, KIV_FONT_ERROR_ARG);
            return nullptr;
        }
    }
    uint32_t mode = AccessMode == KIV_FONT_MEMORYBASEDSTREAM ? kUserFileMemory : kUserStream;
    return OpenFont(LibID, {mode, false, 0, pFilename, nullptr, 0}, pErrorCode);
}

KivFont_t_fontId kivFontOpenUserMemory(KivFont_t_libId LibID, const void* pFontdata,
                                       uint32_t FontDataSize, KivFont_t_error* pErrorCode) {
    // The record is matched by this address and, as its tables point into the block, the caller
    // has to keep the data in place until the font is closed.
    return OpenFont(LibID, {kUserMemory, false, 0, nullptr, pFontdata, FontDataSize}, pErrorCode);
}

KivFont_t_fontId kivFontOpen_ChineseFont(KivFont_t_libId LibID, KivFont_t_fontIndex,
                                         uint32_t AccessMode, KivFont_t_error* pErrorCode) {
    // The index parameter is ignored, since there is one built-in dot font path.
    return kivFontOpenUserFile_ChineseFont(LibID, kDotFontPath, AccessMode, pErrorCode);
}

KivFont_t_fontId kivFontOpenUserFile_ChineseFont(KivFont_t_libId LibID, const char* pFilename,
                                                 uint32_t AccessMode, KivFont_t_error* pErrorCode) {
    // The system modes are used even though the caller names the file. The dotFont flag makes
    // OpenFont and HoldsSameFont go by that name instead of the index.
    uint32_t mode = AccessMode == KIV_FONT_MEMORYBASEDSTREAM ? kSystemMemory : kSystemStream;
    return OpenFont(LibID, {mode, true, 0, pFilename, nullptr, 0}, pErrorCode);
}

KivFont_t_fontId kivFontOpenUserMemory_ChineseFont(KivFont_t_libId LibID, const void* pFontdata,
                                                   uint32_t FontDataSize,
                                                   KivFont_t_error* pErrorCode) {
    return OpenFont(LibID, {kUserMemory, true, 0, nullptr, pFontdata, FontDataSize}, pErrorCode);
}

KivFont_t_error kivFontClose(KivFont_t_fontId FontID) {
    auto* slot = static_cast<FontSlot*>(FontID);
    if (!slot) return KIV_FONT_ERROR_ARG;
    // Closing twice, or closing a slot never opened, succeeds without touching the counters.
    // kivFontDoneLib depends on this.
    if (!slot->isOpened) return 0;
    slot->isOpened = 0;
    slot->libID->numOpenedFont--;
    if (slot->fontAccessInfo) ReleaseRecord(slot->fontAccessInfo);
    // Cleared so that later calls with this id find no record: kivFontGetFontInfo reports an error
    // and kivFontIsElement answers 0.
    slot->fontAccessInfo = nullptr;
    FreeGlyphBuffers(slot);
    return 0;
}

// Answers 0 for a null or closed font as well as for a missing character, so the two cannot be
// told apart. Code 0xFFFF is never an element.
int32_t kivFontIsElement(KivFont_t_fontId FontID, KivFont_t_charCode charCode) {
    auto* slot = static_cast<FontSlot*>(FontID);
    if (!slot || !slot->isOpened || !slot->fontAccessInfo || charCode == 0xFFFF) return 0;
    if (slot->fontAccessInfo->bIsChineseDotFont) return DotFontHasChar(charCode);
    // A side effect to keep in mind: asking about a character also makes it the slot's current
    // code, except for dot fonts, which return above.
    slot->charCode = charCode;
    return FindGlyphRecord(slot->fontAccessInfo, charCode) != 0 ? 1 : 0;
}

namespace {

// Header metrics are in 1/64 pixel. The integer set is copied as it is and the float set is
// derived from it by 0.015625, which is 1/64: 1184 becomes 18.5 and a descender of -256 becomes
// -4.0.
void FillMetrics(const FileInfo& f, KivFont_t_fontInfo* info) {
    KivFont_t_iGlyphMetricsInfo& m = info->maxIGlyphMetrics;
    m.width64 = f.maxWidth64;
    m.height64 = f.maxHeight64;
    m.ascender64 = f.ascender64;
    m.descender64 = f.descender64;
    m.horizontalBearingX64 = f.maxHorizontalBearingX64;
    m.horizontalBearingY64 = f.maxHorizontalBearingY64;
    m.verticalBearingX64 = f.maxVerticalBearingX64;
    m.verticalBearingY64 = f.maxVerticalBearingY64;
    m.horizontalAdvance64 = f.maxHorizontalAdvance64;
    m.verticalAdvance64 = f.maxVerticalAdvance64;
    KivFont_t_fGlyphMetricsInfo& g = info->maxFGlyphMetrics;
    g.width = m.width64 * 0.015625f;
    g.height = m.height64 * 0.015625f;
    g.ascender = m.ascender64 * 0.015625f;
    g.descender = m.descender64 * 0.015625f;
    g.horizontalBearingX = m.horizontalBearingX64 * 0.015625f;
    g.horizontalBearingY = m.horizontalBearingY64 * 0.015625f;
    g.verticalBearingX = m.verticalBearingX64 * 0.015625f;
    g.verticalBearingY = m.verticalBearingY64 * 0.015625f;
    g.horizontalAdvance = m.horizontalAdvance64 * 0.015625f;
    g.verticalAdvance = m.verticalAdvance64 * 0.015625f;
}

}  // namespace

KivFont_t_error kivFontGetFontInfo(KivFont_t_fontId FontID, KivFont_t_fontInfo* pFontInfo) {
    auto* slot = static_cast<FontSlot*>(FontID);
    if (!slot || !pFontInfo) return KIV_FONT_ERROR_ARG;
    const FontAccessInfo* rec = slot->fontAccessInfo;
    // A closed slot ends up here, as kivFontClose clears the record pointer. The caller's
    // structure is still untouched at this point.
    if (!rec) return KIV_FONT_ERROR_DATAINCONSISTENT;
    std::memset(pFontInfo, 0, sizeof *pFontInfo);
    if (rec->bIsChineseDotFont) {
        DotFontFontInfo(pFontInfo);
        return 0;
    }
    const FileInfo& f = rec->fontInfo;
    FillMetrics(f, pFontInfo);
    pFontInfo->maxGlyphBitmapWidth = f.maxBitmapWidth;
    pFontInfo->maxGlyphBitmapHeight = f.maxBitmapHeight;
    pFontInfo->numChars = f.numCharmap1Entry;
    pFontInfo->pixelDepth = f.pixelDepth;
    KivFont_t_fontStyleInfo& s = pFontInfo->fontStyleInfo;
    // Only system fonts have a table entry to supply names and style codes. For fonts from the
    // caller these fields stay zero.
    if (rec->accessMode == kSystemStream || rec->accessMode == kSystemMemory) {
        if (rec->fontIndex >= kNumFontList) return KIV_FONT_ERROR_ARG;
        s = aFontList[rec->fontIndex];
    }
    // Written after the table copy so that the file's own values replace the listed ones. A stored
    // 648 gives 648 / 64 = 10.125.
    s.hSize = f.charSizeH64 / 64.0f;
    s.vSize = f.charSizeV64 / 64.0f;
    s.hResolution = f.hResolution64 / 64.0f;
    s.vResolution = f.vResolution64 / 64.0f;
    return 0;
}
