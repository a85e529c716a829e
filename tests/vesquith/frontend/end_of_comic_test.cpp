// The end-of-comic panel: next issue or store, the arrow back by reading direction, turning
// back a page by control scheme, and leaving for the gadget the comic was opened from.
#include "Frontend/EndOfComicGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeLoader;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// Parses a single end-of-comic view and judges the panel by its effect on its surroundings:
// visible gadgets, the choice socket, the viewer's state and recorded calls, and focus.
// EndOfComicTest attaches a fake viewer and a fake controller to the panel, and the tests then
// send events or raw inputs to it. The fakes and the gadgets keep their state from one table case
// to the next, so the loops put back whatever a later case depends on.
const char kPanel[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="text_endOfComic_choice" type="string"/></sockets><gadgets>
  <gadget id="menu1" type="group"/><gadget id="browserCarousel" type="button"/>
  <gadget id="inputViewerFacilitator" type="button"/>
  <gadget id="screenEndOfComic" type="view">
    <gadget id="endOfComicHandler" type="endofcomic">
      <plug socket="text_endOfComic_choice" value="prompts_goto_store_next_issue"/></gadget>
    <gadget id="endOfComicNoIssue" type="deco"/><gadget id="endOfComicThumb" type="media"/>
    <gadget id="endOfComicArrowL" type="deco"/><gadget id="endOfComicArrowR" type="deco"/>
  </gadget></gadgets></uisystem>)";

// Schemes by the back-page inputs they map control inputs 1 and 3 to.
class FakeController : public FrontendComicController {
public:
    // Input 1 alone is told apart; any other number, 3 included, yields back3.
    int GetControlInput(int input) const override { return input == 1 ? back1 : back3; }
    void FeedGoPrevPageInput() override { ++backs; }
    int GetReadingDirection() const override { return direction; }
    int back1 = 14, back3 = 4;  // left, and the left shoulder
    int direction = 0;
    int backs = 0;
};

class EndOfComicTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // Lists a cover for next.mnb and for nothing else. The path coverless.mnb used below has
        // no entry, which makes it a next issue that cannot be offered.
        loader.covers = {{"comics/next.mnb", true}};
        ASSERT_EQ(Parse(kPanel), 0);
        panel = As<EndOfComicGadget>("endOfComicHandler");
        ASSERT_NE(panel, nullptr);
        panel->SetViewer(&viewer);
        panel->SetComicController(&controller);
        // Shows the four gadgets first, so that one found invisible later must have been hidden by
        // the panel.
        for (const char* id :
             {"endOfComicNoIssue", "endOfComicThumb", "endOfComicArrowL", "endOfComicArrowR"})
            G(id)->HandoffEvent(nullptr, kShow);
    }
    std::string Choice() {
        // Reads the socket in the data bag, which the layout seeds with the store prompt.
        return SocketValue<String>(ui.GetDataBag().Find("text_endOfComic_choice")).Begin();
    }
    bool Visible(const char* id) { return G(id)->IsVisible(); }

    FakeLoader loader;
    FakeViewer viewer;
    FakeController controller;
    EndOfComicGadget* panel = nullptr;
};

TEST_F(EndOfComicTest, TheNextIssueOrTheStoreIsOffered) {
    // The order of the cases carries weight. The socket starts with the store prompt, so the first
    // case proves the change to the next issue and the second proves the change back. A path whose
    // cover is missing counts as no next issue.
    const struct {
        const char* path;
        bool next;
        const char* choice;
    } cases[] = {{"comics/next.mnb", true, "prompts_goto_next_issue"},
                 {nullptr, false, "prompts_goto_store_next_issue"},
                 {"comics/coverless.mnb", false, "prompts_goto_store_next_issue"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "none");
        panel->SetHasNextIssue(c.path, 3);
        // Sent again for each case, because the panel shows the new offer in answer to this event.
        panel->HandoffEvent(nullptr, kPostShow);
        EXPECT_EQ(Choice(), c.choice);
        EXPECT_EQ(Visible("endOfComicThumb"), c.next);
        EXPECT_EQ(Visible("endOfComicNoIssue"), !c.next);
        EXPECT_EQ(viewer.state, FrontendViewer::STATE_COMIC_END);
        // Discards calls recorded up to here, so that the comparison covers the input alone.
        viewer.calls.clear();
        // The same input starts the next issue when one is offered and makes no call on the viewer
        // when the store is offered instead.
        Input(panel, {{0, 1}});
        EXPECT_EQ(viewer.Calls(), c.next ? "next issue" : "");
    }
}

TEST_F(EndOfComicTest, OnlyTheArrowBackIntoTheComicStays) {
    // With direction 1 the right arrow is the one left. SetUp had shown both, so the event must
    // have hidden the left one.
    controller.direction = 1;
    panel->HandoffEvent(nullptr, kPostShow);
    EXPECT_TRUE(Visible("endOfComicArrowR"));
    EXPECT_FALSE(Visible("endOfComicArrowL"));
}

TEST_F(EndOfComicTest, BackPageActionsFollowTheScheme) {
    // The fake scheme maps its back inputs to 14 and 4. Code 14 therefore turns back, 15 matches
    // neither, and 14 without a controller must do nothing.
    const struct {
        const char* name;
        int code;
        bool controller;
        bool back;
    } cases[] = {{"left in the scheme", 14, true, true},
                 {"right is not", 15, true, false},
                 {"no comic opened yet", 14, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetComicController(c.controller ? &controller : nullptr);
        controller.backs = 0;
        // Put back by hand, because turning back moves the viewer to STATE_VIEW_COMIC and the
        // cases after it expect STATE_COMIC_END to be untouched.
        viewer.state = FrontendViewer::STATE_COMIC_END;
        Input(panel, {{c.code, 1}});
        EXPECT_EQ(controller.backs, c.back ? 1 : 0);
        EXPECT_EQ(viewer.state,
                  c.back ? FrontendViewer::STATE_VIEW_COMIC : FrontendViewer::STATE_COMIC_END);
        EXPECT_EQ(G("inputViewerFacilitator")->IsFocused(), c.back);
        // Takes away the focus gained in the first case; the next one expects this gadget to be
        // unfocused.
        G("inputViewerFacilitator")->HandoffEvent(nullptr, kBlur);
    }
}

TEST_F(EndOfComicTest, LeavingFocusesWhereTheComicWasOpened) {
    // Leaving for menu1 adds "reset top", which leaving for the carousel does not. Without a
    // return gadget the panel falls back to menu1 and makes the same calls as if it had been
    // chosen.
    const struct {
        const char* from;
        const char* focused;
        const char* calls;
    } cases[] = {{"browserCarousel", "browserCarousel", "drop, state 6"},
                 {"menu1", "menu1", "drop, state 6, reset top"},
                 {nullptr, "menu1", "drop, state 6, reset top"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "no return gadget");
        manager.returnGadget = c.from ? G(c.from) : nullptr;
        viewer.calls.clear();
        panel->HandoffEvent(nullptr, kActionCancel);
        EXPECT_EQ(viewer.Calls(), c.calls);
        EXPECT_TRUE(G(c.focused)->IsFocused());
        // Cases two and three both expect menu1, so its focus is removed in between; otherwise the
        // third could pass on the second's result.
        G(c.focused)->HandoffEvent(nullptr, kBlur);
    }
}

TEST_F(EndOfComicTest, WithoutAViewerEventsAreIgnored) {
    panel->SetViewer(nullptr);
    EXPECT_FALSE(panel->HandoffEvent(nullptr, kActionCancel));
    // The fixture's viewer still exists but is detached, so a recorded call would mean that the
    // panel had kept the old pointer.
    EXPECT_TRUE(viewer.calls.empty());
}

}  // namespace
