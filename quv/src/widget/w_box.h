// The container widget: a plane whose children it sizes (same, widest, fixed or filling
// widths), measures and places through its layouter, growing to its content within a minimum
// and maximum size; hidden until its first layout is done and its children are ready.
#pragma once

#include <cstdint>
#include <vector>

#include "widget/w_plane.h"

namespace quv::ui {

// The widget set's unbounded size (float bits 0x5E3CE508).
inline constexpr float FLT_MAX_SAFE = 3.4028236e18f;

class Box : public Plane {
public:
    enum LayoutType : uint32_t {
        LAYOUT_MANUAL = 0,
        LAYOUT_VERTICAL = 1,
        LAYOUT_HORIZONTAL = 2,
        NUM_LAYOUT_TYPES = 3,
        MIN_LAYOUT_TYPE = 0,
        MAX_LAYOUT_TYPE = 2,
    };
    enum ChildrenAdjust : uint32_t {
        CHILDREN_ADJUST_NONE = 0,
        CHILDREN_ADJUST_CONTENT_MAX = 1,
        CHILDREN_ADJUST_FIXED = 2,
        CHILDREN_ADJUST_FIT = 3,
        CHILDREN_ADJUST_MAX = 4,
        NUM_CHILDREN_ADJUST = 5,
        MIN_CHILDREN_ADJUST = 0,
        MAX_CHILDREN_ADJUST = 4,
    };
    enum SpaceAdjust : uint32_t {
        SPACE_ADJUST_NONE = 0,
        SPACE_ADJUST_FIT = 1,
        NUM_SPACE_ADJUST = 2
    };
    enum ChildrenAdjustState : uint32_t {
        CHILDREN_ADJUST_INIT = 0,
        CHILDREN_ADJUST_WAIT = 1,
        CHILDREN_ADJUST_SET = 2,
        CHILDREN_ADJUST_DONE = 3,
    };
    struct LayoutVars {
        math::v4 min_size;
        math::v4 max_size;
        SpaceAdjust space_adjust;
        float space;
        float top_margin, bottom_margin, left_margin, right_margin;
        uint32_t children_align_x, children_align_y;
        bool boundary_mode_x, boundary_mode_y;
    };
    static const LayoutVars LAYOUT_VARS_INITAL_VALUE;
    using SetChildPosFunc = void (*)(Box* box, Widget* child, math::v4 pos);

    Box(Widget* parent, CreateParam* param);
    ~Box() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Plane::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    void SetLayoutType(LayoutType type);
    LayoutType GetLayoutType() const { return m_layout_type; }
    void SetChildrenAdjustX(ChildrenAdjust mode, float width);
    void SetChildrenAdjustY(ChildrenAdjust mode, float height);
    void GetChildrenAdjustX(ChildrenAdjust* mode, float* width) const;
    void GetChildrenAdjustY(ChildrenAdjust* mode, float* height) const;
    void SetLayoutVars(const LayoutVars& vars);
    const LayoutVars& GetLayoutVars() const { return m_layout_vars; }
    void SetChildPos(Widget* w, math::v4 pos) {
        if (m_set_child_pos_func)
            m_set_child_pos_func(this, w, pos);
        else
            w->SetPos_core(pos, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_POS);
    }
    void AddToExclusiveList(Widget* w);
    void DeleteFromExclusiveList(Widget* w);
    math::v4 GetChildrenInfo();
    void UpdateBoxSize();

    ChildrenAdjustState GetChildrenAdjustStateX() const { return m_children_adjust_x_state; }
    ChildrenAdjustState GetChildrenAdjustStateY() const { return m_children_adjust_y_state; }
    const math::v4& GetLayoutSize() const { return m_layout_size; }
    bool IsAnimInProgress() const { return m_anim_in_progress; }

    uint32_t CheckState() override;
    uint32_t ChangeState(uint32_t state, int32_t ev_type) override;
    bool RemoveChild(Widget* obj) override;
    void RegisterChild(Widget* obj, Widget* sibling) override;
    bool ReorderChild(Widget* obj, Widget* sibling) override;
    // The children in list order, contiguous: the layout's walks read it instead of the list,
    // whose nodes they would otherwise wait on one after another. Rebuilt from the list on the
    // first read after any change to it.
    const std::vector<Widget*>& ChildArray() const;
    int32_t SetSize_core_force(const math::v4& v, uint32_t notify_layout) override;
    void UpdateSize() override;
    void Update() override;
    void UpdateAfterChildren() override;
    math::v4 calc_origin_offset(const math::v4& size, const math::v4& offs, uint32_t ox,
                                uint32_t oy, uint32_t oz) override;
    math::v4 calc_anchor_offset(const math::v4& size, const math::v4& offs, uint32_t ax,
                                uint32_t ay, uint32_t az) override;
    void UpdateAdjustSize() override;
    void UpdateAdjustChildSize(Widget* child) override;

protected:
    static const char* const m_widget_type;

    static float calc_offset(uint32_t orign, float layout_size, float boundary_size);
    static uint32_t anchor_to_orign(uint32_t anchor);
    float GetFitSize(uint32_t align, float pos, float box_size, float box_origin_offset,
                     float margin1_size, float margin2_size) const;
    void AdjustChildSize(Widget* w, const math::v4& max_child_size,
                         const math::v4& total_child_size, uint32_t num_children,
                         uint32_t num_fit_children_x, uint32_t num_fit_children_y,
                         ChildrenAdjust children_adjust_x, ChildrenAdjust children_adjust_y);
    void AdjustChildrenSize(bool after_children_onupdate);
    ChildrenAdjustState GetNextAdjustChildrenState(bool after_children_onupdate,
                                                   ChildrenAdjustState state,
                                                   ChildrenAdjust mode) const;
    void UpdateLayoutSizePre(bool only_for_adjust_none);
    void UpdateLayoutSizePost(const math::v4& boundary_size);
    void GetBoundary(math::v4* size, math::v4* offs) const;
    // GetChildrenInfo, handing each child it sums to `visit` in order.
    template <class Visit>
    math::v4 ChildrenInfo(Visit visit);
    // The children's bounding box of GetBoundary, grown one child at a time.
    struct ChildBounds {
        math::v4 lo = math::v4(FLT_MAX_SAFE);
        math::v4 hi = math::v4(-FLT_MAX_SAFE);
        // Grows the box by a laid-out child of a box of layout `type`, whose GetPos is `p` and
        // GetPosCenter `pc`. Across the stacking axis, a child anchored elsewhere leaves the box
        // as it is and a parent-sized one adds its position alone.
        void Add(LayoutType type, Widget* c, const math::v4& p, const math::v4& pc) {
            const math::v4 h = Half(c->GetSize(GET_CURRENT));
            math::v4 cmin = pc - h, cmax = pc + h;
            auto across = [&](int axis, uint32_t anchor, uint32_t adjust) {
                if (anchor != ANCHOR_PARENT_ORIGIN) [[unlikely]] {
                    cmin.set_at(axis, lo.at(axis));
                    cmax.set_at(axis, hi.at(axis));
                } else if (adjust == ADJUST_PARENT) [[unlikely]] {
                    cmin.set_at(axis, p.at(axis));
                    cmax.set_at(axis, p.at(axis));
                }
            };
            if (type != LAYOUT_HORIZONTAL) across(0, c->m_anchor_x, c->m_adjust_x);
            if (type != LAYOUT_VERTICAL) across(1, c->m_anchor_y, c->m_adjust_y);
            Grow(cmin, cmax);
        }
        // Add of a child anchored at the box's origin and not sized by it across the stacking
        // axis, of size `s` and centred on `pc`.
        void AddFree(const math::v4& s, const math::v4& pc) {
            const math::v4 h = Half(s);
            Grow(pc - h, pc + h);
        }
        // Half a size, by a constant loaded as one vector.
        static math::v4 Half(const math::v4& s) {
            constexpr math::vec4f kHalf = {0.5f, 0.5f, 0.5f, 0.5f};
            return math::v4(s.mVec * kHalf);
        }
        // Componentwise std::min and std::max, the kept value where unordered.
        void Grow(const math::v4& cmin, const math::v4& cmax) {
            lo = math::v4(cmin.mVec < lo.mVec ? cmin.mVec : lo.mVec);
            hi = math::v4(hi.mVec < cmax.mVec ? cmax.mVec : hi.mVec);
        }
        void Get(math::v4* size, math::v4* offs) const {
            *offs = (hi + lo) * 0.5f;
            *size = hi - lo;
        }
    };
    // UpdateBoxSize after the measuring: the layout area, size and origin offset that the
    // boundary members give.
    void SizeToBoundary();
    // A child the box sizes, measures and places: present, not excluded, not being destroyed.
    static bool IsLaidOut(const Widget* w) {
        return w && !w->m_parent_protected && !w->IsDestroy();
    }
    void MarkDirty() {
        if (m_layouter) m_layouter->SetDirty(1);
    }
    // One axis of SetChildrenAdjustX / SetChildrenAdjustY.
    void SetChildrenAdjust(ChildrenAdjust mode, float extent, ChildrenAdjust& mode_field,
                           float& extent_field, ChildrenAdjustState& state);
    bool IsLayouterDirty() const { return m_layouter && m_layouter->IsDirty(1); }
    // The margin sums (left + right, top + bottom) and the margins' centre shift.
    math::v4 MarginSum() const;
    math::v4 MarginShift() const;

    friend class BoxLayouter;

    bool m_anim_in_progress = false;
    SetChildPosFunc m_set_child_pos_func = nullptr;
    math::v4 m_layout_size = math::v4(0, 0, 0, 0);
    math::v4 m_boundary_size = math::v4(0, 0, 0, 0);
    math::v4 m_boundary_origin_offs = math::v4(0, 0, 0, 0);
    uint8_t m_old_adjust_x : 4 = ADJUST_CONTENT;
    uint8_t m_old_adjust_y : 4 = ADJUST_CONTENT;
    ChildrenAdjustState m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    ChildrenAdjustState m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
    ChildrenAdjust m_children_adjust_x = CHILDREN_ADJUST_NONE;
    ChildrenAdjust m_children_adjust_y = CHILDREN_ADJUST_NONE;
    float m_children_width = 0;
    float m_children_height = 0;
    LayoutType m_layout_type = LAYOUT_MANUAL;
    LayoutVars m_layout_vars = LAYOUT_VARS_INITAL_VALUE;
    mutable std::vector<Widget*> m_child_array;
    mutable bool m_child_array_stale = true;
};

// Creates a box under `parent`; null when it cannot be allocated.
Widget* FactoryBox(Widget* parent);

// The layouters of boxes: each run waits while a child prepares, places the children and
// resizes the box to its content.
class BoxLayouter : public Layouter {
public:
    BoxLayouter() : Layouter(nullptr, nullptr) {}
    int32_t OnUpdate_core() override;
    virtual void DoLayout() = 0;

protected:
    void AlignChildren();
    void VerticalLayout();
    void HorizontalLayout();
    // Stacks the children along `axis` (0 x from the left edge, 1 y from the top edge),
    // stepping the cursor by `step` (+1 or -1) times each child's extent and the space. The
    // axis is a constant so that replacing a position's component stays in registers and the
    // edge codes the children are checked against are immediates; the step is not, so that
    // the cursor is computed in the same steps whatever its sign.
    template <int axis>
    void StackChildren(float step);
    Box* m_box = nullptr;
    // The run measured the children while placing them, as GetBoundary would after it: the
    // box sizes itself from these bounds.
    bool m_measured = false;
    Box::ChildBounds m_bounds;
    // The children the summing pass checked for the placing pass, in order, and what placing
    // reads of each (the lanes the pass names); kept between runs for their storage.
    std::vector<Widget*> m_stacked;
    std::vector<math::vec4f> m_placing;
};

}  // namespace quv::ui
