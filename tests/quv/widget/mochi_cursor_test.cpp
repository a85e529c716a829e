// The mochi cursor: the figure of head, body and tail for pulls and directions, the hidden
// figure, parts replacement, and one cursor per panel and slot through the manager.
#include <gtest/gtest.h>

#include <cmath>

#include "button_fixture.h"
#include "widget/w_mochi_cursor.h"
#include "widget/w_mochi_cursor_param.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::MochiCursor;
using quv::ui::MochiManager;
using quv::ui::Widget;

// A cursor without parent or environment whose parts have known sizes. The half heights of head
// and tail, 20 + 10, make 30 the smallest distance between their centres, which the tests below
// count on. The base constructor has already made the three parts, so they can be sized here.
struct Cursor : MochiCursor {
    Cursor() : MochiCursor(nullptr, nullptr) {
        Part(PARTS_TYPE_HEAD)->SetSize(v4(30, 40, 0, 0));
        Part(PARTS_TYPE_BODY)->SetSize(v4(16, 5, 0, 0));
        Part(PARTS_TYPE_TAIL)->SetSize(v4(30, 20, 0, 0));
    }
    Widget* Part(PartsType t) { return m_parts[t]; }
    v4 Pos(PartsType t) { return Part(t)->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)); }
    float BodyHeight() { return Part(PARTS_TYPE_BODY)->GetSize(GET_CURRENT).at(1); }
    // Reads the turn about z from the tail only; the rotation test compares the head separately.
    float Rot() {
        return Part(PARTS_TYPE_TAIL)->GetRot(GET_CURRENT, nullptr, v4(0, 0, 0, 0), 0).at(2);
    }
    using MochiCursor::UpdateFigure;
};

// The head stays at the first point and the tail goes to the pull's length, but no nearer than 30.
// The body fills the gap: for a pull of 100 it is 100 - 30 = 70 high and its centre lies 20 + 35 =
// 55 from the head. A pull of 10 gives a tail at 30 and a body of height 0 at the head's edge, 20
// away.
TEST(MochiCursor, PullsStretchTheBodyBetweenHeadAndTail) {
    struct Row {
        v2 pull;
        float tail_dist, body_height, body_dist;
    } rows[] = {
        {v2(10, 0), 30, 0, 20},  // pushed out: head and tail touch
        {v2(100, 0), 100, 70, 55},
        {v2(0, -100), 100, 70, 55},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pull.extract_x() + row.pull.extract_y());
        // A new cursor for each row, since a cursor remembers its last direction.
        Cursor c;
        const v2 a(5, 7);
        c.UpdateFigure(a, a + row.pull);
        const v4 head = c.Pos(MochiCursor::PARTS_TYPE_HEAD);
        const v4 tail = c.Pos(MochiCursor::PARTS_TYPE_TAIL);
        const v4 body = c.Pos(MochiCursor::PARTS_TYPE_BODY);
        EXPECT_FLOAT_EQ(head.at(0), 5);
        EXPECT_FLOAT_EQ(head.at(1), 7);
        EXPECT_NEAR(std::hypot(tail.at(0) - 5, tail.at(1) - 7), row.tail_dist, 1e-4f);
        EXPECT_NEAR(std::hypot(body.at(0) - 5, body.at(1) - 7), row.body_dist, 1e-4f);
        EXPECT_FLOAT_EQ(c.BodyHeight(), row.body_height);
    }
}

// Angle 0 belongs to a downward pull, with the tail below the head. The angle equals atan2(x, -y):
// up gives pi, right pi / 2 and left -pi / 2.
TEST(MochiCursor, AllPartsTurnWithThePull) {
    const float pi = 3.14159265f;
    struct Row {
        v2 pull;
        float rot;
    } rows[] = {{v2(0, 50), pi}, {v2(50, 0), pi / 2}, {v2(-50, 0), -pi / 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rot);
        Cursor c;
        c.UpdateFigure(v2(0, 0), row.pull);
        EXPECT_NEAR(c.Rot(), row.rot, 1e-4f);
        EXPECT_NEAR(c.Part(MochiCursor::PARTS_TYPE_HEAD)
                        ->GetRot(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0), 0)
                        .at(2),
                    row.rot, 1e-4f);
    }
}

TEST(MochiCursor, AStillFingerKeepsTheLastDirectionAndAFirstOneHidesTheFigure) {
    Cursor c;
    c.UpdateFigure(v2(0, 0), v2(0, 80));
    c.UpdateFigure(v2(0, 0), v2(0, 0));
    // The zero pull has no direction of its own, so the earlier upward one is used at the smallest
    // distance, 30.
    EXPECT_NEAR(c.Pos(MochiCursor::PARTS_TYPE_TAIL).at(1), 30.0f, 1e-4f);
    EXPECT_EQ(c.BodyHeight(), 0.0f);
    Cursor first;
    first.UpdateFigure(v2(3, 3), v2(3, 3));
    for (auto t :
         {MochiCursor::PARTS_TYPE_HEAD, MochiCursor::PARTS_TYPE_BODY, MochiCursor::PARTS_TYPE_TAIL})
        EXPECT_EQ(first.Part(t)->m_show_alpha, 0.0f) << t;
}

TEST(MochiCursor, PartsReplacementAndAMissingPart) {
    Cursor c;
    Widget* head = c.Part(MochiCursor::PARTS_TYPE_HEAD);
    head->SetPos(v4(12, 34, 0, 1));
    // Passing the current part must not run the replacement, which would destroy the very widget
    // being installed.
    c.SetPartsWidget(MochiCursor::PARTS_TYPE_HEAD, head);  // the current part: nothing
    EXPECT_EQ(c.Part(MochiCursor::PARTS_TYPE_HEAD), head);
    EXPECT_FALSE(head->IsDestroy());
    auto* fresh = new Widget(&c);
    c.SetPartsWidget(MochiCursor::PARTS_TYPE_HEAD, fresh);
    EXPECT_EQ(c.Part(MochiCursor::PARTS_TYPE_HEAD), fresh);
    // The new part takes over the old one's position. The old widget is marked for destruction but
    // can still be queried on the next line.
    EXPECT_EQ(fresh->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(1), 34.0f);
    EXPECT_TRUE(head->IsDestroy());
    c.m_parts[MochiCursor::PARTS_TYPE_BODY] = nullptr;  // a cursor missing a part
    c.UpdateFigure(v2(0, 0), v2(0, 50));
    // With a part missing the figure is left alone; otherwise the pull would have moved the tail
    // to 50.
    EXPECT_EQ(c.Pos(MochiCursor::PARTS_TYPE_TAIL).at(1), 0.0f);
}

class MochiOpen : public ButtonFixture {};

TEST_F(MochiOpen, OneCursorPerPanelAndSlot) {
    // The manager is shared by the whole process and may already hold cursors, so the counts are
    // compared with the size at the start. The reference follows the list as it changes.
    auto& list = MochiManager::GetInstance().m_cursor_list;
    const size_t before = list.size();
    Widget* owner = new Widget(scene);
    MochiCursor::Open(0, 0, owner);
    MochiCursor::Open(0, 0, owner);
    ASSERT_EQ(list.size(), before + 1);
    // New cursors are appended, so the last entry is the one just opened.
    MochiCursor* first = list.back();
    EXPECT_EQ(first->GetParent(), env->GetEnvScene());
    // No mochi gesture listener is attached: the cursor stops at once.
    EXPECT_FALSE(first->IsStarted());
    MochiCursor::Open(0, 1, owner);
    EXPECT_EQ(list.size(), before + 2);
    // The same slot on another panel is a different key and gets its own cursor.
    MochiCursor::Open(2, 0, owner);
    EXPECT_EQ(list.size(), before + 3);
    EXPECT_FALSE(list.back()->IsStarted());
    EXPECT_EQ(MochiManager::GetInstance().Find(0, 1)->m_touch_id, 1u);
    // A widget without an environment opens nothing.
    Widget orphan;
    MochiCursor::Open(1, 5, &orphan);
    EXPECT_EQ(list.size(), before + 3);
    MochiCursor::Close(0, 0);
    // This pair was never opened here, so Close has to cope with finding no cursor.
    MochiCursor::Close(7, 7);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(MochiCursorParam, NamedPartsReplaceThePlaceholders) {
    Cursor c;
    // The widget must be a child of the cursor, because Set looks the names up among the cursor's
    // descendants.
    Widget* head = new Widget(&c);
    head->m_name = quv::IDParam("my_head");
    quv::ui::MochiCursorParam param;
    param.m_parts[MochiCursor::PARTS_TYPE_HEAD] = quv::IDParam("my_head");
    param.m_parts[MochiCursor::PARTS_TYPE_TAIL] = quv::IDParam("nobody");
    Widget* tail = c.Part(MochiCursor::PARTS_TYPE_TAIL);
    param.Attach(&c);
    // A name that matches nothing is not an error: Set still returns 0 and keeps the part already
    // there.
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(c.Part(MochiCursor::PARTS_TYPE_HEAD), head);
    EXPECT_EQ(c.Part(MochiCursor::PARTS_TYPE_TAIL), tail);  // names no descendant: unchanged
    // Detaches the param while the cursor is still alive.
    param.Attach(nullptr);
    EXPECT_STREQ(quv::ui::g_factoryMochiCursor.m_name, "mochi_cursor");
}

}  // namespace
}  // namespace quv_widget_test
