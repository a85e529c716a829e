// The comic launch listener: open at the last position or a chosen extra, a failed open, and
// the previous and next comic walk past comics without a version and rows that never load.
#include <memory>

#include "Frontend/ComicLaunchListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// Sends launch and shoulder button events to the details gadgets and checks what the listener
// opens in the fake viewer, which row is selected and which sounds are played. LaunchTest fills
// rows 0 to 3 with the same metadata and starts on row 2; Select and Selected work on the
// selectorindex socket, through which the listener finds and moves the current comic. The
// interface has to be parsed before the listener is initialised, and the listener has to be gone
// before the base fixture is torn down.
const char kDetails[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="selectorindex" type="int"/></sockets><gadgets><gadget id="root" type="group">
  <gadget id="browserCarousel" type="button"/><gadget id="tabs" type="button"/>
  <gadget id="extrasmenu" type="button"/><gadget id="chaptersmenu" type="button"/>
  </gadget></gadgets></uisystem>)";

class LaunchTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kDetails), 0);
        FakeMetadata comic;
        comic.lists[MetadataInfo::kElementExtra] = {
            {"ex1", "extra1"}, {"ex2", "extra2"}, {"ex3", "extra3"}};
        // Every row gets its own copy, so a test can change the version or loading state of one
        // row alone.
        for (int i = 0; i < 4; ++i) loadedSet.items.emplace(i, comic);
        listener->Init(&viewer, &ui, "launch");
        Select(2);
    }
    void TearDown() override {
        // These gadgets outlive the listener, so it is taken off them before reset destroys it.
        for (const char* id : {"tabs", "extrasmenu", "chaptersmenu"})
            G(id)->RemoveListener(listener.get());
        listener.reset();  // its rules come from the UI pool
        FrontendFixture::TearDown();
    }
    void Select(int row) {
        DataHeader* socket = ui.GetDataBag().Find("selectorindex");
        // SocketValue returns a reference, so this writes the stored row directly, without a plug
        // or a commit.
        SocketValue<int>(socket) = row;
    }
    int Selected() { return SocketValue<int>(ui.GetDataBag().Find("selectorindex")); }

    FakeViewer viewer;
    std::unique_ptr<ComicLaunchListener> listener = std::make_unique<ComicLaunchListener>();
};

TEST_F(LaunchTest, OpensAtTheLastPositionOfTheChosenLaunchData) {
    // The position is stored under "main". The comic itself therefore resumes at 12, while extra3,
    // third in the list and so index 2, opens with no "at" in its call.
    manager.lastPositions["comic2.mnb"] = {"main", 12};
    const struct {
        const char* name;
        const char* override;
        std::string call;
    } cases[] = {{"the comic itself, at page 12", nullptr, "open comic2.mnb 0 at 12"},
                 {"an extra, from its start", "extra3",
                  "open comic2.mnb " + std::to_string(ui_fakes::ExtraLaunchId(2))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.calls.clear();
        manager.sounds.clear();
        listener->SetLaunchOverride(c.override);
        EXPECT_TRUE(G("tabs")->HandoffEvent(nullptr, kActionPrimary)) << "consumed";
        EXPECT_EQ(viewer.Calls(), c.call);
        EXPECT_EQ(manager.Sounds(), "Accept");
        EXPECT_EQ(manager.returnGadget, G("browserCarousel"));
        // An override lasts for one launch: the next press opens the comic itself unless a new one
        // is set.
        EXPECT_EQ(listener->GetLaunchOverride(), nullptr);
    }
}

TEST_F(LaunchTest, AFailedOrRefusedOpenForgetsTheChosenExtra) {
    viewer.openResult = -2;  // archive gone
    listener->SetLaunchOverride("extra1");
    G("extrasmenu")->HandoffEvent(nullptr, kActionPrimary);
    // A failed open leaves no trace in the interface: no accept sound, and no gadget recorded to
    // return to.
    EXPECT_EQ(manager.Sounds(), "");
    EXPECT_EQ(manager.returnGadget, nullptr);
    viewer.openResult = 0;
    // Set again because the failed open above has already used up the first choice.
    listener->SetLaunchOverride("extra1");
    loadedSet.items[2].ready = false;
    G("extrasmenu")->HandoffEvent(nullptr, kActionPrimary);
    // The one call is the failed open from before, so this press has added none.
    EXPECT_EQ(viewer.calls.size(), 1u) << "a row that is not ready opens nothing";
    loadedSet.items[2].ready = true;
    viewer.calls.clear();
    G("tabs")->HandoffEvent(nullptr, kActionPrimary);
    EXPECT_EQ(viewer.Calls(), "open comic2.mnb 0") << "not the extra chosen before";
}

TEST_F(LaunchTest, ShoulderButtonsStepToComicsWithAVersion) {
    // Rows run from 0 to 3, so -1 in noVersion or loading matches none. From row 1, a missing
    // version on row 2 sends the step on to 3, while a row 2 that loads for 5 frames is waited for
    // and selected.
    const struct {
        const char* name;
        int start;
        EventType event;
        int noVersion, loading;
        int expect;
    } cases[] = {
        {"R wraps from the last", 3, kActionSecondaryRight, -1, -1, 0},
        {"L steps back", 2, kActionSecondaryLeft, -1, -1, 1},
        {"R skips a comic without version", 1, kActionSecondaryRight, 2, -1, 3},
        {"R waits for a loading row", 1, kActionSecondaryRight, -1, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites both fields on all rows, so nothing set for one case is left for the next.
        for (auto& [row, metadata] : loadedSet.items) {
            metadata.version = row != c.noVersion;
            metadata.loadingFrames = row == c.loading ? 5 : 0;
        }
        Select(c.start);
        manager.sounds.clear();
        G("tabs")->HandoffEvent(nullptr, c.event);
        EXPECT_EQ(Selected(), c.expect);
        // One press gives one sound, even when a row is skipped on the way.
        EXPECT_EQ(manager.Sounds(), "CarouselScroll");
    }
}

TEST_F(LaunchTest, ARowThatNeverLoadsIsSkippedAfterTwoSeconds) {
    // Far more frames than the wait allows, so row 3 is given up and the step from 2 wraps round
    // to 0.
    loadedSet.items[3].loadingFrames = 1 << 30;
    Select(2);
    manager.delayed = 0;
    G("tabs")->HandoffEvent(nullptr, kActionSecondaryRight);
    EXPECT_EQ(Selected(), 0);
    // The counter was zeroed before the press, so the wait must add up to exactly the limit: one
    // row's worth, with nothing spent on row 0.
    EXPECT_EQ(manager.delayed, ComicLaunchListener::kMaxRowWait);
    // With rows 1 to 3 removed the walk finds no other comic; it has to end where it began instead
    // of circling.
    loadedSet.items.erase(1);
    loadedSet.items.erase(2);
    loadedSet.items.erase(3);
    Select(0);
    G("tabs")->HandoffEvent(nullptr, kActionSecondaryRight);
    EXPECT_EQ(Selected(), 0) << "a single comic stays";
}

}  // namespace
