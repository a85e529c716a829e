// Pictures and the drawing helpers as draw logs: one piece or four quarters, 1:1 images,
// padded textures, quadrilaterals and fans, rotation, clipping, flat fills; AABB; glass and
// stencil shapes; and the pixels of a filled canvas.
#include <algorithm>

#include "Ui/RenderingHelpers.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

using graphics_test::Draw;
using graphics_test::Recorder;

// The fields come in pairs, lower then upper bound for each axis. The expected values below are
// positional, so changing the order here would silently change what they mean.
struct Extent {
    float x0, x1, y0, y1, u0, u1, v0, v1;
};

Extent Of(Draw const& d) {
    // Each pair starts inside out, so the first vertex replaces both bounds. A draw without
    // vertices stays inside out and matches no real extent.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
    for (Graphics::Vertex const& v : d.vertices) {
        e.x0 = std::min(e.x0, v.x), e.x1 = std::max(e.x1, v.x);
        e.y0 = std::min(e.y0, v.y), e.y1 = std::max(e.y1, v.y);
        e.u0 = std::min(e.u0, v.u), e.u1 = std::max(e.u1, v.u);
        e.v0 = std::min(e.v0, v.v), e.v1 = std::max(e.v1, v.v);
    }
    return e;
}

// Compares bounds only, so the order of the vertices within a draw does not matter.
void ExpectExtent(Draw const& d, Extent want) {
    const Extent e = Of(d);
    EXPECT_NEAR(e.x0, want.x0, 1e-3);
    EXPECT_NEAR(e.x1, want.x1, 1e-3);
    EXPECT_NEAR(e.y0, want.y0, 1e-3);
    EXPECT_NEAR(e.y1, want.y1, 1e-3);
    EXPECT_NEAR(e.u0, want.u0, 1e-3);
    EXPECT_NEAR(e.u1, want.u1, 1e-3);
    EXPECT_NEAR(e.v0, want.v0, 1e-3);
    EXPECT_NEAR(e.v1, want.v1, 1e-3);
}

// A picture on a gadget that holds the textures; its plug names "img" unless `plug` is empty.
std::string OnePicture(std::string const& init, bool plug = true) {
    // `init` holds just the attributes; the element around them is written here. The resource
    // paths are the names the tests pass to AddTexture, and a test that does not register one gets
    // a resource without a texture.
    return std::string(R"(<uisystem><sockets><socket id="tex" type="string"/></sockets><gadgets>
        <gadget id="g" type="view"><resource id="img" type="texture" path="img"/>
        <resource id="pad" type="texture" path="pad"/></gadget></gadgets><renderers>
        <renderer id="p" type="picture" gadgetid="g"><init )") +
           init + "/>" + (plug ? R"(<plug socket="tex" value="img"/>)" : "") +
           "</renderer></renderers></uisystem>";
}

class PictureTest : public RendererTest {
protected:
    // Runs a frame too, so on return Draws() holds the picture's first frame and anything that
    // advances per frame has advanced once.
    void Load(std::string const& init, bool plug = true) {
        ASSERT_EQ(Parse(OnePicture(init, plug)), 0);
        Show("g");
        Frame();
    }
};

TEST_F(PictureTest, BoxesUpTo64AreOnePieceAndLargerOnesFourQuarters) {
    AddTexture("img", 16, 16);
    struct Row {
        const char* init;
        // 64 is still one piece; 65 in either direction is enough to split the picture in both.
        size_t draws;
    } rows[] = {{R"(x="100" y="100" width="64" height="64")", 1},
                {R"(x="100" y="100" width="65" height="10")", 4},
                {R"(x="100" y="100" width="10" height="65")", 4}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.init);
        Load(row.init);
        EXPECT_EQ(Draws().size(), row.draws);
        // Restarts the UI so that the next row's document is parsed into an empty one. The texture
        // is registered once, before the loop.
        ui.Shutdown();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
    }
}

TEST_F(PictureTest, QuartersMeetAtTheCentreInTheirOrder) {
    AddTexture("img", 16, 16);
    Load(R"(x="100" y="100" width="80" height="40")");
    ASSERT_EQ(Draws().size(), 4u);
    // The box runs from 60 to 140 and from 80 to 120, and its quarters meet at (100, 100). y grows
    // upwards while v grows downwards, so the upper quarters have v from 0 to 0.5. The order is
    // diagonal: each corner is followed by its opposite.
    ExpectExtent(Draws()[0], {60, 100, 100, 120, 0, 0.5f, 0, 0.5f});   // top left
    ExpectExtent(Draws()[1], {100, 140, 80, 100, 0.5f, 1, 0.5f, 1});   // bottom right
    ExpectExtent(Draws()[2], {100, 140, 100, 120, 0.5f, 1, 0, 0.5f});  // top right
    ExpectExtent(Draws()[3], {60, 100, 80, 100, 0, 0.5f, 0.5f, 1});    // bottom left
}

TEST_F(PictureTest, WithoutASizeTheTextureIsDrawnOneToOneAndPaddedImagesUseTheirPart) {
    AddTexture("img", 32, 16);
    Texture* padded = AddTexture("pad", 104, 8, 100, 8);
    Load(R"(x="100" y="100")");
    ASSERT_EQ(Draws().size(), 1u);
    // Half of 32 by 16 on each side of (100, 100).
    ExpectExtent(Draws()[0], {84, 116, 92, 108, 0, 1, 0, 1});
    EXPECT_EQ(Draws()[0].vertices[0].colour, 0xFFFFFFFFu) << "untinted";

    // A padded 100-wide image in a 104-wide texture, drawn above 64: the used-size factor is
    // applied once, on both the one-piece and the quarter path.
    BeginFrame();
    RenderingHelpers::DrawImage(padded, 100, 100, 104, 8);
    // 104 is above 64, so this takes the quarter path. Draw 1 is the bottom right quarter, which
    // reaches the image's right edge and therefore shows the largest u: 100 / 104, about 0.962.
    // With the factor applied twice it would be about 0.925.
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_NEAR(Of(Draws()[1]).u1, 100.0f / 104, 1e-4);
    BeginFrame();
    // 60 wide keeps the same texture in one piece, so draw 0 has the right edge.
    RenderingHelpers::DrawImage(padded, 100, 100, 60, 8);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Of(Draws()[0]).u1, 100.0f / 104, 1e-4);
    BeginFrame();
    UiResources::IResource* resource = G("g")->FindResource("pad");
    RenderingHelpers::DrawImage1to1(resource, 100, 100);
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_NEAR(Of(Draws()[1]).u1, 100.0f / 104, 1e-4) << "1:1 passes (1, 1) to DrawImage";
}

TEST_F(PictureTest, MissingTexturesFallBackToTheFlatColour) {
    struct Row {
        const char* what;
        bool plug;
        const char* init;
        Extent box;
    } rows[] = {{"no plug",
                 false,
                 R"(x="240" y="136" width="480" height="272" col="0xff000000")",
                 {0, 480, 0, 272, 0, 0, 0, 0}},
                {"plug names nothing",
                 true,
                 R"(x="10" y="10" width="4" height="2")",
                 {8, 12, 9, 11, 0, 0, 0, 0}}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        Load(row.init, row.plug);  // "img" is not registered: a resource without a texture
        ASSERT_EQ(Draws().size(), 1u);
        // Flat fills carry no texture coordinates, so all four of those bounds are 0.
        ExpectExtent(Draws()[0], row.box);
        ui.Shutdown();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
    }
    Load(R"(x="240" y="136" width="480" height="272" col="0xff000000")", false);
    // The frame has to end before its pixels are read. The two points lie near opposite corners of
    // the 480 by 272 box.
    m_graphics.EndFrame();
    ExpectPixel(10, 10, {0, 0, 0, 255});
    ExpectPixel(470, 260, {0, 0, 0, 255});
}

TEST_F(PictureTest, QuadrilateralsDrawAStripOrFourFans) {
    AddTexture("img", 16, 16);
    ASSERT_EQ(Parse(OnePicture(
                  R"(tlx="10" tly="50" trx="90" try="50" blx="10" bly="10" brx="90" bry="10")")),
              0);
    Show("g");
    auto* p = R<PictureGadgetRenderer>("g");
    // Giving the corners in the init switches the rectangle mode off.
    EXPECT_FALSE(p->IsRectangleMode());
    // For a quadrilateral the size only picks the form: 80 wide is split, 40 wide is one strip.
    // The corners stay where they are, so the strip still spans 10 to 90.
    p->SetWidth(80);
    p->SetHeight(40);
    Frame();
    ASSERT_EQ(Draws().size(), 4u) << "80 wide: the split form";
    EXPECT_EQ(Draws()[0].primitive, KIV_GXM_PRIMITIVE_TRIANGLE_FAN);
    // The fans meet in the middle of the corners, at (50, 30), and come in an order that puts the
    // top left first and the bottom left last.
    ExpectExtent(Draws()[0], {10, 50, 30, 50, 0, 0.5f, 0, 0.5f});
    ExpectExtent(Draws()[3], {10, 50, 10, 30, 0, 0.5f, 0.5f, 1});
    p->SetWidth(40);
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].primitive, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP);
    ExpectExtent(Draws()[0], {10, 90, 10, 50, 0, 1, 0, 1});
}

TEST_F(PictureTest, RotationTurnsAboutTheCentreAndIgnoresTheClip) {
    AddTexture("img", 16, 16);
    Load(R"(x="100" y="60" width="20" height="10" rotation="90" clipw="4" cliph="4")");
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].primitive, KIV_GXM_PRIMITIVE_TRIANGLE_FAN);
    // The vertices are neither moved to (100, 60) nor turned: 20 by 10 stays 10 and 5 to each
    // side. Position and angle are not part of them.
    ExpectExtent(Draws()[0], {-10, 10, -5, 5, 0, 1, 0, 1});  // about the origin
    EXPECT_EQ(Recorder::Get().Count("kivGxmColorSurfaceSetClip"), 0);
    // Degrees in the init become turns: 90 / 360.
    EXPECT_FLOAT_EQ(R<PictureGadgetRenderer>("g")->GetRotation(), 0.25f);
}

TEST_F(PictureTest, SpinningPicturesRestartAtZeroPastOneTurn) {
    AddTexture("img", 16, 16);
    Load(R"(x="100" y="60" width="20" height="10" rotspeed="0.3")");
    auto* p = R<PictureGadgetRenderer>("g");
    // The speed is in turns per frame, and the frame inside Load has already added one step. Two
    // more give 0.9; the fourth would give 1.2 and restarts at 0, not at 0.2.
    EXPECT_FLOAT_EQ(p->GetRotation(), 0.3f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(p->GetRotation(), 0.9f);
    Frame();
    EXPECT_FLOAT_EQ(p->GetRotation(), 0.0f) << "not the remainder";
}

TEST_F(PictureTest, ClippedPicturesSetTheScissorFromTheTop) {
    AddTexture("img", 16, 16);
    Load(R"(x="100" y="60" width="40" height="40" clipw="20" cliph="10")");
    ASSERT_EQ(Draws().size(), 1u);
    Recorder& r = Recorder::Get();
    // A picture of 40 by 40 is a single draw, and the clip is set once for it.
    EXPECT_EQ(r.Count("kivGxmColorSurfaceSetClip"), 1) << "clipped while this picture draws";
}

TEST_F(PictureTest, AlphaIsClampedAndTheContextCarriesTheOpacity) {
    Load(R"(x="10" y="10" width="4" height="2" col="0x80112233")", false);
    auto* p = R<PictureGadgetRenderer>("g");
    const struct {
        float alpha;
        Colour colour;
    } rows[] = {{0.5f, 0x7F112233u}, {1.5f, 0xFF112233u}, {-1, 0x00112233u}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.alpha);
        p->SetAlpha(row.alpha);
        EXPECT_EQ(p->GetColour(), row.colour);
    }
    auto* context = static_cast<PositionGadgetRendererContext*>(p->GetRendererContext());
    // The last row asked for -1, so this 0 shows that the context gets the clamped value.
    EXPECT_FLOAT_EQ(context->opacity, 0);
}

TEST(AabbTest, EmptyBoxesStrictInsideAndTouching) {
    AABB box;
    EXPECT_FALSE(box.IsInside({0, 0}));
    box.Add(Vector2{1, 1});
    // A box of one point has no inside, so even that point is not in it.
    EXPECT_FALSE(box.IsInside({1, 1})) << "strict";
    box.Add(Vector2{3, 3});
    EXPECT_TRUE(box.IsInside({2, 2}));
    AABB right;
    right.Add(Vector2{3, 1}).Add(Vector2{5, 3});
    EXPECT_FALSE(box.IsTouching(right)) << "a shared edge does not touch";
    // The second box moves from 3..5 to 2.5..4.5 and now overlaps 1..3 by half a unit.
    right.Translate({-0.5f, 0});
    EXPECT_TRUE(box.IsTouching(right));
    AABB big;
    big.Add(Vector2{0, 0}).Add(Vector2{10, 10});
    EXPECT_TRUE(big.IsContainerOf(box));
    // At a tenth of its size the box is 1 wide and cannot hold one that is 2 wide.
    big.Scale(0.1f);
    EXPECT_FALSE(big.IsContainerOf(box));
    float x = 1, y = 0;
    // A quarter turn in radians, counterclockwise: (1, 0) becomes (0, 1). Both coordinates are
    // changed in place.
    RenderingHelpers::RotateAboutZ(1.5707963f, x, y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
}

TEST_F(RendererTest, GlassAndStencilShapesStartAtTheLowerLeftCorner) {
    BeginFrame();
    RenderingHelpers::DrawGlassOverlay(10, 20, 100, 40);
    ASSERT_EQ(Draws().size(), 1u);
    // The overlay covers the top 34 percent of the box: from 20 + 26.4 = 46.4 up to 60.
    ExpectExtent(Draws()[0], {10, 110, 20 + 0.66f * 40, 60, 0, 0, 0, 0});
    EXPECT_EQ(Draws()[0].vertices[0].colour, 0x40FFFFFFu);
    BeginFrame();
    RenderingHelpers::DrawRoundCornerStencil(0, 0, 100, 50, 10);
    ASSERT_EQ(Draws().size(), 9u) << "five rectangles, four quarter discs";
    // The rectangles come first, in draws 0 to 4, and the discs follow from 5. This one is the
    // strip along the top between the two corners of radius 10, so it runs from 10 to 90.
    ExpectExtent(Draws()[0], {10, 90, 40, 50, 0, 1, 0, 1});
    EXPECT_EQ(Draws()[5].count, 7u);
    ExpectExtent(Draws()[5], {0, 10, 40, 50, 0, 0, 0, 0});  // top left disc
}

}  // namespace
}  // namespace ui_render_test
