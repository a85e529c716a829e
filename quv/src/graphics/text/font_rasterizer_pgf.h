// The glyph rasteriser over the bitmap font library: four font types (Japanese, Latin, Hangul,
// Chinese) opened per style and shared by all instances, per-character type choice, metrics and
// coverage pictures of runs.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

#include "graphics/pgf_font/kivfont.h"
#include "graphics/text/font_rasterizer.h"
#include "resource/resource/library/locale.h"

struct myCache_t_Rec;

namespace quv::memory {
class HeapAllocator;
}

namespace quv::graph {

class FontRasterizerPgfInitParam {
public:
    virtual ~FontRasterizerPgfInitParam() = default;
    uint32_t heapSize = 0;
};

// Font images in memory and font files by path, one of each per font type; nulls for none.
class FontRasterizerPgfFontData {
public:
    virtual ~FontRasterizerPgfFontData() = default;
    const void* pJapaneseAddr = nullptr;
    uint32_t japaneseSize = 0;
    const void* pLatinAddr = nullptr;
    uint32_t latinSize = 0;
    const void* pHangulAddr = nullptr;
    uint32_t hangulSize = 0;
    const void* pChineseAddr = nullptr;
    uint32_t chineseSize = 0;
    const char* pJapanesePath = nullptr;
    const char* pLatinPath = nullptr;
    const char* pHangulPath = nullptr;
    const char* pChinesePath = nullptr;
};

class FontRasterizerPgf : public FontRasterizer {
public:
    enum FontType {
        FontType_Japanese = 0,
        FontType_Latin = 1,
        FontType_Hangul = 2,
        FontType_Chinese = 3,
        FontType_Max = 4,
    };

    // One font opened through the library, shared by the instances and the opened-font map.
    class OpenedFont {
    public:
        OpenedFont(FontType type, int32_t index);
        virtual ~OpenedFont();
        OpenedFont(const OpenedFont&) = delete;
        OpenedFont& operator=(const OpenedFont&) = delete;
        KivFont_t_fontId GetId() const { return m_id; }

        uint32_t m_mode = KIV_FONT_FILEBASEDSTREAM;
        KivFont_t_fontId m_id = nullptr;
        int32_t m_users = 0;  // instances holding it; the map may drop it at 0
    };

    class FontData {
    public:
        virtual ~FontData() = default;
        const void* pAddr = nullptr;
        uint32_t size = 0;
        string path;
    };

    static constexpr int c_maxOpenedFontsCount = 4;
    static constexpr int32_t c_japaneseFontIndex = 0;
    static constexpr int32_t c_chineseFontIndex = 0xFFFF;
    static constexpr int32_t c_memoryFontIndexOffset = 0x10000;
    static constexpr int32_t c_fileFontIndexOffset = 0x20000;
    static constexpr int c_fracBits = 6;
    static constexpr float c_pointScale = 2.0f;

    // Class-wide set-up, by the text system while the text thread is stopped.
    static int Init(const FontRasterizerPgfInitParam& param);
    static int Term();
    static int SetLocale(Locale locale);
    static int SetFontData(const FontRasterizerPgfFontData& data);

    explicit FontRasterizerPgf(const string& name);
    ~FontRasterizerPgf() override;

    int SetStyle(const common::SharedPtr<TextStyle>& pStyle) override;
    int ClearStyle() override;
    int GetInfo(FontInfo& infoOut) override;
    int GetMetrics(char16_t code, FontMetrics& metricsOut) override;
    int GetSurface(TextSurfaceCache* pSurfCache, int width, int height, const char16_t* pChars,
                   uint32_t len, uint32_t key, intrusive_ptr<Surface>& pSurfOut,
                   bool& grayScaleOut) override;

    // Draws the run into page 0 of the surface, as DrawRun.
    int DrawString(const char16_t* pChars, uint32_t len, const intrusive_ptr<Surface>& pSurf);
    // Draws the run into a cleared 8-bit coverage page: the first glyph's bitmap at the left
    // edge, none left of it, baselines m_ascender64 below the top. The last library result, or
    // TextResult_Error when no character reached the library.
    int DrawRun(const char16_t* pChars, uint32_t len, uint8_t* page, int width, int height,
                int stride, uint32_t pageSize);

    int OpenFonts(float point, uint16_t style);
    int CloseFonts();
    int UpdateStyle();
    static int32_t FindFont(FontType type, float size, uint16_t style);
    FontType GetFontType(char16_t code) const;

    common::SharedPtr<TextStyle> m_pStyle;
    bool m_invalid = false;
    uint16_t m_height = 0;
    int32_t m_ascender64 = 0;
    float m_scale = 1.0f;
    common::SharedPtr<OpenedFont> m_pOpenedFonts[FontType_Max];
    // Metrics of the opened fonts by character, for the locale that chose the fonts.
    std::unordered_map<char16_t, FontMetrics> m_metricsCache;
    Locale m_metricsLocale = Locale_JP;

    static void* s_pHeapAddr;
    static memory::HeapAllocator* s_pHeapAllocator;
    static myCache_t_Rec* s_pMyCache;
    static KivFont_t_libId s_libId;
    static uint32_t s_memoryBasedStreamCount;
    static uint32_t s_maxMemoryBasedStreamCount;
    static Locale s_locale;
    static FontData s_fontsData[FontType_Max];
    static std::map<int32_t, common::SharedPtr<OpenedFont>> s_openedFontsMap;

private:
    // The font of the character's type, when it opened.
    KivFont_t_fontId FontFor(char16_t code) const;
};

}  // namespace quv::graph
