// Records the text layout, its passes, the text graphics and the rasterisers exchange: font
// information and metrics, and the layout's per-character, per-line and per-item records.
#pragma once

#include <cstdint>
#include <vector>

#include "common/shared_ptr.h"
#include "graphics/text/text_style.h"
#include "math/vector.h"

namespace quv::graph {

class TextGraphicsItem;

// Positions and sizes are layout units, x to the right and y downwards.
class FontInfo {
public:
    FontInfo() = default;
    FontInfo(float h, float a, float s) : height(h), ascender(a), scale(s) {}
    virtual ~FontInfo() = default;

    float height = 0;    // line height of the font
    float ascender = 0;  // from the top of the line to the baseline
    float scale = 1;     // layout units per pixel of the rasterised pictures
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    float ascender = 0;
    float leftBearing = 0;   // pen position to the left edge of the ink
    float rightBearing = 0;  // pen position to the right edge of the ink
    float advance = 0;       // pen position to the next character's
    FontInfo info;           // the font that goes with this character (emoji differ)
};

// One per character, plus one for the end of the text (where a caret after the last goes).
class TextLayoutCharInfo {
public:
    virtual ~TextLayoutCharInfo() = default;

    float x = 0;        // pen position within the line
    uint32_t line = 0;  // line number
};

// One line of the layout as the passes build it; owns its items.
class TextLayoutLineRecord {
public:
    // One run of one style on one line, one emoji, or an ellipsis.
    class ItemInfo {
    public:
        enum ItemInfoFlag : int8_t {
            ItemInfoFlag_None = 0,
            ItemInfoFlag_Emoji = 1,
            ItemInfoFlag_Ellipsis = 2,
        };
        virtual ~ItemInfo() = default;

        float width = 0;        // advance width from the first character's pen position
        float height = 0;       // font height
        float leftBearing = 0;  // left ink edge of the first character
        float textWidth = 0;    // picture width in layout units (imageWidth × scale)
        float ascender = 0;
        uint16_t imageWidth = 0, imageHeight = 0;  // picture size in pixels
        uint32_t kiv_quv_index = 0;                // first character
        uint32_t len = 0;                          // characters, a trailing break counted
        common::SharedPtr<TextStyle> pStyle;       // shared by the items of one style run
        int8_t flag = ItemInfoFlag_None;
        TextGraphicsItem* pGraphItem = nullptr;  // the text graphics' counterpart, not owned
    };

    TextLayoutLineRecord() = default;
    TextLayoutLineRecord(const TextLayoutLineRecord&) = delete;
    TextLayoutLineRecord& operator=(const TextLayoutLineRecord&) = delete;
    virtual ~TextLayoutLineRecord() {
        for (ItemInfo* item : m_itemInfos) delete item;
    }

    math::v4 m_frame{0, 0, 0, 0};        // x, y of the top left, width, height
    float m_ascender = 0;                // where the items' baselines meet, below the top
    std::vector<ItemInfo*> m_itemInfos;  // owned, in text order
};

// The copy of a line handed out by the layout's GetLineInfo.
class TextLayoutLineInfo {
public:
    virtual ~TextLayoutLineInfo() = default;

    math::v4 frame{0, 0, 0, 0};  // x, y of the top left, width, height
    float ascender = 0;          // baseline below the top
    uint32_t kiv_quv_index = 0;  // first character, 0 for a line without items
    uint32_t len = 0;            // characters, without a trailing break or the end of the text
};

}  // namespace quv::graph
