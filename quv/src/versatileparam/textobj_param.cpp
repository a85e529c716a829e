// Text sets: one list of keys, walked to register them, to apply them to a text object's
// layout (only what differs) and to read them back.
#include "versatileparam/textobj_param.h"

#include <type_traits>

#include "graphics/drawobj/text_obj.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace quv::graph {
namespace {

using L = TextLayoutAttribute;
using S = TextStyleAttribute;

// Every key of the set in registration order: layout attributes, then the style of the text.
template <class Visitor>
void VisitKeys(TextObjParam& p, Visitor& v) {
    v.Layout("align_x", p.m_alignX, L::TextLayoutAttribute_AlignX, 0, 2);
    v.Layout("align_y", p.m_alignY, L::TextLayoutAttribute_AlignY, 0, 2);
    v.Layout("text_align", p.m_textAlign, L::TextLayoutAttribute_TextAlign, 0, 2);
    v.Layout("line_space", p.m_lineSpace, L::TextLayoutAttribute_LineSpace, 0, 100);
    v.Layout("line_pitch", p.m_linePitch, L::TextLayoutAttribute_LinePitch, 0, 100);
    v.Layout("size", p.m_size, L::TextLayoutAttribute_Size, 0, 1000);
    v.Layout("visible_pos", p.m_visiblePos, L::TextLayoutAttribute_VisiblePos, -500, 500);
    v.Layout("visible_size", p.m_visibleSize, L::TextLayoutAttribute_VisibleSize, 0, 1000);
    v.Layout("adjust_x", p.m_adjustX, L::TextLayoutAttribute_AdjustX, 0, 0);
    v.Layout("adjust_y", p.m_adjustY, L::TextLayoutAttribute_AdjustY, 0, 0);
    v.Layout("condense_x", p.m_condenseX, L::TextLayoutAttribute_CondenseX, 0, 0);
    v.Layout("condense_y", p.m_condenseY, L::TextLayoutAttribute_CondenseY, 0, 0);
    v.Layout("word_wrap", p.m_wordWrap, L::TextLayoutAttribute_WordWrap, 0, 0);
    v.Layout("kinsoku", p.m_kinsoku, L::TextLayoutAttribute_Kinsoku, 0, 0);
    v.Layout("ellipsis", p.m_ellipsis, L::TextLayoutAttribute_Ellipsis, 0, 0);
    v.Style("family", p.m_family, S::TextStyleAttribute_Family, 0, 0);
    v.Style("point", p.m_point, S::TextStyleAttribute_Point, 1, 100);
    v.Style("font_color", p.m_fontColor, S::TextStyleAttribute_Color, 0, 1);
    v.Style("back_color", p.m_backColor, S::TextStyleAttribute_BackColor, 0, 1);
    v.Style("bold", p.m_bold, S::TextStyleAttribute_Bold, 0, 0);
    v.Style("oblique", p.m_oblique, S::TextStyleAttribute_Oblique, 0, 0);
    v.Style("underline", p.m_underline, S::TextStyleAttribute_Underline, 0, 0);
    v.Style("strike", p.m_strike, S::TextStyleAttribute_Strike, 0, 0);
    v.Style("mask", p.m_mask, S::TextStyleAttribute_Mask, 0, 0);
}

template <class T>
constexpr ResourceParam::Semantic SemanticOf() {
    if constexpr (std::is_same_v<T, int32_t>) return ResourceParam::SEMANTIC_INT;
    if constexpr (std::is_same_v<T, float>) return ResourceParam::SEMANTIC_FLOAT;
    if constexpr (std::is_same_v<T, math::v2>) return ResourceParam::SEMANTIC_VEC2;
    if constexpr (std::is_same_v<T, math::v4>) return ResourceParam::SEMANTIC_VEC4;
    return ResourceParam::SEMANTIC_BOOL;
}

struct Registrar {
    VisualParam* visual;
    ResourceParam* serial;

    template <class T>
    void Add(const char* key, T& field, float min, float max) {
        if (visual) {
            if constexpr (std::is_same_v<T, bool>)
                visual->AddParam(key, &field, 0);
            else if constexpr (std::is_same_v<T, int32_t>)
                visual->AddParam(key, &field, int32_t(min), int32_t(max), 0);
            else
                visual->AddParam(key, &field, T(min), T(max), 0);
        }
        if (serial) serial->AddParam(key, &field, SemanticOf<T>());
    }
    template <class T>
    void Layout(const char* key, T& field, L, float min, float max) {
        Add(key, field, min, max);
    }
    template <class T>
    void Style(const char* key, T& field, S, float min, float max) {
        Add(key, field, min, max);
    }
};

// Exact comparison, every component.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, math::v2> || std::is_same_v<T, math::v4>) {
        for (int i = 0; i < int(sizeof a.mVec / sizeof a.mVec[0]); ++i)
            if (a.mVec[i] != b.mVec[i]) return false;
        return true;
    } else {
        return a == b;
    }
}

struct Applier {
    TextObj& text;

    template <class T>
    void Layout(const char*, const T& want, L attr, float, float) {
        T now{};
        if (text.GetLayoutAttribute(attr, now) != 0 || Same(now, want)) return;
        text.SetLayoutAttribute(attr, want);
    }
    template <class T>
    void Style(const char*, const T& want, S attr, float, float) {
        T now{};
        if (text.GetStyleAttribute(attr, 0, now) != 0 || Same(now, want)) return;
        text.SetStyleAttribute(attr, 0, 0, want);
    }
};

struct Reader {
    const TextObj& text;

    template <class T>
    void Layout(const char*, T& field, L attr, float, float) {
        text.GetLayoutAttribute(attr, field);
    }
    template <class T>
    void Style(const char*, T& field, S attr, float, float) {
        text.GetStyleAttribute(attr, 0, field);
    }
};

}  // namespace

const char TextObjParam::m_param_name[] = "textobj";

TextObjParam::TextObjParam() = default;

int32_t TextObjParam::Create(int mode) {
    const int32_t result = DrawObjParam::Create(mode);
    if (result != 0) return result;
    Registrar registrar{m_visual, m_serial};
    VisitKeys(*this, registrar);
    return 0;
}

int32_t TextObjParam::SetEach(DrawObj* object) {
    if (object && !object->IsInherit(TextObj::DrawObjType())) return -1;
    const int32_t result = DrawObjParam::SetEach(object);
    if (result != 0) return result;
    Applier applier{*static_cast<TextObj*>(object)};
    VisitKeys(*this, applier);
    return 0;
}

int32_t TextObjParam::GetEach(DrawObj* object) {
    if (object && !object->IsInherit(TextObj::DrawObjType())) return -1;
    const int32_t result = DrawObjParam::GetEach(object);
    if (result != 0) return result;
    Reader reader{*static_cast<const TextObj*>(object)};
    VisitKeys(*this, reader);
    return 0;
}

}  // namespace quv::graph
