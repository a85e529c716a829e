// Attributed strings: copying, range setters and getters, and text replacement that moves the
// run boundaries with the text.
#include "graphics/text/attributed_string.h"

#include <new>

namespace quv::graph {

// Keeps a UTF-16 text together with a list of owned style runs whose lengths must add up to the
// text's length. Style setters go through ApplyToRange, which splits runs at the range's edges,
// while getters find their run with RunAt. Text changes first resize the runs through
// SetStyleRunLen and only then touch the string, because the range is checked against the old
// length. Both walks end each step in MergeOrKeep, so neighbours that become equal are joined.
AttributedString::AttributedString() {
    InitStyleRuns(nullptr);
}

AttributedString::AttributedString(const TextStyle& style) {
    InitStyleRuns(&style);
}

AttributedString::AttributedString(const AttributedString& attrStr) {
    Assign(attrStr);
}

AttributedString::~AttributedString() {
    ClearStyleRuns();
}

AttributedString& AttributedString::operator=(const AttributedString& attrStr) {
    Assign(attrStr);
    return *this;
}

void AttributedString::Assign(const AttributedString& attrStr) {
    // Without this check, self-assignment would delete the very runs it is about to copy.
    if (&attrStr == this) return;
    m_str = attrStr.m_str;
    ClearStyleRuns();
    for (const TextStyleRun* run : attrStr.m_styleRuns)
        if (auto* copy = new (std::nothrow) TextStyleRun(run->style, run->len))
            m_styleRuns.push_back(copy);
}

void AttributedString::InitStyleRuns(const TextStyle* pStyle) {
    ClearStyleRuns();
    TextStyle style = pStyle ? *pStyle : TextStyle();
    if (auto* run = new (std::nothrow) TextStyleRun(style, 0)) m_styleRuns.push_back(run);
}

void AttributedString::ClearStyleRuns() {
    for (TextStyleRun* run : m_styleRuns) delete run;
    m_styleRuns.clear();
}

// With one run of 10 in style A, setting B at index 3 for 4 units splits off a tail of 7, then
// cuts that into 4 and 3, and restyles the middle: A 3, B 4, A 3.
int AttributedString::SetStyle(uint32_t index, uint32_t len, const TextStyle& style) {
    return ApplyToRange(
        index, len, [&](const TextStyle& s) { return s == style ? 1 : 0; },
        [&](TextStyle& s) {
            s = style;
            return 0;
        });
}

// The type of `val` selects the overload and so the type asked of each style; a negative code from
// the style ends the walk and is returned.
int AttributedString::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                        int val) {
    return SetStyleAttributeT(attr, index, len, val);
}

int AttributedString::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                        float val) {
    return SetStyleAttributeT(attr, index, len, val);
}

int AttributedString::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                        const math::v4& val) {
    return SetStyleAttributeT(attr, index, len, val);
}

int AttributedString::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                        bool val) {
    return SetStyleAttributeT(attr, index, len, val);
}

const TextStyleRun* AttributedString::RunAt(uint32_t index) const {
    if (index != 0 && index >= m_str.size()) return nullptr;
    uint64_t start = 0;
    for (const TextStyleRun* run : m_styleRuns) {
        // The equality test lets index 0 reach the zero-length run of an empty text. With runs of
        // 4 and 6, index 4 fails the first run and equals the start of the second.
        if (start == index || (start < index && index < start + run->len)) return run;
        start += run->len;
    }
    return nullptr;
}

int AttributedString::GetStyle(uint32_t index, TextStyle& styleOut) const {
    const TextStyleRun* run = RunAt(index);
    if (!run) return TextResult_InvalidArg;
    styleOut = run->style;
    return 0;
}

int AttributedString::GetStyleAttribute(TextStyleAttribute attr, uint32_t index,
                                        int& valOut) const {
    return GetStyleAttributeT(attr, index, valOut);
}

int AttributedString::GetStyleAttribute(TextStyleAttribute attr, uint32_t index,
                                        float& valOut) const {
    return GetStyleAttributeT(attr, index, valOut);
}

int AttributedString::GetStyleAttribute(TextStyleAttribute attr, uint32_t index,
                                        math::v4& valOut) const {
    return GetStyleAttributeT(attr, index, valOut);
}

int AttributedString::GetStyleAttribute(TextStyleAttribute attr, uint32_t index,
                                        bool& valOut) const {
    return GetStyleAttributeT(attr, index, valOut);
}

// `*prev` is the last run kept, null before the first. A merge deletes the current run, so callers
// must work out its end beforehand.
AttributedString::RunList::iterator AttributedString::MergeOrKeep(RunList::iterator it,
                                                                  TextStyleRun** prev) {
    TextStyleRun* run = *it;
    if (*prev && (*prev)->style == run->style) {
        (*prev)->len += run->len;
        delete run;
        return m_styleRuns.erase(it);
    }
    *prev = run;
    return std::next(it);
}

int AttributedString::SetStyleRunLen(uint32_t index, uint32_t len, uint32_t newLen) {
    const uint64_t length = m_str.size();
    const uint64_t end = uint64_t{index} + len;
    if (end > length) return TextResult_InvalidArg;
    uint64_t runIndex = 0;
    TextStyleRun* prev = nullptr;
    for (auto it = m_styleRuns.begin(); it != m_styleRuns.end();) {
        TextStyleRun* run = *it;
        const uint64_t runEnd = runIndex + run->len;
        // Units of this run before the range plus those after it. Replacing 3 units at index 2 by
        // 4, with runs of 4 and 6, keeps 2 and 5; the first run receives the 4, giving 6 and 5.
        uint64_t kept =
            (index > runIndex ? index - runIndex : 0) + (runEnd > end ? runEnd - end : 0);
        // For a run wholly outside the range the distance to the range can exceed the run's own
        // length.
        if (kept > run->len) kept = run->len;
        // Exactly one run may receive the new units. The second case serves insertion at the very
        // end, where no run starts at `index`.
        bool receives =
            (runIndex <= index && index < runEnd) || (index == runEnd && index == length);
        uint64_t newRunLen = kept + (receives ? newLen : 0);
        // The last remaining run stays even at length 0, so an emptied text still has a style.
        if (newRunLen == 0 && m_styleRuns.size() > 1) {
            delete run;
            it = m_styleRuns.erase(it);
        } else {
            run->len = static_cast<uint32_t>(newRunLen);
            it = MergeOrKeep(it, &prev);
        }
        // Positions stay in the old text's units, whatever length the run has now.
        runIndex = runEnd;
    }
    return 0;
}

int AttributedString::SetString(const wstring& str) {
    if (str == m_str) return TextResult_NoChange;
    int err =
        SetStyleRunLen(0, static_cast<uint32_t>(m_str.size()), static_cast<uint32_t>(str.size()));
    if (err) return err;
    m_str = str;
    return 0;
}

int AttributedString::ReplaceString(uint32_t index, uint32_t len, const wstring& str) {
    wstring current = index < m_str.size() ? m_str.substr(index, len) : wstring();
    if (current == str) return TextResult_NoChange;
    int err = SetStyleRunLen(index, len, static_cast<uint32_t>(str.size()));
    if (err) return err;
    m_str.erase(index, len);
    m_str.insert(index, str);
    return 0;
}

int AttributedString::GetString(wstring& strOut) const {
    // m_str is public, so a caller can pass it as the output itself.
    if (&strOut != &m_str) strOut = m_str;
    return 0;
}

int AttributedString::GetLength(uint32_t& lenOut) const {
    // Counts UTF-16 units, so a character stored as a surrogate pair counts as two.
    lenOut = static_cast<uint32_t>(m_str.size());
    return 0;
}

int AttributedString::GetStringBuffer(const char16_t*& pBufOut, uint32_t& lenOut) const {
    pBufOut = m_str.c_str();
    lenOut = static_cast<uint32_t>(m_str.size());
    return 0;
}

int AttributedString::GetStyleRuns(RunList::const_iterator& beginOut,
                                   RunList::const_iterator& endOut) const {
    // Setters may erase or merge runs, so iterators must be fetched again after a change.
    beginOut = m_styleRuns.begin();
    endOut = m_styleRuns.end();
    return 0;
}

}  // namespace quv::graph
