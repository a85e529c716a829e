// The "textobj" parameter set: alignment, spacing, sizes, layout flags and the default text
// style of the text objects it governs, on top of the draw-object keys.
#pragma once

#include "math/vector.h"
#include "versatileparam/drawobj_param.h"

namespace quv::graph {

class TextObjParam : public DrawObjParam {
public:
    TextObjParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The object must be a text object; only values that differ from its layout's are set.
    int32_t SetEach(DrawObj* object) override;
    // The layout attributes and the style of character 0, when the object has a layout.
    int32_t GetEach(DrawObj* object) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_alignX = 0;
    int32_t m_alignY = 0;
    int32_t m_textAlign = 0;
    float m_lineSpace = 0;
    float m_linePitch = 0;
    math::v2 m_size{0, 0};
    math::v2 m_visiblePos{0, 0};
    math::v2 m_visibleSize{0, 0};
    bool m_adjustX = false;
    bool m_adjustY = false;
    bool m_condenseX = false;
    bool m_condenseY = false;
    bool m_wordWrap = false;
    bool m_kinsoku = true;
    bool m_ellipsis = false;
    int32_t m_family = 0;
    float m_point = 0;
    math::v4 m_fontColor{1, 1, 1, 1};
    math::v4 m_backColor{0, 0, 0, 0};
    bool m_bold = false;
    bool m_oblique = false;
    bool m_underline = false;
    bool m_strike = false;
    bool m_mask = false;
};

}  // namespace quv::graph
