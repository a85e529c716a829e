// A scripted scrolling page (credits, change log, licence): titles, names and pictures laid
// out once into one vertex pool, then faded in, scrolled, faded out and started over.
#pragma once

#include <cstdint>

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"

// Holds the state of one scripted page: a pool of vertices, a linked list of item chunks that
// point into it, and the values that change per frame. Calls go in the order InitialiseRenderer,
// InitialiseScript, Begin, then Update and Render each frame. The pool and the chunks belong to
// the viewer and go with Terminate, while fonts are borrowed pointers and textures are held
// through handles. Copying is disabled, as two viewers would free the same memory.
class Font;
class FpXmlParser;
class Locale;
class String;

namespace UiSystem {
class GadgetBase;
}

class SimpleMediaViewer {
public:
    // Fade in, scrolling, fade out and ended follow one another and then return to fade in.
    // kStateNone marks a page with no usable script, and kStateReady one that waits for Begin.
    enum State : int32_t {
        kStateNone = -1,
        kStateReady = 0,
        kStateFadeIn = 1,
        kStateScrolling = 2,
        kStateFadeOut = 3,
        kStateEnded = 4,
    };
    enum ScrollMode : int32_t { kScrollAuto = 0, kScrollOnRequest = 1, kScrollDisabled = 2 };
    enum Alignment : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // top is measured from the start of the page, not the screen. advance is the distance to the
    // next item's top, gap included. vertices points into the viewer's pool and is null for a
    // spacer, which Render skips.
    struct Item {
        float top;
        float advance;
        Graphics::Vertex* vertices;
        int32_t vertexCount;
        TexturePtr texture;  // sprites only
        Font* font;          // text only
        uint32_t colour;
    };
    static constexpr unsigned kItemsPerChunk = 16;
    struct alignas(16) ItemChunk {
        ItemChunk* previous = nullptr;
        ItemChunk* next = nullptr;
        Item items[kItemsPerChunk] = {};  // the handles go with the chunk
        unsigned count = 0;
    };

    using RequestEndCallback = void (*)(void* user);

    SimpleMediaViewer();
    ~SimpleMediaViewer();
    SimpleMediaViewer(const SimpleMediaViewer&) = delete;
    SimpleMediaViewer& operator=(const SimpleMediaViewer&) = delete;

    bool InitialiseRenderer(unsigned vertexCount);
    // Hands out consecutive pieces of the pool, or null when there is no room. Pieces cannot be
    // returned singly; Terminate releases them together.
    Graphics::Vertex* AllocateVertices(unsigned count);
    // The parser holds the script; fonts, sprites and "blackshade" are resources of the named
    // gadget of the front end's UI.
    bool InitialiseScript(FpXmlParser& parser, Locale* locale, const char* gadgetName);
    // The same with the gadget given.
    bool InitialiseScript(FpXmlParser& parser, Locale* locale, UiSystem::GadgetBase* gadget);
    // One callback is held at a time, and user is passed back to it untouched. Without one the
    // request to leave is ignored.
    void SetRequestEndCallback(RequestEndCallback callback, void* user) {
        m_requestEnd = callback;
        m_requestEndUser = user;
    }
    void Begin();
    void Update();
    void Render();
    // Changes the state alone: offset and alpha keep their values, so a page reset while visible
    // is still drawn but stands still until Begin.
    void Reset() { m_state = kStateReady; }
    void Terminate();

    int32_t GetState() const { return m_state; }
    int32_t GetScrollMode() const { return m_scrollMode; }
    int32_t GetAlpha() const { return m_alpha; }
    bool IsPaused() const { return m_paused; }
    float GetScrollOffset() const { return m_scrollOffset; }
    float GetStartHeight() const { return m_startHeight; }
    float GetTotalHeight() const { return m_totalHeight; }
    int32_t GetAlignment() const { return m_alignment; }
    unsigned GetUsedVertices() const { return m_vertexUsed; }
    const ItemChunk* GetFirstChunk() const { return m_firstChunk; }
    unsigned GetPromptVertexCount() const { return m_promptVertexCount; }
    const Graphics::Vertex* GetPromptVertices() const { return m_promptVertices; }

    // Word-wrapped text from (x, y) down; returns the vertices written (2 a character).
    static int DetermineWrappedStringVerts(int x, int y, Graphics::Vertex* vertices,
                                           const String& text, Font* font, unsigned maxWidth,
                                           uint32_t colour, int& height);

private:
    bool ParseSettings(FpXmlParser& parser, Locale* locale);
    bool ParseItems(FpXmlParser& parser, Locale* locale);
    bool InitialiseItem(FpXmlParser& parser, Locale* locale, Item& item, float y, float centreX);
    bool InitialiseTextItem(FpXmlParser& parser, Locale* locale, Item& item, Font* font,
                            unsigned maxWidth, float centreX, uint32_t colour);
    bool InitialiseSpriteItem(FpXmlParser& parser, Item& item, float centreX);
    Item* NextItemSlot();
    bool LookupText(Locale* locale, const char* key, String& out) const;
    Font* FindFont(const char* name) const;

    RequestEndCallback m_requestEnd = nullptr;
    void* m_requestEndUser = nullptr;
    float m_startHeight = 0;
    // Kept between m_startHeight and m_totalHeight while scrolling; larger values show later
    // items.
    float m_scrollOffset = 0;
    float m_scrollSpeed = 0;
    int32_t m_scrollMode = kScrollAuto;
    float m_totalHeight = 0;
    // 0 to 255, the range of the colour byte it is shifted into.
    int32_t m_alpha = 0;
    bool m_paused = false;
    int32_t m_alignment = kAlignCentre;
    FwPoint m_regionTopLeft{0, 0, 0};
    FwPoint m_regionBottomRight{0, 0, 0};
    int32_t m_state = kStateNone;
    Font* m_titleFont = nullptr;
    Font* m_nameFont = nullptr;
    Graphics::Vertex* m_vertices = nullptr;
    unsigned m_vertexCapacity = 0;
    unsigned m_vertexUsed = 0;
    ItemChunk* m_firstChunk = nullptr;
    ItemChunk* m_lastChunk = nullptr;
    // Points into m_vertices, so it is not freed separately.
    Graphics::Vertex* m_promptVertices = nullptr;
    unsigned m_promptVertexCount = 0;
    TexturePtr m_shade;
    UiSystem::GadgetBase* m_gadget = nullptr;  // while a script is parsed
};
