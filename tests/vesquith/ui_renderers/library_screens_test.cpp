// The library's screens of the reader's description: every renderer they declare is built on a
// gadget and sockets that exist, and each screen draws once its menu has the focus.
#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "Frontend/CoverDataSources.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Ui/RendererComicCover.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

std::string ReadDescription() {
    std::string xml;
    if (std::FILE* file = std::fopen(KIV_UI_DATA "/frontend/frontend.xml", "rb")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) xml.append(chunk, n);
        std::fclose(file);
    }
    return xml;
}

// The renderers of the library's screens: the part of the renderer tree between its two
// comments.
std::string LibraryRenderers(std::string const& xml) {
    const size_t begin = xml.find("<!-- The library's screens:");
    const size_t end = xml.find("<!-- The reader's screens and every modal one:");
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : xml.substr(begin, end - begin);
}

class LibraryScreensTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        xml = ReadDescription();
        ASSERT_FALSE(xml.empty());
        // Every texture and font the description names, so that each renderer has its art.
        const std::regex resource(R"#(type="(texture|font)" path="([^"]+)")#");
        std::set<std::string> paths;
        for (std::sregex_iterator it(xml.begin(), xml.end(), resource), end; it != end; ++it)
            if (paths.insert((*it)[2]).second) {
                if ((*it)[1] == "font")
                    AddFont((*it)[2], 16);
                else
                    AddTexture((*it)[2], 16, 16);
            }
        Media().count = 3;
        for (int i = 0; i < 3; ++i) {
            MediaTable::Item& item = Media().items[i];
            item.cover = AddTexture("cover" + std::to_string(i), 256, 256, 180, 256);
            item.sdWidth = 180;
            item.hdWidth = 512;
            item.name = "comic" + std::to_string(i);
            item.summary = "a summary";
        }
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        covers.Init();
        storeCovers.Init(10);
        ui.GetParser().RegisterDataSource("dsMediaItemCovers", &covers);
        ui.GetParser().RegisterDataSource("dsStoreItemCovers", &storeCovers);
        ASSERT_EQ(Parse(xml), 0);
        for (char const* id : {"browserCarousel", "recentlyAddedCarousel"}) {
            auto* carousel = dynamic_cast<MediaItemCarouselGadget*>(G(id));
            ASSERT_NE(carousel, nullptr) << id;
            carousel->SetDatasource(&mediaSet);
            carousel->Reset();
        }
        context = ui.CreateContext("CoreView", "menu1");
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        if (context) ui.DropContext(context);
        covers.ReleaseRows();
        storeCovers.Shutdown();
        RendererTest::TearDown();
    }
    // Draw calls and text prints of the last frame.
    size_t Drawn() { return Draws().size() + canvas.draws.size(); }

    std::string xml;
    MediaItemCoverDataSource covers;
    StoreItemCoverDataSource storeCovers;
    UiSystem::UiContext* context = nullptr;
};

TEST_F(LibraryScreensTest, EveryRendererIsBuiltOnADeclaredGadgetAndSockets) {
    const std::string library = LibraryRenderers(xml);
    ASSERT_FALSE(library.empty());
    EXPECT_GT(ExpectRenderersBuilt(library), 100);
}

TEST_F(LibraryScreensTest, EachScreenDrawsOnceItsMenuHasTheFocus) {
    ASSERT_TRUE(ui.SwitchContext(context));
    const struct {
        char const* focus;
        char const* screen;
    } screens[] = {{"menu1", "screenTop"},
                   {"menu2", "screenSelectMediaType"},
                   {"criteriagroup", "screenSelectCriteria"},
                   {"tertiarygroup", "screenTertiaryCriteria"},
                   {"browserCarousel", "screenMainCarousel"},
                   {"browserStoreCarousel", "screenStoreCarousel"},
                   {"tabs", "screenDetail"},
                   {"menuOptions", "screenOptions"},
                   {"menuOptionsB", "screenOptionsB"}};
    for (auto const& row : screens) {
        SCOPED_TRACE(row.screen);
        G(row.focus)->HandoffEvent(nullptr, UiSystem::kFocus);
        Frame(0.02f);
        Frame(0.02f);
        ASSERT_TRUE(G(row.screen)->IsVisible());
        for (auto const& other : screens)
            if (other.screen != row.screen) {
                EXPECT_FALSE(G(other.screen)->IsVisible()) << other.screen << " left shown";
            }
        EXPECT_TRUE(G("backdrop")->IsVisible());
        const size_t shown = Drawn();
        Hide(row.screen);
        Frame(0.02f);
        EXPECT_GT(shown, Drawn()) << "the screen adds nothing to the backdrop";
    }
}

TEST_F(LibraryScreensTest, TheCarouselsFocusedCoverIsTheLargestAndCentred) {
    ASSERT_TRUE(ui.SwitchContext(context));
    G("browserCarousel")->HandoffEvent(nullptr, UiSystem::kFocus);
    for (int i = 0; i < 3; ++i) Frame(1.0f / 60);
    RendererComicCover* focused = nullptr;
    float widestOther = 0;
    for (UiSystem::IGadgetRenderer* made : G("browserCarousel")->Renderers()) {
        auto* cover = dynamic_cast<RendererComicCover*>(made);
        if (!cover) continue;
        if (cover->GetIndexOffset() == 0)
            focused = cover;
        else
            widestOther = std::max(widestOther, cover->GetWidth());
    }
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetRowIndex(), 0);
    // The first comic has no neighbour on its left; the middle holds within a few units.
    EXPECT_NEAR(focused->GetX(), 240, 8);
    EXPECT_GT(focused->GetWidth(), widestOther);
    EXPECT_GT(focused->GetHeight(), 150) << "large on the 272-unit canvas";
    EXPECT_LT(focused->GetY() + focused->GetHeight() / 2, 240) << "below the title bar";
}

// Each cover slot shows the row at the carousel's selection plus its offset, so a new selection
// moves every cover along; a slot that kept the selection it was made with would keep showing
// the first comics.
TEST_F(LibraryScreensTest, EveryCarouselsCoversFollowItsSelection) {
    ASSERT_TRUE(ui.SwitchContext(context));
    for (char const* id : {"browserCarousel", "recentlyAddedCarousel", "browserStoreCarousel"}) {
        SCOPED_TRACE(id);
        auto* carousel = dynamic_cast<CarouselBaseGadget*>(G(id));
        ASSERT_NE(carousel, nullptr);
        carousel->HandoffEvent(nullptr, UiSystem::kShow);
        carousel->GetScroll().ForceCurrentFocusValue(float(2 - carousel->GetFocusSlot()));
        Frame(1.0f / 60);
        ASSERT_EQ(carousel->GetSelection(), 2);
        int covers = 0;
        for (UiSystem::IGadgetRenderer* made : carousel->Renderers())
            if (auto* cover = dynamic_cast<RendererComicCover*>(made)) {
                ++covers;
                EXPECT_EQ(cover->GetRowIndex(), 2 + cover->GetIndexOffset())
                    << cover->GetId() << " at offset " << cover->GetIndexOffset();
            }
        EXPECT_EQ(covers, carousel->GetSlotCount());
    }
}

// The activity icon is shown while the library or the save data is busy, and is often hidden
// while a dialog's context is current (the first start's notice, a library message): the hide
// must reach it there, or it keeps turning on every screen afterwards.
TEST_F(LibraryScreensTest, TheActivityIconHidesWhileADialogIsUp) {
    ASSERT_TRUE(ui.SwitchContext(context));
    UiSystem::GadgetBase* icon = G("kxActivityIndicator");
    icon->HandoffEvent(nullptr, UiSystem::kShow);
    Frame(0.02f);
    ASSERT_TRUE(icon->IsVisible());
    UiSystem::UiContext* dialog = ui.CreateContext("dialogArchiveDelete", nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.SwitchContext(dialog));
    icon->HandoffEvent(nullptr, UiSystem::kHide);
    for (int i = 0; i < 30; ++i) Frame(0.02f);  // its fade lasts a quarter of a second
    EXPECT_FALSE(icon->IsVisible());
    ui.CancelContext(dialog);
    ui.DropContext(dialog);
}

}  // namespace
}  // namespace ui_render_test
