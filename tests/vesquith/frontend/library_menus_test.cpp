// The library's filter and criteria menus: rows and counts from the loaded set, counts kept
// across window moves and returns from the carousel, refused focus, the choice and its labels.
#include "Frontend/LibraryMenuGadgets.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// Builds the markup as text: four filter rows and four criteria rows, with the row number sitting
// in different places in the socket names (textfilteropt2, but typeopt2numItems). Each menu plugs
// its index into a socket of its own, typeindex or critindex, so moving in one can't move the
// other.
std::string Description() {
    std::string xml = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
      <socket id="typeindex" type="int"/><socket id="critindex" type="int"/>
      <socket id="breadcrumb" type="string"/><socket id="crit1" type="string"/>)";
    for (int k = 1; k <= 4; ++k)
        xml += "<socket id=\"textfilteropt" + std::to_string(k) + "\" type=\"string\"/>" +
               "<socket id=\"typeopt" + std::to_string(k) + "numItems\" type=\"int\"/>" +
               "<socket id=\"critopt" + std::to_string(k) + "numItems\" type=\"int\"/>";
    // Each row's first plug is its count, as the menus' rows are laid out for their renderers.
    xml += R"(</sockets><gadgets><gadget id="browserCarousel" type="button"/>
      <gadget id="menu2" type="filtermenu" indexplug="typeindex"><plug socket="typeindex" value="0"/>)";
    for (int k = 1; k <= 4; ++k)
        xml += "<gadget id=\"type" + std::to_string(k) +
               "\" type=\"listitem\"><plug socket=\"typeopt" + std::to_string(k) +
               "numItems\"/><plug socket=\"breadcrumb\" value=\"\"/></gadget>";
    xml += R"(</gadget><gadget id="criteriagroup" type="criteriamenu" indexplug="critindex">
      <plug socket="critindex" value="0"/>)";
    for (int k = 1; k <= 4; ++k)
        xml += "<gadget id=\"crit_label" + std::to_string(k) +
               "\" type=\"listitem\"><plug socket=\"critopt" + std::to_string(k) +
               "numItems\"/></gadget>";
    return xml + "</gadget></gadgets></uisystem>";
}

class LibraryMenuTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        loadedSet.filterKey = 4;
        loadedSet.filterItems = {{"metadata_doctype_All", 12},
                                 {"metadata_doctype_Comics", 5},
                                 {"metadata_doctype_Manga", 4},
                                 {"metadata_doctype_Strips", 3}};
        // The number of items the level reports, apart from the length of filterItems: 3 with four
        // entries hides row 4, and -1 stands for a count not known yet.
        loadedSet.filteredOverride = 4;
        manager.texts = {{"metadata_doctype_All", "All"},
                         {"metadata_doctype_Comics", "Comics"},
                         {"metadata_doctype_Manga", "Manga"},
                         {"metadata_doctype_Strips", "Strips"},
                         {"classify_all", "All %s"}};
        // A fatal failure here ends SetUp, and the test body is then not run, so the tests can use
        // both menu pointers unchecked.
        ASSERT_EQ(Parse(Description()), 0);
        menu = As<FilterMenuGadget>("menu2");
        criteria = As<CriteriaMenuGadget>("criteriagroup");
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(criteria, nullptr);
        menu->SetViewer(&viewer);
        menu->SetUiManager(&ui);
    }
    // A socket without text may give a null Begin(), which std::string must not be built from,
    // hence the fallback to "". A blanked row holds one space instead, so the tests can tell the
    // two apart.
    std::string Text(const char* socket) {
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    int Number(const char* socket) { return SocketValue<int>(ui.GetDataBag().Find(socket)); }
    // Focus and the first frame go together: the focus event by itself may leave the row counts
    // empty, and Update then reads them and fills the sockets. The sender matters too, since a
    // focus handed over by the carousel keeps the old counts.
    void Enter(IGadget* from = nullptr) {
        menu->HandoffEvent(from, kFocus);
        menu->Update();
    }

    FakeViewer viewer;
    FilterMenuGadget* menu = nullptr;
    CriteriaMenuGadget* criteria = nullptr;
};

TEST_F(LibraryMenuTest, RowsShowTheLevelsItemsWithTheirCounts) {
    // One fewer than the four entries, so row 4 has an entry in the set and still must not show.
    loadedSet.filteredOverride = 3;
    Enter();
    EXPECT_TRUE(menu->IsFocused());
    EXPECT_EQ(Text("textfilteropt1"), "All");
    EXPECT_EQ(Text("textfilteropt3"), "Manga");
    EXPECT_EQ(Number("typeopt2numItems"), 5);
    EXPECT_TRUE(G("type3")->IsVisible());
    EXPECT_FALSE(G("type4")->IsVisible()) << "a row past the level's items is hidden";
    EXPECT_EQ(Text("textfilteropt4"), " ");
}

TEST_F(LibraryMenuTest, FocusIsRefusedWithoutEnoughTypesOrItems) {
    // The set still has its four items, so the refusal comes from the media types alone.
    viewer.mediaTypes = 2;
    EXPECT_FALSE(menu->HandoffEvent(nullptr, kFocus));
    EXPECT_FALSE(menu->IsFocused());
    EXPECT_FALSE(menu->IsMenuActive());
}

TEST_F(LibraryMenuTest, CountsSurviveAReturnFromTheCarouselOnly) {
    Enter();
    // Entry 1 is Comics, read as 5 on entry. A menu still showing 5 has kept its counts, and one
    // showing 50 has read them again.
    loadedSet.filterItems[1].second = 50;  // the set now counts differently
    menu->HandoffEvent(G("browserCarousel"), kFocus);
    EXPECT_EQ(menu->GetRowCounts().Get(1), 5) << "kept until the rows are read again";
    // Coming from the criteria, the counts are emptied at the focus event itself; the new ones
    // arrive with the Update below.
    menu->HandoffEvent(G("criteriagroup"), kFocus);
    EXPECT_EQ(menu->GetRowCounts().Get(1), MenuOptionValueSet::kEmpty);
    menu->Update();
    EXPECT_EQ(Number("typeopt2numItems"), 50);
}

TEST_F(LibraryMenuTest, AnUnknownCountIsReadAgainEveryFrame) {
    loadedSet.filteredOverride = -1;
    Enter();
    loadedSet.filteredOverride = 4;
    // No second focus is sent: Update alone must notice that the count went from -1 to 4 and fill
    // the rows.
    menu->Update();
    EXPECT_EQ(menu->GetNumItems(), 4);
    EXPECT_EQ(Text("textfilteropt2"), "Comics");
}

TEST_F(LibraryMenuTest, AnUnreadableItemBlanksItsRowAndAsksForARebuild) {
    loadedSet.filterItems[2].first = "";
    Enter();
    EXPECT_EQ(Text("textfilteropt3"), " ");
    // The exact match also shows that entering the menu made no other recorded call to the viewer.
    EXPECT_EQ(viewer.Calls(), "rebuild request");
}

// A pushed filter reads as the set's filterKey, a colon and the item's key, so row 1 gives
// "4:metadata_doctype_Comics". For crit1 the row's text goes into "All %s", giving "All Comics";
// the first row is the exception and passes its key on as it is.
TEST_F(LibraryMenuTest, ChoosingATypePushesItsFilterAndLabelsTheCriteria) {
    const struct {
        int row;
        const char* filter;
        const char* crit1;
    } cases[] = {{1, "4:metadata_doctype_Comics", "All Comics"},
                 {0, "4:metadata_doctype_All", "metadata_doctype_All"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Both cases share one menu and one set. The old filter has to go for the size check to
        // hold, and Reset puts the index back to 0 so that c.row presses down end on row c.row.
        loadedSet.filters.clear();
        menu->Reset();
        Enter();
        for (int i = 0; i < c.row; ++i) Input(menu, {{kActionCodeNavigateDown, 1}});
        Input(menu, {{0, 1}});
        ASSERT_EQ(loadedSet.filters.size(), 1u);
        EXPECT_EQ(loadedSet.filters[0], c.filter);
        EXPECT_EQ(Text("crit1"), c.crit1);
        EXPECT_FALSE(menu->IsMenuActive());
    }
}

TEST_F(LibraryMenuTest, PrimaryWithoutAnItemChangesNothing) {
    Enter();
    // Cleared after the focus, as a menu without items might refuse it: the menu is active, but
    // its row has no item behind it any more.
    loadedSet.filterItems.clear();
    Input(menu, {{0, 1}});
    // Input leaves in `left` the number of actions nobody took; 0 means that the menu swallowed
    // the press although it did nothing with it.
    EXPECT_EQ(left, 0u) << "the rule that moves on must not run";
    EXPECT_TRUE(menu->IsMenuActive());
    EXPECT_TRUE(loadedSet.filters.empty());
}

TEST_F(LibraryMenuTest, CancelPopsTheFilter) {
    Enter();
    Input(menu, {{7, 1}});
    // The fake set records pops in the same list as pushes, so this also proves that nothing was
    // pushed.
    EXPECT_EQ(loadedSet.filters, std::vector<std::string>{"pop"});
    EXPECT_FALSE(menu->IsMenuActive());
}

TEST_F(LibraryMenuTest, CriteriaCountTheirFilters) {
    loadedSet.filteredOverride = 12;
    // Rows 2, 3 and 4 take the counts stored under 8, 7 and 3, in that order, while row 1 takes
    // the set's own count of 12.
    loadedSet.virtualCounts = {{8, 3}, {7, 2}, {3, -1}};
    criteria->HandoffEvent(criteria, kPostFocus);
    EXPECT_EQ(Number("critopt1numItems"), 12);
    EXPECT_EQ(Number("critopt2numItems"), 3);
    EXPECT_EQ(Number("critopt3numItems"), 2);
    EXPECT_EQ(Number("critopt4numItems"), -1) << "still counting: the row shows its spinner";
}

// The media types slide out as the criteria come in: they go on showing their own counts.
TEST_F(LibraryMenuTest, EachMenuKeepsItsOwnCounts) {
    // The type rows are filled while the set still counts 4 items, before the criteria get their
    // numbers. Row 1 reads 12 in both menus, so rows 2 to 4 are the telling ones: 5, 4, 3 against
    // 3, 2, 1.
    Enter();
    loadedSet.filteredOverride = 12;
    loadedSet.virtualCounts = {{8, 3}, {7, 2}, {3, 1}};
    criteria->HandoffEvent(criteria, kPostFocus);
    EXPECT_EQ(Number("critopt2numItems"), 3);
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // braced entries after it convert to that type.
    for (const auto& [socket, count] : {std::pair{"typeopt1numItems", 12},
                                        {"typeopt2numItems", 5},
                                        {"typeopt3numItems", 4},
                                        {"typeopt4numItems", 3}})
        EXPECT_EQ(Number(socket), count) << socket;
}

// The values 10, 11, 12 become 11, 12, empty when the window moves down a row, then empty, 11, 12
// when it moves back. The 10 that fell off is not restored and has to be read again.
TEST(MenuOptionValueSetTest, ShiftsFollowTheWindow) {
    ui_fakes::EnsureFwMem();
    MenuOptionValueSet set;
    set.Make(3);
    for (int k = 0; k < 3; ++k) *set.At(k) = k + 10;
    set.ShiftFrontwards();
    EXPECT_EQ(set.Get(0), 11);
    EXPECT_EQ(set.Get(2), MenuOptionValueSet::kEmpty);
    set.ShiftBackwards();
    EXPECT_EQ(set.Get(0), MenuOptionValueSet::kEmpty);
    EXPECT_EQ(set.Get(1), 11);
    EXPECT_EQ(set.At(3), nullptr) << "rows outside the set take no writes";
}

}  // namespace
