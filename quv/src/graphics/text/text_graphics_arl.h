// Text graphics drawn through the GPU layer: a drawing copy refreshed by Update, clipped on the
// CPU, and every rectangle drawn from one shared four-vertex quad.
#pragma once

#include <atomic>

#include "graphics/text/text_graphics.h"

namespace quv::graph {

namespace arl {
class VertexArray;
}

class TextGraphicsArlItem : public TextGraphicsItem {
public:
    math::v4 textFrame{0, 0, 0, 0};  // the picture's rectangle clipped to the drawing frame
    math::v4 backFrame{0, 0, 0, 0};  // frame clipped to the drawing frame
};

class TextGraphicsArl : public TextGraphics {
public:
    struct VertexData {
        float position[3];
        float texcoord[2];
        float normal[3];
    };
    static constexpr float c_lineWidth = 2.0f;  // caret width, underline and strike thickness

    TextGraphicsArl();
    ~TextGraphicsArl() override;

    int Update() override;
    int Draw(const math::matrix& mat, const math::v4& color, Light* pLight, Material* pMaterial,
             Shader* pShader) override;
    int AddItem(const math::v4& frame, float leftBearing, float textWidth,
                const common::SharedPtr<TextStyle>& pStyle, const intrusive_ptr<Surface>& pSurf,
                bool grayScale, TextGraphicsItem*& pGraphItemOut) override;
    int SetItemFrame(TextGraphicsItem* pGraphItem, const math::v4& frame) override;

    std::list<TextGraphicsItem*> m_graphItems;  // the drawing copy of m_items; not owned
    math::v4 m_graphFrame{0, 0, 0, 0};
    float m_graphScaleX = 1.0f, m_graphScaleY = 1.0f;
    float m_graphCaretX = 0, m_graphCaretY = 0, m_graphCaretHeight = 0;
    std::vector<math::v4> m_graphSelectFrames;

    static std::atomic<uint32_t> s_refCount;
    // Made at the first Draw; released on the main thread once no instance is left, since the
    // last one may die on the text thread.
    static arl::VertexArray* s_pVertexArray;

private:
    void UpdateItemFrames(TextGraphicsArlItem* item) const;
    static void ReleaseVertexArray(void*);
};

}  // namespace quv::graph
