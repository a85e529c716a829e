// Box renderers' geometry: the nine-piece frame with its +33 bottom, relative boxes, ignored
// col, size animations; the fifteen-piece white box with hidden bands and joins; the strip.
#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/InnerBoxMiniRenderer.h"
#include "Ui/WhiteConstructedBoxMiniRenderer.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

// The edges come in the order left, top, right, bottom. The y axis points up, so top is the larger
// number.
void ExpectPiece(BoxPiece const& p, float l, float t, float r, float b) {
    EXPECT_FLOAT_EQ(p.left, l);
    EXPECT_FLOAT_EQ(p.top, t);
    EXPECT_FLOAT_EQ(p.right, r);
    EXPECT_FLOAT_EQ(p.bottom, b);
}

class BoxTest : public RendererTest {
protected:
    // One box renderer on a gadget holding every box texture (16 x 16).
    void Load(std::string const& init, const char* type = "consbox", bool textures = true,
              std::string const& anims = "") {
        std::string resources;
        // Without textures the gadget has no box resources at all, and the renderer has to cope
        // with finding none.
        if (textures) {
            for (const char* id : ConstructedBoxRenderer::kResourceIds) {
                AddTexture(id, 16, 16);
                resources += std::string("<resource id=\"") + id + "\" type=\"texture\" path=\"" +
                             id + "\"/>";
            }
            for (const char* id : WhiteConstructedBoxMiniRenderer::kResourceIds) {
                AddTexture(id, 16, 16);
                resources += std::string("<resource id=\"") + id + "\" type=\"texture\" path=\"" +
                             id + "\"/>";
            }
        }
        ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="view">)" + resources +
                        R"(</gadget></gadgets><renderers><renderer id="b" type=")" + type +
                        R"(" gadgetid="g"><init )" + init + ">" + anims +
                        R"(</init></renderer></renderers></uisystem>)"),
                  0);
        Show("g");
    }
    ConstructedBoxRenderer* Box() { return R<ConstructedBoxRenderer>("g"); }
};

// The box spans 115 to 365 and 96 to 176. The corners are 32 wide, 16 on each side of the edge:
// the first starts at 115 - 16 = 99 and 176 + 16 = 192. The lower right one ends at 96 - 17 = 79,
// and the centre fills what the corners leave.
TEST_F(BoxTest, TheFrameReaches16BeyondTheBoxAnd17Below) {
    Load(R"(x="240" y="136" width="250" height="80" col="0xA0FFFFFF")");
    ExpectPiece(Box()->Piece(0), 99, 192, 131, 160);
    ExpectPiece(Box()->Piece(3), 349, 111, 381, 79);
    ExpectPiece(Box()->Piece(8), 131, 160, 349, 111);
    EXPECT_EQ(Box()->FrameColour(), 0xFFFFFFFFu) << "col is not read";
    Frame();
    ASSERT_EQ(Draws().size(), 9u);
    EXPECT_EQ(Draws()[0].vertices[0].colour, 0xFFFFFFFFu);
}

TEST_F(BoxTest, RelativeBoxesAreFractionsOfTheCanvasAndSizeAnimationsRebuild) {
    // Half of 480 x 272 is 240, 136, so the frame has to match the absolute one in the test above.
    Load(R"(x="0.5" y="0.5" useRelativePos="1" width="250" height="80")", "consbox", true,
         R"(<anim id="grow" t1="0" t2="1"><size t1="0" t2="1" w1="250" h1="80" w2="350" h2="80"/>
        </anim><anim id="move" t1="0" t2="1"><pos t1="0" t2="1" x1="0" y1="0" x2="0.1" y2="0"/>
        </anim>)");
    ExpectPiece(Box()->Piece(0), 99, 192, 131, 160);
    Box()->Animations().TriggerAnimation("move", nullptr, nullptr);
    Animate(0.5f);
    ExpectPiece(Box()->Piece(0), 99, 192, 131, 160);  // moving does not rebuild
    Box()->Animations().TriggerAnimation("grow", nullptr, nullptr);
    // Halfway from 250 to 350 the width is 300, and unlike a move a size command rebuilds the
    // pieces.
    Animate(0.5f);
    EXPECT_FLOAT_EQ(Box()->BoxWidth(), 300);
}

TEST_F(BoxTest, UnsetSizesDrawNothingButLetChildrenDrawAndHiddenBoxesDrawNeither) {
    Load(R"(x="240" y="136")", "consbox", false);
    EXPECT_FLOAT_EQ(Box()->BoxWidth(), 0);
    Frame();
    EXPECT_TRUE(Draws().empty());
    // The return value decides whether the children are drawn. A box without a size draws nothing
    // itself but still answers true; a hidden one answers false.
    EXPECT_TRUE(Box()->Render());
    Hide("g");
    EXPECT_FALSE(Box()->Render());
}

TEST_F(BoxTest, TheWhiteBoxGridFollowsTheCornerTexture) {
    Load(R"(x="0" y="0")");
    WhiteConstructedBoxMiniRenderer white;
    white.Initialise(G("g"));
    struct Row {
        float w, h;
        bool middle, bands;
    } rows[] = {{200, 40, true, true}, {200, 30, true, false}, {16, 40, false, true}};
    // The grid is the box plus 16 each way, with 16 x 16 corners centred on the box's corners.
    // Height 40 leaves 40 - 32 = 8 for two bands of 4, height 30 leaves less than nothing and
    // hides them. Width 16 leaves 16 - 16 = 0 for the middle, while the band's flag follows the
    // height alone.
    for (auto const& row : rows) {
        SCOPED_TRACE(row.w * 1000 + row.h);
        white.Make(FwPoint(240, 100, 0), FwVector4(row.w, row.h, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(white.Piece(7).visible, row.middle);
        EXPECT_EQ(white.Piece(10).visible, row.bands);
        EXPECT_TRUE(white.Piece(0).visible);
    }
    // The loop ended on the 16-wide row, so the grid is made again. Downwards it reads corner 128
    // to 112, band to 108, middle to 92, band to 88, corner to 72.
    white.Make(FwPoint(240, 100, 0), FwVector4(200, 40, 0, 0), 0xFFFFFFFFu);
    ExpectPiece(white.Piece(0), 132, 128, 148, 112);
    ExpectPiece(white.Piece(10), 148, 112, 332, 108);
    ExpectPiece(white.Piece(7), 148, 108, 332, 92);
    ExpectPiece(white.Piece(5), 332, 88, 348, 72);
    // The white box belongs to no layout, so it is rendered by hand between BeginFrame and the
    // count.
    BeginFrame();
    white.Render();
    EXPECT_EQ(Draws().size(), 15u);
}

TEST_F(BoxTest, JoinedWhiteBoxesSpanTheirWidthAndMarkTheLeftJoint) {
    Load(R"(x="0" y="0")");
    WhiteConstructedBoxMiniRenderer white;
    white.Initialise(G("g"));
    white.Make(FwPoint(240, 100, 0), FwVector4(200, 40, 0, 0), 0xFFFFFFFFu);
    // Joined sides lose the 8 units that reach beyond the box: left goes from 132 to 140, right
    // from 348 to 340. Half of each 16-wide corner is gone, so its texture is cut at 0.5 too, or
    // it would be squeezed.
    white.SetConnections(true, true);
    EXPECT_FLOAT_EQ(white.Piece(0).left, 140);
    EXPECT_FLOAT_EQ(white.Piece(5).right, 340);
    EXPECT_FLOAT_EQ(white.Piece(0).uvMin.x, 0.5f);
    EXPECT_FLOAT_EQ(white.Piece(1).uvMax.x, 0.5f);
    BeginFrame();
    white.Render();
    ASSERT_EQ(Draws().size(), 16u) << "fifteen pieces and the joint line";
    EXPECT_EQ(Draws().back().vertices[0].colour, 0x20000000u);
}

TEST_F(BoxTest, TheStripSkipsPiecesWhoseTextureIsMissing) {
    Load(R"(x="0" y="0")");
    InnerBoxMiniRenderer strip;
    InnerBoxMiniRenderer::InnerBoxData data;
    data.x = 100, data.y = 50, data.width = 60, data.highlighted = true;
    // Only the middle and the left texture are given, so two pieces are drawn and the rest of the
    // strip is skipped.
    data.middle = G("g")->FindResource("consbox_c");
    data.left = G("g")->FindResource("consbox_l");
    BeginFrame();
    strip.RenderInnerBox(data);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].vertices[0].colour, 0xFF0000BFu);
}

}  // namespace
}  // namespace ui_render_test
