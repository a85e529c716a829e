// Frames: the double buffer's flips and flushes, the per-buffer pools, clearing, the scissor
// switch and its clip rule, the stencil table and the constant queries.
#include <kiv/testing.h>

#include <cstring>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using GraphicsFrameTest = GraphicsTest;

// Drives frames through a started graphics object and checks them from two sides: the platform
// calls the recorder lists, and the pixels or state the back end holds. Pixels are read after
// EndFrame, when the address to show is the buffer just queued. Buffer index, pool contents, clear
// colour and scissor clip are followed from one frame to the next, so the order of frames within a
// test matters. Tests that count calls either clear the recorder first or compare the counts
// before and after a step.
TEST_F(GraphicsFrameTest, FramesAlternateTheBuffersFromAFirstFlipOfBufferZeroOntoItself) {
    Recorder& r = Recorder::Get();
    r.Clear();
    KivGxmSyncObject* sync[2] = {Impl().GetDisplayBuffer(0).syncObject,
                                 Impl().GetDisplayBuffer(1).syncObject};
    void* memory[2] = {Impl().GetDisplayBuffer(0).colourMemory,
                       Impl().GetDisplayBuffer(1).colourMemory};
    struct Row {
        int oldBuffer, newBuffer;
        void* flushed;  // where the main thread flushed debug text at the frame's end
    };
    // Frame 1 has no queued buffer before it, so its flip names buffer 0 twice and there is
    // nothing to flush text into. After that the old buffer is the one the previous frame queued:
    // frame 2 flips 0 to 1 and flushes into buffer 0, frame 3 flips 1 to 0 and flushes into buffer
    // 1.
    const Row rows[] = {{0, 0, nullptr}, {0, 1, memory[0]}, {1, 0, memory[1]}};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame + 1);
        const Row& row = rows[frame];
        // Emptied per frame so that the comparison below sees this frame's flush alone; flips
        // keeps growing, and its size counts the frames.
        r.mainFlushes.clear();
        m_graphics.BeginFrame();
        EXPECT_EQ(Impl().GetModelStackDepth(), 1);
        m_graphics.DrawFilledRectangle(FwPoint(0, 0, 0), FwPoint(4, 4, 0), kRed, false);
        // Frame begin empties only the pools of the buffer it draws.
        const int drawn = row.newBuffer, other = 1 - row.newBuffer;
        EXPECT_EQ(Impl().GetDisplayBuffer(drawn).vertexPool.GetUsed(), 4u);
        EXPECT_EQ(Impl().GetDisplayBuffer(drawn).indexPool.GetUsed(), 3u + 4u);  // clear too
        // The other pool still holds the four vertices of the frame before, or nothing in frame 1.
        // Frame 3 draws buffer 0 again and finds 4 vertices rather than 8, because frame begin
        // emptied that pool.
        EXPECT_EQ(Impl().GetDisplayBuffer(other).vertexPool.GetUsed(), frame == 0 ? 0u : 4u);
        m_graphics.EndFrame();
        EXPECT_EQ(Impl().GetModelStackDepth(), 0);
        ASSERT_EQ(r.flips.size(), size_t(frame + 1));
        EXPECT_EQ(r.flips.back().oldBuffer, sync[row.oldBuffer]);
        EXPECT_EQ(r.flips.back().newBuffer, sync[row.newBuffer]);
        EXPECT_EQ(Impl().GetAddressToShow(), memory[row.newBuffer]);
        EXPECT_EQ(r.mainFlushes,
                  row.flushed ? std::vector<void*>{row.flushed} : std::vector<void*>{});
    }
}

TEST_F(GraphicsFrameTest, AutoClearOffOpensTheSceneWithoutDrawing) {
    Recorder& r = Recorder::Get();
    m_graphics.SetAutoClear(false);
    // Start-up has made calls of its own, so the recorder is emptied here for the scene count to
    // be this frame's.
    r.Clear();
    m_graphics.BeginFrame();
    EXPECT_TRUE(r.draws.empty());
    EXPECT_EQ(r.Count("kivGxmBeginScene"), 1);
    EXPECT_EQ(Impl().GetModelStackDepth(), 1);
    m_graphics.EndFrame();
}

TEST_F(GraphicsFrameTest, TheSecondClearOfAFrameCoversTheFirstAndTheNextFrameClearsWithZero) {
    m_graphics.BeginFrame();
    EXPECT_EQ(Impl().GetClearColour(), 0u);
    m_graphics.Clear(kRed);
    m_graphics.Clear(kBlue);
    EXPECT_EQ(Impl().GetClearColour(), kBlue);
    m_graphics.EndFrame();
    // Colours hold red in the lowest byte, so kBlue, 0xFFFF0000, reads back as the bytes 0, 0,
    // 255, 255.
    ExpectPixel(0, 0, {0, 0, 255, 255});
    ExpectPixel(479, 271, {0, 0, 255, 255});
    // Frame begin must set the clear colour back to 0 before its automatic clear; with kBlue left
    // over, the centre pixel would come out blue.
    m_graphics.BeginFrame();
    EXPECT_EQ(Impl().GetClearColour(), 0u);
    m_graphics.EndFrame();
    ExpectPixel(240, 136, {0, 0, 0, 0});
}

TEST_F(GraphicsFrameTest, TheScissorClipsFromOneRowAboveItsTopAndClampsNegativeCorners) {
    struct Row {
        int x, y, width, height;
        uint32_t minX, minY, maxX, maxY;
    };
    // The expected minY is y - 1, maxX is x + width and maxY is y + height - 1, with negative
    // minima raised to 0. For {-30, -5, 40, 10} maxX is -30 + 40 = 10 and maxY is -5 + 10 - 1 = 4,
    // so clamping a corner does not move the far edges.
    const Row rows[] = {
        {10, 20, 100, 50, 10, 19, 110, 69},
        {10, 0, 100, 50, 10, 0, 110, 49},
        {-30, -5, 40, 10, 0, 0, 10, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << ", " << row.y);
        m_graphics.BeginFrame();
        m_graphics.SetScissorRegion(row.x, row.y, row.width, row.height, true);
        m_graphics.SetScissorTest(true);
        const KivGxmColorSurface& clip = Impl().GetScissorSurface();
        EXPECT_EQ(clip.clipMinX, row.minX);
        EXPECT_EQ(clip.clipMinY, row.minY);
        EXPECT_EQ(clip.clipMaxX, row.maxX);
        EXPECT_EQ(clip.clipMaxY, row.maxY);
        m_graphics.EndFrame();
    }
    // Drawn: rows 19 to 68 of columns 10 to 109; what came before the switch stays.
    m_graphics.BeginFrame();
    m_graphics.Clear(kBlue);
    m_graphics.SetScissorRegion(10, 20, 100, 50, false);
    m_graphics.SetScissorTest(true);
    m_graphics.Clear(kRed);
    m_graphics.SetScissorTest(false);
    m_graphics.EndFrame();
    // The drawn area ends one pixel before the clip maxima: 110 and 69 leave column 109 and row 68
    // as the last. Blue just outside shows that the red clear was clipped and that the change of
    // scene kept the earlier pixels.
    ExpectRectangle(10, 19, 109, 68, {255, 0, 0, 255}, {0, 0, 255, 255});
}

TEST_F(GraphicsFrameTest, ASwitchToTheClipInForceStartsNoScene) {
    // Every scene ends with the surface written back, so a label that turns an unused clip
    // off must not cost one.
    m_graphics.BeginFrame();
    struct Row {
        const char* what;
        int x;
        bool on;
        int scenes;
    };
    // The rows build on each other: each one's count depends on the clip the row before it left in
    // force. Moving the region while the scissor is on costs a scene, while moving it with the
    // scissor off costs none.
    const Row rows[] = {{"off while off", 10, false, 0},
                        {"on", 10, true, 1},
                        {"on again, same region", 10, true, 0},
                        {"on, another region", 30, true, 1},
                        {"off", 30, false, 1},
                        {"off again", 30, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = Recorder::Get().Count("kivGxmEndScene");
        m_graphics.SetScissorRegion(row.x, 20, 100, 50, false);
        m_graphics.SetScissorTest(row.on);
        EXPECT_EQ(Recorder::Get().Count("kivGxmEndScene") - before, row.scenes);
    }
    // Left on at the end of the frame on purpose: if the clip carried over, the same switch in the
    // next frame would change nothing and count 0 scenes instead of 1.
    m_graphics.SetScissorTest(true);
    m_graphics.EndFrame();
    m_graphics.BeginFrame();
    const int before = Recorder::Get().Count("kivGxmEndScene");
    m_graphics.SetScissorTest(true);  // a new frame begins unclipped
    EXPECT_EQ(Recorder::Get().Count("kivGxmEndScene") - before, 1);
    m_graphics.EndFrame();
}

TEST_F(GraphicsFrameTest, StencilFunctionsMapToThePlatformsComparisons) {
    // Static because a lambda stored as a plain function pointer cannot capture a local.
    static uint32_t front = 0;
    GraphicsPlatform table = GraphicsPlatform::Get();
    table.kivGxmSetFrontStencilFunc = [](KivGxmContext*, uint32_t f, uint32_t, uint32_t, uint32_t,
                                         uint8_t, uint8_t) { front = f; };
    GraphicsPlatform::Set(&table);
    // Indexed by the function's value; 0 and 8 both give 0. DisableStencil below sets the same
    // comparison as value 1.
    const uint32_t expected[] = {0x00000000, 0x0E000000, 0x04000000, 0x0A000000, 0x02000000,
                                 0x06000000, 0x08000000, 0x0C000000, 0x00000000};
    for (int function = 0; function < 9; ++function) {
        SCOPED_TRACE(function);
        m_graphics.SetupStencilForPunchout(Graphics::ComparisonFunction(function), 0xFF, 0x0F);
        EXPECT_EQ(front, expected[function]);
    }
    m_graphics.DisableStencil();
    EXPECT_EQ(front, 0x0E000000u);
    // Puts the recording table back before the local one goes out of scope and before TearDown
    // shuts the graphics down. The checks above are EXPECTs, so a failed one still reaches this
    // line.
    Recorder::Install();
}

TEST_F(GraphicsFrameTest, QueriesAreConstantAndRequestsHaveNoEffect) {
    // The second frame shows that the request, dropped by EndFrame, can be raised again and that
    // the answers do not change with the frame count.
    for (int frame = 0; frame < 2; ++frame) {
        m_graphics.BeginFrame();
        m_graphics.TakeScreenShot();
        m_graphics.TakeScreenShot();
        EXPECT_TRUE(Impl().IsScreenShotRequested());
        EXPECT_EQ(m_graphics.GetLastFrameGpuTimeUs(), 0u);
        EXPECT_EQ(m_graphics.GetGpuNumFramesBehindCpu(), 1u);
        EXPECT_EQ(m_graphics.GetNumVsyncsPerFrame(), 1u);
        EXPECT_EQ(m_graphics.GetViewportWidth(), 480.0f);
        EXPECT_EQ(m_graphics.GetViewportHeight(), 272.0f);
        EXPECT_TRUE(m_graphics.IsDisplayEnabled());
        EXPECT_TRUE(m_graphics.AddSignal(nullptr, 0));
        EXPECT_FALSE(Impl().CaptureScreen("shot.png"));
        m_graphics.EndFrame();
        EXPECT_FALSE(Impl().IsScreenShotRequested());
    }
}

TEST_F(GraphicsFrameTest, DebugTextReachesTheBufferQueuedLast) {
    m_graphics.BeginFrame();
    m_graphics.EndFrame();
    kivTestTakeDbgFontPrints(nullptr, 0);  // nothing else waits
    // Printed between the frames, so the text waits until the second EndFrame, which flushes it
    // into buffer 0, the one frame 1 queued.
    ASSERT_EQ(kivDbgFontPrint(100, 50, kGreen, "H"), 0);
    m_graphics.BeginFrame();
    m_graphics.EndFrame();  // flushed into frame 1's buffer before frame 2 is queued
    void* frame1 = Impl().GetDisplayBuffer(0).colourMemory;
    const auto* pixels = static_cast<const uint32_t*>(frame1);
    // "H": columns 0, 1, 4 and 5 of the glyph's first row are ink.
    const int row = 50, pitch = int(Impl().GetDisplayPitch());
    EXPECT_EQ(pixels[row * pitch + 100], kGreen);
    EXPECT_EQ(pixels[row * pitch + 101], kGreen);
    EXPECT_EQ(pixels[row * pitch + 102], 0u);
    EXPECT_EQ(pixels[(row + 3) * pitch + 103], kGreen);  // the bar
    EXPECT_EQ(pixels[(row + 7) * pitch + 100], 0u);      // the blank last row
}

TEST_F(GraphicsFrameTest, TheShownFrameHoldsARedAndATexturedRectangle) {
    m_graphics.BeginFrame();
    m_graphics.DrawFilledRectangle(FwPoint(10, 20, 0), FwPoint(110, 70, 0), kRed, true);
    m_graphics.SetDefaultTex();
    m_graphics.DrawTexturedRectangle(FwPoint(200, 100, 0), FwPoint(208, 108, 0), FwVector2(0, 0),
                                     FwVector2(1, 1), kWhite, true);
    m_graphics.EndFrame();
    // TearDown calls Terminate once more, so a second call has to be harmless.
    m_graphics.Terminate();  // every queued flip is shown first
    std::vector<uint8_t> rgba(480 * 272 * 4);
    KivUInt32 width = 0, height = 0;
    ASSERT_EQ(kivTestCopyShownFrame(rgba.data(), rgba.size(), &width, &height), 0);
    ASSERT_EQ(width, 480u);
    ASSERT_EQ(height, 272u);
    // The copied frame is packed at 480 pixels a row, unlike the display buffers with their own
    // pitch, which is why the width is asserted before this is used.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(size_t(y) * 480 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(60, 45), (std::vector<int>{255, 0, 0, 255}));
    // The 8 x 8 checkerboard covers 8 x 8 pixels, one texel to a pixel, so neighbouring columns
    // alternate.
    EXPECT_EQ(at(200, 100), (std::vector<int>{255, 0, 255, 255}));  // the checkerboard
    EXPECT_EQ(at(201, 100), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(at(300, 200), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace graphics_test
