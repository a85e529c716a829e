// The scripted page: parsing the script into vertices, the frame's fade and scroll, drawing.
#include "App/SimpleMediaViewer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "App/FrontendManager.h"
#include "App/LanguageHandler.h"
#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "Fonts/Font.h"
#include "Fonts/FontManager.h"
#include "Fonts/GlyphCanvas.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Fp/FwCrc.h"
#include "Fp/FwMem.h"
#include "Fp/String.h"
#include "Input/Input.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiManager.h"

namespace {

// Turns an XML script into a list of items whose vertices are computed once, then moves and fades
// that fixed layout frame by frame. Settings are parsed before items, because the items are
// centred and wrapped by the region and use the fonts found there. Text, sprites and the prompt
// take their vertices from one pool, so InitialiseRenderer has to come before InitialiseScript.
// After a successful parse Begin starts the fade, Update advances state, alpha and scroll offset,
// and Render applies those to the stored vertices without changing them. Terminate frees the pool
// and the items and puts the page back to kStateNone.
constexpr unsigned kTextSize = 4096;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kTitleColour = 0xFFBBBBBBu;
// Units scrolled per Update, so speed follows the call rate: 300 units take about 450 calls. The
// manual step is five times as large.
constexpr float kAutoStep = 0.6666667f;
constexpr float kManualStep = 3.3333335f;
constexpr int kInputRequestEnd = 9;
constexpr int kInputPauseA = 10;
constexpr int kInputPauseB = 1;
constexpr int kInputUp = 2;
constexpr int kInputDown = 4;

// The fallback serves twice: for an attribute that is absent, and as the default handed to the
// parser's own conversion.
float ChildFloat(FpXmlParser& parser, const char* name, float fallback) {
    return parser.FindChildAttribute(name) ? parser.GetChildAttributeValueFloat(fallback)
                                           : fallback;
}

// Gives null for an absent attribute, so callers test the result before strcmp. The text is the
// parser's own pointer, used here before the parser moves on.
const char* ChildText(FpXmlParser& parser, const char* name) {
    return parser.FindChildAttribute(name) ? parser.GetChildAttributeValue() : nullptr;
}

// Lets a font write straight into the shared pool. The assertion compares the sizes alone, so a
// reordered field in either struct would still compile and has to be kept in step by hand.
GlyphVertex* AsGlyphs(Graphics::Vertex* vertices) {
    static_assert(sizeof(GlyphVertex) == sizeof(Graphics::Vertex), "one vertex layout");
    return reinterpret_cast<GlyphVertex*>(vertices);
}

}  // namespace

SimpleMediaViewer::SimpleMediaViewer() = default;

SimpleMediaViewer::~SimpleMediaViewer() {
    Terminate();
    m_shade = TexturePtr();
}

// Refuses a second pool while one exists, since items may point into the first; call Terminate
// before asking for another size. The new vertices are uninitialised until an item or the prompt
// writes them.
bool SimpleMediaViewer::InitialiseRenderer(unsigned vertexCount) {
    if (m_vertices || vertexCount == 0) return false;
    m_vertices = static_cast<Graphics::Vertex*>(
        FwMem::CallAllocCallback(vertexCount * sizeof(Graphics::Vertex), 16, __FILE__, __LINE__));
    if (!m_vertices) return false;
    m_vertexCapacity = vertexCount;
    m_vertexUsed = 0;
    return true;
}

Graphics::Vertex* SimpleMediaViewer::AllocateVertices(unsigned count) {
    // The total must stay below the capacity: with 100 vertices and 90 used, a request for 9
    // succeeds and one for 10 returns null. Size the pool at least one above the sum of what the
    // script needs.
    if (!m_vertices || m_vertexUsed + count >= m_vertexCapacity) return nullptr;
    Graphics::Vertex* vertices = m_vertices + m_vertexUsed;
    m_vertexUsed += count;
    return vertices;
}

// Can be called repeatedly, since the pointers it frees are cleared. Deleting a chunk destroys its
// items and with them their texture handles. The prompt's vertices lie in the pool, so that
// pointer is dropped here and not freed on its own.
void SimpleMediaViewer::Terminate() {
    if (m_vertices) FwMem::CallFreeCallback(m_vertices);
    m_vertices = nullptr;
    m_vertexCapacity = m_vertexUsed = 0;
    while (m_firstChunk) {
        ItemChunk* next = m_firstChunk->next;
        delete m_firstChunk;
        m_firstChunk = next;
    }
    m_lastChunk = nullptr;
    m_promptVertices = nullptr;
    m_promptVertexCount = 0;
    m_state = kStateNone;
}

// Without a front end or a name the gadget is null and parsing still goes ahead, but no font or
// texture can then be found.
bool SimpleMediaViewer::InitialiseScript(FpXmlParser& parser, Locale* locale,
                                         const char* gadgetName) {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::GadgetBase* gadget =
        frontend && gadgetName ? frontend->GetUiManager()->FindGadget(gadgetName) : nullptr;
    return InitialiseScript(parser, locale, gadget);
}

bool SimpleMediaViewer::InitialiseScript(FpXmlParser& parser, Locale* locale,
                                         UiSystem::GadgetBase* gadget) {
    m_gadget = gadget;
    // FindElement places the parser on the configuration, and each IntoElement that succeeds is
    // paired with an OutOfElement, even if the parsing in between fails. That brings the parser
    // back to the level where "items" is looked for.
    bool ok = parser.FindElement("simple_media_config") && parser.FindChildElement("settings") &&
              parser.IntoElement();
    if (ok) {
        ok = ParseSettings(parser, locale);
        parser.OutOfElement();
    }
    if (ok) ok = parser.FindChildElement("items") && parser.IntoElement();
    if (ok) {
        ok = ParseItems(parser, locale);
        parser.OutOfElement();
    }
    if (ok) {
        UiResources::IResource* shade = gadget ? gadget->FindResource("fadeband") : nullptr;
        m_shade = TexturePtr(shade ? static_cast<Texture*>(shade->Get()) : nullptr);
        // Reached when settings and items both succeeded. After a failure the state is not
        // advanced, so a fresh page stays in kStateNone: Render draws nothing and Update only
        // passes on the request to leave.
        m_state = kStateReady;
    }
    // The gadget is needed for lookups during the parse only. The fonts found through it are kept
    // as plain pointers, so its resources have to outlive the page's drawing.
    m_gadget = nullptr;
    return ok;
}

Font* SimpleMediaViewer::FindFont(const char* name) const {
    UiResources::IResource* resource = m_gadget && name ? m_gadget->FindResource(name) : nullptr;
    return resource ? static_cast<Font*>(resource->Get()) : nullptr;
}

// A given locale is the sole source: a key it lacks is not looked up in the manager. On a miss the
// output is emptied, and the result tells whether there is any text, so a key that maps to an
// empty string counts as not found.
bool SimpleMediaViewer::LookupText(Locale* locale, const char* key, String& out) const {
    out.SetTo("");
    if (!key) return false;
    const FwHashedString hashed(key);
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (locale) {
        const LanguageId language = locales ? locales->GetCurrentLanguage() : kLanguageNone;
        if (!locale->Lookup(language, hashed, out)) out.SetTo("");
    } else if (!locales || !locales->Lookup(hashed, out, nullptr, kLanguageNone)) {
        out.SetTo("");
    }
    return out.Begin() && out.Begin()[0] != '\0';
}

bool SimpleMediaViewer::ParseSettings(FpXmlParser& parser, Locale* locale) {
    // One flag for each element a script must have; "align" has none and may be left out.
    bool region = false, start = false, scroll = false, fonts = false, prompt = false;
    float x = 0, y = 0, w = Platform::ms_screenWidth, h = Platform::ms_screenHeight;
    if (parser.FindChildElement("draw_region")) {
        region = true;
        x = ChildFloat(parser, "x", 0);
        y = ChildFloat(parser, "y", 0);
        w = ChildFloat(parser, "w", Platform::ms_screenWidth);
        h = ChildFloat(parser, "h", Platform::ms_screenHeight);
    }
    // Stored as corners, not as a size: x 40 and w 400 give edges at 40 and 440, from which the
    // items derive a centre of 240 and a wrap width of 400.
    m_regionTopLeft = FwPoint(x, y, 0);
    m_regionBottomRight = FwPoint(x + w, y + h, 0);
    if (parser.FindNextChildElement("start_height")) {
        start = true;
        m_startHeight = ChildFloat(parser, "value", 0);
    }
    // "disabled" is read after "bydefault" and wins when it says yes. If neither attribute is
    // there, the mode keeps the value it had.
    if (parser.FindNextChildElement("scroll")) {
        scroll = true;
        m_scrollSpeed = ChildFloat(parser, "speed", 0);
        if (const char* byDefault = ChildText(parser, "bydefault"))
            m_scrollMode = std::strcmp(byDefault, "yes") == 0 ? kScrollAuto : kScrollOnRequest;
        if (const char* disabled = ChildText(parser, "disabled"))
            if (std::strcmp(disabled, "yes") == 0) m_scrollMode = kScrollDisabled;
    }
    // Has to come before the prompt, which is laid out with the names font.
    if (parser.FindNextChildElement("fonts")) {
        fonts = true;
        m_titleFont = FindFont(ChildText(parser, "titles"));
        m_nameFont = FindFont(ChildText(parser, "names"));
    }
    // The prompt counts as present once its text is found and not empty, the names font exists and
    // the pool has room. Its position comes straight from the script and it belongs to no item, so
    // it neither scrolls nor fades.
    if (parser.FindNextChildElement("prompt")) {
        char buffer[kTextSize];
        String text(buffer, sizeof buffer);
        if (LookupText(locale, ChildText(parser, "key"), text) && m_nameFont) {
            const unsigned characters = text.CountCharacters();
            if (Graphics::Vertex* vertices = AllocateVertices(2 * characters)) {
                const int written = m_nameFont->WriteArrayNormalMode(
                    int(ChildFloat(parser, "x", 0)), int(ChildFloat(parser, "y", 0)), kWhite, text,
                    AsGlyphs(vertices), int(2 * characters));
                m_promptVertices = vertices;
                // The font reports characters while drawing counts vertices, two opposite corners
                // for each. A negative result is taken as nothing written.
                m_promptVertexCount = unsigned(written > 0 ? written : 0) * 2;
                prompt = true;
            }
        }
    }
    if (parser.FindNextChildElement("align")) {
        const char* value = ChildText(parser, "default");
        if (value && std::strcmp(value, "left") == 0) m_alignment = kAlignLeft;
        if (value && std::strcmp(value, "centre") == 0) m_alignment = kAlignCentre;
        if (value && std::strcmp(value, "right") == 0) m_alignment = kAlignRight;
    }
    return region && start && scroll && fonts && prompt;
}

// Chunks are linked and never moved, so a pointer to an item stays valid as more are added. The
// 17th item opens a second chunk. The slot is counted before it is filled, so an item that fails
// to initialise still stays in the list.
SimpleMediaViewer::Item* SimpleMediaViewer::NextItemSlot() {
    if (!m_lastChunk || m_lastChunk->count == kItemsPerChunk) {
        auto* chunk = new (std::nothrow) ItemChunk;
        if (!chunk) return nullptr;
        chunk->previous = m_lastChunk;
        (m_lastChunk ? m_lastChunk->next : m_firstChunk) = chunk;
        m_lastChunk = chunk;
    }
    return &m_lastChunk->items[m_lastChunk->count++];
}

bool SimpleMediaViewer::ParseItems(FpXmlParser& parser, Locale* locale) {
    float y = 0;
    // Depends on the region, which ParseSettings has already stored.
    const float centreX = (m_regionTopLeft.X() + m_regionBottomRight.X()) / 2;
    bool ok = true;
    for (bool found = parser.FindChildElement("item"); found;
         found = parser.FindNextChildElement("item")) {
        Item* item = NextItemSlot();
        if (!item) return false;  // nowhere to put it
        // The call stands left of the && so that it runs even after an earlier item failed. The
        // remaining items are still laid out, though the result stays false.
        ok = InitialiseItem(parser, locale, *item, y, centreX) && ok;
        // The advance is the gap "dy" plus the height of the content. An item with dy 10 and a
        // sprite 50 high, placed at 100, puts the next one at 160.
        y += item->advance;
    }
    m_totalHeight = y;
    return ok;
}

bool SimpleMediaViewer::InitialiseItem(FpXmlParser& parser, Locale* locale, Item& item, float y,
                                       float centreX) {
    item = Item{};
    item.top = y;
    item.advance = ChildFloat(parser, "dy", 0);
    // Zero stands for no colour given: text then takes the default of its type, so a script cannot
    // ask for colour 0.
    const uint32_t colour =
        parser.FindChildAttribute("col") ? parser.GetChildAttributeValueU32(0) : 0;
    const char* type = ChildText(parser, "type");
    // An item without a type is a spacer: it has no vertices and moves the next item down by "dy".
    if (!type) return true;
    const unsigned maxWidth = unsigned(m_regionBottomRight.X() - m_regionTopLeft.X());
    if (std::strcmp(type, "title") == 0)
        return InitialiseTextItem(parser, locale, item, m_titleFont, maxWidth, centreX,
                                  colour ? colour : kTitleColour);
    if (std::strcmp(type, "name") == 0)
        return InitialiseTextItem(parser, locale, item, m_nameFont, maxWidth, centreX,
                                  colour ? colour : kWhite);
    if (std::strcmp(type, "sprite") == 0) return InitialiseSpriteItem(parser, item, centreX);
    return false;
}

bool SimpleMediaViewer::InitialiseSpriteItem(FpXmlParser& parser, Item& item, float centreX) {
    const char* name = ChildText(parser, "texture");
    if (!name) return false;
    UiResources::IResource* resource = m_gadget ? m_gadget->FindResource(name) : nullptr;
    Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
    if (!texture) return false;
    // The handle is stored in the item, so the texture is released when the item's chunk is
    // deleted.
    item.texture = TexturePtr(texture);
    const float u0 = ChildFloat(parser, "u0", 0), v0 = ChildFloat(parser, "v0", 0);
    const float u1 = ChildFloat(parser, "u1", 1.0f), v1 = ChildFloat(parser, "v1", 0);
    const float w = ChildFloat(parser, "w", 0), h = ChildFloat(parser, "h", 0);
    Graphics::Vertex* vertices = AllocateVertices(2);
    if (!vertices) return false;
    // Item positions grow downwards from the top while these vertices are measured from the bottom
    // of the screen, so y is subtracted from the screen height. The two vertices are opposite
    // corners of one rectangle.
    const float screen = Platform::ms_screenHeight;
    vertices[0] = {u0, v0, kWhite, centreX - w / 2, screen - item.top, 0};
    vertices[1] = {u1, v1, kWhite, centreX + w / 2, screen - (item.top + h), 0};
    item.vertices = vertices;
    item.vertexCount = 2;
    item.colour = kWhite;
    item.advance += h;
    return true;
}

// A literal "value" takes precedence over a "lookup" key. Missing font, empty text or a full pool
// fails the item before its height is added, leaving the advance at "dy".
bool SimpleMediaViewer::InitialiseTextItem(FpXmlParser& parser, Locale* locale, Item& item,
                                           Font* font, unsigned maxWidth, float centreX,
                                           uint32_t colour) {
    char buffer[kTextSize];
    String text(buffer, sizeof buffer);
    if (const char* value = ChildText(parser, "value"))
        text.SetTo(value);
    else
        LookupText(locale, ChildText(parser, "lookup"), text);
    if (!font || !text.Begin() || text.Begin()[0] == '\0') return false;
    const unsigned characters = text.CountCharacters();
    Graphics::Vertex* vertices = AllocateVertices(2 * characters);
    if (!vertices) return false;
    FwVector2 extent;
    font->GetExtent(text, extent);
    item.vertices = vertices;
    // Text wider than the region is wrapped from the region's left edge; text that fits, even
    // exactly, is written in one call and placed by the alignment.
    if (extent.x > float(maxWidth)) {
        int height = 0;
        item.vertexCount =
            DetermineWrappedStringVerts(int(centreX - float(maxWidth) / 2), int(item.top), vertices,
                                        text, font, maxWidth, colour, height);
        item.advance += float(height);
    } else {
        // Taking the full width for left alignment makes centre minus half the width land on the
        // region's left edge. With a centre of 240 and a width of 400 that is 40, whereas centred
        // text 100 wide starts at 190.
        const float width = m_alignment == kAlignLeft ? float(maxWidth) : extent.x;
        const int written =
            font->WriteArrayNormalMode(int(centreX - width / 2), int(item.top), colour, text,
                                       AsGlyphs(vertices), int(2 * characters));
        item.vertexCount = (written > 0 ? written : 0) * 2;
        item.advance += extent.y;
    }
    item.font = font;
    item.colour = colour;
    return true;
}

// Splits the text into words, adds up their widths and writes a line whenever the next word would
// not fit. The lines are consecutive pieces of the same text, so room for two vertices per
// character of the whole text is enough for them together.
int SimpleMediaViewer::DetermineWrappedStringVerts(int x, int y, Graphics::Vertex* vertices,
                                                   const String& text, Font* font,
                                                   unsigned maxWidth, uint32_t colour,
                                                   int& height) {
    height = 0;
    const char* begin = text.Begin();
    if (!begin || !font) return 0;
    FwVector2 whole;
    font->GetExtent(text, whole);
    const float lineHeight = whole.y;
    const size_t length = std::strlen(begin);
    int written = 0, lines = 0;
    float lineY = float(y);
    // Writes the bytes from one offset up to another as one line, placing its vertices directly
    // after those already written. The copy is needed because the font takes a terminated string,
    // and the length passed on includes the terminator.
    auto writeLine = [&](size_t from, size_t to) {
        if (to > from) {
            char line[kTextSize];
            const size_t bytes = std::min(to - from, sizeof line - 1);
            std::memcpy(line, begin + from, bytes);
            line[bytes] = '\0';
            const String part(line, unsigned(bytes + 1));
            const int glyphs = font->WriteArrayNormalMode(x, int(lineY), colour, part,
                                                          AsGlyphs(vertices + 2 * written),
                                                          int(2 * part.CountCharacters()));
            if (glyphs > 0) written += glyphs;
        }
        ++lines;
        lineY += lineHeight * FontManager::kTextNewlineOffset;
    };
    size_t lineStart = 0, wordStart = 0;
    float lineWidth = 0;
    // Runs one step past the last character so that the final word, which has no space after it,
    // is measured too.
    for (size_t i = 0; i <= length; ++i) {
        const bool end = i == length;
        const bool forced = !end && begin[i] == '\n';
        if (!end && !forced && begin[i] != ' ') continue;
        const size_t wordEnd = end ? i : i + 1;  // the space or line feed belongs to the word
        char word[kTextSize];
        const size_t bytes = std::min(wordEnd - wordStart, sizeof word - 1);
        std::memcpy(word, begin + wordStart, bytes);
        word[bytes] = '\0';
        FwVector2 extent;
        font->GetExtent(String(word, unsigned(bytes + 1)), extent);
        // With a limit of 100 and words 60, 30 and 40 wide, the first two make 90 and stay
        // together; the third would make 130, so the line is written and the third starts the
        // next. The second condition keeps a single word wider than the limit from producing an
        // empty line: it is left whole on its own line.
        if (lineWidth + extent.x > float(maxWidth) && wordStart > lineStart) {
            writeLine(lineStart, wordStart);
            lineStart = wordStart;
            lineWidth = 0;
        }
        lineWidth += extent.x;
        // A line feed ends the line after the fit test, so a word that overflows and ends in a
        // line feed gets a line of its own.
        if (forced) {
            writeLine(lineStart, wordEnd);
            lineStart = wordEnd;
            lineWidth = 0;
        }
        wordStart = wordEnd;
    }
    // Writes what is left after the last break; a text that ends in a line feed has nothing left.
    if (lineStart < length) writeLine(lineStart, length);
    height = int(lineHeight * float(lines));
    return written * 2;
}

// Keeps the layout and resets the moving parts alone, which is why Update can call it again to
// loop the page. An on-request page starts out paused, and the pause buttons release it.
void SimpleMediaViewer::Begin() {
    m_state = kStateFadeIn;
    m_alpha = 0;
    m_scrollOffset = m_startHeight;
    m_paused = m_scrollMode == kScrollOnRequest;
}

void SimpleMediaViewer::Update() {
    Input* input = Input::ms_pSingleton;
    // Tested before the state so that a page that failed to load can still be left. The callback
    // may call Terminate, as the state test that follows then returns, but it must not delete the
    // viewer, whose members are read afterwards.
    if (input && input->HasPulsed(kInputRequestEnd, nullptr) && m_requestEnd)
        m_requestEnd(m_requestEndUser);
    // A page whose script failed only takes the request to leave.
    if (m_state == kStateNone) return;
    // A press toggles, on the frame it begins: the press that opened the page may still be
    // held when it starts, and a held button's repeats would toggle it over and over.
    if (input && (input->IsPressed(kInputPauseA) || input->IsPressed(kInputPauseB)))
        m_paused = !m_paused;
    switch (m_state) {
        case kStateFadeIn:
            // From 0 the alpha reaches 252 after 63 updates; the 64th would make 256 and is
            // clamped to 255, which keeps it within the 8 bits Render gives it.
            m_alpha += 4;
            if (m_alpha > 254) {
                m_alpha = 255;
                m_state = kStateScrolling;
            }
            break;
        case kStateFadeOut:
            // Testing before subtracting keeps alpha from going negative: 255 falls to 3 in 63
            // updates and the 64th ends the page. The 3 remains until Begin sets 0.
            if (m_alpha < 5)
                m_state = kStateEnded;
            else
                m_alpha -= 4;
            break;
        case kStateScrolling: {
            // A pause stops the automatic step alone; stick and buttons replace the step and still
            // move a paused page. Stick values under 0.3 count as rest, 0.3 gives a step of 1.0,
            // and a negative value scrolls back.
            float step = m_paused ? 0 : kAutoStep;
            const float stick = input ? input->GetStickY() : 0;
            if (std::fabs(stick) >= 0.3f)
                step = stick * kManualStep;
            else if (input && input->IsHeld(kInputUp))
                step = -kManualStep;
            else if (input && input->IsHeld(kInputDown))
                step = kManualStep;
            // Comes after the input so that it overrides manual scrolling as well.
            if (m_scrollMode == kScrollDisabled) step = 0;
            m_scrollOffset += step;
            if (m_scrollOffset < m_startHeight) m_scrollOffset = m_startHeight;
            // At the end the offset is held at the total height. An unpaused page starts to fade
            // out, while a paused one waits there and can be scrolled back.
            if (m_scrollOffset >= m_totalHeight) {
                m_scrollOffset = m_totalHeight;
                if (!m_paused) m_state = kStateFadeOut;
            }
            break;
        }
        // Ended lasts until the next update, which starts the page over from its start height.
        case kStateEnded:
            Begin();
            break;
        default:
            break;
    }
}

void SimpleMediaViewer::Render() {
    Graphics* graphics = Graphics::ms_pSingleton;
    if (!graphics || m_state == kStateNone) return;
    const float top = m_regionTopLeft.Y(), bottom = m_regionBottomRight.Y();
    graphics->SetScissorRegion(int(m_regionTopLeft.X()), int(top),
                               int(m_regionBottomRight.X() - m_regionTopLeft.X()),
                               int(bottom - top), false);
    graphics->SetScissorTest(true);
    graphics->StartPosition();
    // Scrolling is this one translation; the stored vertices stay as laid out.
    graphics->SetPosition(0, m_scrollOffset, 0);
    graphics->SetAlphaBlendState(true);
    graphics->SetLightingState(true);
    bool done = false;
    for (ItemChunk* chunk = m_firstChunk; chunk && !done; chunk = chunk->next) {
        for (unsigned i = 0; i < chunk->count; ++i) {
            Item& item = chunk->items[i];
            // The region shifted by the offset is the visible window. For a region from 20 to 250
            // and an offset of 100 it spans 120 to 350: items that end before 120 are skipped, and
            // the first that starts after 350 ends the walk. That early end relies on the items
            // being in order of their tops.
            if (item.top + item.advance < top + m_scrollOffset) continue;
            if (item.top > bottom + m_scrollOffset) {
                done = true;
                break;
            }
            // Replaces the top byte of the item's colour with the page's alpha, so the fade needs
            // no change to the vertices.
            graphics->SetAmbientColour((item.colour & 0x00FFFFFFu) | uint32_t(m_alpha) << 24);
            if (m_alpha == 0 || !item.vertices || item.vertexCount <= 0) continue;
            if (item.font)
                graphics->SetTexture(item.font->Sheet());
            else
                graphics->SetTexture(item.texture);
            graphics->DrawTexturedRectangleVertices(item.vertices, unsigned(item.vertexCount),
                                                    false);
        }
    }
    // Ambient colour and position are put back before the bands and the prompt, which would
    // otherwise fade and scroll with the items.
    graphics->SetLightingState(false);
    graphics->SetAmbientColour(kWhite);
    graphics->ClearPosition();
    if (m_shade) {
        const float screen = Platform::ms_screenHeight;
        const float regionTop = screen - top, regionBottom = screen - bottom;
        // Each band is opaque on the region's edge and fades towards its middle.
        graphics->SetTexture(m_shade);
        // The bands are 32 high, lie inside the region and are drawn while the scissor is still
        // on, over the items already there.
        graphics->DrawTexturedRectangle(FwPoint(0, regionTop, 0), FwPoint(480, regionTop - 32, 0),
                                        FwVector2(0, 0), FwVector2(1, 1), kWhite, false);
        graphics->DrawTexturedRectangle(FwPoint(0, regionBottom, 0),
                                        FwPoint(480, regionBottom + 32, 0), FwVector2(0, 0),
                                        FwVector2(1, 1), kWhite, false);
    }
    // Switched off before the prompt, whose position may lie outside the region.
    graphics->SetScissorTest(false);
    if (m_nameFont && m_promptVertices && m_promptVertexCount > 0) {
        graphics->SetTexture(m_nameFont->Sheet());
        graphics->DrawTexturedRectangleVertices(m_promptVertices, m_promptVertexCount, false);
    }
    graphics->SetAlphaBlendState(false);
}
