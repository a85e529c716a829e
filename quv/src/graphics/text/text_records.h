// Records the text layout, its passes, the text graphics and the rasterisers exchange: font
// information and metrics, the layout's per-character records and the copies of its lines.
#pragma once

#include <cstdint>

#include "math/vector.h"

namespace quv::graph {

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
