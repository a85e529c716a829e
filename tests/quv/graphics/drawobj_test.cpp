// Draw objects: the dirty counter and safety phase, delete callbacks, style binding,
// registration with the collecting stage, plane layout and nine-slice strips, and planes
// drawn through a stage.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gpu_fixture.h"
#include "graphics/drawobj/light_obj.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/gutils/hux/gutil.h"

namespace quv_graphics_test {
namespace {

using quv::graph::DrawInfo;
using quv::graph::DrawObj;
using quv::graph::DrawStyle;
using quv::graph::PlaneObj;
using quv::math::matrix;
using quv::math::v3;
using quv::math::v4;

// Exercises draw objects first as plain state, then as calls collected by a render stage, and last
// as pixels in an off-screen target. The fixture starts gutil on top of the GPU layer that GpuTest
// sets up and takes them down in reverse. Tests that collect draws point the global g_renderstage
// at a stage first; OnDraw then records a call there and advances the depth in the DrawInfo it is
// given, and pixels appear only when DrawAll runs inside a scene. The dirty count and safety phase
// are static on DrawObj, so a test that changes them must put them back.
class DrawObjTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A default InitParam has a pool size of 0, so there is no default surface pool and tests
        // that need textures build their own.
        quv::gutil::InitParam param;
        quv::gutil::Init(param);
    }
    void TearDown() override {
        // Cleared first because most tests aim it at a stage local to their body, which is gone by
        // the time TearDown runs.
        quv::graph::g_renderstage = nullptr;
        quv::gutil::Term();
        GpuTest::TearDown();
    }
};

// The static count is what a setter loads into an object, and each UpdatePost takes one off. A new
// object is clean after a single UpdatePost here, which holds only while the static count is 1.
TEST_F(DrawObjTest, TheDirtyCounterRestartsOutsideTheSafetyPhaseOnly) {
    DrawObj obj(quv::graph::DEFAULT_DRAW_STYLE);
    EXPECT_TRUE(obj.IsDirty());
    obj.UpdatePost(matrix::Identity());
    EXPECT_FALSE(obj.IsDirty());
    DrawObj::EnterSafety();
    // The object is clean at this point, so a restart by either setter would show as a non-zero
    // counter. Inside the safety phase the counter stays at 0.
    obj.SetPos(v3(1, 2, 3));
    obj.SetRot(v3(0.1f, 0, 0));
    EXPECT_FALSE(obj.IsDirty());
    DrawObj::FinishSafety();
    // Colour does not restart the counter even outside the safety phase, unlike the position and
    // size setters below.
    obj.SetColor({1, 0, 0, 1});
    EXPECT_FALSE(obj.IsDirty());
    // Values above 3 are capped: 7 is asked for, and the next SetSize loads 3.
    DrawObj::SetDirtyCount(7);
    obj.SetSize(v3(4, 4, 0));
    EXPECT_EQ(obj.DirtyCount(), 3u);
    DrawObj::SetDirtyCount(2);
    obj.SetPos(v3(0, 0, 0));
    EXPECT_EQ(obj.DirtyCount(), 2u);
    // Starting from 2 the counter reads 1, 0, 0: it stops at zero instead of wrapping round to a
    // huge unsigned value.
    for (unsigned want : {1u, 0u, 0u}) {
        obj.UpdatePost(matrix::Identity());
        EXPECT_EQ(obj.DirtyCount(), want);
    }
    // Puts the class-wide count back to 1, which the start of this test depends on and other tests
    // in the process share.
    DrawObj::SetDirtyCount(1);
    EXPECT_EQ(DrawObj(quv::graph::DEFAULT_DRAW_STYLE).GetRot().extract_x(), 0.0f);
    // A string built here is refused while the pointer from DrawObjType is accepted, so callers
    // must pass the type function's own result and not a name they spell themselves.
    const std::string copy = "DrawObj";
    EXPECT_FALSE(obj.IsInherit(copy.c_str()));
    EXPECT_TRUE(obj.IsInherit(DrawObj::DrawObjType()));
}

TEST_F(DrawObjTest, DeleteCallbacksRunInRegistrationOrder) {
    std::vector<int> order;
    // The lambda captures nothing and reaches the log through this static pointer, which is set
    // afresh on every run.
    static std::vector<int>* seen;
    seen = &order;
    auto cb = [](DrawObj*, void* data) { seen->push_back(*static_cast<int*>(data)); };
    // Declared outside the inner block because the callbacks read these values while obj is being
    // destroyed.
    int one = 1, two = 2, three = 3;
    {
        DrawObj obj(quv::graph::DEFAULT_DRAW_STYLE);
        obj.AddDeleteCB(cb, &one);
        obj.AddDeleteCB(cb, &two);
        obj.AddDeleteCB(cb, &three);
        // A null function matches on the data pointer alone, so this removes the entry for two.
        // The call after it names the real function but finds nothing left and returns false.
        EXPECT_TRUE(obj.DelDeleteCB(nullptr, &two));
        EXPECT_FALSE(obj.DelDeleteCB(cb, &two));
    }
    // Leaving the block destroyed obj, which ran the two remaining callbacks, the oldest first.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// A plane whose Draw only binds its style, to see the GPU layer's cached state.
class StyleProbe : public PlaneObj {
public:
    using PlaneObj::PlaneObj;
    // Binds without going through OnDraw, so the test needs neither a stage nor a scene.
    void Bind() { BindDrawStyle(); }
};

TEST_F(DrawObjTest, StylesBindBlendDepthAndCullAndValueThreeLeavesThem) {
    // This state belongs to the GPU instance and not to the probe, so whatever one style leaves
    // alone carries over into the next bind.
    auto& cached = arl::Gl().m_cached;
    struct Row {
        uint32_t word;
        bool blend_enabled;
        unsigned color_dst;
        arl::DepthFuncEnum depth;
        arl::CullModeEnum cull;
    };
    // The order of the rows matters. The second word, 0x3013, has 3 in both its blend and cull
    // fields, so it must still show the first row's enabled blend, ONE factor and CULL_CW, while
    // its 0x10 changes the depth test to ALWAYS.
    const Row rows[] = {
        {0x0002 | 0x40 | 0x1000, true, KIV_GXM_BLEND_FACTOR_ONE, arl::DEPTH_LEQUAL, arl::CULL_CW},
        {0x0003 | 0x10 | 0x3000, true, KIV_GXM_BLEND_FACTOR_ONE, arl::DEPTH_ALWAYS, arl::CULL_CW},
        {0x0001 | 0x90 | 0x2000, true, KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, arl::DEPTH_ALWAYS,
         arl::CULL_CCW},
        {0x0000 | 0x30, false, KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, arl::DEPTH_LESS,
         arl::CULL_NONE},
    };
    StyleProbe probe(quv::graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        probe.SetDrawStyle(DrawStyle::FromWord(row.word));
        probe.Bind();
        EXPECT_EQ(cached.m_blend_enabled, row.blend_enabled);
        EXPECT_EQ(cached.m_blend_info.m_raw.colorDst, row.color_dst);
        EXPECT_EQ(cached.m_front_depth_func, row.depth);
        // One depth setting in the style has to reach both faces.
        EXPECT_EQ(cached.m_back_depth_func, row.depth);
        EXPECT_EQ(cached.m_cull_mode, row.cull);
    }
}

TEST_F(DrawObjTest, RegistrationSkipsInvisibleColoursAndHiddenStagesStillAdvanceTheDepth) {
    quv::graph::RenderStage stage(0, 4096);
    quv::graph::g_renderstage = &stage;
    PlaneObj plane;
    const matrix world = matrix::Identity();
    DrawInfo info;
    info.m_depth_curr = 1;
    info.m_depth_sibling = 2;
    // A skipped draw must leave m_depth_obj alone as well, so the next visible draw still gets
    // object depth 0.
    plane.OnDraw(world, v4(1, 1, 1, 0), info);  // combined alpha 0
    EXPECT_EQ(info.m_depth_obj, 0);
    EXPECT_TRUE(stage.draw_calls().empty());
    plane.OnDraw(world, v4(1, 1, 1, 1), info);
    ASSERT_EQ(stage.draw_calls().size(), 1u);
    // The key packs current depth 1, object depth 0 and sibling depth 2: (4096 + 0 + 2) << 8 =
    // 0x100200. The object depth is the value before this draw raised it to 1.
    EXPECT_EQ(stage.draw_calls()[0].m_sortkey._data2, ((1u << 12) + (0u << 8) + 2u) << 8);
    EXPECT_EQ(info.m_depth_obj, 1);
    // A hidden stage records nothing, yet the object depth goes from 1 to 2, so hiding a stage
    // does not shift the depths of objects visited later.
    stage._status = quv::graph::RenderStage::HIDDEN;
    plane.OnDraw(world, v4(1, 1, 1, 1), info);
    EXPECT_EQ(stage.draw_calls().size(), 1u);
    EXPECT_EQ(info.m_depth_obj, 2);
}

TEST_F(DrawObjTest, LightObjectsMirrorIntoTheirSharedLightAndDrawNothing) {
    quv::graph::LightObj light_obj;
    light_obj.SetPos(v3(1, 2, 3));  // no light yet: only stored
    quv::graph::LightPtr light(new quv::graph::Light);
    light_obj.SetLight(light);
    // Set again once the light is attached, so the check does not depend on SetLight passing on
    // the position stored earlier. The light receives it with w = 0.
    light_obj.SetPos(v3(1, 2, 3));
    EXPECT_EQ(light->GetPos(), v4(1, 2, 3, 0));
    light_obj.SetColor({0.5f, 0.25f, 1, 1});
    EXPECT_EQ(light->GetColor(), v4(0.5f, 0.25f, 1, 1));
    EXPECT_TRUE(light_obj.IsInherit(quv::graph::LightObj::DrawObjType()));
    EXPECT_TRUE(light_obj.IsInherit(DrawObj::DrawObjType()));
    // The inheritance check accepts the object's own type and its base, but not a sibling class
    // derived from the same base.
    EXPECT_FALSE(light_obj.IsInherit(PlaneObj::DrawObjType()));
    quv::graph::RenderStage stage(0, 1024);
    // With a stage installed and a parent colour of full alpha, an empty list can only come from
    // the light object itself.
    quv::graph::g_renderstage = &stage;
    DrawInfo info;
    light_obj.OnDraw(matrix::Identity(), v4(1), info);
    EXPECT_TRUE(stage.draw_calls().empty());
    EXPECT_EQ(info.m_depth_obj, 0);
}

// The surface takes its storage from the pool, so the pool and the memory under it must outlive
// every holder of the returned pointer. The tests declare memory, pool and then users, which
// destroys them in the right order.
quv::graph::SurfacePtr Texture(quv::graph::SurfacePool& pool, int w, int h) {
    return quv::graph::SurfacePtr(
        new quv::graph::Surface(&pool, w, h, ImageMode_RGBA8888, ImageOrder_Linear));
}

TEST_F(DrawObjTest, PlaneLayoutFollowsScaleModesAndAlignment) {
    std::vector<unsigned char> memory(1 << 20);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Planes");
    auto texture = Texture(pool, 200, 100);
    struct Row {
        const char* name;
        PlaneObj::ScaleMode x, y;
        PlaneObj::AlignMode ax, ay;
        // The region is in texture coordinates; sx and sy are the expected scale, tx and ty the
        // expected centre of the plane.
        v4 region;
        float sx, sy, tx, ty;
    };
    // Size 100 x 100 at (10, 20); the texture is 200 x 100.
    const Row rows[] = {
        {"size",
         PlaneObj::SCALE_SIZE,
         PlaneObj::SCALE_SIZE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_NONE,
         {0, 0, 1, 1},
         100,
         100,
         10,
         20},
        {"surface",
         PlaneObj::SCALE_SURFACE,
         PlaneObj::SCALE_SURFACE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_NONE,
         {0, 0, 1, 1},
         200,
         100,
         10,
         20},
        {"aspect",
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_NONE,
         {0, 0, 1, 1},
         100,
         50,
         10,
         20},
        {"aspect bottom",
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_BOTTOM,
         {0, 0, 1, 1},
         100,
         50,
         10,
         -5},
        {"aspect top",
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::SCALE_ASPECT_SIZE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_TOP,
         {0, 0, 1, 1},
         100,
         50,
         10,
         45},
        {"region",
         PlaneObj::SCALE_REGION,
         PlaneObj::SCALE_REGION,
         PlaneObj::ALIGN_LEFT,
         PlaneObj::ALIGN_NONE,
         {0, 0, 0.25f, 0.5f},
         50,
         50,
         -15,
         20},
        {"region aspect",
         PlaneObj::SCALE_REGION_ASPECT_SIZE,
         PlaneObj::SCALE_REGION_ASPECT_SIZE,
         PlaneObj::ALIGN_NONE,
         PlaneObj::ALIGN_NONE,
         {0, 0, 0.25f, 1},
         50,
         100,
         10,
         20},
    };
    // Fitting 200 x 100 into 100 x 100 uses the smaller ratio, 0.5, giving 100 x 50. Bottom
    // alignment then moves the centre by half the spare height, 20 - (100 - 50) / 2 = -5, and top
    // alignment gives 45. The region 0.25 x 0.5 covers 50 x 50 texels, and left alignment puts its
    // centre at 10 - 25 = -15. The region 0.25 x 1 covers 50 x 100, which already fits with a
    // ratio of 1.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlaneObj plane;
        plane.SetTexture(texture, 0);
        plane.SetPos(v3(10, 20, 0));
        plane.SetSize(v3(100, 100, 0));
        plane.SetScaleMode(row.x, row.y);
        plane.SetAlign(row.ax, row.ay);
        plane.SetTexRegion(row.region);
        // Scale and translation are worked out here from everything set above; the getters below
        // read that result.
        plane.Update();
        EXPECT_FLOAT_EQ(plane.GetScale().extract_x(), row.sx);
        EXPECT_FLOAT_EQ(plane.GetScale().extract_y(), row.sy);
        EXPECT_FLOAT_EQ(plane.GetTrans().extract_x(), row.tx);
        EXPECT_FLOAT_EQ(plane.GetTrans().extract_y(), row.ty);
    }
}

TEST_F(DrawObjTest, PlaneFilterAndWrapGettersReadTheSlotSurface) {
    std::vector<unsigned char> memory(1 << 20);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Planes");
    PlaneObj plane;
    // Only slot 1 is filled, so slot 0 can stand for an empty one in the rows.
    plane.SetTexture(Texture(pool, 8, 8), 1);
    struct Row {
        uint32_t index;
        int32_t min, mag, wrap_s, wrap_t;
    } const rows[] = {
        {0, -1, -1, -1, -1},  // an empty slot
        {4, -1, -1, -1, -1},  // past the slots
        // A new surface's values, as the GPU library encodes them.
        {1, KIV_GXM_TEXTURE_FILTER_LINEAR, KIV_GXM_TEXTURE_FILTER_LINEAR,
         KIV_GXM_TEXTURE_ADDR_CLAMP, KIV_GXM_TEXTURE_ADDR_CLAMP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(plane.GetMinFilter(row.index), row.min);
        EXPECT_EQ(plane.GetMagFilter(row.index), row.mag);
        EXPECT_EQ(plane.GetWrapS(row.index), row.wrap_s);
        EXPECT_EQ(plane.GetWrapT(row.index), row.wrap_t);
    }
    // Setters take the engine's enumerators and return 0 on success, while getters return the GPU
    // library's encoding: NEAREST reads back as POINT.
    ASSERT_EQ(plane.SetMinFilter(quv::graph::NEAREST, 1), 0);
    ASSERT_EQ(plane.SetMagFilter(quv::graph::NEAREST, 1), 0);
    ASSERT_EQ(plane.SetWrapS(quv::graph::MIRROR, 1), 0);
    ASSERT_EQ(plane.SetWrapT(quv::graph::REPEAT, 1), 0);
    EXPECT_EQ(plane.GetMinFilter(1), int32_t(KIV_GXM_TEXTURE_FILTER_POINT));
    EXPECT_EQ(plane.GetMagFilter(1), int32_t(KIV_GXM_TEXTURE_FILTER_POINT));
    EXPECT_EQ(plane.GetWrapS(1), int32_t(KIV_GXM_TEXTURE_ADDR_MIRROR));
    EXPECT_EQ(plane.GetWrapT(1), int32_t(KIV_GXM_TEXTURE_ADDR_REPEAT));
}

TEST_F(DrawObjTest, NineSliceStripsKeepTheirBordersAndGoWithDivisionOff) {
    std::vector<unsigned char> memory(1 << 20);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Planes");
    quv::graph::RenderStage stage(0, 4096);
    quv::graph::g_renderstage = &stage;
    PlaneObj plane;
    plane.SetTexture(Texture(pool, 30, 30), 0);
    plane.SetSize(v3(100, 60, 0));
    struct Row {
        PlaneObj::DivMode mode;
        float x1, y1, u1, v1;  // second column x and second row y, their u and v
    };
    // The plane spans -50 to 50 by -30 to 30, and a third of the 30-texel texture is a 10-unit
    // border: x1 = -50 + 10 = -40 and y1 = 30 - 10 = 20. An axis with one division gives its first
    // border no extent, so the position stays on the outer edge and the coordinate at 0.
    const Row rows[] = {{PlaneObj::DIV_3_3, -40, 20, 1.0f / 3, 1.0f / 3},
                        {PlaneObj::DIV_1_3, -50, 20, 0, 1.0f / 3},
                        {PlaneObj::DIV_3_1, -40, 30, 1.0f / 3, 0}};
    DrawInfo info;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        plane.SetDivMode(row.mode);
        // The same plane serves every row, so OnDraw has to rebuild the strips whenever the mode
        // has changed.
        plane.OnDraw(matrix::Identity(), v4(1), info);
        ASSERT_NE(plane.DivArrays(), nullptr);
        // The first array is the top strip. Its vertices go column by column, upper before lower,
        // so index 1 is one row down and index 2 one column along.
        const auto* top = static_cast<const PlaneObj::VertexData*>(plane.DivArrays()[0].Address());
        EXPECT_FLOAT_EQ(top[0].position[0], -50);
        EXPECT_FLOAT_EQ(top[0].position[1], 30);
        EXPECT_FLOAT_EQ(top[2].position[0], row.x1);  // column 1, upper
        EXPECT_FLOAT_EQ(top[1].position[1], row.y1);  // column 0, lower
        EXPECT_FLOAT_EQ(top[2].texcoord[0], row.u1);
        EXPECT_FLOAT_EQ(top[1].texcoord[1], row.v1);
    }
    plane.SetDivMode(PlaneObj::DIV_NONE);
    plane.OnDraw(matrix::Identity(), v4(1), info);
    EXPECT_EQ(plane.DivArrays(), nullptr);
}

TEST_F(DrawObjTest, PlanesDrawnFromAStageReachTheTarget) {
    std::vector<unsigned char> memory(1 << 20);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Planes");
    auto texture = Texture(pool, 4, 4);
    auto* texels = static_cast<uint32_t*>(texture->Lock(0));
    // Rows of this 4 x 4 texture are 8 texels apart, so the loop fills the padding too and
    // filtering cannot pick up unset texels. In memory the bytes are 00 FF 00 FF, which is R, G,
    // B, A.
    for (int i = 0; i < 8 * 4; ++i) texels[i] = 0xFF00FF00u;  // green
    texture->Unlock();
    OffscreenTarget target(64, 64);
    arl::ArlInstance& gl = arl::Gl();
    // One world unit becomes one target pixel, so the positions and sizes below can be read as
    // pixels.
    gl._projection.Load(matrix::Ortho(0, 64, 0, 64, -1, 1));
    // Created through DrawCalls() and not as a local, because DrawAll below goes through that
    // collection.
    auto* stage = quv::graph::DrawCalls()->CreateStage(0, 4096);
    quv::graph::g_renderstage = stage;
    // By the rows of the style test, 0x10 means no blending, a depth test that always passes and
    // no culling, so neither plane can be rejected or mixed with the background.
    PlaneObj plain(DrawStyle::FromWord(0x10)), textured(DrawStyle::FromWord(0x10));
    plain.SetPos(v3(16, 32, 0));
    plain.SetSize(v3(32, 64, 0));
    plain.SetColor({1, 0, 0, 1});
    textured.SetPos(v3(48, 32, 0));
    textured.SetSize(v3(32, 64, 0));
    textured.SetTexture(texture, 0);
    const matrix world = matrix::Identity();
    DrawInfo info;
    // The planes cover x from 32 to 64 and from 0 to 32 without overlapping, so the order of these
    // calls does not affect the pixels. Both are only recorded here.
    textured.OnDraw(world, v4(1), info);
    plain.OnDraw(world, v4(1), info);
    ASSERT_EQ(stage->draw_calls().size(), 2u);
    gl.ClearColor({0, 0, 0, 1});
    gl.BeginScene();
    gl.Clear(4);
    quv::graph::DrawCalls()->DrawAll();
    gl.EndScene(nullptr);
    EXPECT_TRUE(PixelNear(target.At(8, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(target.At(56, 32), {0, 255, 0, 255}));
    // DrawAll empties the stage, so each frame has to register its objects again.
    EXPECT_TRUE(stage->draw_calls().empty());
}

}  // namespace
}  // namespace quv_graphics_test
