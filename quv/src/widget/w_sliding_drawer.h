// A panel slid inside a larger area ("sliding_drawer"): the content is the panel, the widget
// the area it travels in. It moves only where the area is larger than the content, stays
// inside the area, takes touches only on the content, starts no snap while the content still
// moves fast, and snaps or focuses aligned to a child's centre or one of its edges.
#pragma once

#include <cstdint>

#include "toplevel/idparam.h"
#include "widget/w_scroll_view_base.h"

namespace quv::ui {

class SlidingDrawer : public ScrollViewBase {
public:
    enum SNAP_ALIGN_TYPE : int32_t {
        SNAP_ALIGN_CENTER = 0,
        SNAP_ALIGN_TOP = 1,
        SNAP_ALIGN_BOTTOM = 2,
        SNAP_ALIGN_LEFT = 3,
        SNAP_ALIGN_RIGHT = 4,
    };
    enum MOVABLE_DIRECTION_TYPE : uint32_t {
        MOVABLE_DIRECTION_NONE = 0,
        MOVABLE_DIRECTION_HORIZONTAL = 1,
        MOVABLE_DIRECTION_VERTICAL = 2,
    };
    // Units per frame from which the view-port update (and so any snap) waits.
    static constexpr float VELOCITY_SKIP_SNAP = 1.0f;
    static constexpr int32_t kNoWidget = int32_t(0x80AF0083);
    static constexpr int32_t kNoSuchChild = int32_t(0x80AF0081);
    static constexpr int32_t kDuplicate = int32_t(0x80AF008E);

    SlidingDrawer(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    // Not a scroll view to the scroll machinery's type tests.
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    int32_t HandleTouchEvent(Event* e) override;
    void UpdateAfterChildren() override;
    int32_t AddSnapPoint(const ScrollViewSnapPoint& point) override;
    void SetViewFocus(const math::v2& focus, Timer* timer) override;
    void OnViewLayoutUpdated(bool dirty) override;
    void OnPartsLayoutUpdated(bool dirty) override;
    SnapDelta GetSnapDelta(const math::v4& pos, const math::v2& dir) override;
    void UpdateViewPort(const math::v2& dir) override;
    void UpdateMovableDirection() override;
    virtual void UpdateViewBox();

    using ScrollViewBase::AddSnapPoint;
    int32_t AddSnapPoint(Widget* w_snap, SNAP_ALIGN_TYPE align, const math::v2& offset);
    int32_t AddSnapPoint(const IDParam& id, SNAP_ALIGN_TYPE align, const math::v2& offset);
    void DelAllSnapPoint();
    void SetViewFocus(Widget* w, SNAP_ALIGN_TYPE align, const math::v2& offset, Timer* timer);
    void SetViewFocus(const IDParam& id, SNAP_ALIGN_TYPE align, const math::v2& offset,
                      Timer* timer);
    using ScrollViewBase::GetViewFocus;
    math::v2 GetViewFocus(int opt);
    void SetMovableDirection(uint32_t direction);
    uint32_t GetMovableDirection() const { return m_move_dir_ext; }
    const math::v4& GetMovableRange() const { return m_movable_range; }
    const math::v4& GetViewVelocity() const { return m_view_velocity; }
    void CheckMovableRange();

protected:
    static const char* const m_widget_type;
    math::v2 AlignedPoint(Widget* w, SNAP_ALIGN_TYPE align, const math::v2& offset);
    // The touch area is the content's box.
    void FitHitBox();

    uint32_t m_move_dir_ext = MOVABLE_DIRECTION_HORIZONTAL | MOVABLE_DIRECTION_VERTICAL;
    math::v4 m_last_view_pos{0, 0, 0, 0};
    math::v4 m_view_velocity{0, 0, 0, 0};
    math::v4 m_movable_range{0, 0, 0, 0};  // minimum x, maximum y, maximum x, minimum y
};

Widget* FactorySlidingDrawer(Widget* parent);

}  // namespace quv::ui
