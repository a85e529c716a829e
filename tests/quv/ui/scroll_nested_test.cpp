// Nested scroll views under one finger: the chain outermost first, the direction lock by
// distance and angle, each move innermost first, an inner view at its edge, leaked drags, views
// going away during a touch, and unrelated views touched one after the other.
#include <gtest/gtest.h>

#include <cstring>

#include "scroll_fixture.h"

namespace quv_ui_test {
namespace {

using quv::ui::Event;
using quv::ui::ScrollViewManager;

// Puts scroll views inside each other and checks the chain that one finger builds across them. A
// press fills the manager's HitNet, the first clear move sets the direction lock that
// GetMovableDir returns, later moves are shared out along that lock, and the release empties the
// chain. The manager is a single shared instance that outlives the views, so the tests lift the
// finger before they destroy a page and build a new one for each row. The tests read both the
// manager's state and the view positions, because a right lock alone doesn't show which view
// moved.
ScrollViewManager& Manager() {
    return ScrollViewManager::GetInstance();
}

// Copies the float's bits unchanged into the integer an event carries. A cast would convert the
// value instead, and reading it through a pointer of the other type would break the aliasing
// rules.
int32_t Bits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

class ScrollNestedTest : public ScrollFixture {
protected:
    void Lift() { RunFrame({"touch 0 up 0"}); }
};

TEST_F(ScrollNestedTest, ThePressChainsThePageAndTheListOutermostFirst) {
    MakePage();
    // Each axis has just one view that can take it, which lets the later tests tell from a
    // position which view a move went to.
    EXPECT_EQ(page->GetMoveDir(), ScrollViewBase::MoveDir_Y);
    EXPECT_EQ(list->GetMoveDir(), ScrollViewBase::MoveDir_X);
    Touch("down", 0, 0);
    ASSERT_EQ(Manager().HitNet().size(), 2u);
    EXPECT_EQ(Manager().HitNet()[0], page);
    EXPECT_EQ(Manager().HitNet()[1], list);
    EXPECT_TRUE(Manager().IsFirst(page));
    Lift();
    EXPECT_TRUE(Manager().HitNet().empty());
    // -1 means that the view follows no touch.
    EXPECT_EQ(list->m_hit_id, -1);
}

TEST_F(ScrollNestedTest, TheFirstClearMoveLocksTheDirectionForTheRestOfTheTouch) {
    struct Row {
        const char* what;
        // y points up, so a finger moving down gives negative values. A later_y of 0 leaves out
        // the second move.
        float x, y;     // the finger's first move
        float later_y;  // then straight down by this much
        uint32_t lock;
        float list_x, page_y;
    } rows[] = {
        {"40 right, 10 down: 14 degrees", 40, -10, -40, ScrollViewBase::MoveDir_X, 40, 0},
        {"30 right, 30 down: 45 degrees", 30, -30, 0, ScrollViewBase::MoveDir_XY, 30, -30},
        {"down only", 0, -40, 0, ScrollViewBase::MoveDir_Y, 0, -40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakePage();
        Touch("down", 0, 0);
        Touch("move", row.x, row.y);
        // 40 right and 10 down is atan(10 / 40), about 14 degrees, and locks x alone, so the 40
        // down that follow leave the page at 0. At 45 degrees both axes are locked, and the one
        // move shifts the list by 30 and the page by -30.
        EXPECT_EQ(Manager().GetMovableDir(), row.lock);
        if (row.later_y) Touch("move", row.x, row.y + row.later_y);
        EXPECT_FLOAT_EQ(ViewPos(list).extract_x(), row.list_x);
        EXPECT_FLOAT_EQ(ViewPos(page).extract_y(), row.page_y);
        Lift();
        page->DestroyWidget();
        RunFrame();
    }
}

TEST_F(ScrollNestedTest, TheLockNeedsMoreThan28Units) {
    struct Row {
        float extra;
        bool locked;
    } rows[] = {{0.0f, false}, {0.5f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extra);
        MakePage();
        Touch("down", 0, 0);
        // Moving the recorded press point 0.5 to the left makes the move of 28 count as 28.5. The
        // two rows thus lie on either side of the limit, and exactly 28 does not lock.
        list->m_hit_first = list->m_hit_first - v4(row.extra, 0, 0, 0);
        Touch("move", 28, 0);
        EXPECT_EQ(Manager().GetMovableDir() != ScrollViewBase::MoveDir_None, row.locked);
        // The view moves by 28 and not 28.5, so its position does not come from the press point
        // that was shifted.
        EXPECT_FLOAT_EQ(ViewPos(list).extract_x(), row.locked ? 28.0f : 0.0f);
        Lift();
        page->DestroyWidget();
        RunFrame();
    }
}

TEST_F(ScrollNestedTest, AListAtItsEdgeHandsTheAxisToAPageThatCanTakeIt) {
    struct Row {
        const char* what;
        float page_w;
        float list_x, page_x;
    } rows[] = {
        {"the page cannot move in x: the list follows beyond its edge", 300, 380, 0},
        {"the page can: the list stops at its edge", 600, 350, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakePage(row.page_w);
        list->SetViewPos(v4(340, 0, 0, 0), nullptr);  // 10 short of its right edge
        Touch("down", 0, 0);
        Touch("move", 40, 0);
        // 340 + 40 is 380, which is 30 past the list's edge at 350. When the page can move in x,
        // the list stops at 350 and the page takes the full 40, not just the 30 left over.
        EXPECT_FLOAT_EQ(ViewPos(list).extract_x(), row.list_x);
        EXPECT_FLOAT_EQ(ViewPos(page).extract_x(), row.page_x);
        Lift();
        page->DestroyWidget();
        RunFrame();
    }
}

TEST_F(ScrollNestedTest, ALeakedDragLocksBothAxesAndMovesByTheLeak) {
    MakePage();
    Touch("down", 0, 0);
    list->m_hit_first = list->m_hit_first - v4(30, 0, 0, 0);  // the finger travelled 30
    // The two deltas travel as float bits in integer fields. They count against the views'
    // movement: -15 and -5 move the views by 15 and 5.
    Event leak(quv::ui::EV_GESTURE_DRAG_LEAK, list, Event::ROUTE_TERM, 0, Bits(-15), Bits(-5), 0,
               0);
    // The leak reaches every ancestor of the dragged child, each scroll view in turn.
    for (ScrollViewBase* v :
         {static_cast<ScrollViewBase*>(list), static_cast<ScrollViewBase*>(page)}) {
        // Each view gets a fresh copy, because handling the event consumes it and the next view
        // would be handed a consumed one.
        Event copy = leak;
        v->HandleGestureMultiEvent(&copy);
        EXPECT_TRUE(copy.IsConsume());
    }
    // Travel of 30 along x alone would lock only x; the leak locks both, which lets the page take
    // its 5 in y.
    EXPECT_EQ(Manager().GetMovableDir(), ScrollViewBase::MoveDir_XY);
    EXPECT_FLOAT_EQ(ViewPos(list).extract_x(), 15.0f);
    EXPECT_FLOAT_EQ(ViewPos(page).extract_y(), 5.0f);
    Lift();
}

// A list whose every move destroys another view of the chain.
struct Destroying : OpenScroll {
    using OpenScroll::OpenScroll;
    void SetViewPos(const quv::math::v4& pos, quv::Timer* timer) override {
        if (victim) victim->DestroyWidget();
        // Cleared so that only the first move destroys the view; later moves just scroll.
        victim = nullptr;
        ++moves;
        OpenScroll::SetViewPos(pos, timer);
    }
    Widget* victim = nullptr;
    int moves = 0;
};

TEST_F(ScrollNestedTest, AViewDestroyedWhileTheChainIsWalkedLeavesTheRestWorking) {
    MakePage();
    // Placed in the list's content, so the chain has three views, and with 1000 units of content
    // in a width of 300 it can take the x part of the move.
    auto* inner = Make<Destroying>(v4(0, 0, 0, 0), v4(300, 100, 0, 0), list->GetInternalWidget());
    Tile(inner, v4(0, 0, 0, 0), v4(1000, 100, 0, 0));
    Frames(2);
    Touch("down", 0, 0);
    ASSERT_EQ(Manager().HitNet().size(), 3u);
    // The innermost view's move destroys the middle view, and with it itself: the grab goes
    // and the touch ends for the whole chain, which was being walked.
    inner->victim = list;
    Touch("move", 40, -40);
    EXPECT_TRUE(Manager().HitNet().empty());
    EXPECT_EQ(page->m_hit_id, -1);
    // The move also went 40 down, which the page would have taken had the touch not ended first.
    EXPECT_FLOAT_EQ(ViewPos(page).extract_y(), 0.0f);
    // The finger is still down, but moving it must not start the chain again without a new press.
    Touch("move", 40, -60);
    Lift();
    EXPECT_FLOAT_EQ(ViewPos(page).extract_y(), 0.0f);
}

TEST_F(ScrollNestedTest, AViewMayDestroyItselfFromItsSnapCallback) {
    OpenScroll* sv = Make<OpenScroll>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
    Tile(sv, v4(0, 0, 0, 0), v4(300, 200, 0, 0));
    Tile(sv, v4(300, 0, 0, 0), v4(300, 200, 0, 0));
    sv->SetAutoSnap(true);
    Frames(2);
    sv->AddEventCallback(
        ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAPPED,
        [](int32_t, quv::ui::Handler* h, Event*, void*) {
            // The handler passed in is the scroll view itself, so it is destroyed while its own
            // snap is being reported.
            static_cast<Widget*>(h)->DestroyWidget();
        },
        nullptr);
    Touch("down", 0, 0);
    Touch("move", -100, 0);
    RunFrame({"touch 0 up 0"});
    // Callbacks run in the event loop of the next frame, so the destruction happens here and not
    // at the release.
    Frames(2);
    EXPECT_TRUE(Manager().HitNet().empty());
}

TEST_F(ScrollNestedTest, UnrelatedViewsTouchedInTurnStartNetsOfTheirOwn) {
    // The views cover x from -350 to -150 and from 150 to 350, so a touch at -250 or 250 hits only
    // one of them.
    OpenScroll* left = Make<OpenScroll>(v4(-250, 0, 0, 0), v4(200, 200, 0, 0));
    OpenScroll* right = Make<OpenScroll>(v4(250, 0, 0, 0), v4(200, 200, 0, 0));
    Tile(left, v4(0, 0, 0, 0), v4(200, 600, 0, 0));
    Tile(right, v4(0, 0, 0, 0), v4(200, 600, 0, 0));
    Frames(2);
    Touch("down", -250, 0);
    Touch("move", -250, -40);
    EXPECT_EQ(Manager().HitNet(), ScrollViewManager::view_list_t{left});
    RunFrame({"touch 0 up 0"});
    Touch("down", 250, 0);
    EXPECT_EQ(Manager().HitNet(), ScrollViewManager::view_list_t{right});
    // The 40 units down locked y for the first touch; a new press has to start without a
    // direction.
    EXPECT_EQ(Manager().GetMovableDir(), ScrollViewBase::MoveDir_None);
    RunFrame({"touch 0 up 0"});
}

}  // namespace
}  // namespace quv_ui_test
