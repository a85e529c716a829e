// The reader's UI description with its screens: it parses with the front-end gadgets, declares
// every gadget the screens and listeners look up, and its focus rules walk the library browse path.
#include <fstream>
#include <iterator>
#include <memory>

#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/LibraryMenuGadgets.h"
#include "Frontend/MenuAnimationListener.h"
#include "Frontend/PlugText.h"
#include "Frontend/SearchListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

std::string ReadDescription() {
    std::ifstream file(VESQUITH_UI_DATA "/frontend/frontend.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class DescriptionTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        const std::string xml = ReadDescription();
        ASSERT_FALSE(xml.empty());
        // The carousels' cover rows come from the application's sources, by name.
        ui.GetParser().RegisterDataSource("dsMediaItemCovers", &covers);
        ui.GetParser().RegisterDataSource("dsStoreItemCovers", &storeCovers);
        ASSERT_EQ(Parse(xml), 0);
        for (const char* id : {"menu2", "tertiarygroup"}) {
            As<FilterMenuGadget>(id)->SetViewer(&viewer);
            As<FilterMenuGadget>(id)->SetUiManager(&ui);
        }
        search->Init(&viewer, &ui);
        slides->Init(ui);
    }
    void TearDown() override {
        search.reset();
        slides.reset();
        FrontendFixture::TearDown();
    }

    // The library lists three media types: the type menu is not skipped.
    void ThreeMediaTypes() {
        loadedSet.filterKey = 4;
        loadedSet.filterItems = {{"metadata_doctype_Comics", 5},
                                 {"metadata_doctype_Manga", 4},
                                 {"metadata_doctype_Strips", 3}};
        loadedSet.filteredOverride = 3;
    }

    FakeViewer viewer;
    ui_fakes::FakeRows covers{0};
    ui_fakes::FakeRows storeCovers{0};
    std::unique_ptr<SearchListener> search = std::make_unique<SearchListener>();
    std::unique_ptr<MenuAnimationListener> slides = std::make_unique<MenuAnimationListener>();
};

TEST_F(DescriptionTest, DeclaresWhatTheScreensLookUp) {
    for (const char* id : {"menuFurniture",
                           "backdrop",
                           "screenTop",
                           "menu1",
                           "menu1opt1",
                           "tap_resume",
                           "thumbResume",
                           "recentlyAddedCarousel",
                           "screenSelectMediaType",
                           "menu2",
                           "screenSelectCriteria",
                           "criteriagroup",
                           "crit_label1",
                           "screenTertiaryCriteria",
                           "tertiarygroup",
                           "screenMainCarousel",
                           "browserCarousel",
                           "tapback_carousel",
                           "screenStoreCarousel",
                           "browserStoreCarousel",
                           "screenDetail",
                           "tabs",
                           "chaptersmenu",
                           "extrasmenu",
                           "screenOptions",
                           "menuOptions",
                           "screenOptionsB",
                           "menuOptionsB",
                           "screenViewerMenu1",
                           "vwmenu1",
                           "vwmenu1opt1",
                           "tapback_reader",
                           "inputViewerFacilitator",
                           "atstartTimed",
                           "atendTimed",
                           "shtctmenu",
                           "pagevalueadjust",
                           "screenEndOfComic",
                           "endOfComicHandler",
                           "endOfComicNoIssue",
                           "endOfComicThumb",
                           "endOfComicArrowL",
                           "endOfComicArrowR",
                           "screenBookmarks",
                           "bmselector",
                           "bmmenu",
                           "bmmenuopt1",
                           "bmscrollbar",
                           "bkmkpreviewscrollbar",
                           "thumbSingle",
                           "bkmkLegendsAdd",
                           "bkmkLegendsView",
                           "bkmkLegendsNone",
                           "tapback_bookmarks",
                           "bkmksortmodetimed",
                           "ViewerSpreadBusy",
                           "dialogArchiveDelete",
                           "dialogUnsupportedVersion",
                           "dialogOptionRebuildDb",
                           "dialogBkmkFullCantAdd",
                           "dialogBkmkFullCanOvr",
                           "dialogBkmkArcMissing",
                           "dialogBkmkDelete",
                           "dialogBkmkOvr",
                           "dialogParentalControl"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(G(id), nullptr);
    }
    auto* selector = As<BookmarkSelectorGadget>("bmselector");
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->GetArcMissingContext(), nullptr);
    const char* digit =
        SocketValue<String>(ui.GetDataBag().Find("text_dialogParentalControl_digit0")).Begin();
    EXPECT_STREQ(digit, "*");
}

TEST_F(DescriptionTest, TheRulesWalkTheBrowsePath) {
    ThreeMediaTypes();
    G("menu1")->HandoffEvent(nullptr, kFocus);
    Input(G("menu1"), {{0, 1}});
    EXPECT_TRUE(G("menu2")->IsFocused()) << "four types: the type menu";
    G("menu2")->Update();
    Input(G("menu2"), {{0, 1}});
    EXPECT_TRUE(G("criteriagroup")->IsFocused());
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 2) << "collection, then the type";
    // The "all" row's crumb is the text the code wrote into "crit1", not the row's own value.
    PlugText::WriteSocket("crit1", "All Comics");
    Input(G("criteriagroup"), {{0, 1}});
    EXPECT_STREQ(manager.breadcrumbs.GetTop(), "All Comics");
    EXPECT_STREQ(SocketValue<String>(ui.GetDataBag().Find("breadcrumb")).Begin(), "All Comics")
        << "the heading shows the crumb";
    manager.breadcrumbs.Pop();
    G("criteriagroup")->HandoffEvent(nullptr, kFocus);
    Input(G("criteriagroup"), {{kActionCodeNavigateDown, 1}});
    Input(G("criteriagroup"), {{kActionCodeNavigateDown, 1}});
    Input(G("criteriagroup"), {{0, 1}});
    EXPECT_TRUE(G("tertiarygroup")->IsFocused());
    EXPECT_NE(std::find(loadedSet.filters.begin(), loadedSet.filters.end(), "7:"),
              loadedSet.filters.end());
    loadedSet.filterKey = 7;
    loadedSet.filterItems = {{"genre_horror", 2}};
    G("tertiarygroup")->Update();
    loadedSet.filters.clear();
    Input(G("tertiarygroup"), {{0, 1}});
    EXPECT_EQ(loadedSet.filters, (std::vector<std::string>{"7:genre_horror", "8:"}))
        << "the genre, then its series";
    EXPECT_TRUE(G("browserCarousel")->IsFocused());
    EXPECT_EQ(manager.lastMenuUpdates, 2) << "the type and the by-genre choices are remembered";
}

// One screen is active at a time: the first focus activates the home screen only, and each
// screen entered activates its menu again, so the slides hear every step of the way.
TEST_F(DescriptionTest, EachScreenEnteredActivatesItsMenuAfresh) {
    ThreeMediaTypes();
    // The library's context, as the application makes it current at start-up.
    UiContext* library = ui.CreateContext("CoreView", "menu1");
    ASSERT_TRUE(ui.SwitchContext(library));
    EXPECT_TRUE(G("screenTop")->IsActive());
    for (const char* id : {"menu2", "criteriagroup", "browserCarousel", "vwmenu1", "menuOptions"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(G(id)->IsActive()) << "not activated by the home screen's focus";
    }
    EXPECT_TRUE(G("screenTop")->IsVisible());

    Input(G("menu1"), {{0, 1}});
    ASSERT_TRUE(G("menu2")->IsFocused());
    EXPECT_TRUE(G("screenSelectMediaType")->IsActive());
    EXPECT_TRUE(G("screenSelectMediaType")->IsVisible()) << "shown as it became active";
    EXPECT_FALSE(G("screenTop")->IsActive());
    EXPECT_FALSE(G("menu1")->IsActive());
    EXPECT_EQ(slides->GetPreviousMenu(), G("menu1"));
    EXPECT_EQ(slides->GetCurrentMenu(), G("menu2")) << "one step deeper";

    Input(G("menu2"), {{kActionCancel - kFirstActionEvent, 1}});
    ASSERT_TRUE(G("menu1")->IsFocused());
    EXPECT_TRUE(G("menu1")->IsActive());
    EXPECT_FALSE(G("menu2")->IsActive());
    EXPECT_EQ(slides->GetCurrentMenu(), G("menu1")) << "one step back";
    EXPECT_TRUE(G("screenTop")->IsVisible());
    EXPECT_FALSE(G("screenSelectMediaType")->IsVisible());
    ui.DropContext(library);
}

// The carousel is one step deeper than the criteria it was chosen from, however many of its
// screen's gadgets hear its activation: its screen shows itself as it becomes active and comes in
// from the right as the criteria leave to the left, with either the empty library's note or the
// comics' actions. Back to the criteria is one step back: the carousel's screen leaves to the
// right, shown until its slide ends, as the criteria come back from the left.
TEST_F(DescriptionTest, TheCarouselSlidesInAsOneStepDeeperAndOutAsOneStepBack) {
    ThreeMediaTypes();
    UiContext* library = ui.CreateContext("CoreView", "menu1");
    ASSERT_TRUE(ui.SwitchContext(library));
    Input(G("menu1"), {{0, 1}});
    G("menu2")->Update();
    Input(G("menu2"), {{0, 1}});
    ASSERT_TRUE(G("criteriagroup")->IsFocused());
    ui_fakes::PlacedRenderer* criteria = Placed("screenSelectCriteria", 0);
    ui_fakes::PlacedRenderer* carousel = Placed("screenMainCarousel", 0);
    for (ui_fakes::PlacedRenderer* screen : {criteria, carousel}) {
        screen->known = {"SlideAnimLeft", "SlideAnimRight"};
        screen->animations.clear();
    }

    PlugText::WriteSocket("crit1", "All Comics");
    Input(G("criteriagroup"), {{0, 1}});
    ASSERT_TRUE(G("browserCarousel")->IsFocused());
    EXPECT_EQ(carousel->Animations(), ">SlideAnimRight +SlideAnimRight");
    EXPECT_EQ(criteria->Animations(), ">SlideAnimLeft +SlideAnimLeft");
    EXPECT_TRUE(G("screenMainCarousel")->IsActive());
    EXPECT_TRUE(G("screenMainCarousel")->IsVisible());
    EXPECT_TRUE(G("screenSelectCriteria")->IsVisible()) << "until its slide ends";
    EXPECT_NE(G("emptyLibraryNote")->IsVisible(), G("carouselActions")->IsVisible());
    criteria->Finish("SlideAnimLeft");
    G("screenSelectCriteria")->HandoffEvent(nullptr, kInternalHide);
    carousel->Finish("SlideAnimRight");
    criteria->animations.clear();
    carousel->animations.clear();

    // Cancel on the carousel of all the type's comics focuses the criteria again.
    G("criteriagroup")->HandoffEvent(nullptr, kFocus);
    EXPECT_EQ(slides->GetPreviousMenu(), G("browserCarousel"));
    EXPECT_EQ(slides->GetCurrentMenu(), G("criteriagroup"));
    EXPECT_EQ(carousel->Animations(), "<SlideAnimRight +SlideAnimRight");
    EXPECT_NE(criteria->Animations().find("<SlideAnimLeft +SlideAnimLeft"), std::string::npos);
    EXPECT_TRUE(G("screenMainCarousel")->IsVisible()) << "until its slide ends";
    EXPECT_FALSE(G("screenMainCarousel")->IsActive());
    ui.DropContext(library);
}

}  // namespace
