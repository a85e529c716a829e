// A comic carousel laying out real cover slots inside a real view: the view placed from the
// fractions it was written with, the covers sized from their rows' cover images, placed in
// canvas units, drawn there and found there by a tap.
#include <algorithm>

#include "Frontend/CoverDataSources.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Ui/RendererComicCover.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

// The carousel's view sits at a quarter of the canvas width and a tenth of its height, as wide
// as the canvas and half as high; four slots (written relative to it, as the view hands its
// children), the second shows the selection.
constexpr char kCarousel[] = R"(<uisystem><sockets>
    <socket id="selectorindex" type="int"/><socket id="targetselectorindex" type="int"/>
    </sockets><gadgets><gadget id="root" type="view">
    <gadget id="browserCarousel" type="comiccarousel" items="4" coverspacing="0.017"
      coverfocusscaling="0.35" focusitem="1" xaxis="0.5575">
      <plug socket="selectorindex" value="-1" subscribe="yes"/>
      <plug socket="targetselectorindex" value="-1" subscribe="yes"/></gadget>
    </gadget></gadgets><renderers>
    <renderer id="core" type="view" gadgetid="root"><init x="0" y="0" width="480" height="272"/>
    <renderer id="mainCarouselView" type="view" gadgetid="browserCarousel">
      <init useRelativePos="1" x="0.25" y="0.1" width="1" height="0.5"/>
      <renderer id="c0" type="comiccover" gadgetid="browserCarousel"><init useRelativePos="1" width="0" height="0"/>
        <plug socket="selectorindex"/></renderer>
      <renderer id="c1" type="comiccover" gadgetid="browserCarousel"><init useRelativePos="1" width="0" height="0"/>
        <plug socket="selectorindex"/></renderer>
      <renderer id="c2" type="comiccover" gadgetid="browserCarousel"><init useRelativePos="1" width="0" height="0"/>
        <plug socket="selectorindex"/></renderer>
      <renderer id="c3" type="comiccover" gadgetid="browserCarousel"><init useRelativePos="1" width="0" height="0"/>
        <plug socket="selectorindex"/></renderer>
    </renderer></renderer></renderers></uisystem>)";

class CarouselCoversTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        if (auto* builder = UiSystem::PoolNew<MediaItemCarouselGadgetBuilder>(pool))
            ui.GetFactory().RegisterGadgetBuilder("comiccarousel", builder);
        Texture* cover = AddTexture("cover", 256, 256);
        // Row 0 a full-width cover, row 1 a narrower one, row 2 still without its cover.
        Media().count = 3;
        const std::pair<Texture*, unsigned> rows[] = {{cover, 256}, {cover, 200}, {nullptr, 256}};
        for (int i = 0; i < 3; ++i) {
            Media().items[i].cover = rows[i].first;
            Media().items[i].sdWidth = rows[i].second;
        }
        covers.Init();
        ASSERT_EQ(Parse(kCarousel), 0);
        Show("root");
        Show("browserCarousel");
        carousel = dynamic_cast<MediaItemCarouselGadget*>(G("browserCarousel"));
        ASSERT_NE(carousel, nullptr);
        ASSERT_TRUE(carousel->IsUsable()) << "the view and all four covers take part";
        carousel->Find<UiSystem::IDataAbility>()->Bind(&covers);
        carousel->SetDatasource(&mediaSet);
        carousel->Reset();
    }
    RendererComicCover* Cover(int slot) {
        return R<RendererComicCover>("browserCarousel", slot + 1);
    }

    MediaItemCoverDataSource covers;
    MediaItemCarouselGadget* carousel = nullptr;
};

TEST_F(CarouselCoversTest, TheViewIsPlacedOnTheCanvasFromTheFractionsItWasWrittenWith) {
    auto* view = R<ViewGadgetRenderer>("browserCarousel");
    ASSERT_TRUE(view->IsPlaced());
    EXPECT_FLOAT_EQ(view->GetX(), 120);
    EXPECT_FLOAT_EQ(view->GetY(), 27.2f);
    EXPECT_FLOAT_EQ(view->GetWidth(), 480);
    EXPECT_FLOAT_EQ(view->GetHeight(), 136);
    Frame();
    EXPECT_FLOAT_EQ(view->AbsoluteX(), 120) << "still where its parent puts the fractions";
    EXPECT_FLOAT_EQ(view->AbsoluteY(), 27.2f);
}

TEST_F(CarouselCoversTest, CoversAreSizedByTheirRowsAndPlacedInCanvasUnits) {
    Frame();
    Frame();  // the second layout uses the pitch of the first
    // View 1 x 0.5: widths scale by 0.5, heights by 0.5; every cover by 0.65, the focused one
    // by another 1.35 (it rests a whole row from the value); gaps of 0.017 x 480 x 0.5.
    const float gap = 0.017f * 480 * 0.5f, axisY = 27.2f + 0.5575f * 272 * 0.5f;
    const struct {
        int row;
        float width, height;
    } slots[] = {
        {-1, 0.65f * 64, 0.65f * 64},  // no row: the 128 square default
        {0, 0.65f * 1.35f * 128, 0.65f * 1.35f * 128},
        {1, 0.65f * 100, 0.65f * 128},  // 200 wide, 256 high
        {2, 0.65f * 64, 0.65f * 64},    // no cover yet
    };
    const float pitch = slots[0].width / 2 + gap + slots[1].width / 2;
    float x = 120 + pitch;  // the focused cover
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        RendererComicCover* c = Cover(i);
        EXPECT_EQ(c->GetRowIndex(), slots[i].row);
        EXPECT_NEAR(c->GetWidth(), slots[i].width, 1e-3);
        EXPECT_NEAR(c->GetHeight(), slots[i].height, 1e-3);
        EXPECT_NEAR(c->GetX(), x, 1e-3);
        EXPECT_NEAR(c->AbsoluteX(), x, 1e-3) << "the parent view does not move a placed slot";
        EXPECT_NEAR(c->AbsoluteY(), axisY, 1e-3);
        if (i < 3) x += slots[i].width / 2 + gap + slots[i + 1].width / 2;
    }
    EXPECT_NEAR(Cover(0)->AbsoluteX(), 120, 1e-3);
    EXPECT_NEAR(carousel->GetPitch(), pitch, 1e-3);
    EXPECT_EQ(carousel->GetRendererFromPoint(Cover(2)->AbsoluteX(), axisY), 2);
    EXPECT_EQ(carousel->GetRendererFromPoint(Cover(2)->AbsoluteX(), axisY + 50), -1);

    // The two covers with a texture draw where they were placed: their glass sheen spans the
    // cover's width from its top edge down.
    int glass = 0;
    for (auto const& d : Draws()) {
        if (d.vertices.empty() || d.vertices[0].colour != 0x40FFFFFFu) continue;
        RendererComicCover* c = Cover(1 + glass++);
        const Rect r = Bounds(d);
        EXPECT_NEAR((r.left + r.right) / 2, c->AbsoluteX(), 1e-3);
        EXPECT_NEAR(r.right - r.left, c->GetWidth(), 1e-3);
        EXPECT_NEAR(std::max(r.top, r.bottom), axisY + c->GetHeight() / 2, 1e-3);
    }
    EXPECT_EQ(glass, 2);
}

}  // namespace
}  // namespace ui_render_test
