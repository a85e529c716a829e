// The one arbiter of the process's scroll views: the chain of views under the current front
// touch (outermost first) and under the current rear-pad gesture, the direction lock of a
// touch, the order in which a chain moves, ends and coasts, and the snap point ids.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "widget/w_scroll_view_base.h"

namespace quv::ui {

class ScrollViewManager {
public:
    using view_list_t = std::vector<ScrollViewBase*>;
    // A finger must travel more than this along a movable axis before a direction is locked.
    static constexpr float GRAB_POWER_DEFAULT = 28.0f;
    static constexpr float LOCK_RANGE_MIN = 0.4712389f;  // 27 degrees
    static constexpr float LOCK_RANGE_MAX = 1.0995574f;  // 63 degrees

    static ScrollViewManager& GetInstance();

    void Register(ScrollViewBase* view);
    void Unregister(ScrollViewBase* view);
    void MochiUnregister(ScrollViewBase* view);
    view_list_t::iterator Find(ScrollViewBase* view);
    bool IsHit(ScrollViewBase* view);
    bool IsFirst(ScrollViewBase* view) const;
    bool IsGrabbed() const;
    bool IsGrabbable(ScrollViewBase* view);
    bool IsOutOfLockRange(ScrollViewBase* view, bool hit_check);
    uint32_t GetParentsMovableDir(ScrollViewBase* view) const;
    void DoMove(bool is_drag);
    uint32_t DoMotionScroll();
    void DoTrackEnd();
    void ResetLastPos();
    int32_t VendID() { return m_id_count++; }
    void MochiRegister(ScrollViewBase* view);
    void DoMochiBegin();
    void DoMochiMove(const math::v2& move);
    void DoMochiEnd();

    // The innermost live view of the hit net, or null.
    ScrollViewBase* Innermost() const;
    bool IsTrackEnding() const { return m_is_track_ending; }
    uint32_t GetMovableDir() const { return m_movable_dir; }
    const view_list_t& HitNet() const { return m_hit_net; }
    const view_list_t& MochiNet() const { return m_mc_hit_net; }

private:
    // Walks hand control to the views, whose listeners may destroy views of the net: while a
    // walk runs a removed view leaves a blank, and the outermost walk closes the gaps.
    class Walk {
    public:
        explicit Walk(ScrollViewManager& m) : m_manager(m) { ++m.m_walk_depth; }
        ~Walk();

    private:
        ScrollViewManager& m_manager;
    };
    static void Remove(view_list_t& net, ScrollViewBase* view, bool walking);
    static void Clear(view_list_t& net, bool walking);
    static void Compact(view_list_t& net);
    static void Append(view_list_t& net, ScrollViewBase* view);
    // Whether an ancestor of `view` is a scroll view taking touches (and, with `hit`, under the
    // current touch).
    static bool IsNested(ScrollViewBase* view, bool hit);
    bool Walking() const { return m_walk_depth > 0; }

    view_list_t m_hit_net;
    int32_t m_id_count = 0;
    bool m_is_track_ending = false;
    uint32_t m_movable_dir = ScrollViewBase::MoveDir_None;
    view_list_t m_mc_hit_net;
    bool m_mc_ending = false;
    int32_t m_walk_depth = 0;
};

}  // namespace quv::ui
