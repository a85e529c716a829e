// Cover slots, detail thumbnails, the backdrop, the banner column and the wibble background:
// their geometry, crops and fallbacks as draw logs.
#include "Ui/BackdropRenderer.h"
#include "Ui/BgWibbleRenderer.h"
#include "Ui/ComicThumbPictureGadgetRenderer.h"
#include "Ui/CoverDataRow.h"
#include "Ui/RendererComicCover.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

// A data gadget "d" under a view holding the shared textures, with one renderer of `type`.
std::string OnData(const char* type, std::string const& init, bool plug = true) {
    // The textures belong to "root" while the renderer sits on "d", so its lookups have to reach
    // the parent gadget. The plug ties the renderer to the selector index.
    return std::string(R"(<uisystem><sockets><socket id="selectorindex" type="int"/></sockets>
        <gadgets><gadget id="root" type="view">
        <resource id="busy" type="texture" path="busy"/>
        <resource id="blackshade" type="texture" path="shade"/>
        <resource id="defaultBackdrop1" type="texture" path="bd1"/>
        <resource id="defaultBackdrop2" type="texture" path="bd2"/>
        <resource id="defaultPromo" type="texture" path="promo"/>
        <resource id="wib" type="texture" path="busy"/>
        <gadget id="d" type="data"/></gadget></gadgets><renderers>
        <renderer id="r" type=")") +
           type + R"(" gadgetid="d"><init )" + init + "/>" +
           (plug ? R"(<plug socket="selectorindex"/>)" : "") + "</renderer></renderers></uisystem>";
}

class CoverTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // The paths have to match those in OnData. The base SetUp runs first because AddTexture
        // uses what it sets up.
        for (const char* path : {"busy", "shade", "bd1", "bd2", "promo"}) AddTexture(path, 16, 16);
        cover = AddTexture("cover", 256, 256);
    }
    void Load(const char* type, std::string const& init) {
        ASSERT_EQ(Parse(OnData(type, init)), 0);
        Show("root");
        Show("d");
        // The gadget exists only after the parse, so the source is bound last. It is a member, as
        // is the row it points to, so both outlive the frames of a test.
        G("d")->Find<UiSystem::IDataAbility>()->Bind(&source);
    }
    Texture* cover = nullptr;
    TableSource source;
    CoverDataRow row;
};

TEST_F(CoverTest, SlotsCropTheirCoverOrKeepTheDefaultSize) {
    Load("comiccover", R"(x="100" y="100" width="0" height="0" offset="1")");
    auto* slot = R<RendererComicCover>("d");
    EXPECT_EQ(slot->GetIndexOffset(), 1);
    // Nothing is bound to the rows yet, so the slot falls back to its 128 square default and the
    // full texture.
    slot->SetIndexOffset(0);
    EXPECT_EQ(slot->GetCoverWidth(), 128u) << "no row";
    EXPECT_FALSE(slot->HasCustomUv());

    row.texture = FwStd::IntrusivePtr<Texture>(cover);
    row.sdWidth = 256;
    row.sdHeight = 0;
    source.rows = {&row};
    // Setting the same offset again makes the slot read its row afresh; changing the row alone is
    // not relied on here.
    slot->SetIndexOffset(0);
    EXPECT_EQ(slot->GetCoverHeight(), 128u) << "a cover without a height keeps the default";
    EXPECT_FALSE(slot->HasCustomUv());

    // The cover picture lies centred in its 256 x 256 texture, as wide and as high as the
    // metadata says: the slot shows all of it, never cutting its top and bottom.
    const struct {
        int width, height;
        float u0, u1, v0, v1;
    } rows[] = {{256, 256, 0, 1, 0, 1},
                {180, 256, 0.1484f, 0.8516f, 0, 1},
                {256, 128, 0, 1, 0.25f, 0.75f},
                {400, 256, 0, 1, 0, 1}};  // wider than the texture: clamped
    // Width 180 leaves (256 - 180) / 2 = 38 texels on each side, so u runs from 38 / 256 = 0.1484
    // to 218 / 256 = 0.8516. Height 128 gives 64 / 256 = 0.25 to 0.75. At 400 only the texture
    // coordinates are clamped; the reported width stays 400.
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
        row.sdWidth = r.width;
        row.sdHeight = r.height;
        slot->SetIndexOffset(0);
        EXPECT_EQ(slot->GetCoverWidth(), unsigned(r.width));
        EXPECT_EQ(slot->GetCoverHeight(), unsigned(r.height));
        ASSERT_TRUE(slot->HasCustomUv());
        EXPECT_NEAR(slot->UvMin().x, r.u0, 1e-3);
        EXPECT_NEAR(slot->UvMax().x, r.u1, 1e-3);
        EXPECT_NEAR(slot->UvMin().y, r.v0, 1e-3);
        EXPECT_NEAR(slot->UvMax().y, r.v1, 1e-3);
    }
}

TEST_F(CoverTest, SlotsDrawTheCoverUnderGlassOrAWhiteCardWhileLoading) {
    Load("comiccover", R"(x="100" y="100" width="0" height="40")");
    row.texture = FwStd::IntrusivePtr<Texture>(cover);
    row.sdWidth = row.sdHeight = 256;
    source.rows = {&row};
    auto* slot = R<RendererComicCover>("d");
    slot->SetIndexOffset(0);
    Frame();
    ASSERT_EQ(Draws().size(), 5u) << "four quarters of a 256 texture and the glass";
    EXPECT_EQ(Draws()[4].vertices[0].colour, 0x40FFFFFFu);
    // The row still holds its texture, but one that is not ready counts as loading: a single plain
    // card replaces the four quarters and the glass.
    cover->SetOk(false);
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].uniforms[2], std::vector<float>{0.0f}) << "untextured";
    // One row is bound, so offset 5 lies past the end. That draws nothing, unlike a row that is
    // still loading.
    slot->SetIndexOffset(5);
    Frame();
    EXPECT_TRUE(Draws().empty()) << "outside the rows";
}

TEST_F(CoverTest, DetailThumbnailsDrawShadowsOnlyWithACoverWidth) {
    Media().count = 2;
    Media().items[1] = {2, cover, 0, 0};
    Load("comicthumbpicture",
         R"(x="200" y="136" width="100" height="150" offset="1" shadowleft="11" shadowright="11")");
    Frame();
    EXPECT_EQ(Draws().size(), 4u) << "cover only: no image width";
    // The shadows depend on the item's image width, not on the 100 set in the init.
    Media().items[1].sdWidth = 256;
    Frame();
    ASSERT_EQ(Draws().size(), 6u) << "cover and two shadows";
    // The item keeps its texture and width; the result alone stops the cover and the shadows.
    Media().items[1].result = 1;
    Frame();
    EXPECT_TRUE(Draws().empty()) << "loading, no busy picture";
}

TEST_F(CoverTest, ThumbnailCornersSetSizeAndCentre) {
    Media().count = 1;
    // The size comes from the corners: 90 - 10 = 80 wide and 110 - 10 = 100 high, with the centre
    // at 50, 60.
    Load("comicthumbpicture",
         R"(tlx="10" tly="110" trx="90" try="110" blx="10" bly="10" brx="90" bry="10")");
    auto* thumb = R<ComicThumbPictureGadgetRenderer>("d");
    EXPECT_FLOAT_EQ(thumb->GetWidth(), 80);
    EXPECT_FLOAT_EQ(thumb->GetHeight(), 100);
    EXPECT_FLOAT_EQ(thumb->AbsoluteX(), 50);
    EXPECT_FLOAT_EQ(thumb->AbsoluteY(), 60);
}

TEST_F(CoverTest, TheBackdropShowsTheDefaultHalvesUntilTheComicIsReady) {
    Media().count = 3;
    Media().items[2] = {1, cover, 0, 1024};
    Load("backdrop", R"(x="240" y="136" width="480" height="272")");
    auto* backdrop = R<BackdropRenderer>("d");
    // The item's result is still 1, so the two default halves are drawn, four quarters each,
    // starting at 240 - 480 / 2 = 0.
    backdrop->SetComicIndex(2);
    Frame();
    ASSERT_EQ(Draws().size(), 8u) << "two default halves in quarters";
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].x, 0);
    // Result 2 makes the comic ready, and one cover in quarters takes the place of both halves.
    Media().items[2].result = 2;
    Frame();
    EXPECT_EQ(Draws().size(), 4u);
    EXPECT_FLOAT_EQ(backdrop->UvMin().x, 0) << "a 1024 cover is clamped";
    EXPECT_FLOAT_EQ(backdrop->UvMax().x, 1);
    EXPECT_FLOAT_EQ(backdrop->UvMin().y, 0.3125f);
    // The plain backdrop wins over a cover that is ready.
    backdrop->SetPlainBackdrop(true);
    Frame();
    EXPECT_EQ(Draws().size(), 8u);
}

TEST_F(CoverTest, BannersNeedThreeRowsElseThePromotionFillsTheRectangle) {
    const unsigned image = AddBanner(16, 16);
    Load("bannerlayout", R"(x="380" y="120" width="180" height="230")");
    BannersDataSource::BannerData known, unknownImage;
    known.banner.imageId = image;
    // An id that was not handed out by AddBanner, so the row exists but its image cannot be found.
    unknownImage.banner.imageId = image + 100;
    source.rows = {&known, nullptr};
    Frame();
    ASSERT_EQ(Draws().size(), 4u) << "the promotion picture, 230 high";
    // Four rows are enough to leave the promotion, yet one banner is drawn: the second row is
    // null, the third has no image, and the fourth adds nothing although its image is known.
    source.rows = {&known, nullptr, &unknownImage, &known};
    Frame();
    ASSERT_EQ(Draws().size(), 4u) << "one 180 x 75 banner in quarters; the rest not known";
    // The first vertex lies on the banner's top edge, half of its height of 75 above the centre at
    // 0.739 of the canvas height.
    EXPECT_NEAR(Graphics::Vertex(Draws()[0].vertices[0]).y, 0.739f * 272 + 37.5f, 1e-3);
}

TEST_F(CoverTest, WibbleGridsRestOnThePictureEdgesWithoutOverscan) {
    Load("bgwibble", R"(x="240" y="136" width="480" height="272" resource="wib")");
    auto* wibble = R<BgWibbleRenderer>("d");
    EXPECT_FLOAT_EQ(wibble->GridPoint(0, 0).restX, 0);
    EXPECT_FLOAT_EQ(wibble->GridPoint(0, 0).restY, 272);
    EXPECT_FLOAT_EQ(wibble->GridPoint(4, 4).restX, 480);
    EXPECT_FLOAT_EQ(wibble->GridPoint(4, 4).restY, 0);
    // The second index counts across: column 1 of the four steps gives u = 1 / 4. The first index
    // counts rows from the top down.
    EXPECT_FLOAT_EQ(wibble->GridPoint(2, 1).uv.x, 0.25f);
    Frame(16.0f);
    EXPECT_FLOAT_EQ(wibble->GetScroll(), 0.5f);
    // Five rows of points make four strips, each joining two rows of five points: 10 vertices.
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_EQ(Draws()[0].count, 10u);
}

}  // namespace
}  // namespace ui_render_test
