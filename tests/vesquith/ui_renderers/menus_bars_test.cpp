// Menu rows (box sizes, text offsets, colours by selection and menu focus, decorations, filter
// counts and the busy mark), the menu scroll arrows, and the scroll, jump and page bars (thumb
// geometry, wrapped indices, slides, the page bar's slide, wait, fade and hide).
#include <cmath>
#include <cstring>

#include "Ui/MenuItemRenderer.h"
#include "Ui/ScrollbarGadgetRenderer.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

class MenuTest : public GadgetRendererTest {
protected:
    // A list menu "m" holding the row "row" with one row renderer of `type`.
    void LoadMenu(char const* type, std::string const& init, std::string const& rowPlugs = "") {
        std::string resources;
        for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds) {
            AddTexture(id, 16, 16);
            resources += Resource(id);
        }
        // The only texture of 20 by 12; the others are 16 by 16, which lets a test pick the arrow
        // out of the draws by its size.
        AddTexture("arrowRight", 20, 12);
        resources += Resource("arrowRight");
        for (char const* id : {"busy", "arrowUp", "arrowDown"}) {
            AddTexture(id, 16, 16);
            resources += Resource(id);
        }
        AddFont("body", 16);
        resources += R"(<resource id="fontBody" type="font" path="body"/>)";
        ASSERT_EQ(Parse(R"(<uisystem><sockets><socket id="text" type="string"/>
            <socket id="count" type="int"/></sockets><gadgets>
            <gadget id="m" type="listmenu">)" +
                        resources + R"(<gadget id="row" type="view">)" + rowPlugs +
                        R"(</gadget></gadget></gadgets><renderers>
            <renderer id="r" type=")" +
                        type + R"(" gadgetid="row"><init )" + init +
                        R"(/><plug socket="text" value="Comics"/></renderer>
            <renderer id="up" type="menuscrollup" gadgetid="m"><init x="240" y="250" width="32"
              height="8"/></renderer>
            <renderer id="down" type="menuscrolldown" gadgetid="m"><init x="240" y="20"
              width="32" height="8"/></renderer></renderers></uisystem>)"),
                  0);
        Show("m");
        Show("row");
        // Fetched again at each load, as the renderer from an earlier description is gone after
        // TearDown.
        row = R<MenuItemRenderer>("row");
        ASSERT_NE(row, nullptr);
    }
    MenuItemRenderer* row = nullptr;
};

TEST_F(MenuTest, BoxSizesAreDesignUnitsAndLeftTextStartsInsideTheBox) {
    // A height of 0 or none at all gives 30, and a missing width gives 224. Left-aligned text
    // starts 9 units inside the box: 350 units around x 240 begin at 65, so the text is at 74.
    // Centred text stays at 240. The box itself is centred on x whatever the alignment of the
    // text.
    const struct {
        char const* init;
        float width, height, textX;  // NAN: placed by its parent
    } rows[] = {{R"(x="240" y="100" width="350" height="0" align="0")", 350, 30, 74},
                {R"(x="240" y="100" width="350" align="1")", 350, 30, 240},
                {R"(x="240" y="100" height="40" valign="0")", 224, 40, 240 - 112 + 9},
                {R"(x="0.5" y="0.5" useRelativePos="1" width="117" align="1")", 117, 30, NAN}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.init);
        TearDown();
        SetUp();
        LoadMenu("menuitem", r.init);
        Frame();
        EXPECT_FLOAT_EQ(row->BoxWidth(), r.width);
        EXPECT_FLOAT_EQ(row->BoxHeight(), r.height);
        // NAN equals nothing, itself included, so the row without a fixed position has to be left
        // out before the comparison.
        if (std::isnan(r.textX)) continue;
        EXPECT_FLOAT_EQ(row->AbsoluteX(), r.textX);
        EXPECT_FLOAT_EQ(row->BoxX(), 240);
    }
}

TEST_F(MenuTest, ColoursFollowTheSelectionOnlyInAFocusedMenu) {
    LoadMenu("menuitem", R"(x="240" y="100" width="350")");
    // The selected colours need both flags. A selected row in a menu without focus looks just like
    // an unselected row in a focused one.
    const struct {
        bool selected, menuFocused;
        Colour text, box;
    } rows[] = {{true, true, 0xFFFFFFFFu, MenuItemRenderer::kSelectedBoxColour},
                {true, false, MenuItemRenderer::kTextColour, 0xFFFFFFFFu},
                {false, true, MenuItemRenderer::kTextColour, 0xFFFFFFFFu}};
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.selected << r.menuFocused);
        // Changes one bit and keeps the rest of the state, so the gadgets stay shown. Writing the
        // flag directly also avoids the events a real focus change would send.
        auto set = [](UiSystem::GadgetBase* g, uint32_t flag, bool on) {
            if (on)
                *g->GetState() |= flag;
            else
                *g->GetState() &= ~flag;
        };
        set(G("row"), UiSystem::kStateSelected, r.selected);
        set(G("m"), UiSystem::kStateFocused, r.menuFocused);
        Frame();
        EXPECT_EQ(row->GetFontColour(), r.text);
        EXPECT_EQ(row->Box().GetColour(), r.box);
    }
}

TEST_F(MenuTest, DecoratedRowsDrawTheDividerAndTheArrow) {
    // The box spans 65 to 415. The divider stands at 0.6 of its width, 65 + 210 = 275, and the
    // arrow's centre 20 units inside the right edge, at 395.
    LoadMenu("menuitem", R"(x="240" y="100" width="350" deco="yes" divx="0.6")");
    Frame();
    std::vector<float> lineXs, arrowCentres;
    for (auto const& d : Draws()) {
        Rect r = Bounds(d);
        // A draw of two vertices is a line; the frame and the arrow are made of larger shapes.
        if (d.count == 2) lineXs.push_back(r.left);
        if (r.right - r.left == 20 && r.top - r.bottom == 12)
            arrowCentres.push_back((r.left + r.right) / 2);
    }
    EXPECT_EQ(lineXs, std::vector<float>{275});
    EXPECT_EQ(arrowCentres, std::vector<float>{395});
}

TEST_F(MenuTest, FilterRowsShowTheCountOrTheBusyMarkAndNarrowTheField) {
    LoadMenu("menuitemfilters", R"(x="240" y="100" width="350" field_width="100")",
             R"(<plug socket="count"/>)");
    auto* filters = dynamic_cast<MenuItemFiltersRenderer*>(row);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->Field(), 350) << "field_width is not read";
    // The rows run on one renderer, and the order is part of the test. The first -1 equals the
    // starting value, so nothing changes: the text is still "0" and the field keeps its 350. The
    // last -1 follows a known count, so it blanks the text and takes 24 + 30 from the field. A
    // short count such as 12 takes the same 54, while the five digits of 12345, 40 units wide,
    // need 74.
    const struct {
        int count;
        char const* text;
        int field;
        bool busy;
    } rows[] = {{-1, "0", 350, true},  // the count starts unknown: no change yet
                {12, "12", 350 - 54, false},
                {12345, "12345", 350 - 74, false},
                {-1, " ", 350 - 24 - 30, true}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.count);
        SetInt(ui, "count", r.count);
        Frame();
        EXPECT_STREQ(filters->CountText(), r.text);
        EXPECT_EQ(filters->Field(), r.field);
        bool busyDrawn = false;
        // The busy mark is known by its drawn width of 18 units, which differs from its 16-unit
        // texture. The small range allows for rounding in the vertex positions.
        for (auto const& d : Draws())
            if (d.count == 4 && Bounds(d).right - Bounds(d).left > 17.9f &&
                Bounds(d).right - Bounds(d).left < 18.1f)
                busyDrawn = true;
        EXPECT_EQ(busyDrawn, r.busy);
        if (r.busy) continue;
        // The count ends at boxX + 100.
        ASSERT_FALSE(canvas.draws.empty());
        // The count is right-aligned at 340, so its left edge moves with its length: 324 for "12"
        // and 300 for "12345". It is the last text printed, hence back().
        EXPECT_FLOAT_EQ(PrintLeft(canvas.draws.back()), 340 - 8 * float(std::strlen(r.text)));
    }
}

TEST_F(MenuTest, ScrollArrowsShowWhileRowsLieOutsideTheWindow) {
    LoadMenu("menuitem", R"(x="240" y="100")");
    auto* menu = dynamic_cast<TestListMenu*>(G("m"));
    // At start 0 nothing lies above the window and at 2 nothing lies below it; only the middle
    // position has rows on both sides.
    const struct {
        int windowStart;
        bool up, down;
    } rows[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.windowStart);
        menu->windowStart = r.windowStart;
        Frame();
        bool up = false, down = false;
        for (auto const& d : Draws()) {
            Rect b = Bounds(d);
            // Both arrows are 32 wide, so their top edges tell them apart: 250 + 4 for the upper
            // one and 20 + 4 for the lower.
            if (b.right - b.left == 32 && b.top == 254) up = true;
            if (b.right - b.left == 32 && b.top == 24) down = true;
        }
        EXPECT_EQ(up, r.up);
        EXPECT_EQ(down, r.down);
        // Asks the first renderer on the menu, the upper arrow. It reports success even at start
        // 0, where it draws nothing: a hidden arrow isn't a failed render.
        EXPECT_TRUE(R<ViewerGadgetRendererBase>("m", 0)->Render());
    }
}

class BarTest : public GadgetRendererTest {
protected:
    void LoadBar(char const* type, std::string const& init, std::string const& extra = "") {
        AddFont("h1", 16);
        // The attributes are closed with ">" here so that `extra` can add elements after them,
        // such as the page bar's animations.
        Load(type, init + ">" + extra, R"(<resource id="fontHeading1" type="font" path="h1"/>)",
             "scrollbar");
        bar = dynamic_cast<TestScrollbar*>(G("g"));
        renderer = R<ScrollbarGadgetRenderer>("g");
    }
    // The thumb of the last frame (the last red draw).
    Rect ThumbRect() {
        // The newest red draw is the thumb. Only the three colour bytes are compared, so alpha
        // plays no part, and a frame without a thumb fails the test instead of reading past the
        // list.
        for (size_t i = Draws().size(); i-- > 0;)
            if ((Draws()[i].vertices[0].colour & 0xFFFFFF) == 0x0000FF) return Bounds(Draws()[i]);
        ADD_FAILURE() << "no thumb";
        return {};
    }
    TestScrollbar* bar = nullptr;
    ScrollbarGadgetRenderer* renderer = nullptr;
};

TEST_F(BarTest, ScrollBarThumbs) {
    // The vertical bar runs from 28 to 148, and 10 of 30 items give a thumb of 40 with 80 units
    // left to travel over 20 positions, 4 for each. With current 3 and a modification of 0.5 it
    // has moved 3.5 * 4 = 14 down from the top, to 134. For 5 of 600 items the thumb would be 1
    // unit, so it is raised to 10. In the horizontal row 216 * 4 / 10 is cut to 86, which leaves
    // 130 units for 6 positions.
    const struct {
        char const* init;
        int n, v, cur;
        float modification;
        float from, to;  // along the bar: y for vertical, x for horizontal
    } rows[] = {
        {R"(x="470" y="88" width="2" height="120")", 30, 10, 0, 0, 108, 148},
        {R"(x="470" y="88" width="2" height="120")", 30, 10, 20, 0, 28, 68},
        {R"(x="470" y="88" width="2" height="120")", 12, 11, 1, 0, 28, 138},
        {R"(x="470" y="88" width="2" height="120")", 30, 10, 3, 0.5f, 94, 134},
        {R"(x="470" y="88" width="2" height="120")", 600, 5, 0, 0, 138, 148},
        {R"(x="240" y="40" width="216" height="2")", 10, 4, 2, 0, 132 + 2 * 130 / 6.0f,
         132 + 2 * 130 / 6.0f + 86},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.init << " n " << r.n << " cur " << r.cur);
        TearDown();
        SetUp();
        LoadBar("scrollbar", r.init);
        bar->items = r.n, bar->visible = r.v, bar->current = r.cur;
        renderer->SetModification(r.modification);
        Frame();
        // First the track in faint white, then the thumb over it.
        ASSERT_EQ(Draws().size(), 2u);
        EXPECT_EQ(Draws()[0].vertices[0].colour, 0x40FFFFFFu);
        Rect t = ThumbRect();
        if (renderer->IsHorizontal()) {
            EXPECT_NEAR(t.left, r.from, 1e-3);
            EXPECT_NEAR(t.right, r.to, 1e-3);
        } else {
            EXPECT_NEAR(t.bottom, r.from, 1e-3);
            EXPECT_NEAR(t.top, r.to, 1e-3);
        }
    }
    // Goes on with the bar of the last row. With all 12 items visible there is no position to
    // show, so the track is left out too.
    bar->items = 12, bar->visible = 12;
    Frame();
    EXPECT_TRUE(Draws().empty()) << "a list that fits shows no bar";
}

TEST_F(BarTest, JumpAndPageBarsWrapIndicesAndThePageBarCanRunBackwards) {
    // Indices wrap at both ends: -1 and -11 of 10 items both mean item 9, and -201 of 200 pages
    // means page 199. Reversed, the first page sits at the right end and page 199 at the left, so
    // the last row expects the same place as the first page of a bar that runs forwards.
    const struct {
        char const* type;
        int n, index;
        bool reversed;
        float left, right;
    } rows[] = {
        {"jumpbar", 10, 9, false, 0, 0},  // jump rows: below
        {"jumpbar", 10, -1, false, 0, 0},
        {"jumpbar", 10, -11, false, 0, 0},
        // 200 pages on 480 units: t = 2, raised to 5; drawn t div 2 each side of the centre.
        {"mediaprogressbar", 200, 0, false, 0.5f, 4.5f},
        {"mediaprogressbar", 200, 0, true, 475.5f, 479.5f},
        {"mediaprogressbar", 200, -201, true, 0.5f, 4.5f},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " " << r.index << " " << r.reversed);
        TearDown();
        SetUp();
        const bool jump = std::string(r.type) == "jumpbar";
        LoadBar(r.type, jump ? R"(x="240" y="20" width="100" height="4")"
                             : R"(x="240" y="1" width="480" height="2")");
        bar->items = r.n, bar->selector = r.index, bar->reversed = r.reversed;
        Frame();
        ASSERT_EQ(Draws().size(), 3u);
        Rect t = ThumbRect();
        if (jump) {
            // 10 items on 99 + 1 units: t = 10, s = 90 / 9; every row lands on item 9.
            EXPECT_FLOAT_EQ(t.left, 190 + 90 - 5 + 5);
            EXPECT_FLOAT_EQ(t.right, 190 + 90 + 10);
        } else {
            EXPECT_NEAR(t.left, r.left, 1e-3);
            EXPECT_NEAR(t.right, r.right, 1e-3);
        }
    }
    // An empty list draws nothing at all, not even the track.
    bar->items = 0;
    Frame();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(BarTest, ThePageBarSlidesWaitsFadesAndHides) {
    // The times of the three animations follow one another on a single scale, but each starts at
    // its own t1 when its turn comes: the wait lasts 2 - 1 = 1 s, not 2 s.
    LoadBar("mediaprogressbar", R"(x="240" y="1" width="480" height="2")",
            R"(<anim id="advance" t1="0" t2="0.25"><mod t1="0" t2="0.25" v1="0" v2="1"/></anim>
            <anim id="wait" t1="1" t2="2"><col t1="1" t2="2" c1="0xFFFFFFFF" c2="0xFFFFFFFF"/></anim>
            <anim id="fadeout" t1="2" t2="3"><col t1="2" t2="3" c1="0xFFFFFFFF" c2="0x00FFFFFF"/>
            </anim>)");
    bar->items = 10;
    ASSERT_TRUE(renderer->Animations().TriggerAnimation("advance", nullptr, "AnimSlide"));
    // Half of the 0.25 s slide, so the modification is half way from 0 to 1.
    Frame(0.125f);
    EXPECT_FLOAT_EQ(renderer->Modification(), 0.5f);
    Frame(0.125f);
    // A frame without time lets the end of the slide take effect: the page is updated once and the
    // wait begins.
    Frame(0.0f);
    EXPECT_EQ(bar->pageUpdates, 1);
    EXPECT_TRUE(renderer->Animations().IsAnimating("wait"));
    // Eight steps of 0.125 s are the whole second of the wait, after which the fade has to be
    // running.
    for (int i = 0; i < 8; ++i) Frame(0.125f);
    EXPECT_TRUE(renderer->Animations().IsAnimating("fadeout"));
    // Half a second of the one-second fade brings alpha near 0x80. The range leaves room for a
    // step more or less.
    for (int i = 0; i < 4; ++i) Frame(0.125f);
    const unsigned alpha = renderer->SetAlphaOnColour(0xFFFFFF) >> 24;
    EXPECT_TRUE(alpha > 0x60 && alpha < 0xA0) << alpha << ": half way through the fade";
    // Another 0.75 s is more than the half second that remains, so the fade ends and hides the
    // gadget.
    for (int i = 0; i < 6; ++i) Frame(0.125f);
    EXPECT_FALSE(G("g")->IsVisible()) << "hidden when the fade is over";

    // A cancelled slide updates the page too but starts no wait.
    Show("g");
    // The gadget had to be shown again, since the first fade hid it. After 0.1 s the slide is
    // still running, so this really cancels it rather than finding it finished.
    ASSERT_TRUE(renderer->Animations().TriggerAnimation("advance", nullptr, "AnimSlide"));
    Frame(0.1f);
    renderer->CancelAnimation(const_cast<char*>("advance"));
    Frame(0.0f);
    EXPECT_EQ(bar->pageUpdates, 2);
    EXPECT_FALSE(renderer->Animations().IsAnimating("wait"));
}

TEST_F(BarTest, TheJumpBarShowsTheTagAfterAFastMove) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="browserCarousel" type="carousel"/>
        <gadget id="g" type="scrollbar"><resource id="fontHeading1" type="font" path="h1"/>
        </gadget></gadgets><renderers><renderer id="r" type="jumpbar" gadgetid="g">
        <init x="240" y="20" width="100" height="4" indx="240" indy="60"/></renderer>
        </renderers></uisystem>)"),
              0);
    AddFont("h1", 16);
    Show("g");
    auto* carousel = dynamic_cast<TestCarousel*>(G("browserCarousel"));
    bar = dynamic_cast<TestScrollbar*>(G("g"));
    auto* jump = R<JumpbarGadgetRenderer>("g");
    // The bar needs items, because a count of zero draws nothing.
    bar->items = 5;
    carousel->tag = 'B';
    Frame(0.1f);
    EXPECT_FLOAT_EQ(jump->TagTime(), 0) << "a slow move shows no tag";
    // The tag has to change while the carousel reports a fast move; the change to 'B' before,
    // without the pulse, left the time at 0.
    carousel->tag = 'C';
    carousel->fastPulse = true;
    Frame(0.1f);
    // The frame that starts the tag doesn't count against it, so the full 1.5 s are left after 0.1
    // s.
    EXPECT_FLOAT_EQ(jump->TagTime(), 1.5f);
    carousel->fastPulse = false;
    // With the pulse gone the time only runs down, 1.5 - 0.5 = 1, and the last tag is kept.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(jump->TagTime(), 1.0f);
    EXPECT_EQ(jump->LastTag(), unsigned('C'));
}

}  // namespace
}  // namespace ui_render_test
