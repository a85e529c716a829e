// The bitmap-font glyph rasteriser: the class-wide font heap, glyph cache and font library, the
// shared opened fonts, font type choice, metrics and coverage pictures.
#include "graphics/text/font_rasterizer_pgf.h"

#include <cstring>
#include <new>

#include "graphics/surface/surface.h"
#include "graphics/text/fontcache/mycache.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"
#include "misc/allocator/heap_allocator.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {

// Measures and draws characters with the KivFont library, whose memory, file access and glyph
// cache run through the callbacks below. Init builds heap, cache and library in that order, and
// Term takes them down in reverse. Opened fonts are shared between instances through a map keyed
// by font index, with a user count on each font. SetStyle only marks an instance invalid; the next
// metrics request or surface miss makes UpdateStyle close its fonts and open the matching ones.
// GetFontType then picks one of them for each character.
void* FontRasterizerPgf::s_pHeapAddr = nullptr;
memory::HeapAllocator* FontRasterizerPgf::s_pHeapAllocator = nullptr;
myCache_t_Rec* FontRasterizerPgf::s_pMyCache = nullptr;
KivFont_t_libId FontRasterizerPgf::s_libId = nullptr;
// Number of opened fonts in memory-based mode: the OpenedFont constructor raises it, the
// destructor lowers it.
uint32_t FontRasterizerPgf::s_memoryBasedStreamCount = 0;
uint32_t FontRasterizerPgf::s_maxMemoryBasedStreamCount = 1;
Locale FontRasterizerPgf::s_locale = Locale_JP;
FontRasterizerPgf::FontData FontRasterizerPgf::s_fontsData[FontType_Max];
// The map holds a reference of its own, so a font without users stays open for reuse until
// OpenFonts evicts it or the map is cleared.
std::map<int32_t, common::SharedPtr<FontRasterizerPgf::OpenedFont>>
    FontRasterizerPgf::s_openedFontsMap;

namespace {

constexpr uint32_t kMemoryBasedHeapSize = 0x80000;
constexpr int kCacheSlots = 71;
constexpr uint32_t kMaxNumFonts = 9;

// Serves both the font library and the glyph cache, which share one heap. That is why emptying the
// cache can make room for the library. The result is still null if the second try fails.
void* HeapAlloc(size_t size) {
    void* p = FontRasterizerPgf::s_pHeapAllocator->kiv_quv_malloc(size);
    if (!p) {
        // The glyph cache gives its memory back, then the allocation is tried once more.
        myCache_expireAll(FontRasterizerPgf::s_pMyCache, 1);
        p = FontRasterizerPgf::s_pHeapAllocator->kiv_quv_malloc(size);
    }
    return p;
}

void* AllocFunc(void*, uint32_t size) {
    return HeapAlloc(size);
}
void FreeFunc(void*, void* p) {
    FontRasterizerPgf::s_pHeapAllocator->kiv_quv_free(p);
}

KivFont_t_handle OpenFunc(void*, const char* path, KivFont_t_error* error) {
    kiv_quv_FILE* f = kiv_quv_fopen(path, "r");
    *error = f ? 0 : KIV_FONT_ERROR_FILEOPEN;
    return f;
}

KivFont_t_error CloseFunc(void*, KivFont_t_handle p) {
    return kiv_quv_fclose(static_cast<kiv_quv_FILE*>(p)) == 0 ? 0 : KIV_FONT_ERROR_FILECLOSE;
}

// A short read is an error, yet the count is still returned: asking for 100 units and getting 60
// returns 60 together with KIV_FONT_ERROR_FILEREAD.
uint32_t ReadFunc(void*, KivFont_t_handle p, void* buf, uint32_t size, uint32_t unit,
                  KivFont_t_error* error) {
    size_t got = kiv_quv_fread(buf, size, unit, static_cast<kiv_quv_FILE*>(p));
    *error = got == unit ? 0 : KIV_FONT_ERROR_FILEREAD;
    return static_cast<uint32_t>(got);
}

KivFont_t_error SeekFunc(void*, KivFont_t_handle p, uint32_t offset) {
    return kiv_quv_fseek(static_cast<kiv_quv_FILE*>(p), static_cast<long>(offset), 0) == 0
               ? 0
               : KIV_FONT_ERROR_FILESEEK;
}

void* CacheAllocFunc(int32_t size) {
    // A size of zero or less becomes one byte; a negative value cast straight to size_t would ask
    // for an enormous block.
    return HeapAlloc(size > 0 ? static_cast<size_t>(size) : 1);
}
void CacheFreeFunc(void* p) {
    FontRasterizerPgf::s_pHeapAllocator->kiv_quv_free(p);
}
void* CacheMemcpyFunc(void* dst, const void* src, int32_t size) {
    return std::memcpy(dst, src, static_cast<size_t>(size));
}

// Covers U+0000 to U+001F and U+007F to U+009F. GetMetrics gives these characters zero width and
// DrawRun skips them.
bool IsControl(char16_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The library's style code of a text style.
uint16_t StyleCode(const TextStyle& style) {
    bool bold = false, oblique = false;
    style.GetStyleAttribute(TextStyleAttribute_Bold, bold);
    style.GetStyleAttribute(TextStyleAttribute_Oblique, oblique);
    return bold && oblique ? KIV_FONT_STYLE_BOLD_OBLIQUE
           : bold          ? KIV_FONT_STYLE_BOLD
           : oblique       ? KIV_FONT_STYLE_OBLIQUE
                           : KIV_FONT_STYLE_REGULAR;
}

}  // namespace

int FontRasterizerPgf::Init(const FontRasterizerPgfInitParam& param) {
    // Only the library step at the end replaces this value. If the heap, the allocator or the
    // cache cannot be made, the null checks skip the later steps and Term releases what exists.
    int result = TextResult_NoMemory;
    // With a heap below 524288 bytes no font is read whole into it, so the Latin font is streamed
    // as well.
    if (param.heapSize < kMemoryBasedHeapSize) s_maxMemoryBasedStreamCount = 0;
    // Memory from the aligned operator new must go back through operator delete with the same
    // alignment, as Term does.
    s_pHeapAddr = ::operator new (param.heapSize, std::align_val_t{16}, std::nothrow);
    if (s_pHeapAddr) {
        memory::HeapAllocator::Option option(0, 0, true, true,
                                             memory::MemoryAllocator::AllocationBlockType_User);
        s_pHeapAllocator = new (std::nothrow) memory::HeapAllocator(
            s_pHeapAddr, param.heapSize, "KivQuvFontRasterizerPgfHeap", &option);
    }
    if (s_pHeapAllocator) {
        myCache_t_initRec cacheInit = {CacheAllocFunc, CacheFreeFunc, CacheMemcpyFunc};
        s_pMyCache = myCache_new(&cacheInit, kCacheSlots);
    }
    if (s_pMyCache) {
        KivFont_t_initRec init = {};
        init.maxNumFonts = kMaxNumFonts;
        init.cache = myCache_getCacheInterfaceHandle(s_pMyCache);
        init.allocFunc = AllocFunc;
        init.freeFunc = FreeFunc;
        init.openFunc = OpenFunc;
        init.closeFunc = CloseFunc;
        init.readFunc = ReadFunc;
        init.seekFunc = SeekFunc;
        KivFont_t_error err = 0;
        s_libId = kivFontNewLib(&init, &err);
        result = err;
    }
    if (result < 0) Term();
    return result;
}

int FontRasterizerPgf::Term() {
    // Fonts close first, because kivFontClose needs the library. The library goes before the cache
    // it was given, and both before the heap their free callbacks use. Clearing the map closes
    // only fonts that no instance holds, so rasterisers have to give up their fonts before Term.
    s_openedFontsMap.clear();
    for (FontData& d : s_fontsData) {
        d.pAddr = nullptr;
        d.size = 0;
        d.path.clear();
    }
    s_locale = Locale_JP;
    s_maxMemoryBasedStreamCount = 1;
    if (s_libId) kivFontDoneLib(s_libId);
    s_libId = nullptr;
    myCache_delete(s_pMyCache);
    s_pMyCache = nullptr;
    delete s_pHeapAllocator;
    s_pHeapAllocator = nullptr;
    ::operator delete (s_pHeapAddr, std::align_val_t{16});
    s_pHeapAddr = nullptr;
    return 0;
}

int FontRasterizerPgf::SetLocale(Locale locale) {
    // Instances keep the fonts they hold through their own references. Their cached metrics are
    // dropped later, when GetMetrics notices the new locale.
    s_openedFontsMap.clear();
    s_locale = locale;
    return 0;
}

int FontRasterizerPgf::SetFontData(const FontRasterizerPgfFontData& data) {
    s_openedFontsMap.clear();
    // The three arrays are indexed by FontType, so their order must match that enum. Only the
    // addresses of font memory are stored, and fonts are opened from them later, so the memory
    // must stay valid while it is set here.
    const void* addrs[] = {data.pJapaneseAddr, data.pLatinAddr, data.pHangulAddr,
                           data.pChineseAddr};
    const uint32_t sizes[] = {data.japaneseSize, data.latinSize, data.hangulSize, data.chineseSize};
    const char* paths[] = {data.pJapanesePath, data.pLatinPath, data.pHangulPath,
                           data.pChinesePath};
    for (int t = 0; t < FontType_Max; ++t) {
        s_fontsData[t].pAddr = addrs[t];
        s_fontsData[t].size = sizes[t];
        s_fontsData[t].path = paths[t] ? paths[t] : "";
    }
    return 0;
}

// The source is chosen in the order FindFont uses: user memory, then user file, then the library's
// font at the index. Errors are not passed on; users of the font test GetId() for null.
FontRasterizerPgf::OpenedFont::OpenedFont(FontType type, int32_t index) {
    const FontData& data = s_fontsData[type];
    KivFont_t_error err;
    if (type == FontType_Chinese) {
        if (data.pAddr)
            m_id = kivFontOpenUserMemory_ChineseFont(s_libId, data.pAddr, data.size, &err);
        else if (data.path.empty())
            m_id = kivFontOpen_ChineseFont(s_libId, index, KIV_FONT_FILEBASEDSTREAM, &err);
        else
            m_id = kivFontOpenUserFile_ChineseFont(s_libId, data.path.c_str(),
                                                   KIV_FONT_FILEBASEDSTREAM, &err);
        return;
    }
    if (data.pAddr) {
        m_id = kivFontOpenUserMemory(s_libId, data.pAddr, data.size, &err);
        return;
    }
    // The first Latin font file is read whole into the font heap; the rest stream.
    if (type == FontType_Latin && s_memoryBasedStreamCount < s_maxMemoryBasedStreamCount) {
        // Counted before the open and recorded in m_mode, so the destructor gives the slot back
        // even when the open fails.
        ++s_memoryBasedStreamCount;
        m_mode = KIV_FONT_MEMORYBASEDSTREAM;
    }
    m_id = data.path.empty() ? kivFontOpen(s_libId, index, m_mode, &err)
                             : kivFontOpenUserFile(s_libId, data.path.c_str(), m_mode, &err);
}

FontRasterizerPgf::OpenedFont::~OpenedFont() {
    if (m_id) kivFontClose(m_id);
    if (m_mode == KIV_FONT_MEMORYBASEDSTREAM) --s_memoryBasedStreamCount;
}

FontRasterizerPgf::FontRasterizerPgf(const string& name) : FontRasterizer(name) {}

FontRasterizerPgf::~FontRasterizerPgf() {
    // ClearStyle lowers the user counts of the held fonts; otherwise OpenFonts would treat them as
    // in use and never evict them.
    if (m_pStyle) ClearStyle();
}

int FontRasterizerPgf::SetStyle(const common::SharedPtr<TextStyle>& pStyle) {
    if (!pStyle) return TextResult_InvalidArg;
    if (pStyle.get() == m_pStyle.get()) return 0;
    // An equal font style keeps the old pointer, the open fonts and the metrics cache.
    if (m_pStyle && m_pStyle->EqualFontStyle(*pStyle)) return 0;
    m_pStyle = pStyle;
    m_invalid = true;
    return 0;
}

int FontRasterizerPgf::ClearStyle() {
    if (!m_pStyle) return TextResult_Error;
    m_pStyle.reset();
    CloseFonts();
    return 0;
}

int FontRasterizerPgf::GetInfo(FontInfo& infoOut) {
    if (!m_pStyle) return TextResult_Error;
    UpdateStyle();
    infoOut.scale = m_scale;
    infoOut.height = m_height * m_scale;
    infoOut.ascender = static_cast<float>(m_ascender64) / (1 << c_fracBits) * m_scale;
    return 0;
}

int FontRasterizerPgf::UpdateStyle() {
    if (!m_invalid) return 0;
    // Must come before OpenFonts, which only raises m_height and m_ascender64 to larger values and
    // overwrites the font pointers without lowering their user counts.
    CloseFonts();
    if (m_pStyle) {
        float point = 0;
        m_pStyle->GetStyleAttribute(TextStyleAttribute_Point, point);
        OpenFonts(point * c_pointScale, StyleCode(*m_pStyle));
    }
    m_invalid = false;
    return 0;
}

int FontRasterizerPgf::CloseFonts() {
    m_metricsCache.clear();
    for (common::SharedPtr<OpenedFont>& font : m_pOpenedFonts) {
        // The count drops while the pointer is still held. At zero the font remains open in the
        // map and becomes a candidate for eviction.
        if (font) --font->m_users;
        font.reset();
    }
    m_height = 0;
    m_ascender64 = 0;
    m_scale = 1.0f;
    return 0;
}

int32_t FontRasterizerPgf::FindFont(FontType type, float size, uint16_t style) {
    // User fonts get an index made from an offset and the type, so each type has its own key in
    // the opened font map. Size and style matter only in the library search for Latin and Hangul.
    if (s_fontsData[type].pAddr) return c_memoryFontIndexOffset + type;
    if (!s_fontsData[type].path.empty()) return c_fileFontIndexOffset + type;
    if (type == FontType_Japanese) return c_japaneseFontIndex;
    if (type == FontType_Chinese) return c_chineseFontIndex;
    KivFont_t_fontStyleInfo request = {};
    request.hSize = size;
    request.style = style;
    request.languageCode = type == FontType_Latin ? KIV_FONT_LANGUAGE_LATIN : KIV_FONT_LANGUAGE_K;
    KivFont_t_error err;
    return kivFontFindOptimumFont(s_libId, &request, &err);
}

int FontRasterizerPgf::OpenFonts(float point, uint16_t style) {
    float size = point;
    for (int t = 0; t < FontType_Max; ++t) {
        const auto type = static_cast<FontType>(t);
        const int32_t index = FindFont(type, size, style);
        if (index < 0) continue;
        auto found = s_openedFontsMap.find(index);
        if (found != s_openedFontsMap.end()) {
            m_pOpenedFonts[t] = found->second;
        } else {
            // Fonts no instance holds make room; fonts in use stay even beyond the limit.
            for (auto it = s_openedFontsMap.begin();
                 it != s_openedFontsMap.end() && s_openedFontsMap.size() >= c_maxOpenedFontsCount;)
                it = it->second->m_users == 0 ? s_openedFontsMap.erase(it) : std::next(it);
            common::SharedPtr<OpenedFont> font(new (std::nothrow) OpenedFont(type, index));
            if (!font) continue;
            m_pOpenedFonts[t] = font;
            s_openedFontsMap[index] = font;
        }
        // Also counted for a font whose open failed, since CloseFonts lowers the count of every
        // font pointer it finds set.
        ++m_pOpenedFonts[t]->m_users;
        KivFont_t_fontInfo info;
        if (m_pOpenedFonts[t]->GetId() &&
            kivFontGetFontInfo(m_pOpenedFonts[t]->GetId(), &info) == 0) {
            // The next types are searched at this font's size, so all four share one size.
            size = info.fontStyleInfo.hSize;
            // Height and ascender are the largest of all opened fonts, so characters from
            // different fonts can share one line and baseline.
            if (info.maxGlyphBitmapHeight > m_height) m_height = info.maxGlyphBitmapHeight;
            if (info.maxIGlyphMetrics.ascender64 > m_ascender64)
                m_ascender64 = info.maxIGlyphMetrics.ascender64;
        }
    }
    // The ratio of requested to real size: 18 requested and 16 found give 1.125. Metrics are
    // multiplied by it, while DrawRun places glyph bitmaps unscaled.
    if (size > 0) m_scale = point / size;
    return 0;
}

FontRasterizerPgf::FontType FontRasterizerPgf::GetFontType(char16_t c) const {
    // The fixed ranges come first and need no open font: Latin-1 and Cyrillic here, then Hangul
    // letters and syllables, their enclosed and halfwidth forms and the won sign.
    if (c <= 0x00FF || (c >= 0x0400 && c <= 0x04FF)) return FontType_Latin;
    if ((c >= 0x3130 && c <= 0x318F) || (c >= 0x3200 && c <= 0x321F) ||
        (c >= 0x3260 && c <= 0x327F) || (c >= 0xAC00 && c <= 0xD7AF) ||
        (c >= 0xFFA0 && c <= 0xFFDF) || c == 0xFFE6)
        return FontType_Hangul;
    // In the Korean locale these ideographs go to the Chinese font without asking whether it has
    // them.
    if (s_locale == Locale_KO && ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)))
        return FontType_Chinese;
    const OpenedFont* japanese = m_pOpenedFonts[FontType_Japanese].get();
    const OpenedFont* chinese = m_pOpenedFonts[FontType_Chinese].get();
    // The fonts can only be compared when both are open. Otherwise the answer is Japanese, even if
    // that font is the absent one; FontFor then returns null.
    if (!japanese || !chinese || !japanese->GetId() || !chinese->GetId()) return FontType_Japanese;
    bool inJapanese = kivFontIsElement(japanese->GetId(), c) != 0;
    bool inChinese = kivFontIsElement(chinese->GetId(), c) != 0;
    // A character found in both fonts or in neither goes to the locale's preferred font: Chinese
    // for Korean and the two Chinese locales, Japanese for the others.
    if (s_locale == Locale_KO || s_locale == Locale_ZH_T || s_locale == Locale_ZH_S)
        return inJapanese && !inChinese ? FontType_Japanese : FontType_Chinese;
    return inChinese && !inJapanese ? FontType_Chinese : FontType_Japanese;
}

KivFont_t_fontId FontRasterizerPgf::FontFor(char16_t code) const {
    const OpenedFont* font = m_pOpenedFonts[GetFontType(code)].get();
    return font ? font->GetId() : nullptr;
}

int FontRasterizerPgf::GetMetrics(char16_t code, FontMetrics& metricsOut) {
    if (!m_pStyle) return TextResult_Error;
    UpdateStyle();
    // Streamed fonts read a glyph record from the file per call: layouts ask again and again.
    if (m_metricsLocale != s_locale) {
        m_metricsCache.clear();
        m_metricsLocale = s_locale;
    }
    const auto cached = m_metricsCache.find(code);
    if (cached != m_metricsCache.end()) {
        metricsOut = cached->second;
        return 0;
    }
    bool measured = true;
    if (IsControl(code)) {
        metricsOut.ascender = metricsOut.leftBearing = metricsOut.rightBearing = 0;
        metricsOut.advance = 0;
    } else if (KivFont_t_fontId font = FontFor(code)) {
        KivFont_t_charInfo info;
        KivFont_t_error err = kivFontGetCharInfo(font, code, &info);
        // Failures are not cached, so the next request asks the library again.
        if (err) return err;
        metricsOut.ascender = info.bitmapTop * m_scale;
        metricsOut.leftBearing = info.bitmapLeft * m_scale;
        // With bitmapLeft -2, width 10 and scale 1.5, the left bearing is -3 and the right bearing
        // 12.
        metricsOut.rightBearing =
            (info.bitmapLeft + static_cast<int32_t>(info.bitmapWidth)) * m_scale;
        metricsOut.advance =
            static_cast<float>(info.glyphMetrics.horizontalAdvance64) / (1 << c_fracBits) * m_scale;
    } else {
        measured = false;  // no font for it: the caller's values stay, nothing to remember
    }
    const int result = GetInfo(metricsOut.info);
    if (result == 0 && measured) m_metricsCache[code] = metricsOut;
    return result;
}

int FontRasterizerPgf::GetSurface(TextSurfaceCache* pSurfCache, int width, int height,
                                  const char16_t* pChars, uint32_t len, uint32_t key,
                                  intrusive_ptr<Surface>& pSurfOut, bool& grayScaleOut) {
    if (!pSurfCache) return TextResult_InvalidArg;
    if (pSurfCache->GetCachedSurface(width, height, m_name, m_pStyle, pChars, len, key, pSurfOut) !=
        0) {
        // A cache hit needs no fonts, so they are opened only on a miss. This has to precede
        // DrawString, which uses the fonts and m_ascender64 set up here.
        UpdateStyle();
        const int result = pSurfCache->CreateSurface(width, height, ImageMode_A8, 1, m_name,
                                                     m_pStyle, pChars, len, key, pSurfOut);
        if (result) return result;
        // A run that draws nothing still leaves a valid, cleared picture.
        DrawString(pChars, len, pSurfOut);
    }
    grayScaleOut = true;
    return 0;
}

int FontRasterizerPgf::DrawString(const char16_t* pChars, uint32_t len,
                                  const intrusive_ptr<Surface>& pSurf) {
    auto* page = pSurf ? static_cast<uint8_t*>(pSurf->Lock(0)) : nullptr;
    if (!page) {
        if (pSurf && !pSurf->IsAllocated()) pSurf->Unlock();  // locked without memory
        return TextResult_Error;
    }
    const int result = DrawRun(pChars, len, page, pSurf->m_width, pSurf->m_height, pSurf->m_stride,
                               static_cast<uint32_t>(pSurf->m_page_size));
    pSurf->Unlock();
    return result;
}

// Returns the result of the last glyph tried, or TextResult_Error when the run holds only control
// characters and characters without a font.
int FontRasterizerPgf::DrawRun(const char16_t* pChars, uint32_t len, uint8_t* page, int width,
                               int height, int stride, uint32_t pageSize) {
    std::memset(page, 0, pageSize);
    KivFont_t_userImageBufferRec buffer = {};
    buffer.pixelFormat = KIV_FONT_USERIMAGE_DIRECT8;
    // Width, height and stride must fit in 16 bits.
    buffer.rect = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    buffer.bytesPerLine = static_cast<uint16_t>(stride);
    buffer.buffer = page;
    int result = TextResult_Error;
    // The pen counts in 1/64 pixel, like the library's advances; whole-pixel bitmap offsets are
    // multiplied by 64 to match.
    int32_t pen = 0;
    for (uint32_t i = 0; i < len; ++i) {
        const char16_t code = pChars[i];
        if (IsControl(code)) continue;
        KivFont_t_fontId font = FontFor(code);
        if (!font) continue;
        KivFont_t_charInfo info;
        result = kivFontGetCharInfo(font, code, &info);
        // A glyph that fails leaves the pen in place, so the next one takes its position.
        if (result) continue;
        int32_t x = pen + info.bitmapLeft * 64;
        int32_t advance = info.glyphMetrics.horizontalAdvance64;
        // With bitmapLeft 2 and advance 640 (10 pixels), the first glyph is drawn at 0 and its
        // advance shrinks to 512. A next glyph with bitmapLeft -1 starts at 512 - 64 = 448, which
        // is 7 pixels.
        if (pen == 0) {
            // The first glyph's bitmap starts at the picture's left edge.
            advance -= info.bitmapLeft * 64;
            x = 0;
        } else if (x < 0) {
            // A bitmap reaching left of the picture is moved to the edge and the pen goes further
            // by the same amount: at pen 64 with bitmapLeft -2, x is -64, so the advance grows by
            // 64.
            advance -= x;
            x = 0;
        }
        buffer.xPos64 = x;
        // Puts every glyph on one baseline: with m_ascender64 at 1280 (20 pixels) and bitmapTop
        // 15, the bitmap starts at 320, 5 pixels below the top.
        buffer.yPos64 = m_ascender64 - info.bitmapTop * 64;
        result = kivFontGetCharGlyphImage(font, code, &buffer);
        if (result == 0) pen += advance;
    }
    return result;
}

}  // namespace quv::graph
