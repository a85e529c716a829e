// The chapters and extras menus: rows from the selected comic, left and right left to the tab
// set, and primary choosing where the next launch starts.
#include <memory>

#include "Frontend/ComicLaunchListener.h"
#include "Frontend/MetadataMenuGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FrontendFixture;

// The menu has three list items while the test comic has four chapters, so the fourth can only
// appear by scrolling. Both index sockets start at 0 through the plugs, and the textbkmk sockets
// carry the row texts that the tests read back.
const char kChapters[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="selectorindex" type="int"/><socket id="chapterindex" type="int"/>
  <socket id="textbkmk1" type="string"/><socket id="textbkmk2" type="string"/>
  <socket id="textbkmk3" type="string"/></sockets><gadgets>
  <gadget id="chaptersmenu" type="chaptersmenu" indexplug="chapterindex">
    <plug socket="chapterindex" value="0"/><plug socket="selectorindex" value="0"/>
    <gadget id="ch1" type="listitem"/><gadget id="ch2" type="listitem"/>
    <gadget id="ch3" type="listitem"/></gadget></gadgets></uisystem>)";

class MetadataMenuTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        FakeMetadata comic;
        // The first string of each pair is the key looked up in manager.texts for the row's text.
        // The second is the name handed to the launcher, so row index 2 shows "Three" and launches
        // "chapter3".
        comic.lists[ChaptersMenuGadget::kElement] = {{"ch_one", "chapter1"},
                                                     {"ch_two", "chapter2"},
                                                     {"ch_three", "chapter3"},
                                                     {"ch_four", "chapter4"}};
        loadedSet.items.emplace(0, comic);
        manager.texts = {
            {"ch_one", "One"}, {"ch_two", "Two"}, {"ch_three", "Three"}, {"ch_four", "Four"}};
        ASSERT_EQ(Parse(kChapters), 0);
        menu = As<ChaptersMenuGadget>("chaptersmenu");
        ASSERT_NE(menu, nullptr);
        // The comic and the texts are already in place here, so showing and updating the menu is
        // enough to fill the rows before a test starts.
        menu->HandoffEvent(nullptr, kShow);
        menu->Update();
    }
    std::string Text(const char* socket) {
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    ChaptersMenuGadget* menu = nullptr;
};

TEST_F(MetadataMenuTest, RowsShowTheComicsChaptersAndScroll) {
    EXPECT_EQ(menu->GetNumItems(), 4);
    EXPECT_EQ(Text("textbkmk1"), "One");
    EXPECT_EQ(Text("textbkmk3"), "Three");
    // Three moves take the index from 0 to 3. With three rows visible, the window shifts by one
    // and the last row goes from "Three" to "Four".
    for (int i = 0; i < 3; ++i) menu->HandoffEvent(nullptr, kActionNavigateDown);
    EXPECT_EQ(Text("textbkmk3"), "Four");
    EXPECT_EQ(manager.Sounds(), "UpDown_Scroll UpDown_Scroll UpDown_Scroll");
    EXPECT_FALSE(menu->HandoffEvent(nullptr, kActionNavigateRight)) << "left to the tab set";
    EXPECT_EQ(menu->GetIndex(), 3);
}

TEST_F(MetadataMenuTest, PrimaryOnChapterThreeSetsTheNextLaunch) {
    auto launcher = std::make_unique<ComicLaunchListener>();
    manager.launcher = launcher.get();
    menu->HandoffEvent(nullptr, kActionNavigateDown);
    menu->HandoffEvent(nullptr, kActionNavigateDown);
    menu->HandoffEvent(nullptr, kActionPrimary);
    ASSERT_NE(launcher->GetLaunchOverride(), nullptr);
    EXPECT_STREQ(launcher->GetLaunchOverride(), "chapter3");
    // The manager holds a plain pointer, so it is cleared before the unique_ptr destroys the
    // launcher at the end of the test.
    manager.launcher = nullptr;
}

}  // namespace
