// The state a text layout writes into its text graphics.
#include "graphics/text/text_graphics.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;

// Records under the mutex what a layout changes and collects in m_state which derived values need
// refreshing. The Apply setters compare exactly first, so a repeated value costs no refresh.
// Removal only flags an item: the list goes on owning it until a derived class's Update or the
// destructor deletes it.
bool Same(const math::v4& a, const math::v4& b) {
    return a.extract_x() == b.extract_x() && a.extract_y() == b.extract_y() &&
           a.extract_z() == b.extract_z() && a.extract_w() == b.extract_w();
}

}  // namespace

TextGraphics::~TextGraphics() {
    for (TextGraphicsItem* item : m_items) delete item;
}

int TextGraphics::ApplyPos(const math::v2& pos) {
    Lock lock(m_mutex);
    if (pos.extract_x() == m_frame.extract_x() && pos.extract_y() == m_frame.extract_y()) return 0;
    m_frame = math::v4(pos.extract_x(), pos.extract_y(), m_frame.extract_z(), m_frame.extract_w());
    // Items, caret and selection are clipped to the frame, so moving it makes their clipped copies
    // stale too.
    m_state |= State_InvalidPos | State_InvalidFrame | State_InvalidCaret | State_InvalidSelection;
    return 0;
}

int TextGraphics::ApplySize(const math::v2& size) {
    Lock lock(m_mutex);
    if (size.extract_x() == m_frame.extract_z() && size.extract_y() == m_frame.extract_w())
        return 0;
    m_frame =
        math::v4(m_frame.extract_x(), m_frame.extract_y(), size.extract_x(), size.extract_y());
    m_state |= State_InvalidSize | State_InvalidFrame | State_InvalidCaret | State_InvalidSelection;
    return 0;
}

int TextGraphics::ApplyScale(const math::v2& scale) {
    Lock lock(m_mutex);
    if (scale.extract_x() == m_scaleX && scale.extract_y() == m_scaleY) return 0;
    m_scaleX = scale.extract_x();
    m_scaleY = scale.extract_y();
    // Clipping works in unscaled units, so no other bit is needed.
    m_state |= State_InvalidScale;
    return 0;
}

int TextGraphics::ApplyCaret(const math::v2& pos, float height) {
    Lock lock(m_mutex);
    if (pos.extract_x() == m_caretX && pos.extract_y() == m_caretY && height == m_caretHeight)
        return 0;
    m_caretX = pos.extract_x();
    m_caretY = pos.extract_y();
    m_caretHeight = height;
    m_state |= State_InvalidCaret;
    return 0;
}

int TextGraphics::ApplySelection(const std::vector<math::v4>& frames) {
    Lock lock(m_mutex);
    bool same = frames.size() == m_selectFrames.size();
    // Lists of different length start with same false, which keeps the loop from indexing past the
    // shorter one.
    for (size_t i = 0; same && i < frames.size(); ++i) same = Same(frames[i], m_selectFrames[i]);
    if (same) return 0;
    m_selectFrames = frames;
    m_state |= State_InvalidSelection;
    return 0;
}

// Takes no lock itself; both callers hold m_mutex. An item already flagged adds no state bits, so
// removing it twice causes no further refresh.
void TextGraphics::MarkRemoved(TextGraphicsItem* item) {
    if (item->invalid) return;
    item->invalid = true;
    m_state |= State_InvalidItems | State_InvalidFrame;
}

int TextGraphics::RemoveItem(TextGraphicsItem* pGraphItem) {
    Lock lock(m_mutex);
    // A null item is accepted and changes nothing.
    if (pGraphItem) MarkRemoved(pGraphItem);
    return 0;
}

int TextGraphics::RemoveAllItems() {
    Lock lock(m_mutex);
    for (TextGraphicsItem* item : m_items) MarkRemoved(item);
    return 0;
}

}  // namespace quv::graph
