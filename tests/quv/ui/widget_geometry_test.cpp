// Widget geometry: matrices and their parent frames, the core setters' rules, and the align,
// origin and anchor offsets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "test_scene.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

using quv_ui_test::TestScene;

void ExpectV4(const v4& a, float x, float y, float z, float w) {
    EXPECT_NEAR(a.extract_x(), x, 1e-4f);
    EXPECT_NEAR(a.extract_y(), y, 1e-4f);
    EXPECT_NEAR(a.extract_z(), z, 1e-4f);
    EXPECT_NEAR(a.extract_w(), w, 1e-4f);
}

TEST(WidgetGeometry, OffsetFormulas) {
    Widget w;
    const v4 size(100, 40, 0, 0);
    struct Case {
        uint32_t ax, ay, az;
        v4 passed;
        v4 expected;
    } cases[] = {
        {Widget::ALIGN_LEFT, Widget::ALIGN_TOP, Widget::ALIGN_CENTER, v4(9, 9, 9, 7),
         v4(50, -20, 0, 7)},
        {0, 0, 0, v4(9, 9, 9, 7), v4(0, 0, 0, 0)},  // all centre: zero whatever was passed
        {Widget::ALIGN_MANUAL, Widget::ALIGN_TOP, 0, v4(9, 9, 9, 0), v4(9, -20, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax * 100 + c.ay * 10 + c.az);
        v4 r = w.calc_align_offset(size, c.passed, c.ax, c.ay, c.az);
        ExpectV4(r, c.expected.extract_x(), c.expected.extract_y(), c.expected.extract_z(),
                 c.expected.extract_w());
        EXPECT_TRUE(w.calc_origin_offset(size, c.passed, c.ax, c.ay, c.az) == r);
    }
    w.SetOriginOffset_core(v4(3, 4, 5, 0), 0);
    ExpectV4(w.calc_anchor_offset(size, v4(1, 1, 1, 0), 4, 4, 4), 0, 0, 0, 0);
    ExpectV4(w.calc_anchor_offset(size, v4(1, 1, 1, 0), 4, 1, 3), 3, 20, 1, 0);
}

TEST(WidgetGeometry, ParentFramesByAnchorAndFlip) {
    TestScene scene;
    auto* parent = new Widget(&scene);
    parent->SetPos_core(v4(100, 0, 0, 1), 0);
    parent->SetSize_core(v4(200, 100, 0, 0), 0);
    parent->SetOrigin(Widget::ORIGIN_LEFT, 0, 0);  // origin point at the left edge
    auto* child = new Widget(parent);
    child->SetPos_core(v4(10, 0, 0, 7), 0);
    EXPECT_EQ(child->m_pos.extract_w(), 1.0f);  // w forced
    // Anchor codes 4 (default): hangs from the parent's origin point, 100 - 100 + 10.
    ExpectV4(child->GetWorldPos(), 10, 0, 0, 1);
    // Anchor codes 0: from the parent's centre.
    child->SetAnchor(0, 0, 0);
    ExpectV4(child->GetWorldPos(), 110, 0, 0, 1);
    // Right edge of a 200-wide parent.
    child->SetAnchor(Widget::ANCHOR_RIGHT, Widget::ANCHOR_CENTER, Widget::ANCHOR_CENTER);
    ExpectV4(child->m_anchor_offs, -100, 0, 0, 0);
    ExpectV4(child->GetWorldPos(), 210, 0, 0, 1);
    // The flip mirrors the position only.
    child->m_axis_flip = Widget::AXIS_FLIP_X;
    child->SetUpdateParam(Widget::UPDATE_MATRIX_LOCAL);
    ExpectV4(child->GetLocalMatrix().w(), -10, 0, 0, 1);
    // A scene is its own frame.
    scene.SetPos_core(v4(5, 5, 0, 1), 0);
    ExpectV4(scene.GetWorldPos(), 5, 5, 0, 1);
    Widget orphan;
    EXPECT_EQ(orphan.SetAnchor(1, 1, 1), -1);
    EXPECT_EQ(orphan.m_anchor_x, Widget::ANCHOR_PARENT_ORIGIN);
}

TEST(WidgetGeometry, SettersStoreWAndSkipEqualValues) {
    TestScene scene;
    auto* w = new Widget(&scene);
    w->GetWorldMatrix();
    w->SetScale_core(v4(2, 2, 2, 5), 0);
    EXPECT_EQ(w->m_scale.extract_w(), 0.0f);
    w->SetSize_core_force(v4(10, 10, 0, 3), 0);
    EXPECT_EQ(w->m_size.extract_w(), 0.0f);
    w->GetWorldMatrix();
    w->SetPos_core(w->m_pos, 0xFF01);
    w->SetScale_core(w->m_scale, 0xFF04);
    EXPECT_EQ(w->m_update_flag & (Widget::UPDATE_MATRIX_LOCAL | Widget::UPDATE_MATRIX_WORLD), 0);
    EXPECT_EQ(w->SetQuat_core(quv::math::quaternion(0, 0, 0, 0), 0), -1);
}

TEST(WidgetGeometry, AlignedWidgetsKeepTheirAlignedPoint) {
    TestScene scene;
    auto* w = new Widget(&scene);
    w->SetSize_core(v4(100, 20, 0, 0), 0);
    w->SetAlign(Widget::ALIGN_LEFT, 0, 0);
    EXPECT_NEAR(w->m_pos.extract_x(), 50.0f, 1e-4f);
    EXPECT_NEAR(w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), 0.0f, 1e-4f);
    // A quarter turn keeps the aligned point and moves the centre with the turned offset.
    w->SetRot_core(v4(0, 0, static_cast<float>(M_PI / 2), 0), Widget::ROTATE_ORDER_YXZ, 0);
    v4 given = w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    EXPECT_NEAR(given.extract_x(), 0.0f, 1e-3f);
    EXPECT_NEAR(given.extract_y(), 0.0f, 1e-3f);
    EXPECT_NEAR(w->m_pos.extract_y(), 50.0f, 1e-3f);
    // A new scale keeps the centre and so moves the aligned point.
    w->SetRot_core(v4(0, 0, 0, 0), Widget::ROTATE_ORDER_YXZ, 0);
    v4 centre = w->m_pos;
    w->SetScale_core(v4(2, 1, 1, 0), 0);
    EXPECT_TRUE(w->m_pos == centre);
    EXPECT_NEAR(w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), -50.0f, 1e-3f);
    // A size change recomputes the offset and keeps the given position.
    w->SetScale_core(v4(1, 1, 1, 0), 0);
    w->SetSize_core(v4(40, 20, 0, 0), 0);
    EXPECT_NEAR(w->m_align_offs.extract_x(), 20.0f, 1e-4f);
    EXPECT_NEAR(w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), 0.0f, 1e-3f);
}

TEST(WidgetGeometry, ParentAdjustedAxesFollowTheParent) {
    TestScene scene;
    auto* parent = new Widget(&scene);
    auto* child = new Widget(parent);
    child->SetSize_core(v4(10, 10, 0, 0), 0);
    child->SetAdjust(Widget::ADJUST_PARENT, 0, 0);
    parent->SetSize_core(v4(300, 50, 0, 0), 0);
    parent->UpdateAdjustChildSize(child);
    ExpectV4(child->m_size, 300, 10, 0, 0);
    child->SetSize_core(v4(1, 2, 3, 0), 0);  // only the other axes change
    ExpectV4(child->m_size, 300, 2, 3, 0);
}

}  // namespace

namespace {

// A turned widget set to zero angles, any of them negative zeros, in each order: the rotation
// it keeps and the angles it gives back are bit for bit those of the conversions themselves.
TEST(WidgetGeometry, ZeroAnglesOfEitherSignTurnBitForBit) {
    using quv::math::quaternion;
    struct Order {
        int option;
        quaternion (*from)(quv::math::v3);
        quv::math::v3 (quv::math::matrix::*to)() const;
    } const orders[] = {
        {Widget::ROTATE_ORDER_YXZ, &quaternion::FromEulerAnglesYXZ,
         &quv::math::matrix::extractEulerAnglesYXZ},
        {Widget::ROTATE_ORDER_ZYX, &quaternion::FromEulerAnglesZYX,
         &quv::math::matrix::extractEulerAnglesZYX},
        {Widget::ROTATE_ORDER_XYZ, &quaternion::FromEulerAnglesXYZ,
         &quv::math::matrix::extractEulerAnglesXYZ},
    };
    auto bits = [](const v4& v) {
        return std::array<uint32_t, 4>{__builtin_bit_cast(uint32_t, v.extract_x()),
                                       __builtin_bit_cast(uint32_t, v.extract_y()),
                                       __builtin_bit_cast(uint32_t, v.extract_z()),
                                       __builtin_bit_cast(uint32_t, v.extract_w())};
    };
    for (const Order& order : orders) {
        for (int negative = 0; negative < 8; ++negative) {
            SCOPED_TRACE(testing::Message()
                         << "order " << order.option << ", negative zeros " << negative);
            const v4 angles(negative & 1 ? -0.0f : 0.0f, negative & 2 ? -0.0f : 0.0f,
                            negative & 4 ? -0.0f : 0.0f, 0.0f);
            const quaternion expected = order.from(angles.xyz()).unit();
            const quv::math::v3 back = (expected.toMatrix(0.0001f).*order.to)();
            Widget w;
            w.SetRot(v4(0.5f, 0.25f, 0.125f, 0), order.option);
            w.SetRot(angles, order.option);
            EXPECT_EQ(bits(w.GetQuat(Widget::GET_ANIMTARGET, nullptr, quaternion()).tov4()),
                      bits(expected.tov4()));
            EXPECT_EQ(bits(w.GetRot(Widget::GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0), order.option)),
                      bits(v4(back.extract_x(), back.extract_y(), back.extract_z(), 0)));
        }
    }
}

TEST(WidgetGeometry, LookAtTurnsZTowardsTheTargetAndKeepsDegenerateRotations) {
    Widget w;
    w.LookAt(v4(10, 0, 0, 1), v4(0, 0, 0, -1.0f));  // up (0, 1, 0)
    quv::math::matrix m = w.m_local_quat.toMatrix(0.0001f);
    ExpectV4(m.z(), 1, 0, 0, 0);
    ExpectV4(m.y(), 0, 1, 0, 0);
    quv::math::quaternion before = w.m_local_quat;
    w.LookAt(w.m_pos, v4(0, 0, 0, -1.0f));  // zero direction
    EXPECT_TRUE(w.m_local_quat.tov4() == before.tov4());
    w.LookAt(v4(0, 10, 0, 1), v4(0, 0, 0, -1.0f));  // up parallel to the direction
    EXPECT_TRUE(w.m_local_quat.tov4() == before.tov4());
    EXPECT_EQ(w.LookAt(nullptr, v4(0, 0, 0, 0), nullptr, v4(0, 0, 0, 0)), -1);
}

TEST(WidgetGeometry, AnimatedAlignFollowsASizeChange) {
    TestScene scene;
    auto* w = new Widget(&scene);
    w->SetSize_core(v4(100, 20, 0, 0), 0);
    w->SetAlign(Widget::ALIGN_LEFT, 0, 0, new quv::Timer(100.0f));
    w->SetSize_core(v4(40, 20, 0, 0), 0);  // retargets the running offset animation
    for (int i = 0; i < 10; ++i) w->UpdateAnim();
    EXPECT_NEAR(w->m_align_offs.extract_x(), 20.0f, 1e-3f);
    EXPECT_NEAR(w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), 0.0f, 1e-3f);
    w->SetPosCenter(v4(30, 0, 0, 1));
    EXPECT_NEAR(w->m_pos.extract_x(), 30.0f, 1e-3f);
    EXPECT_NEAR(w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), 10.0f, 1e-3f);
}

TEST(WidgetGeometry, OffsetGettersAnswerTheTargetOfARunningAnimation) {
    TestScene scene;
    auto* parent = new Widget(&scene);
    parent->SetSize_core(v4(300, 200, 0, 0), 0);
    auto* w = new Widget(parent);
    w->SetSize_core(v4(100, 40, 0, 0), 0);
    w->SetOrigin(Widget::ORIGIN_LEFT, Widget::ORIGIN_TOP, 0, new quv::Timer(500.0f));
    w->SetAnchorOffset(v4(5, 6, 7, 0), new quv::Timer(500.0f));
    struct Row {
        int32_t opt;
        v4 origin, anchor;
    } rows[] = {
        {Widget::GET_CURRENT, v4(0, 0, 0, 0), v4(0, 0, 0, 0)},
        {Widget::GET_ANIMTARGET, v4(50, -20, 0, 0), v4(5, 6, 7, 0)},
        // The next value is the current one for offsets, as for the align offset.
        {Widget::GET_ANIMNEXT, v4(0, 0, 0, 0), v4(0, 0, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.opt);
        const v4 origin = w->GetOriginOffset(r.opt), anchor = w->GetAnchorOffset(r.opt);
        ExpectV4(origin, r.origin.extract_x(), r.origin.extract_y(), r.origin.extract_z(), 0);
        ExpectV4(anchor, r.anchor.extract_x(), r.anchor.extract_y(), r.anchor.extract_z(), 0);
    }
    // A running size animation moves the origin the widget will have.
    w->SetSize(v4(60, 40, 0, 0), new quv::Timer(500.0f));
    ExpectV4(w->GetOriginOffset(Widget::GET_ANIMTARGET), 30, -20, 0, 0);
    // Without a running animation the target is the offset itself.
    w->SetOrigin(Widget::ORIGIN_RIGHT, 0, 0);
    w->KillAnimType(Widget::ANIM_SIZE);
    ExpectV4(w->GetOriginOffset(Widget::GET_ANIMTARGET), -50, 0, 0, 0);
}

}  // namespace
