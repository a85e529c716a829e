// The scroll view: the view box from the counted children, automatic snap points that follow
// the children, the ignore list, and the parameter sets read from a resource element.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scroll_fixture.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_view_param.h"

namespace quv_ui_test {
namespace {

using quv::IDParam;
using quv::ui::ScrollBar;
using quv::ui::ScrollViewParam;
using quv::ui::ScrollViewSnapPoint;

// Counts the snap point moves.
struct Counting : OpenScroll {
    using OpenScroll::OpenScroll;
    // This counts calls, not changed values, so a needless update of an unmoved child shows up
    // too. Forwarding to the base keeps the snap points working as usual.
    void UpdateSnapPoint(int32_t id, const ScrollViewSnapPoint& point) override {
        ++updates;
        OpenScroll::UpdateSnapPoint(id, point);
    }
    int updates = 0;
};

class ScrollViewTest : public ScrollFixture {
protected:
    // The tiles are centred at 0, 300 and 600 and touch one another, so together they span -150 to
    // 750. The two frames let the layout take them in before a test looks at the view. A second
    // call overwrites the tile pointers, so tests that loop destroy the old view first.
    Counting* Row3() {
        auto* sv = Make<Counting>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
        for (int i = 0; i < 3; ++i)
            tiles[i] = Tile(sv, v4(300.0f * i, 0, 0, 0), v4(300, 200, 0, 0));
        Frames(2);
        return sv;
    }
    Widget* tiles[3] = {};
};

TEST_F(ScrollViewTest, TheViewBoxCoversTheCountedChildren) {
    struct Row {
        const char* what;
        bool ignore_first, destroy_second, ignore_all;
        v4 box;
    } rows[] = {
        {"all three", false, false, false, v4(-150, 100, 750, -100)},
        {"the first ignored", true, false, false, v4(150, 100, 750, -100)},
        {"the second going away", false, true, false, v4(-150, 100, 750, -100)},
        {"all ignored", false, false, true, v4(0, 0, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Counting* sv = Row3();
        // Raised by 50, the second tile reaches 150 at the top. Its bottom is then at -50, so the
        // box's bottom stays at -100, held by its neighbours.
        tiles[1]->SetPos(v4(300, 50, 0, 0));  // the box's top and bottom follow it
        if (row.ignore_first || row.ignore_all) sv->AddIgnoredChild(tiles[0]);
        if (row.ignore_all) sv->AddIgnoredChild(tiles[1]), sv->AddIgnoredChild(tiles[2]);
        // A tile marked for destruction stops counting at once, before any frame has removed it:
        // the top falls back to 100, while the outer tiles keep the width.
        if (row.destroy_second) tiles[1]->DestroyWidget();
        sv->UpdateViewBox();
        v4 box = row.box;
        // The table holds the boxes without the raised tile; wherever that tile still counts, the
        // expected top becomes 50 + 100 = 150.
        if (!row.destroy_second && !row.ignore_all) box = v4(box.extract_x(), 150, 750, -100);
        const v4& got = sv->GetViewBox();
        EXPECT_EQ(got.extract_x(), box.extract_x());
        EXPECT_EQ(got.extract_y(), box.extract_y());
        EXPECT_EQ(got.extract_z(), box.extract_z());
        EXPECT_EQ(got.extract_w(), box.extract_w());
        sv->DestroyWidget();
        RunFrame();
    }
    OpenScroll* empty = Make<OpenScroll>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
    empty->UpdateViewBox();
    EXPECT_EQ(empty->GetViewSize().extract_x(), 0.0f);
    EXPECT_EQ(empty->GetViewSize().extract_y(), 0.0f);
}

TEST_F(ScrollViewTest, AutoSnapGivesEveryChildOnePointAtItsCentre) {
    Counting* sv = Row3();
    const int32_t own = sv->AddSnapPoint(ScrollViewSnapPoint(v2(150, 0)));
    sv->SetAutoSnap(true);
    sv->SetAutoSnap(true);
    // Three children and the hand-made point make four. Switching on twice must not give the
    // children a second set.
    EXPECT_EQ(sv->m_snap_list.size(), 4u);
    for (Widget* t : tiles) EXPECT_NE(sv->GetSnapID(t), -1);
    EXPECT_EQ(sv->GetSnapPoint(sv->GetSnapID(tiles[2])).m_pos.extract_x(), 600.0f);

    // A moved child moves its point; an unmoved one is left alone.
    sv->updates = 0;
    tiles[2]->SetPos(v4(650, 0, 0, 0));
    RunFrame();
    // One call for three tiles shows that the layout pass compares each child with its point
    // before updating it.
    EXPECT_EQ(sv->updates, 1);
    EXPECT_EQ(sv->GetSnapPoint(sv->GetSnapID(tiles[2])).m_pos.extract_x(), 650.0f);

    // A child added while on gets its point at once; one removed loses it.
    Widget* added = Tile(sv, v4(900, 0, 0, 0), v4(300, 200, 0, 0));
    EXPECT_NE(sv->GetSnapID(added), -1);
    // The id is fetched while the child is alive, since the lookup by widget is of no use
    // afterwards. Asking for the removed id later yields a point at 0 instead of the old 300.
    const int32_t gone = sv->GetSnapID(tiles[1]);
    tiles[1]->DestroyWidget();
    RunFrame();
    EXPECT_EQ(sv->FindSnapID(ScrollViewSnapPoint(v2(300, 0))), -1);
    EXPECT_EQ(sv->GetSnapPoint(gone).m_pos.extract_x(), 0.0f);

    sv->SetAutoSnap(false);  // the view's own point stays
    ASSERT_EQ(sv->m_snap_list.size(), 1u);
    EXPECT_EQ(sv->m_snap_list.front().m_id, own);
    EXPECT_EQ(sv->GetSnapID(tiles[0]), -1);
}

// Neither a widget under the scene nor one nested inside a tile is accepted, and the refused calls
// leave no entry behind. Both lists accept direct children of the inner view.
TEST_F(ScrollViewTest, OnlyDirectChildrenOfTheViewCountAndLeavingClearsTheirEntries) {
    Counting* sv = Row3();
    Widget* outsider = new Widget(scene, nullptr);
    Widget* grandchild = new Widget(tiles[0], nullptr);
    for (Widget* w : {outsider, grandchild}) {
        sv->AddSnapChild(w);
        sv->AddIgnoredChild(w);
        EXPECT_EQ(sv->GetSnapID(w), -1);
        EXPECT_FALSE(sv->IsIgnored(w));
    }
    // Auto snap off: the ignore entry and the point added by hand both go with the child.
    sv->AddIgnoredChild(tiles[2]);
    // The second call is deliberate: a duplicate entry would survive a single removal, and
    // IsIgnored would still be true after the child has left.
    sv->AddIgnoredChild(tiles[2]);
    sv->AddSnapChild(tiles[2]);
    ASSERT_NE(sv->GetSnapID(tiles[2]), -1);
    Widget* leaving = tiles[2];
    // Moving the tile to the scene takes it out of the view without destroying it, so the pointer
    // stays usable for the checks after the next frame.
    leaving->SetParent(scene, nullptr, Widget::REORDER_NONE);
    RunFrame();
    EXPECT_FALSE(sv->IsIgnored(leaving));
    EXPECT_EQ(sv->GetSnapID(leaving), -1);
    EXPECT_TRUE(sv->m_snap_list.empty());
    sv->Clear();
    RunFrame();
    EXPECT_TRUE(sv->GetViewParent()->m_children.empty());
}

// The finger travels 60 to the left, far less than half the 300 between tiles, so the nearest tile
// by distance would still be the first. Resting at -300, with the second tile centred, shows that
// the speed at release chose the target.
TEST_F(ScrollViewTest, AFlickRestsOnAChild) {
    Counting* sv = Row3();
    sv->SetAutoSnap(true);
    Frames(2);
    Touch("down", 0, 0);
    Touch("move", -40, 0);
    Touch("move", -60, 0);
    RunFrame({"touch 0 up 0"});
    Frames(20);
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -300.0f);
}

// Only the value 1 switches automatic snap on. A NaN or negative power becomes 0, while infinity
// is kept as it is. Since NaN equals nothing, not even itself, a NaN that slipped through would
// fail the comparison with 0.
TEST_F(ScrollViewTest, ParameterSetsApplyTheirKeysSafely) {
    struct Row {
        const char* what;
        int32_t auto_snap;
        float power, power_after;
    } rows[] = {
        {"auto_snap 1", 1, 40, 40},
        {"auto_snap 2 is off", 2, 40, 40},
        {"snap_power NaN", 0, std::numeric_limits<float>::quiet_NaN(), 0},
        {"snap_power infinite", 0, std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::infinity()},
        {"snap_power negative", 0, -3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Counting* sv = Row3();
        ScrollViewParam p;
        p.Attach(sv);
        p.m_auto_snap = row.auto_snap;
        p.m_snap_power = row.power;
        EXPECT_EQ(p.Set(), 0);
        EXPECT_EQ(sv->IsAutoSnap(), row.auto_snap == 1);
        EXPECT_EQ(sv->GetSnapPower(), row.power_after);
        // The default bars have no name to report.
        EXPECT_EQ(p.Get(), 0);
        EXPECT_EQ(p.m_sbar_v.GetIDHash(), 0u);
        // Get reports the view's state and not the number given before, so a 2 comes back as 0.
        EXPECT_EQ(p.m_auto_snap, row.auto_snap == 1 ? 1 : 0);
        sv->DestroyWidget();
        RunFrame();
    }
}

TEST_F(ScrollViewTest, BarKeysTakeANamedBarAndDropTheBarForAnythingElse) {
    Counting* sv = Row3();
    tiles[0]->m_name = IDParam("plain_tile");
    // The bar starts as a child of the content, among the tiles, as one declared there would;
    // attaching it has to move it to the scroll view so that it does not scroll along.
    auto* bar = new ScrollBar(sv->GetInternalWidget(), nullptr);
    bar->m_name = IDParam("own_bar");
    ScrollBar* default_h = sv->GetHorizontalScrollBar();
    ScrollBar* default_v = sv->GetVerticalScrollBar();
    ScrollViewParam p;
    p.Attach(sv);
    p.m_sbar_v = IDParam("missing");
    p.m_sbar_h = IDParam("own_bar");
    EXPECT_EQ(p.Set(), 0);
    EXPECT_EQ(sv->GetVerticalScrollBar(), default_v);  // a name that is not found keeps it
    EXPECT_EQ(sv->GetHorizontalScrollBar(), bar);
    EXPECT_TRUE(default_h->IsDestroy());
    p.Set();  // applied twice: the bar stays
    EXPECT_FALSE(bar->IsDestroy());
    RunFrame();
    EXPECT_EQ(bar->GetParent(), sv);  // out of the content
    // This name is found but belongs to a widget that is no bar. Unlike a missing name, it empties
    // the vertical place and destroys the default bar, and the tile itself is left alone.
    p.m_sbar_v = IDParam("plain_tile");
    p.Set();
    EXPECT_EQ(sv->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(default_v->IsDestroy());
    EXPECT_FALSE(tiles[0]->IsDestroy());
    // A fresh parameter set is used so that the name read back must come from the view and not
    // from the earlier assignment.
    ScrollViewParam back;
    back.Attach(sv);
    back.Get();
    EXPECT_EQ(back.m_sbar_h.GetIDHash(), IDParam("own_bar").GetIDHash());
}

}  // namespace
}  // namespace quv_ui_test
