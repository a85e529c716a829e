// Box: readiness, size bounds, the children adjustments, fit sizes, spacing, the exclusive
// list and the three layouters for every origin.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "widget/w_box.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Box;
using quv::ui::Widget;

const v4 kZero(0, 0, 0, 0);

// A child that sizes itself to a content width while content-adjusted on x.
struct Content : Widget {
    Content(Widget* parent, float w, float h, float content = 0)
        : Widget(parent, nullptr), m_content(content) {
        SetSize(v4(w, h, 0, 0));
    }
    // Replaces the width only and carries the current height over. It does nothing once m_adjust_x
    // is no longer ADJUST_CONTENT, which lets a width given by the box stay in place.
    void UpdateAdjustSize() override {
        if (m_adjust_x == ADJUST_CONTENT && m_content > 0)
            SetSize_core(v4(m_content, m_size.at(1), 0, 0), 0);
    }
    float m_content;
};

// Stands in for the frame loop: each frame is an update pass followed by its post pass, on the box
// alone. Tests whose result needs more than one round ask for more frames.
void Frame(Box& box, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        box.OnUpdate();
        box.OnUpdatePost();
    }
}
float Width(Widget* w) {
    return w->GetSize(Widget::GET_CURRENT).at(0);
}
float PosX(Widget* w) {
    return w->GetPos(Widget::GET_CURRENT, nullptr, kZero).at(0);
}
float PosY(Widget* w) {
    return w->GetPos(Widget::GET_CURRENT, nullptr, kZero).at(1);
}

// A new box has alpha 0, and its first finished layout makes it ready and raises the alpha to 1.
// It has no children here, so the minimum of 30 by 20 alone decides its size.
TEST(Box, HiddenUntilTheFirstLayoutAndSizedToItsMinimum) {
    Box box(nullptr, nullptr);
    EXPECT_EQ(box.m_show_alpha, 0.0f);
    Box::LayoutVars vars = box.GetLayoutVars();
    vars.min_size = v4(30, 20, 0, 0);
    box.SetLayoutVars(vars);
    Frame(box);
    EXPECT_EQ(box.m_state, Widget::STATE_READY);
    EXPECT_EQ(box.m_show_alpha, 1.0f);
    EXPECT_EQ(Width(&box), 30.0f);
    EXPECT_EQ(box.GetSize(Widget::GET_CURRENT).at(1), 20.0f);
    // Identical variables change nothing.
    box.SetLayoutVars(box.GetLayoutVars());
    EXPECT_EQ(box.m_state, Widget::STATE_READY);
}

TEST(Box, ChildrenAddedWhileHiddenShowWithTheBox) {
    Box box(nullptr, nullptr);
    auto* child = new Widget(&box);  // joins a hidden box: its accumulated alpha is 0
    child->SetSize(v4(10, 10, 0, 0));
    EXPECT_EQ(child->m_show_a_sum, 0.0f);
    // Two frames are allowed here, one more than the empty box above needs to become ready, before
    // the child's accumulated alpha is expected to follow the box from 0 to 1.
    Frame(box, 2);
    ASSERT_EQ(box.m_state, Widget::STATE_READY);
    EXPECT_EQ(child->m_show_a_sum, 1.0f);
}
// The layouter's address tells whether it was replaced: asking for the type the box already has
// must leave the same object. An unknown type such as 7 is stored as given, yet the box still gets
// a layouter, which behaves like the manual one and leaves the child at (33, 44).
TEST(Box, LayoutTypeReplacesTheLayouterOnlyOnChange) {
    Box box(nullptr, nullptr);
    quv::ui::Layouter* first = box.m_layouter;
    box.SetLayoutType(Box::LAYOUT_MANUAL);
    EXPECT_EQ(box.m_layouter, first);
    box.SetLayoutType(static_cast<Box::LayoutType>(7));
    EXPECT_EQ(box.GetLayoutType(), 7u);
    ASSERT_NE(box.m_layouter, nullptr);
    Content* c = new Content(&box, 10, 10);
    c->SetPos(v4(33, 44, 0, 1));
    Frame(box);
    EXPECT_EQ(PosX(c), 33.0f);  // the manual layouter only aligns
    EXPECT_EQ(PosY(c), 44.0f);
}

// On x, 100 is cut to the maximum 20 and then raised to the minimum 50; on y, 10 is raised to 50.
// The depth of 5 becomes 0, the value both bounds have in that lane. The adjustments are off so
// that the given size is what gets bounded.
TEST(Box, MinimumBeatsMaximum) {
    Box box(nullptr, nullptr);
    Box::LayoutVars vars = box.GetLayoutVars();
    vars.min_size = v4(50, 50, 0, 0);
    vars.max_size = v4(20, 20, 0, 0);
    box.SetLayoutVars(vars);
    box.SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    box.SetSize(v4(100, 10, 5, 0));
    EXPECT_EQ(box.GetSize(Widget::GET_CURRENT), v4(50, 50, 0, 0));
}

// A fixed width reaches the plain children only: one that follows its parent and one on the
// exclusive list are passed over. The excluded child keeps its 40.
TEST(Box, FixedChildWidth) {
    Box box(nullptr, nullptr);
    Content* a = new Content(&box, 10, 10);
    Content* b = new Content(&box, 20, 10);
    Content* fit = new Content(&box, 30, 10);
    fit->SetAdjust(Widget::ADJUST_PARENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    Content* excluded = new Content(&box, 40, 10);
    box.AddToExclusiveList(excluded);
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_FIXED, 80);
    Frame(box);
    EXPECT_EQ(Width(a), 80.0f);
    EXPECT_EQ(Width(b), 80.0f);
    EXPECT_EQ(a->m_adjust_x, Widget::ADJUST_NONE);
    EXPECT_EQ(Width(excluded), 40.0f);
    EXPECT_NE(Width(fit), 80.0f);
    // The mode stays the same and only the width differs, and that alone must make the box apply
    // it again.
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_FIXED, 90);
    Frame(box);
    EXPECT_EQ(Width(a), 90.0f);
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_NONE, 90);
    box.SetChildrenAdjustY(Box::CHILDREN_ADJUST_NONE, 0);
    Frame(box);
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_NONE, 100);  // stored, nothing re-run
    // With the mode already NONE, a new width is only remembered. No frame runs between storing it
    // and the last check, so a box that had asked for a new layout would no longer be READY. The
    // mode output is optional and is passed as null here.
    float w = 0;
    box.GetChildrenAdjustX(nullptr, &w);
    EXPECT_EQ(w, 100.0f);
    EXPECT_EQ(box.m_state, Widget::STATE_READY);
}

// The contents are 40, 70 and 55, so every child ends at 70. The children must also end at
// ADJUST_NONE: left on ADJUST_CONTENT, UpdateAdjustSize would take the first and third back to 40
// and 55.
TEST(Box, ContentMaxGivesEveryChildTheWidestContent) {
    Box box(nullptr, nullptr);
    std::vector<Content*> kids;
    for (float content : {40.0f, 70.0f, 55.0f}) kids.push_back(new Content(&box, 5, 10, content));
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_CONTENT_MAX, 0);
    Frame(box);
    // The adjustment takes two frames to finish: the first leaves it at SET with the widths
    // already in place, and the second moves it on to DONE.
    EXPECT_EQ(box.GetChildrenAdjustStateX(), Box::CHILDREN_ADJUST_SET);
    for (Content* c : kids) {
        EXPECT_EQ(Width(c), 70.0f);
        EXPECT_EQ(c->m_adjust_x, Widget::ADJUST_NONE);
    }
    Frame(box);
    EXPECT_EQ(box.GetChildrenAdjustStateX(), Box::CHILDREN_ADJUST_DONE);
}

// The room left is 300 - 50 - 60 - 2 * 10 = 170, two gaps lying between three children. When the
// spacing takes up the spare room, or the box takes its width from its content, there is no room
// to hand out and the child keeps its own 30.
TEST(Box, ParentAdjustedChildFillsTheRoomOfAHorizontalBox) {
    struct Row {
        const char* name;
        uint32_t space_adjust, box_adjust_x;
        float width;
    } rows[] = {{"shares the room", Box::SPACE_ADJUST_NONE, Widget::ADJUST_NONE, 170},
                {"spacing fits instead", Box::SPACE_ADJUST_FIT, Widget::ADJUST_NONE, 30},
                {"box sized by content", Box::SPACE_ADJUST_NONE, Widget::ADJUST_CONTENT, 30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Box box(nullptr, nullptr);
        box.SetLayoutType(Box::LAYOUT_HORIZONTAL);
        box.SetAdjust(r.box_adjust_x, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
        box.SetSize(v4(300, 100, 0, 0));
        Box::LayoutVars vars = box.GetLayoutVars();
        vars.space = 10;
        vars.space_adjust = static_cast<Box::SpaceAdjust>(r.space_adjust);
        box.SetLayoutVars(vars);
        new Content(&box, 50, 10);
        new Content(&box, 60, 10);
        Content* fit = new Content(&box, 30, 10);
        fit->SetAdjust(Widget::ADJUST_PARENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
        Frame(box);
        EXPECT_EQ(Width(fit), r.width);
    }
}

// Measured from the middle of the box, the inner right edge lies at 200 / 2 - 10 = 90. The child's
// left edge is at -20, so its width becomes 90 + 20 = 110, whatever its own 30 was.
TEST(Box, ParentAdjustedChildOfAVerticalBoxReachesTheInnerEdge) {
    Box box(nullptr, nullptr);
    box.SetLayoutType(Box::LAYOUT_VERTICAL);
    box.SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
    box.SetSize(v4(200, 100, 0, 0));
    Box::LayoutVars vars = box.GetLayoutVars();
    vars.left_margin = vars.right_margin = 10;
    box.SetLayoutVars(vars);
    Content* child = new Content(&box, 30, 10);
    child->SetAdjust(Widget::ADJUST_PARENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    child->SetAlign(Widget::ALIGN_LEFT, Widget::ALIGN_NONE, Widget::ALIGN_NONE);
    child->SetPos(v4(-20, 0, 0, 1));
    Frame(box);
    EXPECT_EQ(Width(child), 110.0f);
}

// The three children take 180 of 300, and the remaining 120 is split over two gaps, 60 each. A
// single child has no gap to fit, so the configured space of 7 must come back unchanged. The
// result is read from the layout variables because fitting writes it there.
TEST(Box, FittedSpacing) {
    struct Row {
        std::vector<float> widths;
        float space;
    } rows[] = {{{50, 60, 70}, 60}, {{50}, 7}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.widths.size());
        Box box(nullptr, nullptr);
        box.SetLayoutType(Box::LAYOUT_HORIZONTAL);
        box.SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
        box.SetSize(v4(300, 10, 0, 0));
        Box::LayoutVars vars = box.GetLayoutVars();
        vars.space = 7;
        vars.space_adjust = Box::SPACE_ADJUST_FIT;
        box.SetLayoutVars(vars);
        for (float w : r.widths) new Content(&box, w, 10);
        Frame(box);
        EXPECT_EQ(box.GetLayoutVars().space, r.space);
    }
}

// The stack is 20 + 30 + 10 + 2 * 5 = 70 high, and y grows upwards. Its top edge is at 0, 70 or 35
// for the top, bottom and centre origin, and each next child starts 25 and then 35 lower.
TEST(Box, VerticalLayoutForEveryOrigin) {
    struct Row {
        uint32_t origin;
        float y[3];
    } rows[] = {{Widget::ORIGIN_TOP, {0, -25, -60}},
                {Widget::ORIGIN_BOTTOM, {70, 45, 10}},
                {Widget::ORIGIN_CENTER, {35, 10, -25}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.origin);
        Box box(nullptr, nullptr);
        box.SetLayoutType(Box::LAYOUT_VERTICAL);
        box.SetOrigin(Widget::ORIGIN_CENTER, r.origin, Widget::ORIGIN_CENTER);
        Box::LayoutVars vars = box.GetLayoutVars();
        vars.space = 5;
        box.SetLayoutVars(vars);
        std::vector<Content*> kids;
        for (float h : {20.0f, 30.0f, 10.0f}) kids.push_back(new Content(&box, 10, h));
        // Set to show what the layout takes over: the vertical anchor is replaced by the parent's
        // origin, while the horizontal anchor, across the stacking, is left alone.
        kids[0]->SetAnchor(Widget::ANCHOR_LEFT, Widget::ANCHOR_TOP, Widget::ANCHOR_CENTER);
        Frame(box);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PosY(kids[i]), r.y[i]) << i;
        EXPECT_EQ(kids[1]->m_align_y, Widget::ALIGN_TOP);
        EXPECT_EQ(kids[0]->m_anchor_y, Widget::ANCHOR_PARENT_ORIGIN);
        EXPECT_EQ(kids[0]->m_anchor_x, Widget::ANCHOR_LEFT);
    }
}

// The row is 40 + 60 = 100 wide, so it starts at 0, -100 or -50 and the second child follows 40
// further right. The excluded child would make it 600 wide if it were counted; it is not, and it
// stays at 7.
TEST(Box, HorizontalLayoutForEveryOrigin) {
    struct Row {
        uint32_t origin;
        float x[2];
    } rows[] = {{Widget::ORIGIN_LEFT, {0, 40}},
                {Widget::ORIGIN_RIGHT, {-100, -60}},
                {Widget::ORIGIN_CENTER, {-50, -10}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.origin);
        Box box(nullptr, nullptr);
        box.SetLayoutType(Box::LAYOUT_HORIZONTAL);
        box.SetOrigin(r.origin, Widget::ORIGIN_CENTER, Widget::ORIGIN_CENTER);
        Content* a = new Content(&box, 40, 10);
        Content* b = new Content(&box, 60, 10);
        Content* excluded = new Content(&box, 500, 10);
        box.AddToExclusiveList(excluded);
        excluded->SetPos(v4(7, 0, 0, 1));
        Frame(box);
        EXPECT_EQ(PosX(a), r.x[0]);
        EXPECT_EQ(PosX(b), r.x[1]);
        EXPECT_EQ(a->m_align_x, Widget::ALIGN_LEFT);
        EXPECT_EQ(PosX(excluded), 7.0f);
    }
}

// ALIGN_MANUAL means that the box does not impose an alignment, so the child's own left alignment
// survives. Another value replaces the child's.
TEST(Box, ChildrenAlignmentOfTheVerticalLayouter) {
    struct Row {
        uint32_t children_align_x, expected;
    } rows[] = {{Widget::ALIGN_MANUAL, Widget::ALIGN_LEFT}, {2, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.children_align_x);
        Box box(nullptr, nullptr);
        box.SetLayoutType(Box::LAYOUT_VERTICAL);
        Box::LayoutVars vars = box.GetLayoutVars();
        vars.children_align_x = r.children_align_x;
        box.SetLayoutVars(vars);
        Content* c = new Content(&box, 10, 10);
        c->SetAlign(Widget::ALIGN_LEFT, Widget::ALIGN_NONE, Widget::ALIGN_NONE);
        Frame(box);
        EXPECT_EQ(c->m_align_x, r.expected);
    }
}

// One unready child holds back the whole layout, not just its own place: a stays at 99 and the box
// in PREPARE through three frames. Once CheckState reports ready, a moves to 0.
TEST(Box, LayoutWaitsForPreparingChildren) {
    Box box(nullptr, nullptr);
    box.SetLayoutType(Box::LAYOUT_HORIZONTAL);
    box.SetOrigin(Widget::ORIGIN_LEFT, Widget::ORIGIN_CENTER, Widget::ORIGIN_CENTER);
    struct Preparing : Content {
        using Content::Content;
        uint32_t CheckState() override { return m_busy ? STATE_PREPARE : STATE_READY; }
        bool m_busy = true;
    };
    Content* a = new Content(&box, 40, 10);
    Preparing* b = new Preparing(&box, 60, 10);
    a->SetPos(v4(99, 0, 0, 1));
    Frame(box, 3);
    EXPECT_EQ(PosX(a), 99.0f);
    EXPECT_EQ(box.m_state, Widget::STATE_PREPARE);
    b->m_busy = false;
    Frame(box, 2);
    EXPECT_EQ(PosX(a), 0.0f);
    EXPECT_EQ(box.m_state, Widget::STATE_READY);
}

// A box whose own placement function does what the box does without one: a box with it
// places and measures each child in turn, so it gives the stacking result to compare with.
struct ProbedBox : Box {
    explicit ProbedBox(bool own_placement) : Box(nullptr, nullptr) {
        // Setting the function is the only difference between the two kinds of box. The flags have
        // to match what the box uses by itself, or the two results would differ for reasons other
        // than the stacking.
        if (own_placement)
            m_set_child_pos_func = [](Box*, Widget* w, v4 pos) {
                w->SetPos_core(pos, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_POS);
            };
    }
    const v4& BoundarySize() const { return m_boundary_size; }
    const v4& BoundaryCentre() const { return m_boundary_origin_offs; }
};

// Bit for bit, so that a zero of the other sign or a NaN with other bits differs too.
void ExpectSame(const v4& ours, const v4& expected, const char* what) {
    // The fourth lane is compared too, because one step below writes a centre whose last lane is
    // 0.5 instead of 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(ours.at(i)), std::bit_cast<uint32_t>(expected.at(i)))
            << what << " [" << i << "]: " << ours.at(i) << " against " << expected.at(i);
}

// Builds the same tree twice, once for each way of placing, puts both through the same changes and
// compares positions, codes, matrices and sizes after each one. The rows cover both stacking
// directions with three origins each, with and without margins and fitted spacing.
TEST(Box, StackingGivesWhatPlacingEachChildInTurnGives) {
    struct Row {
        const char* name;
        Box::LayoutType type;
        uint32_t origin_x, origin_y;
        float top, bottom, left, right;
        uint32_t children_align_x, children_align_y;
        Box::SpaceAdjust space_adjust;
    } rows[] = {
        {"vertical, centred", Box::LAYOUT_VERTICAL, Widget::ORIGIN_CENTER, Widget::ORIGIN_CENTER, 0,
         0, 0, 0, Widget::ALIGN_MANUAL, Widget::ALIGN_MANUAL, Box::SPACE_ADJUST_NONE},
        {"vertical from the top, margins", Box::LAYOUT_VERTICAL, Widget::ORIGIN_LEFT,
         Widget::ORIGIN_TOP, 3, 7, 5, 11, Widget::ALIGN_RIGHT, Widget::ALIGN_MANUAL,
         Box::SPACE_ADJUST_NONE},
        {"vertical from the bottom, fitted space", Box::LAYOUT_VERTICAL, Widget::ORIGIN_RIGHT,
         Widget::ORIGIN_BOTTOM, 2, 2, 1, 4, Widget::ALIGN_LEFT, Widget::ALIGN_MANUAL,
         Box::SPACE_ADJUST_FIT},
        {"horizontal, centred", Box::LAYOUT_HORIZONTAL, Widget::ORIGIN_CENTER,
         Widget::ORIGIN_CENTER, 0, 0, 0, 0, Widget::ALIGN_MANUAL, Widget::ALIGN_MANUAL,
         Box::SPACE_ADJUST_NONE},
        {"horizontal from the right, margins", Box::LAYOUT_HORIZONTAL, Widget::ORIGIN_RIGHT,
         Widget::ORIGIN_TOP, 6, 1, 9, 2, Widget::ALIGN_MANUAL, Widget::ALIGN_TOP,
         Box::SPACE_ADJUST_NONE},
        {"horizontal from the left, fitted space", Box::LAYOUT_HORIZONTAL, Widget::ORIGIN_LEFT,
         Widget::ORIGIN_BOTTOM, 0, 5, 3, 3, Widget::ALIGN_MANUAL, Widget::ALIGN_BOTTOM,
         Box::SPACE_ADJUST_FIT},
    };
    // Children of every kind: plain, hidden, anchored to the box's edges, sized by the box,
    // turned and scaled with an alignment of their own, a box with children, excluded, and one
    // whose centre is written directly (to a value that GetPos and SetPos_core do not give
    // back exactly with its align offset).
    struct Tree {
        // The order of creation is part of the test, since later steps pick children by index: 0
        // is plain, 4 is turned and scaled, 5 is the nested box, 6 is excluded and 7 gets its
        // centre written directly.
        explicit Tree(const Row& r, bool own_placement) : box(own_placement) {
            box.SetLayoutType(r.type);
            box.SetOrigin(r.origin_x, r.origin_y, Widget::ORIGIN_CENTER);
            // Fitting needs a size that does not come from the children, so these rows switch the
            // adjustment off and fix the box at 170 by 150.
            if (r.space_adjust == Box::SPACE_ADJUST_FIT) {
                box.SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
                box.SetSize(v4(170, 150, 0, 0));
            }
            Box::LayoutVars vars = box.GetLayoutVars();
            vars.space = 3;
            vars.space_adjust = r.space_adjust;
            vars.top_margin = r.top;
            vars.bottom_margin = r.bottom;
            vars.left_margin = r.left;
            vars.right_margin = r.right;
            vars.children_align_x = r.children_align_x;
            vars.children_align_y = r.children_align_y;
            box.SetLayoutVars(vars);
            kids.push_back(new Content(&box, 20, 10));
            kids.push_back(new Content(&box, 30, 14));
            kids.back()->Hide(nullptr, false);
            kids.push_back(new Content(&box, 12, 8));
            kids.back()->SetAnchor(Widget::ANCHOR_LEFT, Widget::ANCHOR_TOP, Widget::ANCHOR_CENTER);
            kids.push_back(new Content(&box, 10, 6));
            kids.back()->SetAdjust(Widget::ADJUST_PARENT, Widget::ADJUST_PARENT,
                                   Widget::ADJUST_NONE);
            kids.push_back(new Content(&box, 16, 12));
            kids.back()->SetAlign(Widget::ALIGN_RIGHT, Widget::ALIGN_BOTTOM, Widget::ALIGN_NONE);
            kids.back()->SetRot(v4(0, 0, 0.5f, 0), Widget::ROTATE_ORDER_YXZ);
            kids.back()->SetScale(v4(1.5f, 0.75f, 1, 0));
            kids.back()->SetPos(v4(4.25f, -3.5f, 1, 1));
            Box* inner = new Box(&box, nullptr);
            inner->SetLayoutType(Box::LAYOUT_VERTICAL);
            new Content(inner, 9, 5);
            new Content(inner, 13, 7);
            kids.push_back(inner);
            kids.push_back(new Content(&box, 40, 40));
            box.AddToExclusiveList(kids.back());
            kids.back()->SetPos(v4(1, 2, 0, 1));
            kids.push_back(new Content(&box, 34.0966378f, 27.7656136f));
            kids.back()->SetAlign(Widget::ALIGN_RIGHT, Widget::ALIGN_TOP, Widget::ALIGN_NONE);
        }
        ProbedBox box;
        std::vector<Widget*> kids;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Tree ours(r, false), expected(r, true);
        // The first layout sets the children's codes; the next ones find them set, then a
        // child grows (the later ones move), one is moved by hand, one is scaled by writing
        // its scale, two lose their stacking codes, and centres are written with values that
        // do not come back unchanged through GetPos and SetPos_core, or compare unequal to
        // themselves.
        enum Step {
            // The steps build on one another: both trees live through the whole row, so each step
            // starts from what the earlier ones left. The names below are indexed by these values
            // and must keep the same order.
            FIRST,
            SETTLED,
            GROWN,
            MOVED,
            SCALED,
            REALIGNED,
            REANCHORED,
            ODD_CENTRES,
            NO_NUMBER
        };
        const char* names[] = {"first layout",       "settled",         "a child grows",
                               "a child moved",      "a scale written", "a child realigned",
                               "a child reanchored", "odd centres",     "a centre of no number"};
        // The lane across the stacking direction: x for a vertical box, y for a horizontal one.
        const int across = r.type == Box::LAYOUT_VERTICAL ? 0 : 1;
        for (int step = FIRST; step <= NO_NUMBER; ++step) {
            SCOPED_TRACE(names[step]);
            // Holds child 4's centre from both trees, ours first, taken right after the direct
            // layout. The two frames that follow could change it, so it is saved here and compared
            // after the inner loop.
            v4 laid_out_at_once[2];
            for (Tree* t : {&ours, &expected}) {
                // Writing m_pos directly bypasses the setters, so the local matrix has to be
                // marked stale by hand; otherwise the child could keep a matrix built from the old
                // centre.
                auto write_centre = [](Widget* w, int lane, float value) {
                    w->m_pos.set_at(lane, value);
                    w->SetUpdateParam(Widget::UPDATE_MATRIX_LOCAL);
                };
                // Only the height grows, from 10 to 25. In a vertical box this lengthens the
                // stack; in a horizontal one it changes the extent across it.
                if (step == GROWN) t->kids[0]->SetSize(v4(20, 25, 0, 0));
                if (step == MOVED) {
                    t->kids[4]->SetPos(v4(-6, 8, 0, 1));
                    // Across the stacking axis only, where the layout keeps what GetPos gives.
                    write_centre(t->kids[7], across,
                                 r.type == Box::LAYOUT_VERTICAL ? 121.695679f : 117.144958f);
                }
                if (step == SCALED) {
                    // Laid out at once, before an update pass rebuilds the child's local matrix.
                    t->kids[4]->m_scale = v4(1.25f, 0.5f, 1, 0);
                    t->kids[4]->SetUpdateParam(Widget::UPDATE_MATRIX_LOCAL);
                    // Calls the layouter directly instead of running a frame, because OnUpdatePost
                    // and the box's own update must not come between the written scale and the
                    // layout.
                    t->box.m_layouter->SetDirty(1);
                    t->box.m_layouter->OnUpdate();
                    laid_out_at_once[t == &ours ? 0 : 1] = t->kids[4]->m_pos;
                }
                // Left and bottom: each differs from the stacking alignment or from a children
                // alignment on one axis or the other.
                if (step == REALIGNED)
                    t->kids[0]->SetAlign(Widget::ALIGN_LEFT, Widget::ALIGN_BOTTOM,
                                         Widget::ALIGN_NONE);
                if (step == REANCHORED)
                    t->kids[4]->SetAnchor(Widget::ANCHOR_LEFT, Widget::ANCHOR_TOP,
                                          Widget::ANCHOR_CENTER);
                if (step == ODD_CENTRES) {
                    // A negative zero equals a positive one in an ordinary comparison, so a layout
                    // that skips unchanged positions could lose the sign. The bitwise check in
                    // ExpectSame would show it.
                    write_centre(t->kids[7], across, -0.0f);
                    write_centre(t->kids[0], across, std::numeric_limits<float>::infinity());
                    write_centre(t->kids[7], 3, 0.5f);
                }
                // A NaN is unequal even to itself, so any test for an unchanged position sees a
                // change each time. Only a comparison of bits can find the two trees equal here.
                if (step == NO_NUMBER)
                    write_centre(t->kids[7], across, std::numeric_limits<float>::quiet_NaN());
                // Some of these changes go unnoticed (a centre written directly, an anchor): the
                // box is asked for a layout each time.
                t->box.m_layouter->SetDirty(1);
                Frame(t->box, 2);
            }
            if (step == SCALED)
                ExpectSame(laid_out_at_once[0], laid_out_at_once[1], "centre at once");
            // The comparisons below mean something only when both boxes have finished their
            // layout, so a box that is not ready ends the test.
            ASSERT_EQ(ours.box.m_state, Widget::STATE_READY);
            ASSERT_EQ(expected.box.m_state, Widget::STATE_READY);
            // Goes over every child, including the excluded one and the nested box, which the two
            // ways of placing must also leave alike.
            for (size_t i = 0; i < ours.kids.size(); ++i) {
                SCOPED_TRACE(i);
                ExpectSame(ours.kids[i]->m_pos, expected.kids[i]->m_pos, "centre");
                const Widget &a = *ours.kids[i], &b = *expected.kids[i];
                EXPECT_EQ(
                    (std::vector<uint32_t>{a.m_align_x, a.m_align_y, a.m_anchor_x, a.m_anchor_y}),
                    (std::vector<uint32_t>{b.m_align_x, b.m_align_y, b.m_anchor_x, b.m_anchor_y}))
                    << "alignment and anchor";
                // The matrices are compared through what they do to one point. Its coordinates all
                // differ and are nonzero, so each column counts, and the last 1 brings in the
                // translation.
                ExpectSame(ours.kids[i]->GetLocalMatrix() * v4(1, 2, 3, 1),
                           expected.kids[i]->GetLocalMatrix() * v4(1, 2, 3, 1), "local matrix");
            }
            ExpectSame(ours.box.GetSize(Widget::GET_CURRENT),
                       expected.box.GetSize(Widget::GET_CURRENT), "box size");
            ExpectSame(ours.box.GetLayoutSize(), expected.box.GetLayoutSize(), "layout size");
            ExpectSame(ours.box.m_origin_offs, expected.box.m_origin_offs, "origin offset");
            ExpectSame(ours.box.BoundarySize(), expected.box.BoundarySize(), "boundary size");
            ExpectSame(ours.box.BoundaryCentre(), expected.box.BoundaryCentre(), "boundary centre");
            // In the fitted rows this is the computed spacing, not the 3 set at the start.
            EXPECT_EQ(ours.box.GetLayoutVars().space, expected.box.GetLayoutVars().space);
        }
    }
}

// ChildArray must match the order and content of m_children after each way of changing the list.
// The changes run in sequence on the same widgets, so their order matters: a widget is deleted
// only after its last use.
TEST(Box, ChildArrayFollowsEveryChangeOfTheChildList) {
    Widget::SetBaseDestroyCount(1);
    Box box(nullptr, nullptr), other(nullptr, nullptr);
    Widget plain;
    std::vector<Widget*> w;
    for (int i = 0; i < 6; ++i) w.push_back(new Widget(&box));
    Box* inner = new Box(&box, nullptr);
    new Widget(inner);
    Widget* loose = nullptr;
    const struct {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"a child added", [&] { new Widget(&box); }},
        {"a child added before a sibling",
         [&] { (new Widget(nullptr))->SetParent_core(&box, w[2]); }},
        {"moved behind a sibling", [&] { w[4]->SetBehind_core(w[1]); }},
        {"moved in front of a sibling", [&] { w[0]->SetForward_core(w[3]); }},
        {"one step behind", [&] { w[3]->SetBehindOneStep_core(); }},
        {"one step forward", [&] { w[1]->SetForwardOneStep_core(); }},
        {"to the back", [&] { w[5]->SetBehindMost_core(); }},
        {"to the front", [&] { w[5]->SetForwardMost_core(); }},
        {"reordered by the restructure pass",
         [&] {
             // The call only requests the new order, and the restructure pass carries it out.
             // Without the pass the list would still be the old one.
             w[2]->SetForward(w[5]);
             Widget::UpdateRestruct();
         }},
        {"into the nested box", [&] { w[1]->SetParent_core(inner, nullptr); }},
        {"out of the nested box before a sibling", [&] { w[1]->SetParent_core(&box, w[4]); }},
        {"to another box", [&] { w[3]->SetParent_core(&other, nullptr); }},
        {"back from another box", [&] { w[3]->SetParent_core(&box, w[0]); }},
        {"to a widget that is no box", [&] { w[0]->SetParent_core(&plain, nullptr); }},
        {"to another box by the restructure pass",
         [&] {
             w[4]->SetParent(&other, nullptr, Widget::REORDER_NONE);
             Widget::UpdateRestruct();
         }},
        {"detached",
         [&] {
             // The detached widget has no parent left to delete it, so its address is kept for the
             // delete at the end of the test.
             loose = w[2];
             loose->SetParent_core(nullptr, nullptr);
         }},
        {"destroyed in the destroy pass",
         [&] {
             w[5]->DestroyWidget();
             // DestroyWidget leaves the removal to the destroy pass, so the pass is run here
             // before the lists are compared.
             Widget::UpdateDestroy(&box);
         }},
        {"deleted", [&] { delete w[3]; }},
        {"a nested box deleted with its children",
         [&] {
             delete inner;
             // inner is still read after this change, so it is pointed at a living box instead of
             // the deleted one.
             inner = &other;
         }},
    };
    // Copies the linked list itself, which is the reference that ChildArray is held against.
    auto list_of = [](const Box& b) {
        return std::vector<Widget*>(b.m_children.begin(), b.m_children.end());
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Read first, so that a change the copy misses leaves it as it was.
        for (const Box* b : {&box, &other, inner}) (void)b->ChildArray();
        const auto before = std::vector{list_of(box), list_of(other), list_of(*inner)};
        change.apply();
        // Guards the test itself: a change that altered none of the three lists would let an
        // outdated copy pass.
        EXPECT_NE((std::vector{list_of(box), list_of(other), list_of(*inner)}), before);
        // All three boxes are checked after each change, since moving a child between boxes alters
        // the list it leaves as well as the one it joins.
        for (const Box* b : {&box, &other, inner}) EXPECT_EQ(b->ChildArray(), list_of(*b));
    }
    delete loose;
}

}  // namespace
}  // namespace quv_widget_test
