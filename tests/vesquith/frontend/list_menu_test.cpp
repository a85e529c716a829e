// List menus: window and wrap-around, scrolling at the bottom row, an over-long index plug
// name, and the list items' sounds and breadcrumbs.
#include "Frontend/ListMenuGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;

// A menu over a list of `items` entries that records its refreshes.
class CountedMenu : public ListMenuGadget {
public:
    // Counts the calls and draws nothing, so a test can tell how often the window's contents
    // changed.
    void Refresh() override { ++refreshes; }
    int GetNumItems() const override { return items; }
    // Tests change this directly, even while the menu is in use, to stand for a list that grows or
    // shrinks.
    int items = 0;
    int refreshes = 0;
};
using CountedMenuBuilder = AbilityGadgetBuilder<CountedMenu, IShowableAbility, IActivatableAbility,
                                                IFocusableAbility, IGroupAbility>;

// The five rows of menu1 set the window's height used in the expected values below. An index plug
// name other than "menuindex" matches no plug in the markup.
std::string Menu(const char* plugName = "menuindex") {
    std::string xml = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
      <socket id="menuindex" type="int"/><socket id="breadcrumb" type="string"/>
      <socket id="crit1" type="string"/></sockets><gadgets>
      <gadget id="menu1" type="countedmenu" indexplug=")" +
                      std::string(plugName) + R"("><plug socket="menuindex" value="0"/>)";
    for (int i = 0; i < 5; ++i)
        xml += R"(<gadget id="row)" + std::to_string(i) + R"(" type="listitem"/>)";
    return xml + R"(</gadget><gadget id="menu2" type="group">
      <gadget id="crit_label1" type="listitem"><plug socket="breadcrumb" value="All"/>
        <plug socket="crit1" value="Manga"/></gadget>
      <gadget id="crit_label2" type="listitem"><plug socket="breadcrumb" value="Series"/></gadget>
      </gadget></gadgets></uisystem>)";
}

class ListMenuTest : public FrontendFixture {
protected:
    void Build(const char* plugName = "menuindex") {
        // The builder has to be registered before the parse, which looks up the type "countedmenu"
        // in the factory.
        if (auto* builder = PoolNew<CountedMenuBuilder>(pool))
            ui.GetFactory().RegisterGadgetBuilder("countedmenu", builder);
        ASSERT_EQ(Parse(Menu(plugName)), 0);
        menu = As<CountedMenu>("menu1");
        ASSERT_NE(menu, nullptr);
    }
    // Every press must report that it was handled, including those that move nothing because the
    // list has one item or none.
    void Press(EventType event, int times = 1) {
        for (int i = 0; i < times; ++i) EXPECT_TRUE(menu->HandoffEvent(nullptr, event));
    }
    CountedMenu* menu = nullptr;
};

// The row is the index less the first visible item. With 10 items, up from 0 goes to index 9, and
// five rows ending there start at 5, so the focus is on row 4. Six presses down reach index 6: the
// first four move the focus to row 4 and the other two scroll, leaving 2 as the first item.
TEST_F(ListMenuTest, WrapsAtBothEndsAndKeepsTheWindow) {
    Build();
    const struct {
        const char* name;
        int items;
        EventType event;
        int presses, index, first, row;
    } cases[] = {
        {"10 items: up wraps to the end", 10, kActionNavigateUp, 1, 9, 5, 4},
        {"10 items: down from the end wraps", 10, kActionNavigateDown, 1, 0, 0, 0},
        {"3 items: up wraps inside the window", 3, kActionNavigateUp, 1, 2, 0, 2},
        {"one item: nothing moves", 1, kActionNavigateDown, 1, 0, 0, 0},
        {"no item: nothing moves", 0, kActionNavigateUp, 1, 0, 0, 0},
        {"down on the bottom row scrolls", 10, kActionNavigateDown, 6, 6, 2, 4},
        {"left is up", 10, kActionNavigateLeft, 1, 9, 5, 4},
        {"right is down", 10, kActionNavigateRight, 2, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->items = c.items;
        // One menu serves all the cases, so each has to start again from index 0.
        menu->Reset(false);
        // This holds for the second case alone: nine presses bring the index to 9 first, so that
        // the case's own press is the one that wraps to 0.
        if (c.event == kActionNavigateDown && c.index == 0 && c.items == 10) Press(c.event, 9);
        Press(c.event, c.presses);
        EXPECT_EQ(menu->GetIndex(), c.index);
        EXPECT_EQ(menu->GetFirstVisibleItem(), c.first);
        EXPECT_EQ(static_cast<int>(menu->GetFocusedItemIdx()), c.row);
        EXPECT_EQ(menu->GetIndex() - menu->GetFirstVisibleItem(), c.row) << "row follows index";
    }
}

TEST_F(ListMenuTest, ScrollFlagsFollowTheWindow) {
    Build();
    menu->items = 10;
    menu->Reset(true);
    EXPECT_FALSE(menu->CanScrollUp());
    EXPECT_TRUE(menu->CanScrollDown());
    // Taken after Reset, so that a refresh made by the reset itself is not counted.
    const int before = menu->refreshes;
    // Four presses walk down the five rows without a refresh; the fifth scrolls the first item
    // from 0 to 1 and causes the single one expected.
    Press(kActionNavigateDown, 5);
    EXPECT_EQ(menu->refreshes, before + 1);
    EXPECT_TRUE(menu->CanScrollUp());
    // From index 5 to index 1 the focus climbs from row 4 to row 0 inside the window, so the first
    // item stays 1 and item 0 is still out of view.
    Press(kActionNavigateUp, 4);
    EXPECT_EQ(menu->GetFirstVisibleItem(), 1) << "focus stays on the top row while it scrolls";
    EXPECT_EQ(menu->GetFocusedItemIdx(), 0u);
}

TEST_F(ListMenuTest, UpdateResetsWhenItemsDropBelowTheFocus) {
    Build();
    menu->items = 10;
    menu->HandoffEvent(nullptr, kShow);
    Press(kActionNavigateDown, 3);
    // Index 3 now lies past the end. Update goes back to 0 and does not settle on the last item,
    // which would be 1.
    menu->items = 2;
    menu->Update();
    EXPECT_EQ(menu->GetIndex(), 0);
    EXPECT_EQ(menu->GetFocusedItemIdx(), 0u);
}

// A name that does not fit is dropped whole, not cut short, so no plug is found. The menu still
// accepts the presses, as Press checks, but its focus stays on the first row.
TEST_F(ListMenuTest, OverLongIndexPlugNameLeavesTheMenuInert) {
    Build("menuindex_far_too_long");
    EXPECT_STREQ(menu->GetIndexPlugName(), "");
    EXPECT_EQ(menu->GetIndexPlug(), nullptr);
    menu->items = 10;
    Press(kActionNavigateDown, 3);
    EXPECT_EQ(menu->GetFocusedItemIdx(), 0u);
}

TEST_F(ListMenuTest, ItemsPlaySoundsAndPushTheirBreadcrumb) {
    Build();
    // Three actions give just two sounds, and the cancel is answered with an error because row0
    // belongs to menu1.
    Input(G("row0"), {{kActionCodeNavigateUp, 0}, {kActionCodeNavigateLeft, 0}, {7, 1}});
    EXPECT_EQ(manager.Sounds(), "UpDown_Scroll Error") << "cancel in the top menu";
    manager.sounds.clear();
    // In menu2 the same cancel plays Back. It leaves the breadcrumb "Series", pushed by the
    // primary press before it, on the stack.
    Input(G("crit_label2"), {{0, 1}, {7, 1}});
    EXPECT_EQ(manager.Sounds(), "Accept Back");
    // This item has both a breadcrumb plug, "All", and a crit1 plug, "Manga"; the second one wins.
    Input(G("crit_label1"), {{0, 1}});
    ASSERT_EQ(manager.breadcrumbs.GetNumItems(), 2);
    EXPECT_STREQ(manager.breadcrumbs.GetItem(0), "Series");
    EXPECT_STREQ(manager.breadcrumbs.GetTop(), "Manga") << "crit_label1 pushes its crit1 text";
    EXPECT_EQ(left, 1u) << "items look at actions without removing any";
}

// The stack's array comes from the UI pool, which the fixture's manager sets up.
class BreadcrumbStackTest : public FrontendFixture {};

TEST_F(BreadcrumbStackTest, PushPopAndAssignmentAppends) {
    BreadcrumbStack a, b;
    EXPECT_EQ(a.GetTop(), nullptr);
    // Popping an empty stack must be harmless.
    a.Pop();
    a.Push("Manga");
    a.Push("Series");
    b.Push("Home");
    // Assignment adds to what b holds instead of replacing it: Home, then Manga and Series.
    b = a;
    // Assigning a stack to itself must change nothing; appending its own entries would leave six
    // where three are expected.
    BreadcrumbStack& same = b;
    b = same;
    ASSERT_EQ(b.GetNumItems(), 3);
    EXPECT_STREQ(b.GetItem(0), "Home");
    EXPECT_STREQ(b.GetTop(), "Series");
    b.Pop();
    EXPECT_STREQ(b.GetTop(), "Manga");
    b.Clear();
    EXPECT_EQ(b.GetNumItems(), 0);
    a.Clear();
}

}  // namespace
