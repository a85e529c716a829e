// Font library instances: creation and destruction, resolution, point and pixel conversion,
// the built-in font list and its search.
#include <cstring>

#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

namespace {

// One `size` fills both directions and the resolution is fixed at 128, so size times resolution is
// 1296 for the 10.125 entries and 896 for the 7.0 ones. Weight, subStyle and regionCode stay at
// the 0 of the value-initialised record. The copy loops stop before the terminator and rely on
// those same zeros to end the strings, so a name must be shorter than its array.
constexpr KivFont_t_fontStyleInfo Entry(float size, uint16_t family, uint16_t style,
                                        uint16_t language, uint16_t country, const char* name,
                                        const char* file) {
    KivFont_t_fontStyleInfo e{};
    e.hSize = e.vSize = size;
    e.hResolution = e.vResolution = 128.0f;
    e.familyCode = family;
    e.style = style;
    e.languageCode = language;
    e.countryCode = country;
    for (int i = 0; name[i]; ++i) e.fontName[i] = name[i];
    for (int i = 0; file[i]; ++i) e.fileName[i] = file[i];
    return e;
}

constexpr const char* kSans = "Kiv Sans";
constexpr const char* kSerif = "Kiv Serif";

// Callers may leave out the error pointer, so results are stored through this null check.
void Set(KivFont_t_error* p, KivFont_t_error e) {
    if (p) *p = e;
}

}  // namespace

// The position in this table is the font index callers pass in, and for system fonts it also
// becomes the record's fontIndex and cache key, so reordering changes which font an index opens.
// The last entry names the same file as index 1 but, having its own index, gets its own record and
// key.
const KivFont_t_fontStyleInfo aFontList[kNumFontList] = {
    Entry(10.125f, 1, 103, 1, 1, "Kiv Gothic", "jpn0.pgf"),
    Entry(10.125f, 1, 1, 2, 1, kSans, "ltn0.pgf"),
    Entry(10.125f, 2, 1, 2, 1, kSerif, "ltn1.pgf"),
    Entry(10.125f, 1, 2, 2, 1, kSans, "ltn2.pgf"),
    Entry(10.125f, 2, 2, 2, 1, kSerif, "ltn3.pgf"),
    Entry(10.125f, 1, 5, 2, 1, kSans, "ltn4.pgf"),
    Entry(10.125f, 2, 5, 2, 1, kSerif, "ltn5.pgf"),
    Entry(10.125f, 1, 6, 2, 1, kSans, "ltn6.pgf"),
    Entry(10.125f, 2, 6, 2, 1, kSerif, "ltn7.pgf"),
    Entry(7.0f, 1, 1, 2, 1, kSans, "ltn8.pgf"),
    Entry(7.0f, 2, 1, 2, 1, kSerif, "ltn9.pgf"),
    Entry(7.0f, 1, 2, 2, 1, kSans, "ltn10.pgf"),
    Entry(7.0f, 2, 2, 2, 1, kSerif, "ltn11.pgf"),
    Entry(7.0f, 1, 5, 2, 1, kSans, "ltn12.pgf"),
    Entry(7.0f, 2, 5, 2, 1, kSerif, "ltn13.pgf"),
    Entry(7.0f, 1, 6, 2, 1, kSans, "ltn14.pgf"),
    Entry(7.0f, 2, 6, 2, 1, kSerif, "ltn15.pgf"),
    Entry(10.125f, 1, 1, 3, 3, "Kiv Hangul", "ltn0.pgf"),
};

namespace {

// A negative count stands for the whole built-in table.
int NumFonts(const LibInstance* lib) {
    return lib->numFonts < 0 ? kNumFontList : lib->numFonts;
}

// The tolerance is relative: the smaller value must lie above 99.9% of the larger. Against 1296
// the limit is 1294.704, so 1295 matches and 1294 does not. Two zeros do not match, because 0 < 0
// is false.
bool NearEqual(float a, float b) {
    float larger = a > b ? a : b;
    float smaller = a > b ? b : a;
    return larger * 0.999f < smaller;
}

// Reads at most 64 characters of each name, so names that differ only after that count as equal.
bool SameName(const char* a, const char* b) {
    return std::strncmp(a, b, 64) == 0;
}

// A request boiled down for matching: one mask bit per criterion given, and the wanted size times
// resolution for each direction. A target means something only while its bit (0x1 horizontal, 0x2
// vertical) is set.
struct Search {
    uint32_t mask;
    float hTarget, vTarget;
};

Search Prepare(const LibInstance* lib, const KivFont_t_fontStyleInfo& r) {
    Search s{0, 0.0f, 0.0f};
    // The order here fixes the mask bits: hSize is 0x1, familyCode 0x20, languageCode 0x100,
    // fileName 0x1000. Passes and both searches test these numbers directly, so a new criterion
    // belongs at the end. Zero or an empty name means "don't care".
    const bool given[] = {r.hSize > 0,       r.vSize > 0,        r.hResolution > 0,
                          r.vResolution > 0, r.weight > 0,       r.familyCode != 0,
                          r.style != 0,      r.subStyle != 0,    r.languageCode != 0,
                          r.regionCode != 0, r.countryCode != 0, r.fontName[0] != 0,
                          r.fileName[0] != 0};
    for (uint32_t i = 0; i < sizeof given; ++i)
        if (given[i]) s.mask |= 1u << i;
    // A size without a resolution uses the library's: size 9 at 128 gives the target 1152. A
    // resolution without a size cannot form a target, so its bit is dropped. A request holding
    // nothing but resolutions therefore ends with mask 0, which both searches answer with index 0.
    if (s.mask & 0x1)
        s.hTarget = r.hSize * ((s.mask & 0x4) ? r.hResolution : lib->hResolution);
    else
        s.mask &= ~0x4u;
    if (s.mask & 0x2)
        s.vTarget = r.vSize * ((s.mask & 0x8) ? r.vResolution : lib->vResolution);
    else
        s.mask &= ~0x8u;
    return s;
}

// Checks the exact criteria only. Sizes are left to the callers, since one search wants the
// nearest size and the other a match.
bool Passes(const Search& s, const KivFont_t_fontStyleInfo& r, const KivFont_t_fontStyleInfo& e) {
    // The built-in entries have weight 0, which NearEqual never matches to a positive weight, so a
    // request that gives a weight passes none of them.
    if ((s.mask & 0x10) && !NearEqual(r.weight, e.weight)) return false;
    if ((s.mask & 0x20) && r.familyCode != e.familyCode) return false;
    if ((s.mask & 0x40) && r.style != e.style) return false;
    if ((s.mask & 0x80) && r.subStyle != e.subStyle) return false;
    if ((s.mask & 0x100) && r.languageCode != e.languageCode) return false;
    if ((s.mask & 0x200) && r.regionCode != e.regionCode) return false;
    if ((s.mask & 0x400) && r.countryCode != e.countryCode) return false;
    if ((s.mask & 0x800) && !SameName(r.fontName, e.fontName)) return false;
    if ((s.mask & 0x1000) && !SameName(r.fileName, e.fileName)) return false;
    return true;
}

float Distance(float a, float b) {
    return a > b ? a - b : b - a;
}

// Always yields a usable index: a size match, else the nearest size among the entries that pass,
// else the language alone, else 0.
KivFont_t_fontIndex FindOptimum(const LibInstance* lib, const KivFont_t_fontStyleInfo& request) {
    Search s = Prepare(lib, request);
    if (s.mask == 0) return 0;
    int candidate = -1;
    float smallest = 4294967296.0f;
    for (int i = 0; i < kNumFontList; ++i) {
        const KivFont_t_fontStyleInfo& e = aFontList[i];
        if (!Passes(s, request, e)) continue;
        // With no size to rank by, the scan runs on and the last passing entry wins. Family 1,
        // style 1 and language 2 pass at indexes 1 and 9, so the result is 9.
        if (!(s.mask & 0x3)) {
            candidate = i;
            continue;
        }
        // A match within tolerance ends the search at once, in either direction. Otherwise the
        // strict comparison keeps the earlier entry on a tie. Target 1152 is 144 away from 1296
        // and 256 away from 896, so index 0 wins if nothing else is asked for.
        if (s.mask & 0x1) {
            float size = e.hSize * e.hResolution;
            if (NearEqual(size, s.hTarget)) return i;
            if (Distance(s.hTarget, size) < smallest) {
                smallest = Distance(s.hTarget, size);
                candidate = i;
            }
        }
        // Shares `smallest` with the horizontal test, so when both sizes are given the single
        // closest distance in either direction decides.
        if (s.mask & 0x2) {
            float size = e.vSize * e.vResolution;
            if (NearEqual(size, s.vTarget)) return i;
            if (Distance(s.vTarget, size) < smallest) {
                smallest = Distance(s.vTarget, size);
                candidate = i;
            }
        }
    }
    if (candidate >= 0) return candidate;
    // Nothing passed, so all but the language is dropped and the search runs once more. The second
    // condition stops the recursion: the new request has only bit 0x100, so it cannot get here
    // again.
    if ((s.mask & 0x100) && (s.mask & ~0x100u)) {
        KivFont_t_fontStyleInfo language{};
        language.languageCode = request.languageCode;
        return FindOptimum(lib, language);
    }
    return 0;
}

}  // namespace

}  // namespace kivfont

using namespace kivfont;

KivFont_t_libId kivFontNewLib(const KivFont_t_initRec* pInitRec, KivFont_t_error* pErrorCode) {
    Set(pErrorCode, 0);
    if (!pInitRec || !pInitRec->allocFunc || !pInitRec->freeFunc) {
        Set(pErrorCode, KIV_FONT_ERROR_ARG);
        return nullptr;
    }
    // The caller's allocator is called directly because Alloc needs an instance, and there is none
    // yet.
    auto* lib =
        static_cast<LibInstance*>(pInitRec->allocFunc(pInitRec->userData, sizeof(LibInstance)));
    if (!lib) {
        Set(pErrorCode, KIV_FONT_ERROR_NOMEMORY);
        return nullptr;
    }
    std::memset(lib, 0, sizeof *lib);
    // The callbacks must be copied before the first Alloc or Free, which get nothing but the
    // instance to work with.
    lib->initRec = *pInitRec;
    std::strcpy(lib->aSystemFontPath, "vs0:data/font/pgf/");
    if (pInitRec->maxNumFonts == 0 || pInitRec->maxNumFonts > kMaxNumFonts) {
        pInitRec->freeFunc(pInitRec->userData, lib);
        Set(pErrorCode, KIV_FONT_ERROR_ARG);
        return nullptr;
    }
    lib->hResolution = lib->vResolution = 128.0f;
    lib->alternativeCharacterCode = 0x5F;
    uint32_t n = pInitRec->maxNumFonts;
    lib->fontSlot = static_cast<FontSlot*>(Alloc(lib, sizeof(FontSlot) * n));
    lib->fontAccessInfoSlot = static_cast<FontAccessInfo*>(Alloc(lib, sizeof(FontAccessInfo) * n));
    // Either array may be the one that failed, so both are handed back. The instance goes last
    // because Free takes it as an argument.
    if (!lib->fontSlot || !lib->fontAccessInfoSlot) {
        Free(lib, lib->fontSlot);
        Free(lib, lib->fontAccessInfoSlot);
        pInitRec->freeFunc(pInitRec->userData, lib);
        Set(pErrorCode, KIV_FONT_ERROR_NOMEMORY);
        return nullptr;
    }
    std::memset(lib->fontSlot, 0, sizeof(FontSlot) * n);
    std::memset(lib->fontAccessInfoSlot, 0, sizeof(FontAccessInfo) * n);
    for (uint32_t i = 0; i < n; ++i) {
        lib->fontSlot[i].libID = lib;
        lib->fontAccessInfoSlot[i].libID = lib;
        // Zeroing left 0 here, which can be a real descriptor, so -1 marks "no file".
        lib->fontAccessInfoSlot[i].fd = -1;
    }
    lib->numFonts = kNumFontList;
    lib->nextCacheKey = kFirstPrivateCacheKey;
    // Comes after the last failure exit, so each instance handed out has one start for
    // kivFontDoneLib to match with its end.
    StartDotFontSupport();
    return lib;
}

KivFont_t_error kivFontDoneLib(KivFont_t_libId LibID) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib) return KIV_FONT_ERROR_NOLIBID;
    // Runs over all slots, since kivFontClose returns early for those not open. It has to come
    // before the arrays are freed, because closing a font updates its slot, its record and the
    // counters in the instance.
    for (uint32_t i = 0; i < lib->initRec.maxNumFonts; ++i) kivFontClose(&lib->fontSlot[i]);
    Free(lib, lib->pFontList);
    EndDotFontSupport();
    Free(lib, lib->fontSlot);
    Free(lib, lib->fontAccessInfoSlot);
    // The instance goes last: the frees above still work through it.
    lib->initRec.freeFunc(lib->initRec.userData, lib);
    return 0;
}

KivFont_t_error kivFontSetResolution(KivFont_t_libId LibID, float hResolution, float vResolution) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib) return KIV_FONT_ERROR_NOLIBID;
    // Written as a negated test so that NaN is refused along with zero and negative values. Both
    // are checked before either is stored, so a failed call changes nothing.
    if (!(hResolution > 0) || !(vResolution > 0)) return KIV_FONT_ERROR_ARG;
    lib->hResolution = hResolution;
    lib->vResolution = vResolution;
    return 0;
}

KivFont_t_error kivFontSetAltCharacterCode(KivFont_t_libId LibID, KivFont_t_charCode code) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib) return KIV_FONT_ERROR_NOLIBID;
    lib->alternativeCharacterCode = code;
    return 0;
}

namespace {

float PixelToPoint(KivFont_t_libId LibID, float pixel, bool vertical, KivFont_t_error* err) {
    auto* lib = static_cast<LibInstance*>(LibID);
    Set(err, 0);
    if (!lib) {
        Set(err, KIV_FONT_ERROR_NOLIBID);
        return 0.0f;
    }
    float resolution = vertical ? lib->vResolution : lib->hResolution;
    if (resolution == 0.0f) {
        Set(err, KIV_FONT_ERROR_RESOLUTION);
        return 0.0f;
    }
    // A point is 1/72 inch: at resolution 128, 18 pixels give 18 * 72 / 128 = 10.125 points, and
    // PointToPixel turns that back into 18.
    return pixel * 72.0f / resolution;
}

float PointToPixel(KivFont_t_libId LibID, float point, bool vertical, KivFont_t_error* err) {
    auto* lib = static_cast<LibInstance*>(LibID);
    Set(err, 0);
    if (!lib) {
        Set(err, KIV_FONT_ERROR_NOLIBID);
        return 0.0f;
    }
    return point * (vertical ? lib->vResolution : lib->hResolution) * (1.0f / 72.0f);
}

}  // namespace

float kivFontPixelToPointH(KivFont_t_libId LibID, float fPixel, KivFont_t_error* pErrorCode) {
    return PixelToPoint(LibID, fPixel, false, pErrorCode);
}
float kivFontPixelToPointV(KivFont_t_libId LibID, float fPixel, KivFont_t_error* pErrorCode) {
    return PixelToPoint(LibID, fPixel, true, pErrorCode);
}
float kivFontPointToPixelH(KivFont_t_libId LibID, float fPoint, KivFont_t_error* pErrorCode) {
    return PointToPixel(LibID, fPoint, false, pErrorCode);
}
float kivFontPointToPixelV(KivFont_t_libId LibID, float fPoint, KivFont_t_error* pErrorCode) {
    return PointToPixel(LibID, fPoint, true, pErrorCode);
}

uint32_t kivFontCalcMemorySize(KivFont_t_libId, const KivFont_t_fontStyleInfo*, KivFont_t_error*) {
    return 0;
}

int32_t kivFontGetNumFontList(KivFont_t_libId LibID, KivFont_t_error* pErrorCode) {
    auto* lib = static_cast<LibInstance*>(LibID);
    Set(pErrorCode, lib ? 0 : KIV_FONT_ERROR_NOLIBID);
    return lib ? NumFonts(lib) : 0;
}

KivFont_t_error kivFontGetFontList(KivFont_t_libId LibID, KivFont_t_fontStyleInfo* pFontStyleList,
                                   int32_t MaxFontList) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib) return KIV_FONT_ERROR_NOLIBID;
    if (!pFontStyleList) return KIV_FONT_ERROR_ARG;
    // Stops at whichever limit comes first. A short caller array gets the first entries and still
    // a success, and a MaxFontList of 0 or less writes nothing.
    for (int i = 0; i < NumFonts(lib) && i < kNumFontList && i < MaxFontList; ++i)
        pFontStyleList[i] = aFontList[i];
    return 0;
}

KivFont_t_error kivFontGetFontInfoByIndexNumber(KivFont_t_libId LibID,
                                                KivFont_t_fontStyleInfo* pFontStyle,
                                                KivFont_t_fontIndex FontIndex) {
    if (!LibID) return KIV_FONT_ERROR_NOLIBID;
    if (!pFontStyle || FontIndex < 0 || FontIndex >= kNumFontList) return KIV_FONT_ERROR_ARG;
    *pFontStyle = aFontList[FontIndex];
    return 0;
}

KivFont_t_fontIndex kivFontFindOptimumFont(KivFont_t_libId LibID,
                                           const KivFont_t_fontStyleInfo* pFontStyleInfo,
                                           KivFont_t_error* pErrorCode) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib || !pFontStyleInfo) {
        Set(pErrorCode, KIV_FONT_ERROR_NOLIBID);
        return 0;
    }
    Set(pErrorCode, 0);
    return FindOptimum(lib, *pFontStyleInfo);
}

// The strict search: each criterion given, sizes in both directions included, must match, and the
// first such entry is returned. A miss gives -1 with error 0, while a bad argument gives index 0
// with an error, so callers need to look at both.
KivFont_t_fontIndex kivFontFindFont(KivFont_t_libId LibID,
                                    const KivFont_t_fontStyleInfo* pFontStyleInfo,
                                    KivFont_t_error* pErrorCode) {
    auto* lib = static_cast<LibInstance*>(LibID);
    if (!lib || !pFontStyleInfo) {
        Set(pErrorCode, lib ? KIV_FONT_ERROR_ARG : KIV_FONT_ERROR_NOLIBID);
        return 0;
    }
    Set(pErrorCode, 0);
    Search s = Prepare(lib, *pFontStyleInfo);
    if (s.mask == 0) return 0;
    for (int i = 0; i < kNumFontList; ++i) {
        const KivFont_t_fontStyleInfo& e = aFontList[i];
        if (!Passes(s, *pFontStyleInfo, e)) continue;
        if ((s.mask & 0x1) && !NearEqual(e.hSize * e.hResolution, s.hTarget)) continue;
        if ((s.mask & 0x2) && !NearEqual(e.vSize * e.vResolution, s.vTarget)) continue;
        return i;
    }
    return -1;
}
