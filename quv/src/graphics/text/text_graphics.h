// The drawable result of a text layout: positioned run pictures, the visible frame, scale,
// caret and selection, written by the layout under a mutex and drawn by the text draw object.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "common/intrusive_ptr.h"
#include "common/shared_ptr.h"
#include "graphics/surface/surface.h"
#include "graphics/text/text_style.h"
#include "math/hux/matrix.h"
#include "math/vector.h"
#include "thread/mutex.h"

namespace quv::graph {

class Light;
class Material;
class Shader;

class TextGraphicsItem {
public:
    virtual ~TextGraphicsItem() = default;

    math::v4 frame{0, 0, 0, 0};  // the item's box on its line
    float leftBearing = 0;       // the picture's text area from frame's left edge
    float textWidth = 0;
    common::SharedPtr<TextStyle> pStyle;
    intrusive_ptr<Surface> pSurf;
    bool grayScale = false;  // a coverage mask tinted with the style colour
    bool invalid = false;    // removed; deleted at the next Update
};

class TextGraphics {
public:
    enum State : uint8_t {
        State_None = 0,
        State_InvalidItems = 1,
        State_InvalidPos = 2,
        State_InvalidSize = 4,
        State_InvalidScale = 8,
        State_InvalidFrame = 16,
        State_InvalidCaret = 32,
        State_InvalidSelection = 64,
    };

    TextGraphics() = default;
    virtual ~TextGraphics();
    TextGraphics(const TextGraphics&) = delete;
    TextGraphics& operator=(const TextGraphics&) = delete;

    virtual int Update() = 0;
    virtual int Draw(const math::matrix& mat, const math::v4& color, Light* pLight,
                     Material* pMaterial, Shader* pShader) = 0;
    virtual int AddItem(const math::v4& frame, float leftBearing, float textWidth,
                        const common::SharedPtr<TextStyle>& pStyle,
                        const intrusive_ptr<Surface>& pSurf, bool grayScale,
                        TextGraphicsItem*& pGraphItemOut) = 0;
    virtual int SetItemFrame(TextGraphicsItem* pGraphItem, const math::v4& frame) = 0;

    // Called by the layout when the visible frame, scale, caret or selection change; each sets
    // the state bits of what must be refreshed, nothing when the value is unchanged.
    int ApplyPos(const math::v2& pos);
    int ApplySize(const math::v2& size);
    int ApplyScale(const math::v2& scale);
    int ApplyCaret(const math::v2& pos, float height);
    int ApplySelection(const std::vector<math::v4>& frames);
    int RemoveItem(TextGraphicsItem* pGraphItem);
    int RemoveAllItems();

    // Plain stores and loads that take effect at the next Draw.
    int SetCaretVisible(bool visible) {
        m_caretVisible = visible;
        return 0;
    }
    int GetCaretVisible(bool& visibleOut) const {
        visibleOut = m_caretVisible;
        return 0;
    }
    int SetCaretColor(const math::v4& color) {
        m_caretColor = color;
        return 0;
    }
    int GetCaretColor(math::v4& colorOut) const {
        colorOut = m_caretColor;
        return 0;
    }
    int SetSelectionColor(const math::v4& color) {
        m_selectColor = color;
        return 0;
    }
    int GetSelectionColor(math::v4& colorOut) const {
        colorOut = m_selectColor;
        return 0;
    }

    std::list<TextGraphicsItem*> m_items;  // owned, in the order added
    math::v4 m_frame{0, 0, 0, 0};
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_caretX = 0, m_caretY = 0, m_caretHeight = 0;
    std::vector<math::v4> m_selectFrames;
    uint8_t m_state = State_None;
    bool m_caretVisible = false;
    math::v4 m_caretColor{1, 1, 1, 1};
    math::v4 m_selectColor{0, 0, 1, 1};
    thread::Mutex m_mutex{"KivQuvTextGraphicsMutex"};

protected:
    void MarkRemoved(TextGraphicsItem* item);
};

}  // namespace quv::graph
