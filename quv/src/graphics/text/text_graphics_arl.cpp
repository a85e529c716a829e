// Refreshing and drawing text graphics through the GPU layer.
#include "graphics/text/text_graphics_arl.h"

#include <new>

#include "common/main_thread_call_list.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/basic_shader.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface.h"
#include "graphics/text/text_utility.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/thread_id_cache.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;
using math::v3;
using math::v4;

// A unit square from the origin to +x and −y, in strip order.
const TextGraphicsArl::VertexData c_vertexData[4] = {
    {{0, 0, 0}, {0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 1}, {0, 0, 1}},
    {{1, 0, 0}, {1, 0}, {0, 0, 1}},
    {{1, -1, 0}, {1, 1}, {0, 0, 1}},
};

// Turns the values recorded by the layout into a clipped drawing copy and draws that copy as
// coloured or textured rectangles. AddItem and the base class's setters leave state bits; Update,
// under the mutex, refreshes just the marked parts; Draw then reads only the refreshed copies for
// its geometry. Rectangles are held as x, y, width and height with y downwards, and become one
// shared unit quad, moved and stretched by the model matrix. The instances share that quad and
// count themselves, so that the last one can have it released.
float X(const v4& r) {
    return r.extract_x();
}
float Y(const v4& r) {
    return r.extract_y();
}
float W(const v4& r) {
    return r.extract_z();
}
float H(const v4& r) {
    return r.extract_w();
}

v4 Clip(const v4& frame, const v4& rect) {
    v4 out;
    TextUtility::IntersectRect(frame, rect, out);
    return out;
}

// The picture starts leftBearing from the item's left edge: a frame at x 10 with bearing 2 and
// text width 30 gives 12 to 42.
v4 TextRect(const TextGraphicsItem& item) {
    return v4(X(item.frame) + item.leftBearing, Y(item.frame), item.textWidth, H(item.frame));
}

bool NotEmpty(const v4& r) {
    return W(r) > 0 && H(r) > 0;
}

// True while a release is registered with the main thread, which keeps it to one request at a
// time.
std::atomic<bool> s_releasePending{false};

}  // namespace

std::atomic<uint32_t> TextGraphicsArl::s_refCount{0};
arl::VertexArray* TextGraphicsArl::s_pVertexArray = nullptr;

TextGraphicsArl::TextGraphicsArl() {
    s_refCount.fetch_add(1);
}

TextGraphicsArl::~TextGraphicsArl() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last instance.
    if (s_refCount.fetch_sub(1) != 1) return;
    // No framework tick to hand the release to: nothing else draws either.
    if (thread::ThreadIDCache::Check(thread::ThreadIDCache::Type_Main) ||
        !TimerListenerList::s_default_list) {
        ReleaseVertexArray(nullptr);
        return;
    }
    if (!s_releasePending.exchange(true))
        common::MainThreadCallList::Register(&TextGraphicsArl::ReleaseVertexArray, nullptr);
}

void TextGraphicsArl::ReleaseVertexArray(void*) {
    // A direct call from the destructor also withdraws a request left by an earlier last instance.
    if (s_releasePending.exchange(false))
        common::MainThreadCallList::Unregister(&TextGraphicsArl::ReleaseVertexArray, nullptr);
    // An instance made since the request keeps the array.
    if (s_refCount.load() != 0) return;
    // Null when no Draw has made the array, which delete accepts. Setting it to null afterwards
    // lets the next Draw make a new one.
    delete s_pVertexArray;
    s_pVertexArray = nullptr;
}

int TextGraphicsArl::AddItem(const v4& frame, float leftBearing, float textWidth,
                             const common::SharedPtr<TextStyle>& pStyle,
                             const intrusive_ptr<Surface>& pSurf, bool grayScale,
                             TextGraphicsItem*& pGraphItemOut) {
    auto* item = new (std::nothrow) TextGraphicsArlItem;
    if (!item) return TextResult_NoMemory;
    {
        Lock lock(m_mutex);
        item->frame = frame;
        item->leftBearing = leftBearing;
        item->textWidth = textWidth;
        item->pStyle = pStyle;
        item->pSurf = pSurf;
        item->grayScale = grayScale;
        m_items.push_back(item);
        // Both bits are needed: one brings the item into m_graphItems, the other computes its
        // clipped frames, which start out empty.
        m_state |= State_InvalidItems | State_InvalidFrame;
    }
    pGraphItemOut = item;
    return 0;
}

void TextGraphicsArl::UpdateItemFrames(TextGraphicsArlItem* item) const {
    // Both clips use m_graphFrame, the drawing copy, so the frame has to be refreshed before this
    // runs.
    item->textFrame = Clip(m_graphFrame, TextRect(*item));
    item->backFrame = Clip(m_graphFrame, item->frame);
}

int TextGraphicsArl::SetItemFrame(TextGraphicsItem* pGraphItem, const v4& frame) {
    if (!pGraphItem) return 0;
    Lock lock(m_mutex);
    pGraphItem->frame = frame;
    // Clipped at once, without waiting for Update. If a frame change is still pending, its
    // State_InvalidFrame bit has the clips redone then. The cast holds because AddItem creates
    // only TextGraphicsArlItem objects.
    UpdateItemFrames(static_cast<TextGraphicsArlItem*>(pGraphItem));
    return 0;
}

// The order of the steps matters: the item list and the frame come first, because the clips of
// items, caret and selection are computed from them.
int TextGraphicsArl::Update() {
    Lock lock(m_mutex);
    if (m_state == State_None) return 0;
    if (m_state & State_InvalidItems) {
        for (auto it = m_items.begin(); it != m_items.end();) {
            if ((*it)->invalid) {
                delete *it;
                // erase returns the following element, so the iterator is advanced by hand only
                // for items that stay.
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
        // Copied under the same lock as the deletions, so no pointer to a deleted item is left in
        // the drawing list.
        m_graphItems = m_items;
    }
    if (m_state & State_InvalidPos)
        m_graphFrame = v4(X(m_frame), Y(m_frame), W(m_graphFrame), H(m_graphFrame));
    if (m_state & State_InvalidSize)
        m_graphFrame = v4(X(m_graphFrame), Y(m_graphFrame), W(m_frame), H(m_frame));
    if (m_state & State_InvalidScale) {
        m_graphScaleX = m_scaleX;
        m_graphScaleY = m_scaleY;
    }
    if (m_state & State_InvalidFrame)
        for (TextGraphicsItem* item : m_graphItems)
            UpdateItemFrames(static_cast<TextGraphicsArlItem*>(item));
    if (m_state & State_InvalidCaret) {
        const v4 r = Clip(m_graphFrame, v4(m_caretX, m_caretY, c_lineWidth, m_caretHeight));
        m_graphCaretX = X(r);
        m_graphCaretY = Y(r);
        m_graphCaretHeight = W(r) > 0 ? H(r) : 0;  // outside the frame: not drawn
    }
    if (m_state & State_InvalidSelection) {
        // Frames keep their index even when clipping leaves nothing of them; Draw passes over
        // those with NotEmpty.
        m_graphSelectFrames.resize(m_selectFrames.size());
        for (size_t i = 0; i < m_selectFrames.size(); ++i)
            m_graphSelectFrames[i] = Clip(m_graphFrame, m_selectFrames[i]);
    }
    // Cleared while the lock is held, so a setter waiting for the mutex marks its change for the
    // next Update.
    m_state = State_None;
    return 0;
}

int TextGraphicsArl::Draw(const math::matrix& mat, const v4& color, Light* pLight,
                          Material* pMaterial, Shader* pShader) {
    arl::ArlInstance& gl = arl::Gl();
    // If the allocation fails, arrayCount is 0 for this call and the next Draw tries again.
    if (!s_pVertexArray)
        s_pVertexArray = new (std::nothrow)
            arl::VertexArray(gl.GetDefaultAllocator(),
                             gl.Get(arl::VertexArraySpec::POSITION_3F_TEXCOORD0_2F_NORMAL_3F,
                                    arl::SOURCE_INDEX_USHORT),
                             c_vertexData, 4);
    ShaderDrawArg arg;
    arg.pVertexArrays = s_pVertexArray;
    arg.vertexCount = 4;
    arg.arrayCount = s_pVertexArray ? 1 : 0;
    arg.pLight = pLight;
    arg.pMaterial = pMaterial;
    const float gx = X(m_graphFrame), gy = Y(m_graphFrame), gw = W(m_graphFrame),
                gh = H(m_graphFrame);
    // The frame centred on the object's origin, y turned upwards.
    const math::matrix base = mat * math::matrix::Scale(v3(m_graphScaleX, m_graphScaleY, 1)) *
                              math::matrix::Translation(v3(-(gx + gw * 0.5f), gy + gh * 0.5f, 0));
    auto drawRect = [&](const v4& rect, const v4& rectColor, const SurfacePtr* texture,
                        const v4* region) {
        gl.m_cached.m_current_color = rectColor;
        // The unit quad is stretched to the rectangle's size before it is moved; the other way
        // round the offset would be stretched too.
        gl._model.Load(base * math::matrix::Translation(v3(X(rect), -Y(rect), 0)) *
                       math::matrix::Scale(v3(W(rect), H(rect), 1)));
        arg.pTextures = texture;
        arg.textureCount = texture ? 1 : 0;
        arg.pTextureRegion = region;
        if (pShader) pShader->Draw(arg);
    };
    // Backgrounds get a pass of their own, so that no item's background covers the selection or
    // the text of an earlier item.
    for (TextGraphicsItem* item : m_graphItems) {
        const auto* arlItem = static_cast<const TextGraphicsArlItem*>(item);
        const v4 back = item->pStyle->m_backColor;
        if (back.extract_w() > 0 && NotEmpty(arlItem->backFrame))
            drawRect(arlItem->backFrame, back * color, nullptr, nullptr);
    }
    if (m_selectColor.extract_w() > 0)
        for (const v4& frame : m_graphSelectFrames)
            if (NotEmpty(frame)) drawRect(frame, m_selectColor * color, nullptr, nullptr);
    for (TextGraphicsItem* item : m_graphItems) {
        const auto* arlItem = static_cast<const TextGraphicsArlItem*>(item);
        const TextStyle& style = *item->pStyle;
        v4 textColor = style.m_color;
        // A fully transparent style skips the item's underline and strike as well.
        if (!(textColor.extract_w() > 0)) continue;
        // A picture with its own colours is multiplied by white to keep them; only the style's
        // alpha applies.
        if (!item->grayScale) textColor = v4(1, 1, 1, textColor.extract_w());
        const v4 drawColor = textColor * color;
        const v4& t = arlItem->textFrame;
        if (NotEmpty(t)) {
            const v4 r = TextRect(*item);
            // The part of the picture left by clipping, as fractions: with the text area from 10
            // to 50 and the clip from 20 to 50, the region starts at 0.25 and is 0.75 wide.
            const v4 region((X(t) - X(r)) / W(r), (Y(t) - Y(r)) / H(r), W(t) / W(r), H(t) / H(r));
            if (auto* picture = dynamic_cast<TextSurface*>(item->pSurf.get())) picture->Update();
            drawRect(t, drawColor, &item->pSurf, &region);
        }
        const v4& b = arlItem->backFrame;
        if (!(W(b) > 0)) continue;
        // Taken from the unclipped frame, so the lines stay in place when the item is partly cut
        // off.
        const float frameY = Y(item->frame), frameH = H(item->frame);
        auto line = [&](float lineY) {
            if (gy <= lineY && lineY <= gy + gh)
                drawRect(v4(X(b), lineY, W(b), c_lineWidth), drawColor, nullptr, nullptr);
        };
        // For an item at y 10 and 20 high the underline covers 28 to 30 and the strike 19 to 21,
        // around the middle.
        if (style.m_flag & TextStyle::AttributeFlag_Underline) line(frameY + frameH - 2.0f);
        if (style.m_flag & TextStyle::AttributeFlag_Strike) line(frameY + (frameH - 2.0f) * 0.5f);
    }
    if (m_caretVisible && m_caretColor.extract_w() > 0 && m_graphCaretHeight > 0)
        drawRect(v4(m_graphCaretX, m_graphCaretY, c_lineWidth, m_graphCaretHeight),
                 m_caretColor * color, nullptr, nullptr);
    return 0;
}

}  // namespace quv::graph
