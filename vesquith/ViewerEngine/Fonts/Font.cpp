// The bitmap font: configuration reading, the walk over a text, the vertex forms and prints.
#include "Fonts/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Fonts/FontManager.h"
#include "Os/Thread.h"

// Turns a configuration block and a glyph sheet into textured glyph quads on the current canvas.
// ConfigArrived and SheetArrived both end in TryPatch, which adjusts the texture coordinates once
// the two have come, in either order. WalkText is the one loop over a text: GetExtent runs it with
// an empty emit to measure, and WriteGlyphs runs it to write two corner vertices per glyph.
// Wrapped prints first cut the text into line ranges in a PrintCache, then send the wanted lines
// through PrintAt.
GlyphCanvas* GlyphCanvas::ms_current = nullptr;

namespace {

constexpr unsigned kPollMicroseconds = 100;
constexpr unsigned kHeaderBytes = 16;
constexpr unsigned kRecordBytes = 96;
constexpr unsigned char kColourEscape = 0x01;
// An escape takes five bytes in all. Its colour bytes may hold any value, 0 and 0x01 included, so
// a text has to be scanned from its front for escapes to be told from colour bytes.
constexpr unsigned kColourBytes = 4;
constexpr char kKerningTag[] = "FwMemAllocator Font_Initialise";
// No line is taller than the largest glyph sheet: a larger stored height is a damaged file.
constexpr uint32_t kMaxLineHeight = 4096;

// Copying the bytes allows a read at any alignment, which colour escapes inside a text need; the
// value is taken in the machine's own byte order.
uint32_t ReadU32(unsigned char const* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

float ReadFloat(unsigned char const* at) {
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The bytes a text takes up to its terminator; a colour escape's colour bytes are not read as
// one, an escape with fewer than four bytes after it ends the text, and layout stops at
// 65,535 bytes.
unsigned TextBytes(String const& text) {
    auto const* bytes = reinterpret_cast<unsigned char const*>(text.Begin());
    unsigned limit =
        text.GetCapacity() < Font::kMaxLayoutBytes ? text.GetCapacity() : Font::kMaxLayoutBytes;
    if (!bytes) return 0;
    unsigned i = 0;
    while (i < limit && bytes[i] != 0) {
        if (bytes[i] == kColourEscape) {
            // With a limit of 10 and an escape at 6, only 3 bytes follow, so the text ends at 6.
            // Code that steps over escapes within the returned length can rely on finding them
            // whole.
            if (limit - i - 1 < kColourBytes) return i;
            i += 1 + kColourBytes;
        } else {
            ++i;
        }
    }
    return i < limit ? i : limit;
}

uint32_t ReadColour(unsigned char const* escape) {
    return ReadU32(escape + 1);
}

// Coordinates wrap to 16 bits here: 40000 becomes -25536.
int16_t S16(int value) {
    return int16_t(value);
}

}  // namespace

Font::Font() : m_loadKey(LoadKeys().Enter(this)) {}

Font::~Font() {
    LoadKeys().Remove(m_loadKey);  // a completion still to come finds nothing
    Terminate();
    m_sheet.Reset();
    m_config.Reset();
}

LoadKeyTable<Font>& Font::LoadKeys() {
    static LoadKeyTable<Font> fonts;
    return fonts;
}

void* Font::operator new(size_t size) {
    void* block = FwMem::CallAllocCallback(unsigned(size), 16, nullptr, 0);
    // An operator new that is not noexcept must not return null, because the constructor would
    // then run on a null block; hence the throw.
    if (!block) throw std::bad_alloc();
    return block;
}

void Font::operator delete(void* block) {
    FwMem::CallFreeCallback(block);
}

// Reads a 16-byte header (0, line height, flags, record count), then the records, then a closing
// word that must be 1. A record is 96 bytes plus 8 for each kerning pair: one record with two
// pairs takes 112, so the closing word lies at 128 and the block needs 132 bytes. On false, the
// characters read up to the failure stay in the map.
bool Font::Initialise(void const* data, unsigned int size) {
    auto const* bytes = static_cast<unsigned char const*>(data);
    bool read = false;
    if (bytes && size >= kHeaderBytes && ReadU32(bytes) == 0 &&
        ReadU32(bytes + 4) <= kMaxLineHeight) {
        m_lineHeight = int32_t(ReadU32(bytes + 4));
        m_flags = ReadU32(bytes + 8);
        uint32_t count = ReadU32(bytes + 12);
        // The offset is 64 bits wide so that a huge kerning count from the file cannot wrap the
        // sum and pass the size test.
        unsigned long long at = kHeaderBytes;
        bool whole = true;
        try {
            for (uint32_t i = 0; i < count && whole; ++i) {
                // The fixed part must fit before the kerning count at byte 92 may be read; the
                // full length is tested after that.
                if (at + kRecordBytes > size) {
                    whole = false;
                    break;
                }
                unsigned char const* record = bytes + at;
                uint32_t kernings = ReadU32(record + 92);
                unsigned long long length = kRecordBytes + 8ull * kernings;
                if (at + length > size) {
                    whole = false;
                    break;
                }
                // A code point that occurs twice shares one entry: the later record overwrites the
                // fields and adds its kerning pairs to the earlier ones.
                Character& character = m_characters[ReadU32(record)];
                character.advance = int32_t(ReadU32(record + 4));
                character.flags = ReadU32(record + 8);
                character.xOffset = int16_t(ReadU32(record + 12));
                character.yOffset = int16_t(ReadU32(record + 16));
                character.width = int16_t(ReadU32(record + 20));
                character.height = int16_t(ReadU32(record + 24));
                for (int pair = 0; pair < 8; ++pair) {
                    character.u[pair] = ReadFloat(record + 28 + 8 * pair);
                    character.v[pair] = ReadFloat(record + 32 + 8 * pair);
                }
                FwMemAllocator* tagged = FwMemAllocator::ms_pSingleton;
                for (uint32_t k = 0; k < kernings; ++k) {
                    unsigned char const* pair = record + kRecordBytes + 8 * k;
                    char const* before = tagged ? tagged->GetTag() : nullptr;
                    if (tagged) tagged->SetTag(kKerningTag);
                    character.kerning[ReadU32(pair)] = int32_t(ReadU32(pair + 4));
                    if (tagged) tagged->SetTag(before);
                }
                at += length;
            }
        } catch (std::bad_alloc const&) {
            // Running out of memory is reported like a damaged file, through the return value, and
            // does not leave this function as an exception.
            whole = false;
        }
        read = whole && at + 4 <= size && ReadU32(bytes + at) == 1;
        auto space = m_characters.find(32);
        m_defaultAdvance = space != m_characters.end() ? space->second.advance : m_lineHeight;
        m_lineSpacing = 1.0f;
    }
    // This is set after a failed read too, since it says that reading has ended, not that it
    // succeeded. The release order makes the character map visible to a thread that sees the flag
    // through an acquire load.
    m_configRead.store(true, std::memory_order_release);
    return read;
}

void Font::Terminate() {
    for (auto& [codePoint, character] : m_characters) character.kerning.clear();
    m_characters.clear();
}

bool Font::SheetReady() const {
    return m_sheet && m_sheet->IsReady();
}

bool Font::IsReady() const {
    // A font without a configuration resource counts as configured, so one initialised directly
    // from memory can still become ready.
    bool configDone = !m_config || m_config->GetState() == Resource::kLoaded;
    return configDone && SheetReady() && m_patched.load(std::memory_order_acquire);
}

void Font::WaitForLoad() const {
    if (m_config) m_config->WaitForLoad();
    // The sheet is given when the font is made: a font without one never gets one.
    if (m_sheet) m_sheet->WaitForLoad();
    // Loaded resources are not enough, as the coordinates are patched afterwards. The IsOk test
    // ends the wait for a sheet that failed, which would leave m_patched false.
    while (m_sheet && m_sheet->IsOk() && !m_patched.load(std::memory_order_acquire))
        Thread::Delay(kPollMicroseconds);
}

bool Font::FindCharacter(CharacterMap::const_iterator& found, unsigned codePoint) const {
    found = m_characters.find(codePoint);
    // A character the font lacks is drawn as the font's missing-glyph mark, which it keeps at
    // code point 0 (no text holds that character: 0 ends it); only a font without a mark
    // stands "?" in, so that no font draws a wrong character where it has its own mark.
    if (found == m_characters.end()) found = m_characters.find(kMissingGlyph);
    if (found == m_characters.end()) found = m_characters.find('?');
    return found != m_characters.end();
}

// Calls emit(character, pen in pixels, phase) for each glyph with a picture while fewer than
// `maxGlyphs` were emitted.
template <class Emit>
Font::WalkResult Font::WalkText(String const& text, int start, Emit&& emit, int maxGlyphs) const {
    unsigned s = GetSubPixelExponent();
    WalkResult result;
    // The pen counts in fractions of a pixel, with s fraction bits. For s = 2 a start of 10 gives
    // 40, and a pen of 43 later splits into pixel 10 and phase 3. Multiplying, not shifting, keeps
    // a negative start well defined.
    result.pen = start * (1 << s);
    auto const* begin = reinterpret_cast<unsigned char const*>(text.Begin());
    unsigned length = TextBytes(text);
    if (!begin || length == 0) return result;
    String bounded(text.Begin(), length);
    auto next = [&](void const*& cursor) -> unsigned {
        auto const* at = static_cast<unsigned char const*>(cursor);
        // A colour escape is no character: its colour bytes are stepped over.
        while (at < begin + length && *at == kColourEscape) at += 1 + kColourBytes;
        cursor = at;
        return at < begin + length ? bounded.Advance(cursor) : 0;
    };
    void const* cursor = begin;
    unsigned c = next(cursor);
    while (c) {
        void const* after = cursor;
        // Kerning depends on the following character, so the walk decodes one ahead. That
        // character and its cursor are carried into the next round; after the last one n is 0,
        // which ends the loop.
        unsigned n = next(after);
        CharacterMap::const_iterator found;
        if (!FindCharacter(found, c)) {
            result.pen += m_defaultAdvance;
        } else {
            Character const& character = found->second;
            if (character.HasPicture()) {
                // The limit is tested only at a glyph with a picture, so blanks after the last
                // allowed glyph still move the pen. The glyph refused here adds nothing to the pen
                // or to the character count.
                if (result.glyphs >= maxGlyphs) break;
                emit(character, result.pen >> s, result.pen & ((1 << s) - 1));
                ++result.glyphs;
            }
            auto kerning = character.kerning.find(n);
            // A kerning entry replaces the advance and is not added to it: with an advance of 40
            // and an entry of 36 the pen moves 36.
            result.pen += kerning != character.kerning.end() ? kerning->second : character.advance;
        }
        // Blanks and unknown characters count here as well, so this total is never below the
        // number of glyphs.
        ++result.characters;
        c = n;
        cursor = after;
    }
    return result;
}

// Finds how far the lowest glyph reaches under the line's y. A glyph 20 high with a yOffset of 14
// reaches 6 below; glyphs that end above the line leave the result at 0. The map is not touched
// until the configuration has been read.
int Font::GetDepthBelowLine() const {
    if (!m_configRead.load(std::memory_order_acquire)) return 0;
    int depth = 0;
    for (auto const& entry : m_characters)
        if (entry.second.HasPicture())
            depth = std::max(depth, entry.second.height - entry.second.yOffset);
    return depth;
}

int Font::GetExtent(String const& text, FwVector2& size) const {
    // INT32_MAX lifts the glyph limit, so the whole text is measured. The width keeps its fraction
    // (a pen of 43 with two fraction bits is 10.75), while the height is one line whatever the
    // text holds.
    WalkResult walk = WalkText(
        text, 0, [](Character const&, int, int) {}, INT32_MAX);
    size = FwVector2();
    size.x = float(walk.pen) / float(1 << GetSubPixelExponent());
    size.y = float(m_lineHeight);
    return walk.characters;
}

int Font::WriteGlyphs(Walk form, int x, int y, unsigned colour, String const& text,
                      GlyphVertex* out, int maxVertices) const {
    // A glyph needs two vertices, for opposite corners. An odd maximum is rounded down by the
    // division below: room for 5 vertices gives 2 glyphs.
    if (!out || maxVertices < 2) return 0;
    float sheetWidth = 1, sheetHeight = 1;
    if (m_sheet) {
        sheetWidth = float(m_sheet->GetMetaData().width);
        sheetHeight = float(m_sheet->GetMetaData().height);
    }
    GlyphVertex* at = out;
    // The forms compute y upwards from the bottom of the screen; the flip to a downward y happens
    // only here, so a form must not flip it itself.
    auto put = [&](float u, float v, int px, int py) {
        *at++ = GlyphVertex{u, v, colour, float(S16(px)), float(S16(kScreenHeight - py)), 0.0f};
    };
    auto emit = [&](Character const& c, int pen, int phase) {
        // The sheet holds a glyph once per sub-pixel phase, and the phase picks the edge pair:
        // phase 3 uses entries 6 and 7.
        float left = c.u[2 * phase], right = c.u[2 * phase + 1];
        float top = c.v[2 * phase], bottom = c.v[2 * phase + 1];
        switch (form) {
            case Walk::kNormal: {
                int16_t x0 = S16(pen + c.xOffset), y0 = S16(y + c.yOffset);
                put(left, top, x0, y0);
                put(right, bottom, S16(x0 + c.width), S16(y0 - c.height));
                break;
            }
            case Walk::kNormalMode: {
                int16_t x0 = S16(pen + c.xOffset), y0 = S16(m_lineHeight + y - c.yOffset);
                // Edges are snapped to whole texels, the left and top downwards and the right and
                // bottom to the nearest. On a sheet 256 wide, 0.1 becomes 25/256 and 0.2 becomes
                // 51/256.
                put(std::trunc(left * sheetWidth) / sheetWidth,
                    std::trunc(top * sheetHeight) / sheetHeight, x0, y0);
                put(std::trunc(right * sheetWidth + 0.5f) / sheetWidth,
                    std::trunc(bottom * sheetHeight + 0.5f) / sheetHeight, S16(x0 + c.width),
                    S16(y0 + c.height));
                break;
            }
            case Walk::kDownward: {
                // The text runs along y here, so the glyph's yOffset and height act on x, and its
                // xOffset and width on the pen. The bottom right corner comes first, and the
                // coordinates are in texels instead of fractions of the sheet.
                put(right * sheetWidth, bottom * sheetHeight, S16(x + c.yOffset - c.height),
                    S16(pen - c.xOffset - c.width));
                put(left * sheetWidth, top * sheetHeight, S16(x + c.yOffset), S16(pen - c.xOffset));
                break;
            }
        }
    };
    return WalkText(text, form == Walk::kDownward ? y : x, emit, maxVertices / 2).glyphs;
}

int Font::WriteArray(int x, int y, unsigned int colour, String const& text, GlyphVertex* out,
                     int maxVertices) const {
    return WriteGlyphs(Walk::kNormal, x, y, colour, text, out, maxVertices);
}

int Font::WriteArrayNormalMode(int x, int y, unsigned int colour, String const& text,
                               GlyphVertex* out, int maxVertices) const {
    return WriteGlyphs(Walk::kNormalMode, x, y, colour, text, out, maxVertices);
}

int Font::WriteArrayDownward(int x, int y, unsigned int colour, String const& text,
                             GlyphVertex* out, int maxVertices) const {
    return WriteGlyphs(Walk::kDownward, x, y, colour, text, out, maxVertices);
}

void Font::Draw(Walk form, int x, int y, unsigned colour, String const& text, int count) const {
    GlyphCanvas* canvas = GlyphCanvas::ms_current;
    if (!canvas || count <= 0) return;
    // The count is an upper bound on glyphs. Five characters with one blank among them reserve 10
    // vertices, but only the 8 written are drawn.
    GlyphVertex* vertices = canvas->AllocVertices(unsigned(2 * count));
    if (!vertices) return;
    int glyphs = WriteGlyphs(form, x, y, colour, text, vertices, 2 * count);
    if (glyphs > 0) canvas->DrawGlyphs(m_sheet.Get(), vertices, unsigned(2 * glyphs));
    // The block goes back to the canvas even when no glyph was written.
    canvas->FreeVertices(vertices);
}

void Font::PrintAt(int x, int y, unsigned int colour, String const& text, FontDef::HAlign hAlign,
                   FontDef::VAlign vAlign, int count) const {
    if (!IsReady()) return;
    if (hAlign == FontDef::kCentre || hAlign == FontDef::kRight) {
        FwVector2 extent;
        GetExtent(text, extent);
        // The fraction is dropped before aligning, so x moves by whole pixels: a width of 101.75
        // moves centred text by 50 and right-aligned text by 101.
        int width = int(extent.x);
        x -= hAlign == FontDef::kCentre ? width / 2 : width;
    }
    if (vAlign == FontDef::kMiddle)
        y -= m_lineHeight / 2;
    else if (vAlign == FontDef::kBottom)
        y -= m_lineHeight;
    // A negative count asks for the whole text. Its character count is enough, because there are
    // never more glyphs than characters.
    if (count < 0) {
        FwVector2 extent;
        count = GetExtent(text, extent);
    }
    Draw(Walk::kNormal, x, y, colour, text, count);
}

void Font::PrintDownwardAt(int x, int y, unsigned int colour, String const& text) const {
    if (!SheetReady()) return;
    FwVector2 extent;
    Draw(Walk::kDownward, x, y, colour, text, GetExtent(text, extent));
}

// Steps over blanks and whole colour escapes at the front of a line. Dropping the escapes loses no
// colour, since BuildLayout stores the line's colour beside its range. An escape cut off by the
// end makes the line empty.
unsigned char const* Font::LeftTrim(unsigned char const* begin, unsigned char const* end) {
    while (begin < end) {
        if (IsBlank(*begin)) {
            ++begin;
        } else if (*begin == kColourEscape) {
            if (end - begin < 1 + int(kColourBytes)) return end;
            begin += 1 + kColourBytes;
        } else {
            break;
        }
    }
    return begin;
}

// Strips blanks and zero bytes from the end, but stops when the fifth byte from the end is an
// escape. Colour bytes can look like blanks (0x20, 0x0A or 0), and removing one would leave a
// broken escape.
unsigned char const* Font::RightTrim(unsigned char const* begin, unsigned char const* end) {
    while (end > begin && (IsBlank(end[-1]) || end[-1] == 0)) {
        // The colour bytes of an escape that ends the line are kept with it.
        if (end - begin >= 1 + int(kColourBytes) && end[-1 - int(kColourBytes)] == kColourEscape)
            break;
        --end;
    }
    return end;
}

void Font::BuildLayout(PrintCache& cache, unsigned colour, String const& text, int width) const {
    auto const* begin = reinterpret_cast<unsigned char const*>(text.Begin());
    unsigned length = TextBytes(text);
    cache.lineCount = 0;
    unsigned lineStart = 0;
    unsigned lineColour = colour;
    float lineWidth = 0;
    auto close = [&](unsigned end) {
        if (cache.lineCount >= PrintCache::kLines) return;
        unsigned char const* from = LeftTrim(begin + lineStart, begin + end);
        unsigned char const* to = RightTrim(from, begin + end);
        // The casts to 16 bits lose nothing, because TextBytes stops at 65,535 bytes.
        cache.lines[cache.lineCount++] = {uint16_t(from - begin), uint16_t(to - from), lineColour};
        // The next line starts in the caller's colour again; a colour set by an escape does not
        // carry over the break.
        lineColour = colour;
        lineWidth = 0;
    };
    unsigned i = 0;
    while (i < length && cache.lineCount < PrintCache::kLines) {
        unsigned j = i;
        bool escape = false, newline = false;
        while (j < length) {
            unsigned char b = begin[j];
            if (b == kColourEscape) {
                escape = true;
                j += 1 + kColourBytes;  // TextBytes keeps whole escapes only
                break;
            }
            ++j;
            if (b == ' ' || b == 0 || b == '\n') {
                newline = b == '\n';
                break;
            }
        }
        // A word keeps the blank that ended it, so that blank counts towards the width. An escape
        // also ends a word, which allows a break there even without a blank.
        FwVector2 word;
        GetExtent(String(reinterpret_cast<char const*>(begin + i), j - i), word);
        // The line closes before the word that would overflow it: at width 100, words of 60 and 50
        // give 110, so the second starts a new line.
        if (lineWidth + word.x > float(width)) {
            close(i);
            lineStart = i;
        }
        lineWidth += word.x;
        // This follows the overflow test because close resets the colour, and the escape belongs
        // to the line its word ends up on. A line has a single colour, so the last escape on it
        // decides.
        if (escape) lineColour = ReadColour(begin + j - 1 - kColourBytes);
        if (newline) {
            close(j);
            lineStart = j;
        }
        i = j;
    }
    // The remainder is closed even if empty: "a" followed by a newline gives two lines, the second
    // without characters, and an empty text gives one.
    close(length);
    cache.text = text.Begin();
    cache.width = width;
    cache.valid = true;
}

void Font::PrintWrappedAt(int x, int y, int wrapWidth, int firstLine, int maxLines,
                          unsigned int colour, String const& text, FontDef::HAlign hAlign,
                          FontDef::VAlign vAlign, PrintCache* cache) const {
    // Both counters are cleared before the readiness test, so a print that draws nothing reports 0
    // and not the figures of the print before it.
    FontManager::ms_numWrappedLinesLastPrinted = 0;
    FontManager::ms_numTotalWrappedLinesInLastPrint = 0;
    if (!SheetReady()) return;
    PrintCache& layout = cache ? *cache : m_cache;
    // Only the text's address and the width are compared. After changing the bytes in place, or to
    // get another colour, a caller must clear valid to have the layout built again.
    if (!layout.valid || layout.width != wrapWidth || layout.text != text.Begin())
        BuildLayout(layout, colour, text, wrapWidth);
    // The spacing factor is the caller's: a step beyond one screen height in either direction
    // (or not a number) is held there, so the line positions stay in range.
    const float stepWanted = float(m_lineHeight) * FontManager::kTextNewlineOffset * m_lineSpacing;
    const float kMaxStep = float(kMaxLineHeight);
    // The range is tested before the cast, as converting an out-of-range float to int is
    // undefined. Not-a-number fails every comparison and so ends at the positive bound.
    const int step = stepWanted >= -kMaxStep && stepWanted <= kMaxStep ? int(stepWanted)
                     : stepWanted < 0                                  ? -int(kMaxLineHeight)
                                                                       : int(kMaxLineHeight);
    // The product is formed in 64 bits and held to 2^30 either way, which leaves room for the
    // additions to lineY.
    const int total =
        int(std::clamp<long long>(1LL * layout.lineCount * step, -(1LL << 30), 1LL << 30));
    int lineY = y;
    if (vAlign != FontDef::kTopUnchanged) {
        // With y = 100, a step of 20 and three lines, the first line lands at 80, at 110 for
        // kMiddle and at 140 for kTop; kTopUnchanged keeps 100. Later lines go down by one step
        // each.
        lineY = y - step;
        if (vAlign == FontDef::kMiddle) lineY += total / 2;
        if (vAlign == FontDef::kTop) lineY += total;
    }
    for (int i = 0; i < layout.lineCount; ++i) {
        ++FontManager::ms_numTotalWrappedLinesInLastPrint;
        // Skipped lines are counted in the total but do not move lineY, so line firstLine takes
        // the first position. The alignment above still uses the height of all the lines.
        if (i < firstLine || FontManager::ms_numWrappedLinesLastPrinted >= maxLines) continue;
        PrintCache::Line const& line = layout.lines[i];
        // The vertical alignment is already in lineY, so kTop is passed, for which PrintAt shifts
        // nothing.
        PrintAt(x, lineY, line.colour, String(text.Begin() + line.start, line.length), hAlign,
                FontDef::kTop, -1);
        lineY -= step;
        ++FontManager::ms_numWrappedLinesLastPrinted;
    }
}

void Font::PatchCoordinates() {
    if (!m_sheet) return;
    int width = m_sheet->GetMetaData().width, height = m_sheet->GetMetaData().height;
    if (width <= 0 || height <= 0) return;  // a sheet that failed has no size
    for (auto& [codePoint, character] : m_characters) {
        if (!character.HasPicture()) continue;
        for (int phase = 0; phase < 4; ++phase) {
            character.u[2 * phase + 1] -= 1.0f / float(width);
            character.v[2 * phase + 1] -= 1.0f / float(height);
        }
    }
    // Set last and with release order, so a thread that sees the flag in IsReady also sees the
    // changed coordinates.
    m_patched.store(true, std::memory_order_release);
}

// Does nothing until both the configuration has been read and the sheet created, since patching
// needs the characters from one and the size from the other. Calling it too early or again is
// harmless.
void Font::TryPatch() {
    bool configDone = !m_config || m_configRead.load(std::memory_order_acquire);
    if (!m_patched.load() && configDone && m_sheet && m_sheet->IsCreated()) PatchCoordinates();
}

void Font::SetSheet(TexturePtr sheet) {
    Visit(m_loadKey, [&](Font& font) {
        font.m_sheet = sheet;
        // A sheet that is already created when handed in is patched right here, without waiting
        // for SheetArrived.
        font.TryPatch();
    });
}

void Font::ConfigArrived() {
    if (m_config && m_config->GetData()) Initialise(m_config->GetData(), m_config->GetSize());
    // Set here as well for a configuration that arrived without data, where Initialise did not
    // run; otherwise TryPatch would keep waiting for it.
    m_configRead.store(true, std::memory_order_release);
    TryPatch();
}

void Font::SheetArrived() {
    TryPatch();
}

void Font::SetConfigRequestId(int id) {
    if (m_config) m_config->SetArchiveRequestId(id);
}

void Font::SetTexRequestId(int id) {
    if (m_sheet && m_sheet->Data()) m_sheet->Data()->SetArchiveRequestId(id);
}

int Font::GetConfigRequestId() const {
    // Without a resource there is no request, which both getters report as -1.
    return m_config ? m_config->GetArchiveRequestId() : -1;
}

int Font::GetTexRequestId() const {
    return m_sheet && m_sheet->Data() ? m_sheet->Data()->GetArchiveRequestId() : -1;
}
