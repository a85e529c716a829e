// The base of every scrolling widget: an internal view that holds the content and moves inside
// the widget, following the finger and the rear pad, settling back into range or onto snap
// points, coasting after a flick, stretching at its edges and reporting to its scroll bars.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "math/vector.h"
#include "widget/core/widget.h"

namespace quv::ui {

class ScrollBar;
class ScrollViewBase;
class ScrollViewScrollBarController;
class ScrollViewTimer;
struct HitInfo;

// A content point that a settle may bring to the widget's centre.
struct ScrollViewSnapPoint {
    ScrollViewSnapPoint() : m_pos(0, 0) {}
    explicit ScrollViewSnapPoint(const math::v2& pos) : m_pos(pos) {}
    math::v2 m_pos;
};

// The moving content widget; its offset is added after its own transform (the edge stretch).
class ScrollViewParent : public Widget {
public:
    ScrollViewParent(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void RegisterChild(Widget* child, Widget* sibling) override;
    bool RemoveChild(Widget* child) override;
    void UpdatePost() override;

    void SetOffset(const math::v4& offs);
    const math::v4& GetOffset() const { return m_offs; }

protected:
    static const char* const m_widget_type;
    ScrollViewBase* Owner() const;
    math::v4 m_offs{0, 0, 0, 0};
};

class ScrollViewBase : public Widget {
    friend class ScrollViewManager;

public:
    enum MoveDir : uint32_t { MoveDir_None = 0, MoveDir_X = 1, MoveDir_Y = 2, MoveDir_XY = 3 };
    enum : int32_t { OBJ_BG = 0, OBJ_SCROLL_VIEW_BASE_END = 1 };
    enum : int32_t {
        CB_SCROLL_VIEW_BASE_BEGIN = 0x10000000,
        CB_SCROLL_VIEW_BASE_FOCUS_CHANGED = 0x10000001,
        CB_SCROLL_VIEW_BASE_SNAPPED = 0x10000002,
        CB_SCROLL_VIEW_BASE_PREFER_SNAPPED = 0x10000003,
        CB_SCROLL_VIEW_BASE_SNAP_POINT_DETECTED = 0x10000004,
        CB_SCROLL_VIEW_BASE_END = 0x10000005,
    };
    static constexpr float SNAP_POWER_DEFAULT = 25.0f;
    // Flick deceleration in units per frame per frame, and the frames of a second.
    static constexpr float c_motionDecel = 0.5f;
    static constexpr float c_framesPerSecond = 60.0f;
    static constexpr float c_settleMsec = 200.0f;
    static constexpr float c_bounceMsec = 600.0f;
    static constexpr int c_moveHistory = 30;

    struct Snap : ScrollViewSnapPoint {
        Snap(const ScrollViewSnapPoint& p, int32_t id) : ScrollViewSnapPoint(p), m_id(id) {}
        int32_t m_id;
    };
    struct SnapDelta {
        math::v2 m_pos{0, 0};
        int32_t m_snap_id = -1;
        bool m_is_preferred = false;
    };
    using move_vector_t = std::vector<math::v4>;
    using snap_list_t = std::list<Snap>;

    ScrollViewBase(Widget* parent, CreateParam* param);
    ~ScrollViewBase() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void DestroyWidget() override;
    // Forgets the view or a bar that leaves the widget, so nothing refers to it once deleted.
    bool RemoveChild(Widget* child) override;
    uint32_t CheckState() override;
    Widget* GetInternalWidget() override;
    void UpdateSize() override;
    void UpdateAfterChildren() override;
    void UpdatePost() override;
    void OnDraw(graph::DrawInfo& info) override;
    void UpdateGrab(bool grabbed) override;
    int32_t HandleTouchFwEvent(Event* e) override;
    int32_t HandleTouchEvent(Event* e) override;
    int32_t HandleGestureSingleEvent(Event* e) override;
    int32_t HandleGestureMultiEvent(Event* e) override;
    using Widget::GetString;
    using Widget::GetTexture;
    using Widget::SetString;
    using Widget::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t SetString(const wstring& text, int32_t obj) override;
    int32_t GetString(wstring& text, int32_t obj) override;

    // Scroll bars and their controller (owned; may be null).
    virtual void SetVerticalScrollBar(ScrollBar* bar);
    virtual void SetHorizontalScrollBar(ScrollBar* bar);
    virtual void SetScrollBarController(ScrollViewScrollBarController* controller);

    // Snap points: ids are unique in the process and never come back.
    virtual int32_t AddSnapPoint(const ScrollViewSnapPoint& point);
    virtual void DelSnapPoint(int32_t id);
    virtual void UpdateSnapPoint(int32_t id, const ScrollViewSnapPoint& point);
    virtual void SetSnapPower(float power);
    virtual void DoSnap(int32_t id, Timer* timer);
    virtual void SetPreferredSnapPoint(int32_t id, float time, int32_t func);

    virtual void SetViewFocus(const math::v2& focus, Timer* timer);
    virtual void OnViewLayoutUpdated(bool dirty);
    virtual void OnPartsLayoutUpdated(bool dirty);

    // Following the front touch and the rear pad.
    virtual void TrackBegin(Event* e);
    virtual void TrackEnd(Event* e);
    virtual bool TrackPress(Event* e);
    virtual bool TrackRelease(Event* e);
    virtual bool TrackGrab(Event* e);
    virtual bool TrackMove(Event* e);
    virtual bool TrackDrag(Event* e);
    virtual bool MochiPrepare(Event* e);
    virtual bool MochiBegin(Event* e);
    virtual bool MochiMove(Event* e);
    virtual bool MochiEnd(Event* e);

    // The correction to subtract from view position `pos`: to the range, or to a snap point.
    virtual SnapDelta GetSnapDelta(const math::v4& pos, const math::v2& dir);
    // How far `pos` lies outside the allowed range, per axis.
    virtual math::v2 GetViewDelta(const math::v4& pos);
    virtual void SetViewBox(const math::v4& box);
    // The settle step: back into range or onto a snap point, with the bounce after inertia.
    virtual void UpdateViewPort(const math::v2& dir);
    virtual void UpdateScrollRange();
    virtual void UpdateScrollLayout();
    virtual void UpdateMovableDirection();
    virtual void SetViewPos(const math::v4& pos, Timer* timer);
    virtual void OnChildRegistered(Widget*) {}
    virtual void OnChildRemoved(Widget*) {}
    virtual void OnDestroyTimer(ScrollViewTimer* timer);
    virtual void OnScrollBarChanged(int32_t id, Handler* bar, Event* e);

    ScrollViewSnapPoint GetSnapPoint(int32_t id) const;
    int32_t FindSnapID(const ScrollViewSnapPoint& point) const;
    float GetSnapPower() const { return m_snap_power; }
    math::v2 GetViewFocus();
    math::v2 GetViewFocusTarget();
    const math::v4& GetViewBox() const { return m_view_box; }
    const math::v2& GetViewSize() const { return m_view_box_size; }
    void BlockUpdateViewPort() { ++m_block_update_view_port_count; }
    void UnblockUpdateViewPort();
    ScrollViewParent* GetView() const { return m_view; }
    ScrollBar* GetVerticalScrollBar() const { return m_sbar_v; }
    ScrollBar* GetHorizontalScrollBar() const { return m_sbar_h; }
    ScrollViewTimer* GetRunningTimer() const { return m_timer; }
    uint32_t GetMoveDir() const { return m_move_dir; }
    void SetEdgeScale(bool on) { m_is_edge_scale = on; }
    static void CBScrollBarChanged(int32_t id, Handler* bar, Event* e, void* userdata);

protected:
    void SendEvent(int32_t id, int32_t d0 = 0, int32_t d1 = 0, int32_t d2 = 0, int32_t d3 = 0);
    void SendFocusChangeEvent();
    // Detaches (and destroys) `slot`'s bar unless it is `bar`, then attaches `bar`.
    void ResetScrollBar(ScrollBar*& slot, ScrollBar* bar);
    void SetDefaultScrollBar();
    HitInfo GetHitInfoForMe();
    void ResetLastPos();
    void DoMove(uint32_t& dir);
    void DoTrackEnd();
    void DoMochiBegin() { m_is_mochi = true; }
    void DoMochiMove(math::v2& d);
    void DoMochiEnd();
    void DoMotionScroll(uint32_t& dir);
    math::v4 GetSnapTargetPos();
    snap_list_t::iterator FindSnapPoint(int32_t id);
    snap_list_t::const_iterator FindSnapPoint(int32_t id) const;
    // The view's current position.
    math::v4 ViewPos();
    // Appends one move to the flick history, dropping the oldest beyond its cap.
    void PushMove(const math::v4& move);
    // A settle animation of `msec` (none when not positive), stored as the running timer.
    void StartSettle(const math::v4& target, float msec, int32_t func);
    // Replaces the running inertia by a parabolic bounce onto `target`, or by a plain settle.
    void Bounce(const math::v4& target, const math::v2& dir);
    bool TimerIs(int type) const;

    static const char* const m_widget_type;

    int32_t m_hit_id = -1;
    math::v4 m_hit_first{0, 0, 0, 0};
    math::v4 m_pos_first{0, 0, 0, 0};
    math::v4 m_hit_last{0, 0, 0, 0};
    math::v4 m_pos_last{0, 0, 0, 0};
    move_vector_t m_move_vector;
    int32_t m_mc_hit_id = -1;
    ScrollViewParent* m_view = nullptr;
    ScrollViewScrollBarController* m_sbar_controller = nullptr;
    ScrollBar* m_sbar_v = nullptr;
    ScrollBar* m_sbar_h = nullptr;
    math::v4 m_view_box{0, 0, 0, 0};
    math::v2 m_view_box_size{0, 0};
    bool m_null_view_box = true;
    uint32_t m_move_dir = MoveDir_None;
    math::v2 m_last_view_pos{0, 0};
    ScrollViewTimer* m_timer = nullptr;
    int32_t m_block_update_view_port_count = 0;
    snap_list_t m_snap_list;
    float m_snap_power = SNAP_POWER_DEFAULT;
    int32_t m_snap_preferred_id = -1;
    float m_snap_preferred_time = 0.0f;
    int32_t m_snap_preferred_func = 0;
    bool m_is_drag : 1 = false;
    bool m_is_last_drag : 1 = false;
    bool m_is_edge_scale : 1 = true;
    bool m_is_mochi : 1 = false;
};

}  // namespace quv::ui
