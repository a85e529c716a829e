// Plane and group: size following the widget or the picture, readiness, textures, drawing alpha.
#include <gtest/gtest.h>

#include "widget/w_group.h"
#include "widget/w_plane.h"

namespace quv_widget_test {
namespace {

using quv::math::v3;
using quv::math::v4;
using quv::ui::Plane;
using quv::ui::Widget;

// A picture of `w` x `h` pixels over caller memory.
quv::graph::SurfacePtr Picture(std::vector<uint32_t>& pixels, int w, int h) {
    // The surface is handed pixels.data(), so the vector has to be sized first. A second call with
    // the same vector may move the storage the earlier surface was given. The pitch w * 4 is in
    // bytes, one 32-bit word a pixel.
    pixels.assign(static_cast<size_t>(w * h), 0xFFFFFFFFu);
    return quv::graph::SurfacePtr(new quv::graph::Surface(
        w, h, ImageMode_RGBA8888, ImageOrder_Linear, 1, pixels.data(), w * 4, 1));
}

TEST(Plane, ObjectFollowsTheWidgetSize) {
    Plane p(nullptr, nullptr);
    p.SetSize(v4(100, 50, 0, 0));
    EXPECT_EQ(p.GetPlaneObj()->GetSize().extract_x(), 100.0f);
    EXPECT_EQ(p.GetPlaneObj()->GetSize().extract_y(), 50.0f);
    EXPECT_EQ(p.GetPlaneObj()->GetPos().extract_x(), 0.0f);
    EXPECT_TRUE(p.IsInherit(Plane::TypeName()));
    EXPECT_FALSE(p.IsInherit(quv::ui::Group::TypeName()));
}

TEST(Plane, ContentAxisFollowsThePicture) {
    std::vector<uint32_t> pixels;
    Plane p(nullptr, nullptr);
    p.SetSize(v4(10, 50, 0, 0));
    p.SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    // Width is scaled from the picture and height from the size set on the widget, so after Update
    // the 10 gives way to the picture's 64 while 50 stays.
    p.GetPlaneObj()->SetScaleMode(quv::graph::PlaneObj::SCALE_SURFACE,
                                  quv::graph::PlaneObj::SCALE_SIZE);
    p.GetPlaneObj()->SetScaleValue(v3(1, 1, 1));
    ASSERT_EQ(p.SetTexture(Picture(pixels, 64, 32), Plane::OBJ_PLANE, 0), 0);
    EXPECT_EQ(p.m_state, Widget::STATE_PREPARE);
    p.Update();
    EXPECT_EQ(p.GetSize(Widget::GET_CURRENT).at(0), 64.0f);
    EXPECT_EQ(p.GetSize(Widget::GET_CURRENT).at(1), 50.0f);
    EXPECT_EQ(p.CheckState(), Widget::STATE_READY);
}

TEST(Plane, TextureOfAMissingObject) {
    Plane p(nullptr, nullptr);
    // Taken before the calls because a successful SetTexture moves the state to PREPARE, as the
    // test above shows; a refused one must leave it alone. OBJ_PLANE exists but has no texture
    // yet, so GetTexture succeeds and leaves the pointer empty.
    const uint32_t state = p.m_state;
    quv::graph::SurfacePtr s;
    EXPECT_EQ(p.SetTexture(s, 5, 0), -1);
    EXPECT_EQ(p.GetTexture(s, 5, 0), -1);
    EXPECT_EQ(p.m_state, state);
    EXPECT_EQ(p.GetTexture(s, Plane::OBJ_PLANE, 0), 0);
    EXPECT_FALSE(s);
}

// Records the colour its plane hands the draw object.
struct ColourProbe : quv::graph::PlaneObj {
    void OnDraw(const quv::math::matrix&, const v4& color, quv::graph::DrawInfo&) override {
        m_seen = color;
    }
    v4 m_seen;
};
struct ProbedPlane : Plane {
    // m_planeobj takes ownership of the probe; m_probe is a plain pointer for reading it back and
    // is valid only while m_planeobj holds it.
    ProbedPlane() : Plane(nullptr, nullptr) { m_planeobj.reset(m_probe = new ColourProbe); }
    ColourProbe* m_probe;
};

TEST(Plane, DrawsWithShowAndMetaAlpha) {
    ProbedPlane p;
    p.SetShowAlpha(0.5f, true);
    // Written directly because no update pass runs in this test. The two alphas multiply, 0.5 x
    // 0.5 = 0.25, and the colour channels stay at 1.
    p.m_meta_a_sum = 0.5f;
    quv::graph::DrawInfo info;
    p.OnDraw(info);
    EXPECT_FLOAT_EQ(p.m_probe->m_seen.at(3), 0.25f);
    EXPECT_FLOAT_EQ(p.m_probe->m_seen.at(0), 1.0f);
}

}  // namespace
}  // namespace quv_widget_test
