// Screen slides by menu depth: deeper in and back out, the reader menu's resets, the top
// screen's first appearance, and ids the description lacks.
#include <memory>

#include "Frontend/MenuAnimationListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;
using ui_fakes::PlacedRenderer;

const char kScreens[] = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
  <gadget id="screenTop" type="view"><gadget id="menu1" type="group"/></gadget>
  <gadget id="screenSelectMediaType" type="view"><gadget id="menu2" type="group"/></gadget>
  <gadget id="screenSelectCriteria" type="view"><gadget id="criteriagroup" type="group"/></gadget>
  <gadget id="screenMainCarousel" type="view"><gadget id="browserCarousel" type="group"/>
    <gadget id="tapback_carousel" type="group"/></gadget>
  <gadget id="screenOptions" type="view"><gadget id="menuOptions" type="group"/></gadget>
  <gadget id="screenViewerMenu1" type="view"><gadget id="vwmenu1" type="group"/></gadget>
  </gadgets><renderers>
  <renderer id="rtop" type="view" gadgetid="screenTop"><init/></renderer>
  <renderer id="rtype" type="view" gadgetid="screenSelectMediaType"><init/></renderer>
  <renderer id="roptions" type="view" gadgetid="screenOptions"><init/></renderer>
  <renderer id="rviewer" type="view" gadgetid="screenViewerMenu1"><init/></renderer>
  <renderer id="rcriteria" type="view" gadgetid="screenSelectCriteria"><init/></renderer>
  <renderer id="rcarousel" type="view" gadgetid="screenMainCarousel"><init/></renderer>
  </renderers></uisystem>)";

class MenuAnimationTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kScreens), 0);
        for (const char* id : {"screenTop", "screenSelectMediaType", "screenOptions",
                               "screenViewerMenu1", "screenSelectCriteria", "screenMainCarousel"}) {
            G(id)->HandoffEvent(nullptr, kShow);
            Placed(id, 0)->known = {"SlideAnimLeft", "SlideAnimRight", "Init"};
        }
        listener->Init(ui);
    }
    void TearDown() override {
        listener.reset();
        FrontendFixture::TearDown();
    }
    // The animation requests a screen's renderer got since the last call.
    std::string Took(const char* screen) {
        PlacedRenderer* r = Placed(screen, 0);
        std::string all = r->Animations();
        r->animations.clear();
        return all;
    }
    bool Event(const char* id, EventType event) { return listener->OnEvent(G(id), event); }

    std::unique_ptr<MenuAnimationListener> listener = std::make_unique<MenuAnimationListener>();
};

TEST_F(MenuAnimationTest, DeeperSlidesForwardsAndBackSlidesReversed) {
    Event("menu1", kActivate);
    Event("menu2", kActivate);
    EXPECT_TRUE(Event("screenTop", kPreHide));
    EXPECT_EQ(Took("screenTop"), ">SlideAnimLeft +SlideAnimLeft");
    EXPECT_TRUE(Event("screenSelectMediaType", kPostShow));
    EXPECT_EQ(Took("screenSelectMediaType"), ">SlideAnimRight +SlideAnimRight");

    Event("menu1", kActivate);
    EXPECT_TRUE(Event("screenSelectMediaType", kPreHide));
    EXPECT_EQ(Took("screenSelectMediaType"),
              ">SlideAnimRight -SlideAnimRight <SlideAnimRight +SlideAnimRight")
        << "the running slide is stopped first";
    Event("screenTop", kPostShow);
    EXPECT_NE(Took("screenTop").find("<SlideAnimLeft +SlideAnimLeft"), std::string::npos);
}

// Each screen that shows asks every other one to hide: a screen already sliding out keeps its
// slide and its held hide, however the menus stand by then; once hidden, it starts afresh.
TEST_F(MenuAnimationTest, AScreenSlidingOutGoesOnWhenAskedToHideAgain) {
    Event("menu1", kActivate);
    Event("menu2", kActivate);
    EXPECT_TRUE(Event("screenTop", kPreHide));
    Took("screenTop");
    for (const char* menu : {"menu2", "menu1"}) {
        SCOPED_TRACE(menu);
        Event(menu, kActivate);
        EXPECT_TRUE(Event("screenTop", kPreHide)) << "the hide is still held";
        EXPECT_EQ(Took("screenTop"), "") << "the slide is neither stopped nor restarted";
    }

    Placed("screenTop", 0)->Finish("SlideAnimLeft");
    G("screenTop")->HandoffEvent(nullptr, kInternalHide);
    G("screenTop")->HandoffEvent(nullptr, kShow);
    Placed("screenTop", 0)->Finish("SlideAnimLeft");
    Took("screenTop");
    Event("menu2", kActivate);
    EXPECT_TRUE(Event("screenTop", kPreHide));
    EXPECT_EQ(Took("screenTop"), ">SlideAnimLeft +SlideAnimLeft") << "a new slide out";
}

// The carousel's activation reaches the listener through its screen, the carousel and its back
// button: one step deeper all the same. Heard again once its screen was deactivated (the comic's
// details took over), it is a step that stays where it is.
TEST_F(MenuAnimationTest, AnActivationHeardThroughEveryGadgetOfItsScreenIsOneStep) {
    Event("criteriagroup", kActivate);
    for (int heard = 0; heard < 3; ++heard) Event("browserCarousel", kActivate);
    EXPECT_EQ(listener->GetPreviousMenu(), G("criteriagroup"));
    EXPECT_EQ(listener->GetCurrentMenu(), G("browserCarousel"));
    EXPECT_TRUE(Event("screenSelectCriteria", kPreHide));
    EXPECT_EQ(Took("screenSelectCriteria"), ">SlideAnimLeft +SlideAnimLeft");

    Event("screenMainCarousel", kDeactivate);
    for (int heard = 0; heard < 3; ++heard) Event("browserCarousel", kActivate);
    EXPECT_EQ(listener->GetPreviousMenu(), G("browserCarousel"));
    EXPECT_EQ(listener->GetCurrentMenu(), G("browserCarousel"));
}

// The carousel's screen comes in from the right and goes back out to the right as a menu's
// does; the comic's details cover it where it rests, and it is back there after them.
TEST_F(MenuAnimationTest, TheCarouselsScreenSlidesInAndOutAndStaysForTheDetails) {
    Event("criteriagroup", kActivate);
    Event("browserCarousel", kActivate);
    EXPECT_TRUE(Event("screenMainCarousel", kPostShow));
    EXPECT_EQ(Took("screenMainCarousel"), ">SlideAnimRight +SlideAnimRight");
    Placed("screenMainCarousel", 0)->Finish("SlideAnimRight");

    for (EventType event : {kPreHide, kPostShow}) {
        SCOPED_TRACE(event == kPreHide ? "to the details" : "back from them");
        EXPECT_FALSE(Event("screenMainCarousel", event));
        EXPECT_EQ(Took("screenMainCarousel"), "");
    }

    Event("criteriagroup", kActivate);
    EXPECT_TRUE(Event("screenMainCarousel", kPreHide)) << "its hide waits for the slide";
    EXPECT_EQ(Took("screenMainCarousel"), "<SlideAnimRight +SlideAnimRight");
    EXPECT_TRUE(Event("screenSelectCriteria", kPostShow));
    EXPECT_NE(Took("screenSelectCriteria").find("<SlideAnimLeft +SlideAnimLeft"),
              std::string::npos);
}

TEST_F(MenuAnimationTest, TheReaderMenuResetsTheOptionsAndNeverSlides) {
    Event("vwmenu1", kActivate);
    EXPECT_FALSE(Event("screenViewerMenu1", kPostShow));
    EXPECT_EQ(Took("screenViewerMenu1"), "");
    EXPECT_EQ(Took("screenOptions"),
              ">SlideAnimLeft -SlideAnimLeft <SlideAnimRight -SlideAnimRight");
    EXPECT_FALSE(G("screenOptions")->IsVisible());
}

// Entered from the reader's menu the options screen comes at rest and stays shown, whether the
// listener saw its menu activated or finds it holding the focus (a focus that needed no new
// activation); back in the reader's menu it goes.
TEST_F(MenuAnimationTest, TheOptionsEnteredFromTheReaderMenuStayShownAtRest) {
    Event("vwmenu1", kActivate);
    Event("menuOptions", kActivate);
    EXPECT_FALSE(Event("screenOptions", kPostShow));
    EXPECT_EQ(Took("screenOptions"),
              ">SlideAnimLeft -SlideAnimLeft <SlideAnimRight -SlideAnimRight");
    EXPECT_TRUE(G("screenOptions")->IsVisible());

    Event("vwmenu1", kActivate);
    G("menuOptions")->HandoffEvent(nullptr, kFocus);
    EXPECT_FALSE(Event("screenTop", kPreHide));
    EXPECT_TRUE(G("screenOptions")->IsVisible()) << "its menu has the focus";

    G("menuOptions")->HandoffEvent(G("vwmenu1"), kBlur);
    EXPECT_FALSE(Event("screenViewerMenu1", kPostShow));
    EXPECT_FALSE(G("screenOptions")->IsVisible());
}

TEST_F(MenuAnimationTest, TheTopScreenPlaysInitOnce) {
    EXPECT_TRUE(Event("screenTop", kPostShow));
    EXPECT_NE(Took("screenTop").find("+Init"), std::string::npos);
    G("screenTop")->HandoffEvent(nullptr, kShow);
    EXPECT_FALSE(Event("screenTop", kPostShow));
    EXPECT_EQ(Took("screenTop").find("+Init"), std::string::npos);
}

TEST_F(MenuAnimationTest, EventsOfUnknownGadgetsChangeNothing) {
    EXPECT_EQ(listener->GetListIdxFromMenu(nullptr), -1);
    listener->OnEvent(nullptr, kActivate);
    listener->OnEvent(nullptr, kPostShow);
    EXPECT_EQ(listener->GetCurrentMenu(), G("menu1"));
    listener->ResetHiddenMenu("screenNowhere");
}

TEST_F(MenuAnimationTest, WithoutATopMenuNothingSlides) {
    listener.reset();
    ui.Shutdown();
    ui.Initialise(pool, &resources, kControlModelFocus);
    RegisterFrontendGadgets(ui.GetFactory(), pool);
    ASSERT_EQ(Parse(R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
      <gadget id="screenTop" type="view"/></gadgets><renderers>
      <renderer id="rtop" type="view" gadgetid="screenTop"><init/></renderer></renderers>
      </uisystem>)"),
              0);
    auto bare = std::make_unique<MenuAnimationListener>();
    bare->Init(ui);
    G("screenTop")->HandoffEvent(nullptr, kShow);
    EXPECT_FALSE(bare->OnEvent(G("screenTop"), kPostShow)) << "a missing menu matches nothing";
}

}  // namespace
