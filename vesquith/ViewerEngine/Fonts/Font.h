// Font: a bitmap font (character configuration and one glyph sheet) that measures UTF-8 text,
// turns it into glyph rectangles and prints it aligned, wrapped or running downward.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "Fonts/FontMapAllocator.h"
#include "Fonts/GlyphCanvas.h"
#include "Fp/FwMath.h"
#include "Fp/String.h"
#include "Resources/LoadKeyTable.h"
#include "Resources/Resource.h"
#include "Textures/Texture.h"

namespace FontDef {
enum HAlign { kLeft = 0, kCentre = 1, kRight = 2 };
// Measured in the fonts' upward y: 0 prints the line a line height below y, 1 half a line below
// it, 2 and 3 with the text standing on y (the names read y downward).
enum VAlign { kBottom = 0, kMiddle = 1, kTop = 2, kTopUnchanged = 3 };
}  // namespace FontDef

class Font {
public:
    static constexpr int kScreenHeight = 272;
    static constexpr unsigned kMaxLayoutBytes = 65535;  // line offsets and lengths are 16-bit

    using KerningMap = std::map<unsigned, int32_t, std::less<unsigned>,
                                FontMapAllocator<std::pair<const unsigned, int32_t>>>;
    struct Character {
        float u[8] = {};  // phase p: left 2p, right 2p + 1
        float v[8] = {};  // phase p: top 2p, bottom 2p + 1
        int16_t xOffset = 0, yOffset = 0, width = 0, height = 0;
        int32_t advance = 0;
        uint32_t flags = 0;
        KerningMap kerning;
        bool HasPicture() const { return (flags & 0x7F) != 127; }
    };
    using CharacterMap = std::map<unsigned, Character, std::less<unsigned>,
                                  FontMapAllocator<std::pair<const unsigned, Character>>>;

    struct PrintCache {
        static constexpr int kLines = 100;
        struct Line {
            uint16_t start;
            uint16_t length;
            uint32_t colour;
        };
        Line lines[kLines];
        const char* text = nullptr;
        int32_t width = -1;
        int32_t lineCount = 0;
        bool valid = false;
    };

    Font();
    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // Reads a configuration; true when its trailer word is 1.
    bool Initialise(void const* data, unsigned int size);
    void Terminate();
    // The configuration absent or loaded, the sheet made and ready, its coordinates patched.
    bool IsReady() const;
    void WaitForLoad() const;

    int GetExtent(String const& text, FwVector2& size) const;
    void SetLineSpacingPerc(float factor) { m_lineSpacing = factor; }

    void PrintAt(int x, int y, unsigned int colour, String const& text, FontDef::HAlign hAlign,
                 FontDef::VAlign vAlign, int count) const;
    void PrintWrappedAt(int x, int y, int wrapWidth, int firstLine, int maxLines,
                        unsigned int colour, String const& text, FontDef::HAlign hAlign,
                        FontDef::VAlign vAlign, PrintCache* cache) const;
    void PrintDownwardAt(int x, int y, unsigned int colour, String const& text) const;

    int WriteArray(int x, int y, unsigned int colour, String const& text, GlyphVertex* out,
                   int maxVertices) const;
    int WriteArrayNormalMode(int x, int y, unsigned int colour, String const& text,
                             GlyphVertex* out, int maxVertices) const;
    int WriteArrayDownward(int x, int y, unsigned int colour, String const& text, GlyphVertex* out,
                           int maxVertices) const;

    // The code point under which a font keeps its missing-glyph mark.
    static constexpr unsigned kMissingGlyph = 0;
    // The character of the code point, else the missing-glyph mark, else that of "?", else end.
    bool FindCharacter(CharacterMap::const_iterator& found, unsigned codePoint) const;
    static unsigned char const* LeftTrim(unsigned char const* begin, unsigned char const* end);
    static unsigned char const* RightTrim(unsigned char const* begin, unsigned char const* end);
    // Pulls every picture's right and bottom edge in by one texel of the sheet.
    void PatchCoordinates();

    void SetConfigRequestId(int id);
    void SetTexRequestId(int id);
    int GetConfigRequestId() const;
    int GetTexRequestId() const;

    int GetLineHeight() const { return m_lineHeight; }
    // How far the font's pictures reach below the line they stand on (its descenders), in
    // pixels; 0 while the configuration is not read.
    int GetDepthBelowLine() const;
    int GetDefaultAdvance() const { return m_defaultAdvance; }
    unsigned GetSubPixelExponent() const { return m_flags & 3; }
    CharacterMap const& GetCharacters() const { return m_characters; }
    ResourcePtr& Config() { return m_config; }
    TexturePtr& Sheet() { return m_sheet; }
    void SetSheet(TexturePtr sheet);
    // The font's own print cache, which every call without one shares.
    PrintCache& OwnCache() const { return m_cache; }

    // The 32-bit word under which load completions find this font.
    unsigned GetLoadKey() const { return m_loadKey; }
    // Runs `visit` on the font of the key unless it is gone; the font stays while it runs.
    template <class Visitor>
    static void Visit(unsigned key, Visitor&& visit);
    static LoadKeyTable<Font>& LoadKeys();
    // The completions: the later of configuration and sheet patches the coordinates.
    void ConfigArrived();
    void SheetArrived();

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    enum class Walk { kNormal, kNormalMode, kDownward };
    struct WalkResult {
        int glyphs = 0;
        int characters = 0;
        int pen = 0;  // in 1/2^s pixel
    };
    template <class Emit>
    WalkResult WalkText(String const& text, int start, Emit&& emit, int maxGlyphs) const;
    int WriteGlyphs(Walk form, int x, int y, unsigned colour, String const& text, GlyphVertex* out,
                    int maxVertices) const;
    void Draw(Walk form, int x, int y, unsigned colour, String const& text, int count) const;
    void BuildLayout(PrintCache& cache, unsigned colour, String const& text, int width) const;
    bool SheetReady() const;
    // Patches once, when the configuration is read and the sheet is made (run under the
    // font table's lock by the completions).
    void TryPatch();

    CharacterMap m_characters;
    int32_t m_lineHeight = 0;
    int32_t m_defaultAdvance = 0;
    uint32_t m_flags = 0;
    float m_lineSpacing = 1.0f;
    ResourcePtr m_config;
    TexturePtr m_sheet;
    mutable PrintCache m_cache;
    std::atomic<bool> m_configRead{false};
    std::atomic<bool> m_patched{false};
    unsigned m_loadKey;
};

template <class Visitor>
void Font::Visit(unsigned key, Visitor&& visit) {
    LoadKeys().Visit(key, visit);
}
