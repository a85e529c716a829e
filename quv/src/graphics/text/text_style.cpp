// Text style comparisons and typed attribute access.
#include "graphics/text/text_style.h"

#include "graphics/text/text_result.h"

namespace quv::graph {

namespace {

// Compares text styles at three levels of strictness and gives access to their fields by attribute
// number. Each setter and getter overload serves one value type and answers TextResult_InvalidArg,
// changing nothing, for an attribute of another type. The colour and bool overloads find their
// field or bit through ColorOf and FlagOf, whose null or 0 means that the attribute is not theirs.
bool SameV4(const math::v4& a, const math::v4& b) {
    for (int i = 0; i < 4; ++i)
        if (a.mVec[i] != b.mVec[i]) return false;
    return true;
}

// Only these two bits choose a font face. Flags 5 (bold, underline) and 1 (bold) both reduce to 1,
// so the two styles share a face.
constexpr int8_t kFaceBits = TextStyle::AttributeFlag_Bold | TextStyle::AttributeFlag_Oblique;

// The flag bit of a bool attribute, 0 for the others.
int8_t FlagOf(TextStyleAttribute attr) {
    // Relies on the bool attributes and the flag bits being in the same order: Underline is 6, so
    // 1 << (6 - 4) gives 4, AttributeFlag_Underline.
    return attr >= TextStyleAttribute_Bold && attr <= TextStyleAttribute_Mask
               ? static_cast<int8_t>(1 << (attr - TextStyleAttribute_Bold))
               : 0;
}

math::v4* ColorOf(TextStyle& s, TextStyleAttribute attr) {
    return attr == TextStyleAttribute_Color       ? &s.m_color
           : attr == TextStyleAttribute_BackColor ? &s.m_backColor
                                                  : nullptr;
}

}  // namespace

TextStyle::TextStyle()
    : m_family(0), m_point(0), m_color(1, 1, 1, 1), m_backColor(0, 0, 0, 0), m_flag(0) {}

bool TextStyle::operator==(const TextStyle& s) const {
    return m_family == s.m_family && m_point == s.m_point && SameV4(m_color, s.m_color) &&
           SameV4(m_backColor, s.m_backColor) && m_flag == s.m_flag;
}

bool TextStyle::EqualFontStyle(const TextStyle& s) const {
    return m_family == s.m_family && m_point == s.m_point &&
           (m_flag & kFaceBits) == (s.m_flag & kFaceBits);
}

bool TextStyle::EqualFontType(const TextStyle& s) const {
    return m_family == s.m_family && (m_flag & kFaceBits) == (s.m_flag & kFaceBits);
}

int TextStyle::SetStyleAttribute(TextStyleAttribute attr, int val) {
    if (attr != TextStyleAttribute_Family) return TextResult_InvalidArg;
    // The field is eight bits wide, so only families from -128 to 127 read back unchanged.
    m_family = static_cast<int8_t>(val);
    return 0;
}

int TextStyle::SetStyleAttribute(TextStyleAttribute attr, float val) {
    // The argument's type picks the overload: a point size passed as the integer 12 lands in the
    // int version and is refused, while 12.0f is stored.
    if (attr != TextStyleAttribute_Point) return TextResult_InvalidArg;
    m_point = val;
    return 0;
}

int TextStyle::SetStyleAttribute(TextStyleAttribute attr, const math::v4& val) {
    math::v4* color = ColorOf(*this, attr);
    if (!color) return TextResult_InvalidArg;
    *color = val;
    return 0;
}

int TextStyle::SetStyleAttribute(TextStyleAttribute attr, bool val) {
    int8_t bit = FlagOf(attr);
    if (!bit) return TextResult_InvalidArg;
    // The other flags keep their values: clearing Bold in 5 leaves 4.
    m_flag = static_cast<int8_t>(val ? m_flag | bit : m_flag & ~bit);
    return 0;
}

int TextStyle::GetStyleAttribute(TextStyleAttribute attr, int& valOut) const {
    if (attr != TextStyleAttribute_Family) return TextResult_InvalidArg;
    valOut = m_family;
    return 0;
}

int TextStyle::GetStyleAttribute(TextStyleAttribute attr, float& valOut) const {
    if (attr != TextStyleAttribute_Point) return TextResult_InvalidArg;
    valOut = m_point;
    return 0;
}

int TextStyle::GetStyleAttribute(TextStyleAttribute attr, math::v4& valOut) const {
    // The cast lets getter and setter share one lookup; the pointer is const again, so nothing is
    // written through it.
    const math::v4* color = ColorOf(const_cast<TextStyle&>(*this), attr);
    if (!color) return TextResult_InvalidArg;
    valOut = *color;
    return 0;
}

int TextStyle::GetStyleAttribute(TextStyleAttribute attr, bool& valOut) const {
    int8_t bit = FlagOf(attr);
    if (!bit) return TextResult_InvalidArg;
    valOut = (m_flag & bit) != 0;
    return 0;
}

}  // namespace quv::graph
