// A UTF-16 text with style runs that cover it from start to end, kept as few as the styling
// allows: setters split runs at the range's edges and merge neighbours of equal style.
#pragma once

#include <cstdint>
#include <list>
#include <new>
#include <type_traits>

#include "common/string_types.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_style.h"

namespace quv::graph {

class TextStyleRun {
public:
    TextStyleRun(const TextStyle& s, uint32_t l) : style(s), len(l) {}
    virtual ~TextStyleRun() = default;

    TextStyle style;
    uint32_t len;  // UTF-16 units covered
};

// Invariants: at least one run; the run lengths add up to the text's length; only the run of
// an empty text has length 0; after every setter no two neighbouring runs have equal styles.
class AttributedString {
public:
    using RunList = std::list<TextStyleRun*>;

    AttributedString();
    explicit AttributedString(const TextStyle& style);
    AttributedString(const AttributedString& attrStr);
    virtual ~AttributedString();
    AttributedString& operator=(const AttributedString& attrStr);
    void Assign(const AttributedString& attrStr);

    // One run of length 0 with the style (the default style for null); the text stays.
    void InitStyleRuns(const TextStyle* pStyle);
    // No runs at all: only right before new runs are added.
    void ClearStyleRuns();

    // The range is [index, index + len), or the whole text when both are 0. 0 when a run
    // changed, TextResult_NoChange when the range had the style already, TextResult_InvalidArg
    // past the text (or for an attribute of another type), TextResult_NoMemory.
    int SetStyle(uint32_t index, uint32_t len, const TextStyle& style);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, int val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, float val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                          const math::v4& val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, bool val);
    template <class T>
    int SetStyleAttributeT(TextStyleAttribute attr, uint32_t index, uint32_t len, const T& val);

    // The style of the run holding the character at `index` (index 0 always reaches the first).
    int GetStyle(uint32_t index, TextStyle& styleOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, uint32_t index, int& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, uint32_t index, float& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, uint32_t index, math::v4& valOut) const;
    int GetStyleAttribute(TextStyleAttribute attr, uint32_t index, bool& valOut) const;
    template <class T>
    int GetStyleAttributeT(TextStyleAttribute attr, uint32_t index, T& valOut) const;

    // The whole new text takes the first run's style; TextResult_NoChange for the same text.
    int SetString(const wstring& str);
    // Inserted text takes the style of the run it goes into (the following run at a boundary,
    // the last at the end); runs whose characters are all replaced disappear.
    int ReplaceString(uint32_t index, uint32_t len, const wstring& str);
    // Run lengths for replacing the range by `newLen` units, before the text changes.
    int SetStyleRunLen(uint32_t index, uint32_t len, uint32_t newLen);

    int GetString(wstring& strOut) const;
    int GetLength(uint32_t& lenOut) const;
    // The zero-terminated text without copying; valid until the next change.
    int GetStringBuffer(const char16_t*& pBufOut, uint32_t& lenOut) const;
    int GetStyleRuns(RunList::const_iterator& beginOut, RunList::const_iterator& endOut) const;

    wstring m_str;
    RunList m_styleRuns;  // owned

private:
    // The walk of SetStyle: `matches` says whether a run has the wanted style already (or a
    // negative code), `apply` gives it and returns the result to report.
    template <class Matches, class Apply>
    int ApplyToRange(uint32_t index, uint32_t len, Matches matches, Apply apply);
    const TextStyleRun* RunAt(uint32_t index) const;
    // Folds the run into `prev` when their styles are equal, else makes it `prev`; the next run.
    RunList::iterator MergeOrKeep(RunList::iterator it, TextStyleRun** prev);
};

template <class T>
int AttributedString::SetStyleAttributeT(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                         const T& val) {
    return ApplyToRange(
        index, len,
        [&](const TextStyle& style) {
            T current;
            int err = style.GetStyleAttribute(attr, current);
            if (err) return err;
            if constexpr (std::is_same_v<T, math::v4>) {
                for (int i = 0; i < 4; ++i)
                    if (current.mVec[i] != val.mVec[i]) return 0;
                return 1;
            } else {
                return current == val ? 1 : 0;
            }
        },
        [&](TextStyle& style) { return style.SetStyleAttribute(attr, val); });
}

template <class T>
int AttributedString::GetStyleAttributeT(TextStyleAttribute attr, uint32_t index, T& valOut) const {
    const TextStyleRun* run = RunAt(index);
    if (!run) return TextResult_InvalidArg;
    return run->style.GetStyleAttribute(attr, valOut);
}

template <class Matches, class Apply>
int AttributedString::ApplyToRange(uint32_t index, uint32_t len, Matches matches, Apply apply) {
    const uint64_t length = m_str.size();
    const uint64_t end = (index == 0 && len == 0) ? length : uint64_t{index} + len;
    if (end > length) return TextResult_InvalidArg;
    if (m_styleRuns.empty()) return TextResult_NoChange;
    int result = TextResult_NoChange;
    uint64_t runIndex = 0;
    TextStyleRun* prev = nullptr;
    for (auto it = m_styleRuns.begin(); it != m_styleRuns.end();) {
        TextStyleRun* run = *it;
        const uint64_t runEnd = runIndex + run->len;
        int has = matches(run->style);
        if (has < 0) return has;
        if (!has) {
            if (index <= runIndex && runEnd <= end) {
                result = apply(run->style);
            } else if (runIndex < index && index < runEnd) {
                // The range starts inside: the part from `index` on becomes a run of its own.
                auto* tail = new (std::nothrow)
                    TextStyleRun(run->style, static_cast<uint32_t>(runEnd - index));
                if (!tail) return TextResult_NoMemory;
                run->len = static_cast<uint32_t>(index - runIndex);
                it = m_styleRuns.insert(std::next(it), tail);
                prev = run;
                runIndex = index;
                continue;
            } else if (runIndex < end && end < runEnd) {
                // The range ends inside: the part before `end` becomes a run of its own.
                auto* head = new (std::nothrow)
                    TextStyleRun(run->style, static_cast<uint32_t>(end - runIndex));
                if (!head) return TextResult_NoMemory;
                run->len = static_cast<uint32_t>(runEnd - end);
                it = m_styleRuns.insert(it, head);
                continue;
            }
        }
        it = MergeOrKeep(it, &prev);
        runIndex = runEnd;
    }
    return result;
}

}  // namespace quv::graph
