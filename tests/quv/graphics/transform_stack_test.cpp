// Matrix stacks: pushes share the inverse below, value changes recompute it the right way.
#include <gtest/gtest.h>

#include "graphics/arl/gxm/transform_stack.h"

namespace {

using quv::graph::TransformStack;
using quv::math::matrix;
using quv::math::v3;
using quv::math::v4;

// InverseCount(true) counts inverses computed the orthonormal way, InverseCount(false) the general
// ones. The kind follows the calls made, not the values: a rotation set through Load is still
// inverted the general way.
TEST(TransformStackTest, InversesAreSharedAfterAPushAndComputedByKindAfterAChange) {
    TransformStack stack(4, "Model");
    EXPECT_EQ(stack.Size(), 1u);
    EXPECT_TRUE(stack.TopElem()._inverse_valid);
    stack.Translate(v3(1, 2, 3));
    EXPECT_EQ(stack.Inverse().w(), v4(-1, -2, -3, 1));
    EXPECT_EQ(stack.InverseCount(true), 1u);
    stack.Push();
    stack.Inverse();  // the entry below's inverse
    EXPECT_EQ(stack.InverseCount(true), 1u);
    EXPECT_EQ(stack.InverseCount(false), 0u);
    stack.Scale(v3(2, 2, 2));
    stack.Inverse();
    EXPECT_EQ(stack.InverseCount(false), 1u);
    stack.LoadIdentity();
    EXPECT_TRUE(stack.TopElem()._orthonormal);
    stack.Load(matrix::RotationZ(0.5f));
    stack.Inverse();
    EXPECT_EQ(stack.InverseCount(false), 2u);
    // The stack holds two entries here, so the second Pop meets the last one and must leave it.
    stack.Pop();
    stack.Pop();
    EXPECT_EQ(stack.Size(), 1u);
    // Five pushes would make six entries; the capacity of 4 holds.
    for (int i = 0; i < 5; ++i) stack.Push();
    EXPECT_EQ(stack.Size(), 4u);
}

TEST(TransformStackTest, MvpAppliesModelThenViewThenProjection) {
    quv::graph::glwrap_internal::MatricesBase m;
    m._model.Translate(v3(1, 0, 0));
    m._view.Scale(v3(2, 2, 2));
    m._projection.Translate(v3(0, 5, 0));
    // The point (1, 1, 0) moves to (2, 1, 0), is doubled to (4, 2, 0) and then raised by 5 to (4,
    // 7, 0). Any other order gives a different result.
    const v4 p = m.GetMVP() * v4(1, 1, 0, 1);
    EXPECT_EQ(p, v4(4, 7, 0, 1));
}

}  // namespace
