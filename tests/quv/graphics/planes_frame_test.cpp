// End to end: graphics come up, a 960 x 544 display shows planes (plain, aligned and
// aspect-scaled, nine-slice, lit, textured from a PNG through Surface::Load) drawn from a render
// stage, and the frame on the screen after the swap matches its golden frame.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <png.h>

#include <memory>
#include <vector>

#include "../../common/golden_frame.h"
#include "gpu_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/display_surface.h"

namespace quv_graphics_test {
namespace {

using quv::graph::PlaneObj;
using quv::math::v3;
using quv::math::v4;

// The display, the pixel-sized projection, the read-back buffer and the golden image all share
// this size, so changing it needs a new golden frame.
constexpr int kWidth = 960, kHeight = 544;

// A 32 x 32 PNG: a white frame four pixels wide around a diagonal gradient.
std::vector<unsigned char> FramedPng() {
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &rgba[size_t(y * 32 + x) * 4];
            // Columns and rows 0 to 3 and 28 to 31 are white, so the frame takes 4 / 32 = 0.125 of
            // each side, the border ratio the nine-slice plane asks for below.
            const bool border = x < 4 || y < 4 || x >= 28 || y >= 28;
            // Inside the frame x and y run from 4 to 27, so x * 8 and y * 8 run from 32 to 216 and
            // fit a byte.
            p[0] = border ? 255 : uint8_t(x * 8);
            p[1] = border ? 255 : uint8_t(y * 8);
            p[2] = border ? 255 : 96;
            p[3] = 255;
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = 32;
    png.height = 32;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size; the second call then writes into a vector
    // of that many bytes. Row stride 0 means tightly packed rows.
    png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> bytes(size);
    png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    return bytes;
}

TEST(PlanesFrameTest, PlanesReachTheDisplayAsTheGoldenFrameShowsThem) {
    // Set-up goes from the graphics library up through memory, the instance and the utilities; the
    // end of the test takes them down in the reverse order.
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    quv::GraphMem::Init(32 << 20, 16 << 20);
    arl::ArlInstance::Initialize({0x200000});
    // This memory backs the default surface pool, so it is declared outside the inner block and
    // outlives gutil::Term.
    std::vector<unsigned char> pool_memory(4 << 20);
    quv::gutil::InitParam param;
    param.surf_def_pool_addr = pool_memory.data();
    param.surf_def_pool_size = int32_t(pool_memory.size());
    quv::gutil::Init(param);
    // The picture is compared after graphics have shut down, so the pixels are copied into memory
    // that belongs to the test.
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    {
        // The block ends the life of the display, the picture and the planes before Term and the
        // terminate calls below.
        arl::ArlInstance& gl = arl::Gl();
        quv::graph::SurfacePtr display(new quv::graph::DisplaySurface(
            kWidth, kHeight, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear, quv::gutil::FrameBuffer_Normal));
        ASSERT_EQ(display->InitRenderTarget(), 0);
        std::vector<unsigned char> png = FramedPng();
        quv::graph::Surface::LoadOption option;
        quv::graph::SurfacePtr picture = quv::graph::Surface::Load(
            quv::gutil::GetDefaultSurfacePool(), png.data(), (long long)png.size(), &option);
        ASSERT_TRUE(picture) << std::hex << option.error;

        std::vector<std::unique_ptr<PlaneObj>> planes;
        // The vector holds pointers, so when it grows the planes themselves stay put and the raw
        // pointers returned earlier remain valid.
        auto plane = [&](v3 pos, v3 size, v4 colour) {
            planes.emplace_back(new PlaneObj);
            planes.back()->SetPos(pos);
            planes.back()->SetSize(size);
            planes.back()->SetColor(colour);
            return planes.back().get();
        };
        plane(v3(120, 400, 0), v3(160, 100, 0), v4(0.9f, 0.2f, 0.1f, 1));  // plain
        PlaneObj* aligned = plane(v3(360, 400, 0), v3(200, 100, 0), v4(1));
        aligned->SetTexture(picture, 0);
        // The picture is square and the plane twice as wide as it is high, so keeping the aspect
        // cannot look like a plain stretch.
        aligned->SetScaleMode(PlaneObj::SCALE_ASPECT_SIZE, PlaneObj::SCALE_ASPECT_SIZE);
        aligned->SetAlign(PlaneObj::ALIGN_LEFT, PlaneObj::ALIGN_TOP);
        PlaneObj* sliced = plane(v3(640, 400, 0), v3(240, 120, 0), v4(0.6f, 0.8f, 1, 1));
        sliced->SetTexture(picture, 0);
        sliced->SetDivMode(PlaneObj::DIV_3_3);
        sliced->SetDivBorderRatioH(0.125f);
        sliced->SetDivBorderRatioV(0.125f);
        PlaneObj* lit = plane(v3(200, 160, 0), v3(200, 120, 0), v4(0.2f, 0.9f, 0.4f, 1));
        lit->SetDrawStyle(quv::graph::DrawStyle::FromWord(0x141));  // with lighting
        lit->SetMaterial(quv::graph::MaterialPtr(new quv::graph::Material));
        PlaneObj* textured = plane(v3(560, 160, 0), v3(256, 160, 0), v4(1, 1, 1, 0.8f));
        textured->SetTexture(picture, 0);
        textured->SetTexRegion(v4(0.25f, 0.25f, 0.5f, 0.5f));

        quv::graph::Light light;
        light.SetPos({0, 0.6f, 0.8f, 0});
        light.SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
        light.SetLambertColor({0.8f, 0.8f, 0.8f, 1});
        // One unit in the planes' positions and sizes is one pixel on the display.
        gl._projection.Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
        gl.SetSceneData(display);
        auto* stage = quv::graph::DrawCalls()->CreateStage(0, 16 * 1024);
        // The planes' OnDraw calls go to this stage while the global is set. Nothing reaches the
        // display until DrawAll runs between BeginScene and EndScene.
        quv::graph::g_renderstage = stage;
        const quv::math::matrix world = quv::math::matrix::Identity();
        quv::graph::DrawInfo info;
        // The info only points at the light, which stays alive in this block until DrawAll has
        // run.
        info.m_light = &light;
        for (auto& p : planes) p->OnDraw(world, v4(1), info);
        quv::graph::g_renderstage = nullptr;
        gl.ClearColor({0.1f, 0.1f, 0.2f, 1});
        gl.BeginScene();
        gl.Clear(4);
        quv::graph::DrawCalls()->DrawAll();
        gl.EndScene(nullptr);
        display->Swap();
        uint32_t w = 0, h = 0;
        // This reads what is on the screen, so it has to come after Swap; the display has two
        // pages.
        ASSERT_EQ(kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h), 0);
        ASSERT_EQ(w, uint32_t(kWidth));
        ASSERT_EQ(h, uint32_t(kHeight));
        // Drops the scene data set from the display while the instance still exists.
        gl.m_begin_data.clear();
    }
    quv::gutil::Term();
    EXPECT_FALSE(quv::gutil::GetDefaultShader());
    arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    kivGxmTerminate();
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(std::string(KIV_GRAPHICS_TEST_DATA) + "/planes.png",
                                            frame.data(), kWidth, kHeight, 6));
    // A run that writes the golden frame is reported as skipped, not as passed.
    if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
}

}  // namespace
}  // namespace quv_graphics_test
