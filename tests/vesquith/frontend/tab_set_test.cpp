// The detail screen's tab set: tabs by the comic's metadata, wrapping, touch tabs, labels and
// the way back to the carousel.
#include "Frontend/TabSetGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FrontendFixture;

const char kDetail[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="selectorindex" type="int"/></sockets><gadgets><gadget id="root" type="group">
  <gadget id="browserCarousel" type="button"/>
  <gadget id="screenDetail" type="group"><gadget id="tabs" type="tabset" tabs="4" active="0"
    key1="details_summary" key2="details_extras" key3="details_chapters" key4="details_credits">
    <plug socket="selectorindex" value="3"/>
    <gadget id="detailsTab1" type="button"/><gadget id="detailsTab2" type="button"/>
    <gadget id="detailsTab3" type="button"/><gadget id="detailsTab4" type="button"/>
  </gadget></gadget></gadget></gadgets></uisystem>)";

class TabSetTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kDetail), 0);
        tabs = As<TabSetGadget>("tabs");
        ASSERT_NE(tabs, nullptr);
        manager.texts = {{"details_summary", "Summary"},
                         {"details_chapters", "Chapters"},
                         {"details_credits", "Credits"}};
    }
    void Comic(FakeMetadata metadata) {
        loadedSet.items.clear();
        loadedSet.items.emplace(3, metadata);
        tabs->HandoffEvent(nullptr, kFocus);
    }
    void Press(int code) { Input(tabs, {{code, 0}}); }
    TabSetGadget* tabs = nullptr;
};

TEST_F(TabSetTest, LeftAndRightWalkTheTabsTheComicHas) {
    const struct {
        const char* name;
        FakeMetadata metadata;
        std::vector<int> codes;
        std::vector<int> shown;
    } cases[] = {
        {"chapters and credits", {false, true}, {15, 15, 15, 14}, {2, 3, 0, 3}},
        {"all four", {true, true}, {15, 15, 15, 15, 14}, {1, 2, 3, 0, 3}},
        {"summary and credits", {}, {15, 15, 14}, {3, 0, 3}},
        {"not loaded yet", {true, true, false}, {15}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Comic(c.metadata);
        manager.sounds.clear();
        for (size_t i = 0; i < c.codes.size(); ++i) {
            Press(c.codes[i]);
            EXPECT_EQ(left, 0u) << "left and right are consumed";
            EXPECT_EQ(tabs->GetShownTab(), c.shown[i]);
            EXPECT_TRUE(G(("detailsTab" + std::to_string(c.shown[i] + 1)).c_str())->IsVisible());
        }
        if (!c.metadata.ready) {
            EXPECT_EQ(manager.Sounds(), "") << "nothing to change to";
        }
    }
}

TEST_F(TabSetTest, EnteringStartsOnSummaryAndUpDownNeverMove) {
    Comic({true, true, true});
    Press(15);
    Press(15);
    tabs->HandoffEvent(nullptr, kBlur);
    tabs->HandoffEvent(nullptr, kFocus);
    EXPECT_EQ(tabs->GetShownTab(), 0);
    Press(kActionCodeNavigateDown);
    Press(kActionCodeNavigateUp);
    EXPECT_EQ(tabs->GetShownTab(), 0);
    EXPECT_FALSE(G("detailsTab2")->IsVisible());
}

TEST_F(TabSetTest, TouchTabsCountOnlyShowableTabs) {
    Comic({false, true, true});
    EXPECT_EQ(tabs->GetNumVisualTabs(), 3);
    EXPECT_TRUE(tabs->SetTab(2));
    EXPECT_EQ(tabs->GetShownTab(), 2) << "chapters, as extras are missing";
    EXPECT_EQ(tabs->GetCurrentVisualTab(), 1);
    EXPECT_FALSE(tabs->SetTab(4));
    char buffer[32];
    String label(buffer, sizeof buffer);
    ASSERT_TRUE(tabs->GetVisualTabLabel(2, label));
    EXPECT_STREQ(label.Begin(), "Credits");
    EXPECT_FALSE(tabs->GetVisualTabLabel(3, label));
}

TEST_F(TabSetTest, SecondaryReturnsToTheCarousel) {
    Comic({true, true, true});
    ui_test::RecordingListener carousel("carousel");
    G("browserCarousel")->AddListener(&carousel);
    ui_test::Log().clear();
    Input(tabs, {{1, 1}, {15, 0}});
    EXPECT_EQ(ui_test::Joined(), "carousel:kFocus carousel:kPostFocus carousel:kActionSecondary");
    EXPECT_EQ(tabs->GetShownTab(), 0) << "the rest of the frame is not looked at";
    EXPECT_EQ(manager.Sounds(), "Back");
    G("browserCarousel")->RemoveListener(&carousel);
}

}  // namespace
