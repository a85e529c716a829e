// How a stretch of characters looks: family, point size, colours and five on-off flags.
#pragma once

#include <cstdint>

#include "math/vector.h"

namespace quv::graph {

enum TextStyleAttribute {
    TextStyleAttribute_Family = 0,     // int
    TextStyleAttribute_Point = 1,      // float
    TextStyleAttribute_Color = 2,      // quv::math::v4
    TextStyleAttribute_BackColor = 3,  // quv::math::v4
    TextStyleAttribute_Bold = 4,       // bool
    TextStyleAttribute_Oblique = 5,    // bool
    TextStyleAttribute_Underline = 6,  // bool
    TextStyleAttribute_Strike = 7,     // bool
    TextStyleAttribute_Mask = 8,       // bool
};

class TextStyle {
public:
    enum AttributeFlag {
        AttributeFlag_None = 0,
        AttributeFlag_Bold = 1,
        AttributeFlag_Oblique = 2,
        AttributeFlag_Underline = 4,
        AttributeFlag_Strike = 8,
        AttributeFlag_Mask = 16,  // shown as one "*" per character
    };

    TextStyle();
    TextStyle(const TextStyle& style) = default;
    virtual ~TextStyle() = default;
    TextStyle& operator=(const TextStyle& style) = default;
    void Assign(const TextStyle& style) { *this = style; }

    // All five fields equal (point by exact float equality).
    bool operator==(const TextStyle& style) const;
    bool operator!=(const TextStyle& style) const { return !(*this == style); }
    // The same rasterised glyphs: family, point, bold and oblique.
    bool EqualFontStyle(const TextStyle& style) const;
    // The same font faces: family, bold and oblique.
    bool EqualFontType(const TextStyle& style) const;

    // 0, or TextResult_InvalidArg when the attribute is of another value type.
    int SetStyleAttribute(TextStyleAttribute attr, int val);
    int SetStyleAttribute(TextStyleAttribute attr, float val);
    int SetStyleAttribute(TextStyleAttribute attr, const math::v4& val);
    int SetStyleAttribute(TextStyleAttribute attr, bool val);
    int GetStyleAttribute(TextStyleAttribute attr, int& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, float& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, math::v4& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, bool& valOut) const;

    int8_t m_family;
    float m_point;
    math::v4 m_color;
    math::v4 m_backColor;
    int8_t m_flag;
};

}  // namespace quv::graph
