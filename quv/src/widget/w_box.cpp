// The box widget and its manual, vertical and horizontal layouters.
#include "widget/w_box.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

namespace quv::ui {

using math::v4;

const char* const Box::m_widget_type = "box";

// These limits leave x and y free, but z and w are capped at 0 by both bounds, so any size that
// passes through Box::SetSize_core_force with these values comes out with z and w at 0. Both
// boundary modes start on, so origin offsets are taken from the children's bounds.
const Box::LayoutVars Box::LAYOUT_VARS_INITAL_VALUE = {v4(0, 0, 0, 0),
                                                       v4(FLT_MAX_SAFE, FLT_MAX_SAFE, 0, 0),
                                                       SPACE_ADJUST_NONE,
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       ALIGN_MANUAL,
                                                       ALIGN_MANUAL,
                                                       true,
                                                       true};

namespace {

const v4 kZero(0, 0, 0, 0);
constexpr uint32_t kBoxEventCategories = 0xF7E0;  // every category but focus
constexpr uint32_t kNotifySize = 0xFF02;

// The flag narrows the test to ADJUST_NONE. Update passes false and so takes in parent-sized axes
// as well; ChildrenInfo passes true and leaves those as Update last set them.
bool SizedFromOutside(uint32_t adjust, bool only_for_adjust_none) {
    return adjust == Widget::ADJUST_NONE ||
           (adjust == Widget::ADJUST_PARENT && !only_for_adjust_none);
}
// On such an axis the box gets its size from its children, so AdjustChildSize must not size
// children from the box there.
bool ContentSized(uint32_t adjust) {
    return adjust == Widget::ADJUST_CONTENT || adjust == Widget::ADJUST_CONTENT_ASPECT;
}
// A children-adjust value outside the known ones acts as none.
Box::ChildrenAdjust Known(Box::ChildrenAdjust mode) {
    // Used wherever a mode picks a branch in the adjust states and passes, so that a stray value
    // runs the NONE path there. The stored field keeps the value as it was given.
    return mode <= Box::MAX_CHILDREN_ADJUST ? mode : Box::CHILDREN_ADJUST_NONE;
}
// Componentwise std::max and std::min (the first argument where the two are unordered), in
// one vector select.
v4 Max(const v4& a, const v4& b) {
    return v4(a.mVec < b.mVec ? b.mVec : a.mVec);
}
v4 Min(const v4& a, const v4& b) {
    return v4(b.mVec < a.mVec ? b.mVec : a.mVec);
}

// Sets alignments only and leaves the children where they are. It never sets m_measured, so
// OnUpdate_core measures the box afresh after it.
class ManualLayouter : public BoxLayouter {
public:
    void DoLayout() override { AlignChildren(); }
};
// Stacks from the top downwards.
class VerticalLayouter : public BoxLayouter {
public:
    void DoLayout() override { VerticalLayout(); }
};
// Stacks from left to right.
class HorizontalLayouter : public BoxLayouter {
public:
    void DoLayout() override { HorizontalLayout(); }
};

}  // namespace

// A box starts hidden, content-sized on all three axes and with a manual layouter. ChangeState
// shows it when it first enters STATE_READY, so a half laid out box is not put on display.
Box::Box(Widget* parent, CreateParam* param) : Plane(parent, param) {
    EnableEvent(kBoxEventCategories);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    m_grab_mode = GRAB_MANUAL;
    SetOrigin(ORIGIN_CENTER, ORIGIN_CENTER, ORIGIN_CENTER, nullptr);
    SetAdjust(ADJUST_CONTENT, ADJUST_CONTENT, ADJUST_CONTENT);
    SetLayoutType(LAYOUT_MANUAL);
    Hide(nullptr, false);
}

Box::~Box() = default;

// Gives null when the allocation fails, as the nothrow form of new does.
Widget* FactoryBox(Widget* parent) {
    return new (std::nothrow) Box(parent, nullptr);
}

void Box::SetLayoutType(LayoutType type) {
    // The layouter is tested too, because the constructor's first call has none yet, and a call
    // after a failed allocation must be able to try again with the same type.
    if (type == m_layout_type && m_layouter) return;
    BoxLayouter* fresh = nullptr;
    switch (type) {
        case LAYOUT_VERTICAL:
            fresh = new (std::nothrow) VerticalLayouter;
            break;
        case LAYOUT_HORIZONTAL:
            fresh = new (std::nothrow) HorizontalLayouter;
            break;
        // Any other value gets the manual layouter, while m_layout_type still records the value
        // that was passed.
        default:
            fresh = new (std::nothrow) ManualLayouter;
            break;
    }
    // The old layouter goes even if the new one could not be allocated; the box then has a null
    // layouter until the next call.
    delete m_layouter;
    m_layouter = fresh;
    if (fresh) fresh->BindWidget(this);
    m_layout_type = type;
}

// Shared by both axes, which pass in their own fields. A new extent is always stored but restarts
// the adjustment only in FIXED mode: going from 50 to 80 in FIT mode changes the field and nothing
// else. A restart sets the state to INIT, from which AdjustChildrenSize works its way to DONE.
void Box::SetChildrenAdjust(ChildrenAdjust mode, float extent, ChildrenAdjust& mode_field,
                            float& extent_field, ChildrenAdjustState& state) {
    bool changed = mode != mode_field;
    mode_field = mode;
    if (extent != extent_field) {
        if (mode == CHILDREN_ADJUST_FIXED) changed = true;
        extent_field = extent;
    }
    if (!changed) return;
    state = CHILDREN_ADJUST_INIT;
    MarkDirty();
    ChangeState(STATE_PREPARE, -1);
}

void Box::SetChildrenAdjustX(ChildrenAdjust mode, float width) {
    SetChildrenAdjust(mode, width, m_children_adjust_x, m_children_width,
                      m_children_adjust_x_state);
}

void Box::SetChildrenAdjustY(ChildrenAdjust mode, float height) {
    SetChildrenAdjust(mode, height, m_children_adjust_y, m_children_height,
                      m_children_adjust_y_state);
}

void Box::GetChildrenAdjustX(ChildrenAdjust* mode, float* width) const {
    // Either pointer may be null when the caller wants just the other value.
    if (mode) *mode = m_children_adjust_x;
    if (width) *width = m_children_width;
}

void Box::GetChildrenAdjustY(ChildrenAdjust* mode, float* height) const {
    if (mode) *mode = m_children_adjust_y;
    if (height) *height = m_children_height;
}

void Box::SetLayoutVars(const LayoutVars& v) {
    // This refers to the live values, not a copy, so every comparison has to be finished before
    // the assignment below; after it, old and new would compare equal.
    const LayoutVars& o = m_layout_vars;
    const bool margin_x = v.left_margin != o.left_margin || v.right_margin != o.right_margin;
    const bool margin_y = v.top_margin != o.top_margin || v.bottom_margin != o.bottom_margin;
    const bool bound_x = v.boundary_mode_x != o.boundary_mode_x;
    const bool bound_y = v.boundary_mode_y != o.boundary_mode_y;
    const bool space = v.space != o.space;
    const bool any = !(v.min_size == o.min_size) || !(v.max_size == o.max_size) ||
                     v.space_adjust != o.space_adjust || space || margin_x || margin_y ||
                     v.children_align_x != o.children_align_x ||
                     v.children_align_y != o.children_align_y || bound_x || bound_y;
    // Unchanged values cause no relayout and leave the state alone.
    if (any) {
        m_layout_vars = v;
        MarkDirty();
        ChangeState(STATE_PREPARE, -1);
    }
    // Only FIT children depend on these values. Margins matter on both axes, the spacing only
    // along the stacking axis, where it is taken off the room to share, and the boundary mode only
    // off that axis, where GetFitSize works from the origin offset. In a horizontal box a new
    // space therefore refits x and not y.
    const bool horizontal = m_layout_type == LAYOUT_HORIZONTAL;
    const bool vertical = m_layout_type == LAYOUT_VERTICAL;
    if (m_children_adjust_x == CHILDREN_ADJUST_FIT &&
        (margin_x || (!horizontal && bound_x) || (horizontal && space)))
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y == CHILDREN_ADJUST_FIT &&
        (margin_y || (!vertical && bound_y) || (vertical && space)))
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
}

void Box::AddToExclusiveList(Widget* w) {
    // Membership is just a flag on the widget. A repeated add returns here, so it does not cause
    // another layout.
    if (!w || w->m_parent_protected) return;
    w->m_parent_protected = true;
    MarkDirty();
}

void Box::DeleteFromExclusiveList(Widget* w) {
    if (!w || !w->m_parent_protected) return;
    w->m_parent_protected = false;
    MarkDirty();
}

// Total margin per axis; z and w stay 0, so it can be taken from or added to a whole size vector.
v4 Box::MarginSum() const {
    const LayoutVars& v = m_layout_vars;
    return v4(v.left_margin + v.right_margin, v.top_margin + v.bottom_margin, 0, 0);
}

// Origin offsets run from the origin to the centre of the whole box, so this is the way from the
// centre of the area inside the margins to the box centre. With left 10 and right 30 the inner
// centre lies 10 left of the box centre, which gives (30 - 10) / 2 = +10.
v4 Box::MarginShift() const {
    const LayoutVars& v = m_layout_vars;
    return v4((v.right_margin - v.left_margin) / 2, (v.top_margin - v.bottom_margin) / 2, 0, 0);
}

// Derives the inner size from the box size on the axes that the children do not decide: 200 wide
// with margins 10 and 20 gives 170. Content-sized axes keep their value, which
// UpdateLayoutSizePost sets after measuring. The layout is marked dirty only on a real change, so
// a steady box stays quiet.
void Box::UpdateLayoutSizePre(bool only_for_adjust_none) {
    v4 layout = m_layout_size;
    const LayoutVars& v = m_layout_vars;
    if (SizedFromOutside(m_adjust_x, only_for_adjust_none))
        layout.set_at(0, m_size.at(0) - v.right_margin - v.left_margin);
    if (SizedFromOutside(m_adjust_y, only_for_adjust_none))
        layout.set_at(1, m_size.at(1) - v.top_margin - v.bottom_margin);
    if (!(layout == m_layout_size)) {
        m_layout_size = layout;
        MarkDirty();
    }
}

void Box::Update() {
    Plane::Update();
    UpdateLayoutSizePre(false);
    // In NONE mode the state goes back to INIT on every update, so the call below always finds a
    // step to DONE and makes a pass. That pass keeps children with ADJUST_PARENT fitted to the
    // box, although the box adjusts no others.
    if (m_children_adjust_x == CHILDREN_ADJUST_NONE)
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y == CHILDREN_ADJUST_NONE)
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
    AdjustChildrenSize(false);
}

// Second half of an update: decides which finished adjustments have to run again now that the
// children have been updated, then takes the steps that had to wait for them.
void Box::UpdateAfterChildren() {
    if (IsDestroy()) return;
    // Only a finished sequence is restarted. One still under way keeps its state, or it would be
    // thrown back again and again and never reach DONE.
    auto reset_if = [](ChildrenAdjustState& state, ChildrenAdjust mode, auto pred) {
        if (state == CHILDREN_ADJUST_DONE && pred(Known(mode))) state = CHILDREN_ADJUST_INIT;
    };
    // A child still preparing may yet change its content size, so the common maximum has to be
    // found again from the start.
    if (m_prepare_children > 0) {
        auto content_max = [](ChildrenAdjust m) { return m == CHILDREN_ADJUST_CONTENT_MAX; };
        reset_if(m_children_adjust_x_state, m_children_adjust_x, content_max);
        reset_if(m_children_adjust_y_state, m_children_adjust_y, content_max);
        MarkDirty();
    }
    // FIXED is absent here because its extent does not depend on the layout, and CONTENT_MAX
    // because it restarts above when children are preparing.
    if (IsLayouterDirty()) {
        auto refit = [](ChildrenAdjust m) {
            return m == CHILDREN_ADJUST_FIT || m == CHILDREN_ADJUST_MAX ||
                   m == CHILDREN_ADJUST_NONE;
        };
        reset_if(m_children_adjust_x_state, m_children_adjust_x, refit);
        reset_if(m_children_adjust_y_state, m_children_adjust_y, refit);
    }
    AdjustChildrenSize(true);
}

// Gives the state that follows, or the same one when the axis must wait; AdjustChildrenSize acts
// only on a change. CONTENT_MAX goes INIT, WAIT, SET, DONE, and MAX goes INIT, SET, DONE. NONE,
// FIXED and FIT finish in a single step.
Box::ChildrenAdjustState Box::GetNextAdjustChildrenState(bool after_children_onupdate,
                                                         ChildrenAdjustState state,
                                                         ChildrenAdjust mode) const {
    // Sizes can be relied on only after the children's own update and with none of them still
    // preparing. Calls from Update pass false, so they can take CONTENT_MAX from INIT to WAIT but
    // not beyond.
    const bool ready = after_children_onupdate && m_prepare_children == 0;
    switch (Known(mode)) {
        case CHILDREN_ADJUST_CONTENT_MAX:
            if (state == CHILDREN_ADJUST_INIT) return CHILDREN_ADJUST_WAIT;
            if (state == CHILDREN_ADJUST_WAIT) return ready ? CHILDREN_ADJUST_SET : state;
            if (state == CHILDREN_ADJUST_SET) return ready ? CHILDREN_ADJUST_DONE : state;
            return state;
        case CHILDREN_ADJUST_MAX:
            if (state == CHILDREN_ADJUST_INIT) return ready ? CHILDREN_ADJUST_SET : state;
            if (state == CHILDREN_ADJUST_SET) return ready ? CHILDREN_ADJUST_DONE : state;
            return state;
        default:
            return CHILDREN_ADJUST_DONE;
    }
}

// Runs in two passes: the first gathers the largest and the summed child size and counts the
// children to fit, the second sizes each child from those figures. It does nothing when neither
// axis has a state to advance to.
void Box::AdjustChildrenSize(bool after_children_onupdate) {
    const ChildrenAdjustState next_x = GetNextAdjustChildrenState(
        after_children_onupdate, m_children_adjust_x_state, m_children_adjust_x);
    const ChildrenAdjustState next_y = GetNextAdjustChildrenState(
        after_children_onupdate, m_children_adjust_y_state, m_children_adjust_y);
    if (next_x == m_children_adjust_x_state && next_y == m_children_adjust_y_state) return;
    const ChildrenAdjust mode_x = Known(m_children_adjust_x), mode_y = Known(m_children_adjust_y);
    v4 max_size = kZero, total = kZero;
    uint32_t n = 0, fit_x = 0, fit_y = 0;
    for (Widget* c : ChildArray()) {
        if (!IsLaidOut(c)) continue;
        // Lets OnUpdate_core lay out the box although some children are still preparing, so that
        // the layout can follow the animation.
        if (after_children_onupdate && (c->FindAnim(ANIM_MOVE) || c->FindAnim(ANIM_SIZE)))
            m_anim_in_progress = true;
        v4 s = c->GetSize(GET_CURRENT);
        // Children to be fitted count as 0 here, because their size is the result of this pass and
        // must not feed into it. The total is then the room taken by the other children.
        if (c->m_adjust_x == ADJUST_PARENT || mode_x == CHILDREN_ADJUST_FIT) {
            s.set_at(0, 0);
            ++fit_x;
        }
        if (c->m_adjust_y == ADJUST_PARENT || mode_y == CHILDREN_ADJUST_FIT) {
            s.set_at(1, 0);
            ++fit_y;
        }
        max_size = Max(max_size, s);
        total = total + s;
        ++n;
    }
    // An axis whose state does not move is passed as NONE, so that a step taken for the other axis
    // does not repeat its sizing. Children with ADJUST_PARENT are fitted on both axes all the
    // same.
    const ChildrenAdjust pass_x =
        next_x != m_children_adjust_x_state ? mode_x : CHILDREN_ADJUST_NONE;
    const ChildrenAdjust pass_y =
        next_y != m_children_adjust_y_state ? mode_y : CHILDREN_ADJUST_NONE;
    // Sizing a child may run other widget code, so this walks the child list and not the array,
    // which a later ChildArray call may refill.
    for (Widget* c : m_children)
        if (IsLaidOut(c)) AdjustChildSize(c, max_size, total, n, fit_x, fit_y, pass_x, pass_y);
    // Stored only now, because AdjustChildSize picks its branch by the state being left.
    m_children_adjust_x_state = next_x;
    m_children_adjust_y_state = next_y;
}

// Largest extent a child can have at `pos` without crossing a margin, given which of its points
// lies there. For a box of 200, offset 0 and margins 10 and 20, the lines are at -90 and 80. A
// child centred at 0 gets 2 * min(90, 80) = 160, and one with its near edge at -90 gets 170. A
// position beyond a line gives a negative result, which AdjustChildSize raises to 0.
float Box::GetFitSize(uint32_t align, float pos, float box_size, float box_origin_offset,
                      float margin1_size, float margin2_size) const {
    const float line1 = box_origin_offset - box_size / 2 + margin1_size;
    const float line2 = box_origin_offset + box_size / 2 - margin2_size;
    switch (align) {
        case 0:
            return 2 * std::min(pos - line1, line2 - pos);
        case 1:
            return line2 - pos;
        case 2:
            return pos - line1;
        default:
            return box_size;
    }
}

// Works out size and adjust codes for both axes first and applies them at the end, so that the
// child is touched only if something differs.
void Box::AdjustChildSize(Widget* w, const v4& max_child_size, const v4& total_child_size,
                          uint32_t num_children, uint32_t num_fit_children_x,
                          uint32_t num_fit_children_y, ChildrenAdjust children_adjust_x,
                          ChildrenAdjust children_adjust_y) {
    v4 new_size = w->GetSize(GET_CURRENT);
    const v4 pos = w->GetPos(GET_CURRENT, nullptr, kZero);
    const uint32_t adjust[2] = {w->m_adjust_x, w->m_adjust_y};
    uint32_t new_adjust[2] = {adjust[0], adjust[1]};
    const uint32_t align[2] = {w->m_align_x, w->m_align_y};
    const uint32_t anchor[2] = {w->m_anchor_x, w->m_anchor_y};
    const ChildrenAdjust modes[2] = {children_adjust_x, children_adjust_y};
    const ChildrenAdjustState states[2] = {m_children_adjust_x_state, m_children_adjust_y_state};
    const float fixed[2] = {m_children_width, m_children_height};
    const uint32_t fits[2] = {num_fit_children_x, num_fit_children_y};
    const uint32_t own_adjust[2] = {m_adjust_x, m_adjust_y};
    const LayoutType stack_type[2] = {LAYOUT_HORIZONTAL, LAYOUT_VERTICAL};
    const float margin1[2] = {m_layout_vars.left_margin, m_layout_vars.bottom_margin};
    const float margin2[2] = {m_layout_vars.right_margin, m_layout_vars.top_margin};
    for (int axis = 0; axis < 2; ++axis) {
        // A child that asks for its parent's size is fitted whatever mode the box has.
        bool fit_child = adjust[axis] == ADJUST_PARENT;
        if (!fit_child) {
            switch (modes[axis]) {
                case CHILDREN_ADJUST_CONTENT_MAX:
                    // Here the child goes back to its own content size, so that the next step can
                    // compare natural sizes. The step out of WAIT then gives each child the
                    // largest of them and pins it with ADJUST_NONE, or its content would size it
                    // again. The step out of SET changes nothing.
                    if (states[axis] == CHILDREN_ADJUST_INIT) {
                        new_adjust[axis] = ADJUST_CONTENT;
                    } else if (states[axis] == CHILDREN_ADJUST_WAIT) {
                        new_size.set_at(axis, max_child_size.at(axis));
                        new_adjust[axis] = ADJUST_NONE;
                    }
                    break;
                case CHILDREN_ADJUST_FIXED:
                    new_size.set_at(axis, fixed[axis]);
                    new_adjust[axis] = ADJUST_NONE;
                    break;
                case CHILDREN_ADJUST_FIT:
                    fit_child = true;
                    break;
                case CHILDREN_ADJUST_MAX:
                    if (states[axis] == CHILDREN_ADJUST_INIT) {
                        new_size.set_at(axis, max_child_size.at(axis));
                        new_adjust[axis] = ADJUST_NONE;
                    }
                    break;
                default:
                    break;
            }
        }
        // A box sized by its content cannot also size its content; fitting here would make each
        // depend on the other.
        if (!fit_child || ContentSized(own_adjust[axis])) continue;
        const bool stacked = m_layout_type == stack_type[axis];
        // In this mode the leftover room goes into the gaps, which ChildrenInfo computes, so there
        // is none to hand to the children.
        if (stacked && m_layout_vars.space_adjust == SPACE_ADJUST_FIT) continue;
        if (stacked) {
            // The room left by the other children, less the gaps, is shared equally. With 300
            // inside, 100 taken, a space of 10 and four children of which two are fitted, each
            // gets (200 - 30) / 2 = 85. The test keeps a zero count out of the division.
            float room = m_layout_size.at(axis) - total_child_size.at(axis);
            if (fits[axis] != 0)
                room = (room - m_layout_vars.space * static_cast<float>(num_children - 1)) /
                       static_cast<float>(fits[axis]);
            new_size.set_at(axis, room);
        } else {
            // The child's position is relative to its anchor, so the box edges must be expressed
            // from the same point: the origin offset for a child anchored at the origin, its own
            // anchor offset otherwise.
            const float origin = anchor[axis] == ANCHOR_PARENT_ORIGIN
                                     ? m_origin_offs.at(axis)
                                     : w->GetAnchorOffset(GET_CURRENT).at(axis);
            new_size.set_at(axis, GetFitSize(align[axis], pos.at(axis), m_size.at(axis), origin,
                                             margin1[axis], margin2[axis]));
        }
    }
    if (new_adjust[0] != adjust[0] || new_adjust[1] != adjust[1])
        w->SetAdjust(new_adjust[0], new_adjust[1], w->m_adjust_z);
    // An overfull box or a child beyond a margin line yields a negative extent; it becomes 0 here.
    new_size = Max(new_size, kZero);
    if (!(new_size == w->GetSize(GET_CURRENT))) w->SetSize_core_force(new_size, kNotifySize);
}

// Reacts once to a change of the box's own adjust codes. FIT has to start over because
// AdjustChildSize skips fitting on content-sized axes and so may have left the children unfitted,
// or may have to stop fitting them.
void Box::UpdateAdjustSize() {
    if (m_adjust_x == m_old_adjust_x && m_adjust_y == m_old_adjust_y) return;
    m_old_adjust_x = m_adjust_x;
    m_old_adjust_y = m_adjust_y;
    if (m_children_adjust_x == CHILDREN_ADJUST_FIT)
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y == CHILDREN_ADJUST_FIT)
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
    MarkDirty();
}

void Box::UpdateAdjustChildSize(Widget* child) {
    // Only widgets flagged by AddToExclusiveList get the plain Widget treatment. The others are
    // sized by AdjustChildSize, and doing both would set their size twice.
    if (child && child->m_parent_protected) Widget::UpdateAdjustChildSize(child);
}

void Box::UpdateSize() {
    graph::DrawObj::EnterSafety();
    Plane::UpdateSize();
    graph::DrawObj::FinishSafety();
    // Fitted extents follow the box size, so they are worked out again after it has been updated.
    if (m_children_adjust_x == CHILDREN_ADJUST_FIT)
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y == CHILDREN_ADJUST_FIT)
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
}

int32_t Box::SetSize_core_force(const v4& v, uint32_t notify_layout) {
    // The minimum wins where the two bounds cross.
    const v4 s = Max(Min(v, m_layout_vars.max_size), m_layout_vars.min_size);
    return Widget::SetSize_core_force(s, notify_layout);
}

// Bounds of the laid-out children at their current sizes and positions. StackChildren can gather
// the same figures while it sums the children, which saves this walk.
void Box::GetBoundary(v4* size, v4* offs) const {
    ChildBounds bounds;
    for (Widget* c : ChildArray())
        if (IsLaidOut(c))
            bounds.Add(m_layout_type, c, c->GetPos(GET_CURRENT, nullptr, kZero),
                       c->GetPosCenter(GET_CURRENT, nullptr, kZero));
    bounds.Get(size, offs);
}

// Takes the measured bounds as the inner size on content-sized axes. An aspect axis scales with
// the other one: bounds of 200 by 100 in a height of 50 give a width of 200 * 50 / 100 = 100. The
// plain content lines come first because the scaling reads the other axis's new value. A zero
// extent there leaves the old size, as the division has no result.
void Box::UpdateLayoutSizePost(const v4& boundary) {
    uint32_t ax = m_adjust_x, ay = m_adjust_y;
    // Two aspect axes would each wait for the other, so both fall back to plain content size.
    if (ax == ADJUST_CONTENT_ASPECT && ay == ADJUST_CONTENT_ASPECT) ax = ay = ADJUST_CONTENT;
    if (ax == ADJUST_CONTENT) m_layout_size.set_at(0, boundary.at(0));
    if (ay == ADJUST_CONTENT) m_layout_size.set_at(1, boundary.at(1));
    if (ax == ADJUST_CONTENT_ASPECT && boundary.at(1) != 0)
        m_layout_size.set_at(0, boundary.at(0) * m_layout_size.at(1) / boundary.at(1));
    if (ay == ADJUST_CONTENT_ASPECT && boundary.at(0) != 0)
        m_layout_size.set_at(1, boundary.at(1) * m_layout_size.at(0) / boundary.at(0));
}

void Box::UpdateBoxSize() {
    GetBoundary(&m_boundary_size, &m_boundary_origin_offs);
    SizeToBoundary();
}

// Expects m_boundary_size and its offset to be up to date. UpdateBoxSize measures them first;
// OnUpdate_core stores them itself when the stacking pass has gathered them.
void Box::SizeToBoundary() {
    UpdateLayoutSizePost(m_boundary_size);
    const v4 margin = MarginSum();
    const LayoutVars& v = m_layout_vars;
    // The limits apply to the box with its margins, so the margins come off before the inner size
    // is clamped. With a minimum of 100, margins of 30 in all and content of 50, the inner size
    // becomes 70 and the box 100. The minimum wins over the maximum.
    const v4 inner = Max(v.min_size - margin, Min(v.max_size - margin, m_layout_size));
    const v4 new_size = Max(kZero, inner + margin);
    if (!(new_size == m_size)) SetSize_core(new_size, kNotifySize);
    // The offset depends on the box size, so it follows the resize. While the origin is being
    // animated the animation's target is corrected and the current offset left alone, so the
    // movement ends in the right place without a jump.
    if (AnimQueue* q = FindAnim(ANIM_ORIGIN)) {
        if (v4* target = q->GetTargetV4(AnimQueue::SLOT_MAIN))
            *target = calc_origin_offset(m_size, *target, m_origin_x, m_origin_y, m_origin_z);
    } else {
        m_origin_offs =
            calc_origin_offset(m_size, m_origin_offs, m_origin_x, m_origin_y, m_origin_z);
    }
    SetUpdateParam(UPDATE_MATRIX_WORLD);
}

// Distance from the centre of the children's bounds to the centre of the inner area when the two
// share an edge. For an inner size of 100 and bounds of 60, code 1 (left or bottom) gives +20 and
// code 2 (right or top) gives -20. Other codes centre one on the other.
float Box::calc_offset(uint32_t orign, float layout_size, float boundary_size) {
    if (orign == 1) return (layout_size - boundary_size) / 2;
    if (orign == 2) return (boundary_size - layout_size) / 2;
    return 0;
}

uint32_t Box::anchor_to_orign(uint32_t anchor) {
    // Codes 1 and 2 mean the same edge in both sets; the rest are treated as the centre.
    return anchor == 1 || anchor == 2 ? anchor : 0;
}

// Offset from the box's origin to its centre. For a horizontal stack with a left origin, an inner
// width of 100 and children spanning 0 to 60, the bounds' centre is at 30 and the edge rule adds
// 20, giving 50.
v4 Box::calc_origin_offset(const v4& size, const v4& offs, uint32_t ox, uint32_t oy, uint32_t) {
    const v4 layout = size - MarginSum();
    // A side effect to keep in mind: stacked positions are laid out from the origin, so the
    // stacking axis is switched to boundary mode for good, whatever was set before.
    if (m_layout_type == LAYOUT_HORIZONTAL) m_layout_vars.boundary_mode_x = true;
    if (m_layout_type == LAYOUT_VERTICAL) m_layout_vars.boundary_mode_y = true;
    v4 b = m_boundary_size, o = m_boundary_origin_offs;
    const bool mode[2] = {m_layout_vars.boundary_mode_x, m_layout_vars.boundary_mode_y};
    const uint32_t origin[2] = {ox, oy};
    for (int axis = 0; axis < 2; ++axis) {
        // Without boundary mode the children do not count: the bounds shrink to a point at the
        // origin, and the given offset is used only if the origin is manual. An inner width of 100
        // with code 1 then gives simply 50.
        if (mode[axis]) continue;
        b.set_at(axis, 0);
        o.set_at(axis, origin[axis] == ORIGIN_MANUAL ? offs.at(axis) : 0.0f);
    }
    return o +
           v4(calc_offset(ox, layout.at(0), b.at(0)), calc_offset(oy, layout.at(1), b.at(1)), 0,
              0) +
           MarginShift();
}

// The counterpart of calc_origin_offset for a child's anchor. A child anchored at the parent's
// origin gets the box's own origin code and, in boundary mode, the children's bounds. Any other
// anchor refers to the inner area alone, so code 2 in an inner width of 100 gives -50 wherever the
// children are.
v4 Box::calc_anchor_offset(const v4& size, const v4& offs, uint32_t ax, uint32_t ay, uint32_t) {
    const v4 layout = size - MarginSum();
    if (ax == ANCHOR_PARENT_ORIGIN && m_layout_type == LAYOUT_HORIZONTAL)
        m_layout_vars.boundary_mode_x = true;
    if (ay == ANCHOR_PARENT_ORIGIN && m_layout_type == LAYOUT_VERTICAL)
        m_layout_vars.boundary_mode_y = true;
    v4 b = m_boundary_size, o = m_boundary_origin_offs;
    const bool mode[2] = {m_layout_vars.boundary_mode_x, m_layout_vars.boundary_mode_y};
    const uint32_t anchor[2] = {ax, ay};
    const uint32_t own_origin[2] = {m_origin_x, m_origin_y};
    uint32_t orign[2];
    for (int axis = 0; axis < 2; ++axis) {
        const bool from_origin = anchor[axis] == ANCHOR_PARENT_ORIGIN;
        orign[axis] = from_origin ? own_origin[axis] : anchor_to_orign(anchor[axis]);
        if (from_origin && mode[axis]) continue;
        b.set_at(axis, 0);
        o.set_at(axis, anchor[axis] == ANCHOR_MANUAL ? offs.at(axis) : 0.0f);
    }
    return o +
           v4(calc_offset(orign[0], layout.at(0), b.at(0)),
              calc_offset(orign[1], layout.at(1), b.at(1)), 0, 0) +
           MarginShift();
}

v4 Box::GetChildrenInfo() {
    // The visit answers false at the first child, so the children are summed and nothing more.
    return ChildrenInfo([](Widget*) { return false; });
}

// Inline, so that what the layouter's visit keeps stays in registers across the children. The
// visit sees the summed children in order until it answers false; the rest are only summed.
template <class Visit>
__attribute__((always_inline)) inline v4 Box::ChildrenInfo(Visit visit) {
    // Brings the inner size up to date first, since the spacing below is divided out of it.
    UpdateLayoutSizePre(true);
    v4 total = kZero;
    int n = 0;
    // A child that is not laid out adds neither to the sum nor to the number of gaps.
    auto add = [&](Widget* c) {
        if (!IsLaidOut(c)) return false;
        total = total + c->GetSize(GET_CURRENT);
        ++n;
        return true;
    };
    const std::vector<Widget*>& children = ChildArray();
    auto it = children.begin();
    while (it != children.end()) {
        Widget* c = *it++;
        // A child is summed before it is visited, so the one that stops the visit is already in
        // the total and the second loop goes on after it.
        if (add(c) && !visit(c)) break;
    }
    while (it != children.end()) add(*it++);
    LayoutVars& v = m_layout_vars;
    const int axis = m_layout_type == LAYOUT_HORIZONTAL ? 0
                     : m_layout_type == LAYOUT_VERTICAL ? 1
                                                        : -1;
    // Without a stacking axis there are no gaps to add, so the plain sum is returned.
    if (axis < 0) return total;
    // Lanes by constant index, so that the sum stays in a register while the children are added.
    const float summed = axis == 0 ? total.at(0) : total.at(1);
    const uint32_t own = axis == 0 ? m_adjust_x : m_adjust_y;
    // Spreads the leftover room over the gaps and stores the result as the box's spacing. An inner
    // size of 300 with four children totalling 190 gives floor(110 / 3) = 36. Children totalling
    // 310 give floor(-10 / 3) = -4, so they overlap. With one child there is no gap to divide by.
    if (v.space_adjust == SPACE_ADJUST_FIT && n > 1 && (own == ADJUST_NONE || own == ADJUST_PARENT))
        v.space = std::floor((m_layout_size.at(axis) - summed) / static_cast<float>(n - 1));
    if (n > 1) {
        const float spaced = summed + v.space * static_cast<float>(n - 1);
        if (axis == 0)
            total.set_at(0, spaced);
        else
            total.set_at(1, spaced);
    }
    return total;
}

// Contiguous copy of the child list, rebuilt on first use after a change. ReorderChild,
// RemoveChild and RegisterChild mark it stale, and any new way to change the list must do so too.
// A later call may refill the vector, so iterators into it should not be kept across a change of
// the children.
const std::vector<Widget*>& Box::ChildArray() const {
    if (m_child_array_stale) {
        m_child_array.assign(m_children.begin(), m_children.end());
        m_child_array_stale = false;
    }
    return m_child_array;
}

bool Box::ReorderChild(Widget* obj, Widget* sibling) {
    const bool reordered = Plane::ReorderChild(obj, sibling);
    m_child_array_stale = true;
    return reordered;
}

bool Box::RemoveChild(Widget* obj) {
    const bool removed = Plane::RemoveChild(obj);
    // Nothing was removed, so the array still matches and no adjustment has to start over.
    if (!removed) return removed;
    m_child_array_stale = true;
    // The removed child may have been the largest one or have taken a share of the room, so the
    // others need new sizes. NONE is left out because Update resets that state itself.
    if (m_children_adjust_x != CHILDREN_ADJUST_NONE)
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y != CHILDREN_ADJUST_NONE)
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
    ChangeState(STATE_PREPARE, -1);
    return removed;
}

// A new child has not been through the adjustment yet, so the sequence starts over for all of them
// and the box returns to preparing.
void Box::RegisterChild(Widget* obj, Widget* sibling) {
    Plane::RegisterChild(obj, sibling);
    m_child_array_stale = true;
    if (m_children_adjust_x != CHILDREN_ADJUST_NONE)
        m_children_adjust_x_state = CHILDREN_ADJUST_INIT;
    if (m_children_adjust_y != CHILDREN_ADJUST_NONE)
        m_children_adjust_y_state = CHILDREN_ADJUST_INIT;
    ChangeState(STATE_PREPARE, -1);
}

// The box is ready only if its plane is, no child is preparing, the layout is clean and both axes
// have finished adjusting. Any of these keeps it in STATE_PREPARE.
uint32_t Box::CheckState() {
    const uint32_t plane = Plane::CheckState();
    if (plane != STATE_READY) return plane;
    if (m_prepare_children > 0 || IsLayouterDirty() ||
        m_children_adjust_x_state != CHILDREN_ADJUST_DONE ||
        m_children_adjust_y_state != CHILDREN_ADJUST_DONE)
        return STATE_PREPARE;
    return STATE_READY;
}

uint32_t Box::ChangeState(uint32_t state, int32_t ev_type) {
    // Runs on each entry into STATE_READY, not just the first, and undoes the Hide of the
    // constructor. It comes before the base call so that m_state is still the old state in the
    // comparison.
    if (state != m_state && state == STATE_READY) Show(nullptr, true);
    return Plane::ChangeState(state, ev_type);
}

// One layout run: place the children, then size the box around them. The early returns leave
// m_dirty set, so a layout that has to wait is tried again on a later update.
int32_t BoxLayouter::OnUpdate_core() {
    if (!m_dirty || !m_widget) return 0;
    m_widget->ChangeState(Widget::STATE_PREPARE, -1);
    m_box = m_widget->IsInherit(Box::TypeName()) ? static_cast<Box*>(m_widget) : nullptr;
    // A box left without a layouter never reaches here; a layouter bound elsewhere waits.
    if (!m_box) return 0;
    // Children still preparing have no final size, so the layout waits for them, unless
    // AdjustChildrenSize has found a child moving or resizing by animation.
    if (!m_box->m_anim_in_progress && m_box->m_prepare_children > 0) return 0;
    // Cleared before each run, because only StackChildren sets it; a bound left from an earlier
    // run must not be taken for this one.
    m_measured = false;
    DoLayout();
    if (m_measured) {
        m_bounds.Get(&m_box->m_boundary_size, &m_box->m_boundary_origin_offs);
        m_box->SizeToBoundary();
    } else {
        m_box->UpdateBoxSize();
    }
    // Cleared last, so that a mark set on this layouter by its own placing and sizing does not ask
    // for another run.
    m_dirty = 0;
    return 0;
}

namespace {
// The box's alignment overrides the child's unless the box leaves it manual.
uint32_t Pick(uint32_t box_align, uint32_t own) {
    return box_align == Widget::ALIGN_MANUAL ? own : box_align;
}
}  // namespace

void BoxLayouter::AlignChildren() {
    const Box::LayoutVars& v = m_box->GetLayoutVars();
    for (Widget* c : m_box->m_children) {
        if (!Box::IsLaidOut(c)) continue;
        c->SetAlign(Pick(v.children_align_x, c->m_align_x), Pick(v.children_align_y, c->m_align_y),
                    c->m_align_z, nullptr);
    }
}

namespace {

// A stacked child's anchor codes: its own with the stacking axis at the box's origin. False
// when it has them already.
template <int axis>
bool StackAnchor(const Widget* c, uint32_t anchor[3]) {
    anchor[0] = c->m_anchor_x;
    anchor[1] = c->m_anchor_y;
    anchor[2] = c->m_anchor_z;
    if (anchor[axis] == Widget::ANCHOR_PARENT_ORIGIN) return false;
    anchor[axis] = Widget::ANCHOR_PARENT_ORIGIN;
    return true;
}

// A stacked child's alignment: the start edge on the stacking axis, the box's children
// alignment on the other unless that is manual, its own on z. False when it has it already.
template <int axis>
bool StackAlign(const Widget* c, uint32_t start_edge, const uint32_t children_align[2],
                uint32_t align[3]) {
    const uint32_t own[2] = {c->m_align_x, c->m_align_y};
    align[axis] = start_edge;
    align[1 - axis] = Pick(children_align[1 - axis], own[1 - axis]);
    align[2] = c->m_align_z;
    // The z code is copied from the child and cannot differ, so it is not compared.
    return own[0] != align[0] || own[1] != align[1];
}

// Whether a child has the codes StackAnchor and StackAlign give already: the two checks in
// fewer steps, as the settled layout makes them for every child. `cross_align` is the box's
// children alignment across the stacking axis, `cross_mask` 0 where that is manual (the
// child keeps its own) and all ones otherwise.
template <int axis, uint32_t start_edge>
bool HasStackCodes(const Widget* c, uint32_t cross_align, uint32_t cross_mask) {
    // Only the anchor on the stacking axis matters, since StackAnchor leaves the other two as they
    // are.
    const uint32_t anchor = axis == 0 ? c->m_anchor_x : c->m_anchor_y;
    const uint32_t along = axis == 0 ? c->m_align_x : c->m_align_y;
    const uint32_t across = axis == 0 ? c->m_align_y : c->m_align_x;
    // The differences in one word, so that the three take one branch.
    return ((anchor ^ Widget::ANCHOR_PARENT_ORIGIN) | (along ^ start_edge) |
            ((across ^ cross_align) & cross_mask)) == 0;
}

}  // namespace

// Places the laid-out children one after another from the box's origin. `step` is the direction
// along the axis, +1 or -1. The children are summed first, because the start position depends on
// their whole extent, then placed in order by a running cursor. The outcome is m_bounds and
// m_measured, which tell OnUpdate_core whether the box still has to be measured.
template <int axis>
void BoxLayouter::StackChildren(float step) {
    // Edge codes as the origin and align codes name them.
    constexpr uint32_t start_edge = axis == 0 ? Widget::ALIGN_LEFT : Widget::ALIGN_TOP;
    constexpr uint32_t far_edge = axis == 0 ? Widget::ALIGN_RIGHT : Widget::ALIGN_BOTTOM;
    const Box::LayoutVars& v = m_box->GetLayoutVars();
    const uint32_t children_align[2] = {v.children_align_x, v.children_align_y};
    const uint32_t cross_align = children_align[1 - axis];
    const uint32_t cross_mask = cross_align == Widget::ALIGN_MANUAL ? 0 : ~0u;
    constexpr uint32_t notify = Widget::LAYOUT_NOTIFY_ALL | Widget::LAYOUT_FACTOR_POS;
    // While every child has its stacking codes already (and the box has no placement function
    // of its own), placing a child runs SetPos_core alone, which at most stores its new centre,
    // seen by no other child. So the summing pass checks the codes, reads all that placing
    // needs and measures each child as it will stand when it does not move; the placing pass
    // then only compares the stacking component. From the first child without its codes on
    // (setting them may end animations, whose callbacks reach anything) each child is handled
    // in turn, and the box measured afterwards.
    // The measuring takes the layout type as a constant; a box of another type (its layouter
    // handed to it by hand) is handled child by child.
    constexpr Box::LayoutType type = axis == 0 ? Box::LAYOUT_HORIZONTAL : Box::LAYOUT_VERTICAL;
    const bool settled = !m_box->m_set_child_pos_func && m_box->GetLayoutType() == type;
    Box::ChildBounds bounds;
    // Room for every child, so that filling them in the loop stays plain stores.
    if (m_stacked.size() < m_box->m_children.size()) {
        // The buffers only grow, and not while the loops run, so the raw pointers below stay
        // valid. Entries past `next` are left from earlier runs and must not be read.
        m_stacked.resize(m_box->m_children.size());
        m_placing.resize(m_box->m_children.size());
    }
    Widget** const stacked = m_stacked.data();
    Widget** next = stacked;
    math::vec4f* placing = m_placing.data();
    Widget* unsettled = nullptr;
    // The lanes of a placing record: the turned align offset and centre on the stacking axis
    // where interleaving the two vectors puts them, and the extent.
    constexpr int kShift = 2 * axis, kCentre = 2 * axis + 1, kExtent = 2 - 2 * axis;
    auto read = [&](Widget * c, auto free) __attribute__((always_inline)) {
        // SetPos_core of GetPos with the stacking component replaced: the child is aligned (on
        // the stacking axis), so its new centre is that position plus `shift`. A free child's
        // local matrix is known to be up to date.
        const v4 shift = free ? c->m_local_matrix * c->GetAlignOffsetToCenter(Widget::GET_CURRENT)
                              : c->GetAlignOffsetToRotatedCenter(Widget::GET_CURRENT);
        const v4 centre = c->m_pos;
        const v4 pos = centre - shift;
        // The other components of that centre: GetPos's with w 1, plus `shift`.
        constexpr math::vec4i kRest = {axis == 0 ? 0 : -1, axis == 1 ? 0 : -1, -1, 0};
        constexpr math::vec4i kOneInW = {0, 0, 0, 0x3F800000};
        // Subtracting the shift and adding it back may round to a slightly different value, and w
        // is rebuilt as 1 plus the shift's. The comparison below therefore asks whether placing
        // would change the centre in any lane but the stacking one.
        const math::vec4f rest = reinterpret_cast<math::vec4f>(
                                     (reinterpret_cast<math::vec4i>(pos.mVec) & kRest) | kOneInW) +
                                 shift.mVec;
        const v4& size = c->GetSize(Widget::GET_CURRENT);
        // Gives {shift.x, centre.x, shift.y, centre.y}. The extent then overwrites the shift of
        // the other axis, which placing does not need: lane 2 when stacking along x, lane 0 when
        // stacking along y.
        math::vec4f record = math::detail::shuffle<0, 4, 1, 5>(shift.mVec, centre.mVec);
        record[kExtent] = size.at(axis);
        // Placing moves another component: no cursor gives this centre back.
        if ((_mm_movemask_ps(reinterpret_cast<__m128>(rest == centre.mVec)) | (1 << axis)) != 0xF)
            [[unlikely]]
            record[kCentre] = std::numeric_limits<float>::quiet_NaN();
        *placing++ = record;
        *next++ = c;
        if constexpr (free)
            bounds.AddFree(size, centre);
        else
            bounds.Add(type, c, pos, centre);
    };
    // The box's children alignment across is a constant of the loop, so that a box without
    // one checks nothing for it (a constant, as the check outlives the call that makes it).
    auto check = [&](auto any_cross) {
        constexpr bool cross = decltype(any_cross)::value;
        return [&](Widget * c) __attribute__((always_inline)) {
            const uint32_t along = axis == 0 ? c->m_align_x : c->m_align_y;
            const uint32_t across = axis == 0 ? c->m_align_y : c->m_align_x;
            const uint32_t across_adjust = axis == 0 ? c->m_adjust_y : c->m_adjust_x;
            // Anchored at the box's origin on both axes (the two anchors compare as one byte)
            // with the other stacking codes on, not sized by the box across, and with its
            // local matrix up to date, as most are.
            const bool free = !(c->m_update_flag & Widget::UPDATE_MATRIX_LOCAL) &&
                              c->m_anchor_x == Widget::ANCHOR_PARENT_ORIGIN &&
                              c->m_anchor_y == Widget::ANCHOR_PARENT_ORIGIN &&
                              along == start_edge && (!cross || across == cross_align) &&
                              across_adjust != Widget::ADJUST_PARENT;
            if (__builtin_expect(free, 1)) {
                read(c, std::true_type{});
            } else if (HasStackCodes<axis, start_edge>(c, cross_align, cross_mask)) {
                read(c, std::false_type{});
            } else {
                // Answering false ends the visit, so no later child is recorded; the last loop
                // takes over from this one.
                unsettled = c;
                return false;
            }
            return true;
        };
    };
    const v4 total = !settled     ? m_box->GetChildrenInfo()
                     : cross_mask ? m_box->ChildrenInfo(check(std::true_type{}))
                                  : m_box->ChildrenInfo(check(std::false_type{}));
    uint32_t origin[3];
    m_box->GetOrigin(origin[0], origin[1], origin[2]);
    const float extent = total.at(axis);
    // The extent includes the gaps. Two children of 50 with a space of 10 make 110, so stacking
    // downwards (step -1) from a centre origin starts at 55: the first child's top is at 55, the
    // second's at -5, and its bottom at -55. An origin at the start edge begins at 0, one at the
    // far edge at 110.
    float cursor = origin[axis] == start_edge ? 0.0f
                   : origin[axis] == far_edge ? -step * extent
                                              : -step * extent / 2;
    bool moved = false;
    // Taken after the summing, because ChildrenInfo may have computed a new spacing, and the
    // cursor has to use the same gaps as the extent.
    const float space = v.space;
    const math::vec4f* record = m_placing.data();
    // Covers just the children recorded by the visit: none when the box is not settled, and those
    // before `unsettled` when there is one.
    for (Widget** it = stacked; it != next; ++it, ++record) {
        // An aligned child's centre should be the cursor plus its shift. With the cursor at 0 and
        // a shift of 20, a centre of 20 is left alone and one of 25 is moved. A NaN centre is
        // unequal to everything, so a child marked that way is always placed.
        if (cursor + (*record)[kShift] != (*record)[kCentre]) [[unlikely]] {
            v4 pos = (*it)->GetPos(Widget::GET_CURRENT, nullptr, kZero);
            pos.set_at(axis, cursor);
            (*it)->SetPos_core(pos, notify);
            moved = true;
        }
        // The gap is added after the last recorded child too, so the cursor already stands where
        // the unsettled child begins.
        cursor += step * ((*record)[kExtent] + space);
    }
    // A child that moved is measured again with the others.
    m_measured = settled && !unsettled && !moved;
    m_bounds = bounds;
    if (settled && !unsettled) return;
    // Goes on at the first child without its stacking codes, with the cursor where the loop above
    // left it. If the box was not settled, it starts at the first child with the cursor still at
    // its start.
    auto it = m_box->m_children.begin();
    const auto end = m_box->m_children.end();
    if (unsettled) it = std::find(it, end, unsettled);
    for (; it != end; ++it) {
        Widget* c = *it;
        if (!Box::IsLaidOut(c)) continue;
        uint32_t codes[3];
        // Anchor and alignment are set before the position is read, since the position is relative
        // to both. Reading it earlier would carry the old alignment's offset into the components
        // that are kept.
        if (StackAnchor<axis>(c, codes)) c->SetAnchor(codes[0], codes[1], codes[2], nullptr);
        if (StackAlign<axis>(c, start_edge, children_align, codes))
            c->SetAlign(codes[0], codes[1], codes[2], nullptr);
        v4 pos = c->GetPos(Widget::GET_CURRENT, nullptr, kZero);
        pos.set_at(axis, cursor);
        m_box->SetChildPos(c, pos);
        // The size is read again here, after the child has been given its codes and position, in
        // case that changed it.
        cursor += step * (c->GetSize(Widget::GET_CURRENT).at(axis) + v.space);
    }
}

// The y axis points up, so stacking from the top counts downwards.
void BoxLayouter::VerticalLayout() {
    StackChildren<1>(-1.0f);
}

void BoxLayouter::HorizontalLayout() {
    StackChildren<0>(1.0f);
}

}  // namespace quv::ui
