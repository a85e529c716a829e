// The widgets of a routing root in the order the hit routing visits them, packed, so that one
// pass over them before a touch is routed finds the widgets that could take part in it and the
// routing descends only into subtrees that hold one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quv::ui {

class Widget;

class HitSweep {
public:
    // Called by every change of any widget's child list: the lists of all roots are rebuilt
    // before their next use.
    static void TreeChanged();

    // What the pass learns of one widget: whether the routing could do anything there (return
    // other than 0 or change a record), and whether the routing surely leaves its children
    // unvisited (so they need no look).
    struct Verdict {
        bool candidate;
        bool children_unvisited;
    };

    // Brings the list up to date with `root`'s tree, then judges its widgets in visit order
    // with `judge(widget)`.
    template <class Judge>
    void Mark(Widget* root, Judge&& judge) {
        if (m_epoch != CurrentEpoch()) Rebuild(root);
        const uint32_t n = static_cast<uint32_t>(m_widgets.size());
        m_candidates_before.resize(n + 1);
        uint32_t count = 0;
        for (uint32_t at = 0; at < n;) {
            m_candidates_before[at] = count;
            const Verdict v = judge(m_widgets[at].widget);
            count += v.candidate ? 1 : 0;
            if (!v.children_unvisited) {
                ++at;
                continue;
            }
            for (uint32_t i = at + 1; i < m_widgets[at].subtree_end; ++i)
                m_candidates_before[i] = count;
            at = m_widgets[at].subtree_end;
        }
        m_candidates_before[n] = count;
    }
    // After Mark: the visit index of the first child of the widget at `at`, the index just
    // past its subtree (that of its next sibling in visit order), and whether the subtree
    // holds a candidate.
    static uint32_t FirstChild(uint32_t at) { return at + 1; }
    uint32_t SubtreeEnd(uint32_t at) const { return m_widgets[at].subtree_end; }
    bool HoldsCandidate(uint32_t at) const {
        return m_candidates_before[SubtreeEnd(at)] != m_candidates_before[at];
    }

    // Held by a routing while it walks the tree with the list; a routing started inside it
    // (from a focus callback) walks without.
    bool InUse() const { return m_in_use; }
    void SetInUse(bool on) { m_in_use = on; }

private:
    struct Entry {
        Widget* widget;
        uint32_t subtree_end;
    };
    static uint64_t CurrentEpoch();
    void Rebuild(Widget* root);
    void Append(Widget* w);

    uint64_t m_epoch = 0;  // of the tree the list holds; the count starts at 1
    bool m_in_use = false;
    std::vector<Entry> m_widgets;
    std::vector<uint32_t> m_candidates_before;
};

}  // namespace quv::ui
