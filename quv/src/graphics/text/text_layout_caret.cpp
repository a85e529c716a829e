// Caret, selection and hit tests of a text layout over the line records of its last update.
#include <cmath>

#include "graphics/text/text_graphics.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;

}  // namespace

// The line must exist; callers take it from LineOf or check it against m_lineInfos first.
uint32_t TextLayout::LineFirstIndex(uint32_t line) const {
    return m_lineInfos[line]->FirstIndex();
}

// One past the line's last character, so the last character itself is at this value minus one.
uint32_t TextLayout::LineEndIndex(uint32_t line) const {
    return m_lineInfos[line]->EndIndex();
}

// Guards the accessors that index without a check: after true, both the character record and its
// line can be read.
bool TextLayout::LineOf(uint32_t index, uint32_t& lineOut) const {
    if (!m_charInfos || index >= m_charInfosSize) return false;
    lineOut = m_charInfos[index].line;
    return lineOut < m_lineInfos.size();
}

// Character x is stored relative to its line, so the line's frame x is added; y is the line's top.
// Call it only after LineOf has accepted the index.
math::v2 TextLayout::CharPoint(uint32_t index) const {
    const math::v4& frame = m_lineInfos[m_charInfos[index].line]->m_frame;
    return math::v2(frame.extract_x() + m_charInfos[index].x, frame.extract_y());
}

int TextLayout::SetCaretIndex(uint32_t index) {
    Lock lock(m_mutex);
    // Stored before the geometry check, so the new index is kept even when the call answers
    // TextResult_NotReady.
    m_caretIndex = RoundCaretIndex(index);
    if (!GeometryValid()) return TextResult_NotReady;  // shown when the update ends
    UpdateCaret();
    return 0;
}

int TextLayout::GetCaretIndex(uint32_t& indexOut) const {
    indexOut = m_caretIndex;
    return 0;
}

int TextLayout::SetCaretMovableRange(uint32_t index, uint32_t len) {
    Lock lock(m_mutex);
    m_caretMoveIndex = index;
    m_caretMoveLen = len;
    // The range is stored first because rounding depends on it. A caret already inside the new
    // range stays put and nothing is redrawn.
    const uint32_t caret = RoundCaretIndex(m_caretIndex);
    if (caret == m_caretIndex) return 0;
    m_caretIndex = caret;
    if (GeometryValid()) UpdateCaret();
    return 0;
}

int TextLayout::GetCaretMovableRange(uint32_t& indexOut, uint32_t& lenOut) const {
    indexOut = m_caretMoveIndex;
    lenOut = m_caretMoveLen;
    return 0;
}

int TextLayout::SetSelectionRange(uint32_t index, uint32_t len) {
    Lock lock(m_mutex);
    m_selectIndex = index;
    m_selectLen = len;
    // The range is already stored at this point, unclamped; UpdateSelection checks it against the
    // records.
    if (!GeometryValid()) return TextResult_NotReady;
    UpdateSelection();
    return 0;
}

int TextLayout::GetSelectionRange(uint32_t& indexOut, uint32_t& lenOut) const {
    indexOut = m_selectIndex;
    lenOut = m_selectLen;
    return 0;
}

uint32_t TextLayout::HitTestLine(float y) const {
    uint32_t best = 0;
    float bestDistance = 0;
    for (uint32_t line = 0; line < m_lineInfos.size(); ++line) {
        const math::v4& frame = m_lineInfos[line]->m_frame;
        const float distance = std::fabs(frame.extract_y() + frame.extract_w() * 0.5f - y);
        // Lines run downwards, so once the distance grows no later line can be nearer.
        if (line > 0 && distance > bestDistance) break;
        best = line;  // equal distances move on: the lower line wins
        bestDistance = distance;
    }
    return best;
}

// Compares x with the characters' start positions, not their cells. For starts 0, 10, 20 in a line
// at 0, x 14 gives the second character and x 15 the third.
uint32_t TextLayout::HitTestChar(uint32_t line, float x, bool checkLineEnd) const {
    if (line >= m_lineInfos.size() || !m_charInfos) return 0;
    const LineInfo* info = m_lineInfos[line];
    if (info->m_itemInfos.empty()) return 0;
    const float lineX = info->m_frame.extract_x();
    const uint32_t first = LineFirstIndex(line), end = LineEndIndex(line);
    uint32_t best = first;
    float bestDistance = 0;
    for (uint32_t i = first; i < end && i < m_charInfosSize; ++i) {
        const float distance = std::fabs(lineX + m_charInfos[i].x - x);
        if (i > first && distance > bestDistance) break;
        best = i;  // the later of two equally near indices
        bestDistance = distance;
    }
    // The end index may belong to the next line, so it is returned only on request and only when
    // the right edge is strictly nearer. With the last start at 20 and width 30, x 27 gives the
    // end.
    if (checkLineEnd && std::fabs(lineX + info->m_frame.extract_z() - x) < bestDistance) return end;
    return best;
}

int TextLayout::HitTestChar(const math::v2& pos, uint32_t& indexOut) const {
    if (!GeometryValid()) return TextResult_NotReady;
    indexOut = HitTestChar(HitTestLine(pos.extract_y()), pos.extract_x(), false);
    return 0;
}

// Keeps the x of the current character, not of an earlier one, so passing through a short line can
// shift the column. On the first line the index comes back unchanged with result 0.
int TextLayout::GetNextUpHit(uint32_t index, uint32_t& nextIndexOut) const {
    if (!GeometryValid()) return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    nextIndexOut = line == 0 ? index : HitTestChar(line - 1, CharPoint(index).extract_x(), false);
    return 0;
}

int TextLayout::GetNextDownHit(uint32_t index, uint32_t& nextIndexOut) const {
    if (!GeometryValid()) return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    nextIndexOut = line + 1 >= m_lineInfos.size()
                       ? index
                       : HitTestChar(line + 1, CharPoint(index).extract_x(), false);
    return 0;
}

int TextLayout::GetNextLeftHit(uint32_t index, uint32_t& nextIndexOut) const {
    if (!GeometryValid()) return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    if (index > LineFirstIndex(line))
        nextIndexOut = index - 1;
    else
        nextIndexOut = line == 0 ? index : LineEndIndex(line - 1) - 1;
    return 0;
}

int TextLayout::GetNextRightHit(uint32_t index, uint32_t& nextIndexOut) const {
    if (!GeometryValid()) return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    // The same lines take index 4 to 5, while index 8, the last of the last line, stays.
    if (index < LineEndIndex(line) - 1)
        nextIndexOut = index + 1;
    else
        nextIndexOut = line + 1 >= m_lineInfos.size() ? index : LineFirstIndex(line + 1);
    return 0;
}

// The caret fields are read by the text thread at the end of an update, under the mutex.
int TextLayout::MoveCaret(NextHit next) {
    Lock lock(m_mutex);
    uint32_t index = 0;
    // The hit functions take no lock themselves, so they can run under this one. An error leaves
    // the caret where it was.
    if (const int result = (this->*next)(m_caretIndex, index)) return result;
    index = RoundCaretIndex(index);
    if (index != m_caretIndex) {
        m_caretIndex = index;
        UpdateCaret();
    }
    return 0;
}

int TextLayout::MoveCaretUp() {
    return MoveCaret(&TextLayout::GetNextUpHit);
}
int TextLayout::MoveCaretDown() {
    return MoveCaret(&TextLayout::GetNextDownHit);
}
int TextLayout::MoveCaretLeft() {
    return MoveCaret(&TextLayout::GetNextLeftHit);
}
int TextLayout::MoveCaretRight() {
    return MoveCaret(&TextLayout::GetNextRightHit);
}

int TextLayout::SetCaretPos(const math::v2& pos) {
    Lock lock(m_mutex);
    uint32_t index = 0;
    // This overload does not test the line end, so a position right of the text gives the line's
    // last character rather than the next line's first.
    if (const int result = HitTestChar(pos, index)) return result;
    index = RoundCaretIndex(index);
    if (index != m_caretIndex) {
        m_caretIndex = index;
        UpdateCaret();
    }
    return 0;
}

int TextLayout::SetSelectionPos(const math::v2& startPos, const math::v2& endPos) {
    Lock lock(m_mutex);
    if (!GeometryValid()) return TextResult_NotReady;
    // Here the line end counts, so a drag past the last character can include it.
    const uint32_t a = HitTestChar(HitTestLine(startPos.extract_y()), startPos.extract_x(), true);
    const uint32_t b = HitTestChar(HitTestLine(endPos.extract_y()), endPos.extract_x(), true);
    // The positions may come in either order: hits 7 and 3 store index 3 and length 4.
    m_selectIndex = a < b ? a : b;
    m_selectLen = a < b ? b - a : a - b;
    UpdateSelection();
    return 0;
}

int TextLayout::UpdateCaret() {
    if (!m_pGraph) return 0;
    math::v2 pos(0, 0);
    float height = 0;
    uint32_t line = 0;
    // A caret without a record or line is still handed over, as position 0, 0 with height 0.
    if (LineOf(m_caretIndex, line)) {
        pos = CharPoint(m_caretIndex);
        height = m_lineInfos[line]->m_frame.extract_w();
    }
    m_pGraph->ApplyCaret(pos, height);
    return 0;
}

int TextLayout::UpdateSelection() {
    if (!m_pGraph) return 0;
    std::vector<math::v4> frames;
    // The sum is 64 bits wide so that a large index plus length cannot wrap round to a small end.
    const uint64_t start = m_selectIndex, end = uint64_t{m_selectIndex} + m_selectLen;
    uint32_t startLine = 0, endLine = 0;
    // The end index needs a record of its own, since its x is the selection's right edge. If the
    // test fails, an empty list is applied.
    if (end < m_charInfosSize && LineOf(uint32_t(start), startLine) &&
        LineOf(uint32_t(end), endLine) && endLine >= startLine) {
        for (uint32_t line = startLine; line <= endLine; ++line) {
            const math::v4& f = m_lineInfos[line]->m_frame;
            float x = f.extract_x(), width = f.extract_z();
            // The end sets the width before the start is subtracted, which makes a selection
            // within one line work: at line x 10, with start x 20 and end x 70, the width becomes
            // 70, then x 30 and width 50. Lines between the two keep their full frame.
            if (line == endLine) width = m_charInfos[end].x;
            if (line == startLine) {
                x += m_charInfos[start].x;
                width -= m_charInfos[start].x;
            }
            // Drops empty pieces, such as a selection of length 0 or an end at x 0 of its line.
            if (width > 0 && f.extract_w() > 0)
                frames.push_back(math::v4(x, f.extract_y(), width, f.extract_w()));
        }
    }
    m_pGraph->ApplySelection(frames);
    return 0;
}

}  // namespace quv::graph
