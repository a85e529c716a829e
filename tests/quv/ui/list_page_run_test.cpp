// End to end: a compiled page with a list view filled by code (a grid, a variable list and a
// list of 100,000 cells, each under a floating header), opened through the application object
// and driven by a scripted drag and a flick; every cell shown is read back from the frame by its
// colour, and the frames match their golden frames.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../appmodel/framework_fixture.h"
#include "golden_frame.h"
#include "graphics/gutils/hux/gutil.h"
#include "list_view_fixture.h"
#include "toplevel/plugin.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::math::v4;
using quv::ui::ListView;
using quv::ui::Widget;
using quv_ui_test::CellColour;
using quv_ui_test::FactoryCall;
using quv_ui_test::RecordingFactory;

struct Step {
    int frame;
    std::string line;
};

struct Frames {
    quv::Framework* fw = nullptr;
    std::vector<Step> steps;
    int last = 0;
    int count = 0;
    static void Draw(void* data) {
        auto* self = static_cast<Frames*>(data);
        const int frame = self->count++;
        for (const Step& s : self->steps)
            if (s.frame == frame) {
                EXPECT_EQ(kivTestInput(s.line.c_str()), 0) << s.line;
            }
        if (frame >= self->last) self->fw->Return();
    }
};

class ListPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Plugin::InitParam p;
        p.name = "list_page";
        p.resource_file = "host0:ui_list/list_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
    }
    void RunFrames(std::vector<Step> steps, int last) {
        Frames frames{fw.get(), std::move(steps), last};
        quv::gutil::debug::AddDebugGuiFunc(Frames::Draw, &frames);
        EXPECT_EQ(fw->Run(), 0);
        quv::gutil::debug::RemoveDebugGuiFunc(Frames::Draw, &frames);
    }
    bool Shown() {
        rgba.assign(960 * 544 * 4, 0);
        uint32_t w = 0, h = 0;
        if (kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h) != 0 || w != 960 || h != 544)
            return false;
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }
    ::testing::AssertionResult Matches(const char* golden) {
        return kivtest::MatchesGoldenFrame(std::string(KIV_LIST_PAGE_GOLDEN) + "/" + golden,
                                           rgba.data(), 960, 544, 8);
    }
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * 960 + x) * 4];
        return p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24);
    }
    Widget* Header(Widget* page, uint32_t colour) {
        auto* h = new quv::ui::Plane(page, nullptr);
        h->SetSize(v4(800, 40, 0, 0));
        h->SetColor32(colour);
        return h;
    }
    void Fill(Widget* page) {
        list->SetItemFactory(new RecordingFactory(&calls));
        list->BlockSync();
        list->InsertSegment(0, 3);
        list->SetSegmentLayoutType(0, ListView::LAYOUT_TYPE_GRID);
        list->SetCellSizeDefault(0, v4(200, 100, 1, 1));
        list->InsertCell(0, 0, 12);
        list->SetSegmentLayoutType(1, ListView::LAYOUT_TYPE_LIST_VARIABLE);
        list->SetCellSizeDefault(1, v4(800, 40, 1, 1));
        list->InsertCell(1, 0, 30);
        for (int i = 0; i < 30; ++i) list->SetCellSize(1, i, v4(800, 30.0f + (i % 3) * 20, 1, 1));
        list->SetCellSizeDefault(2, v4(800, 40, 1, 1));
        list->InsertCell(2, 0, 100000);
        const uint32_t header_colour[3] = {0xFFFFFFFF, 0xFF202020, 0xFF60A0A0};
        for (int s = 0; s < 3; ++s)
            list->SetSegmentHeader(s, Header(page, header_colour[s]), true, false);
        list->UnblockSync();
    }
    // Every generated cell whose centre is shown clear of the headers has its colour there.
    void ExpectCellsShown(const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Shown());
        const v4 view = list->GetView()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
        int checked = 0;
        for (int32_t i = 0; i < list->GetGeneratedNum(); ++i) {
            const auto pos = list->GetGeneratedPos(i);
            quv::ui::ListItem* item = list->GetListItem(pos.m_segment_index, pos.m_cell_index);
            const v4 c = item->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
            // Scene point of the slot centre: the list stands at (-60, 0), 800 x 480.
            const float x = -60 + c.extract_x() + view.extract_x();
            const float y = c.extract_y() + view.extract_y();
            if (y > 240 - 45 - 10 || y < -240 + 10) continue;  // under the top header or out
            const int sx = static_cast<int>(480 + x), sy = static_cast<int>(272 - y);
            EXPECT_EQ(Pixel(sx, sy), CellColour(pos.m_segment_index, pos.m_cell_index))
                << "cell (" << pos.m_segment_index << ", " << pos.m_cell_index << ") at " << sx
                << ", " << sy;
            ++checked;
        }
        EXPECT_GT(checked, 3);
        // Only the cells in view exist, however long the list.
        EXPECT_LE(list->GetGeneratedNum(), 19 + 12);
    }
    std::string Touch(const char* what, int y) {
        return "touch 0 " + std::string(what) + " 1 480 " + std::to_string(y);
    }
    Plugin* plugin = nullptr;
    ListView* list = nullptr;
    std::vector<FactoryCall> calls;
    std::vector<uint8_t> rgba;
};

TEST_F(ListPageRun, DragAndFlickShowTheCellsAndHeadersInView) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_list"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    Widget* found = page->FindChild(IDParam("list"), Widget::FIND_RECURSIVE);
    ASSERT_TRUE(found && found->IsInherit(ListView::TypeName()));
    list = static_cast<ListView*>(found);
    Widget* legend = page->FindChild(IDParam("legend"), Widget::FIND_RECURSIVE);
    ASSERT_TRUE(legend && legend->IsInherit(quv::ui::ListItem::TypeName()));
    Fill(page);
    RunFrames({}, 30);
    ExpectCellsShown("open");
    EXPECT_TRUE(Matches("list_page_open.png"));

    // A slow drag of 300 up: the grid leaves, the variable segment's header floats at the top.
    RunFrames({{0, Touch("down", 450)},
               {2, Touch("move", 400)},
               {4, Touch("move", 300)},
               {6, Touch("move", 200)},
               {8, Touch("move", 150)},
               {10, Touch("move", 150)},
               {20, Touch("move", 150)},
               {40, "touch 0 up 1"}},
              80);
    ExpectCellsShown("dragged");
    EXPECT_TRUE(Matches("list_page_drag.png"));

    // A flick up carries the view into the long list; the bounce-free inertia ends at rest.
    RunFrames({{0, Touch("down", 450)},
               {1, Touch("move", 380)},
               {2, Touch("move", 280)},
               {3, Touch("move", 150)},
               {4, "touch 0 up 1"}},
              200);
    ExpectCellsShown("flicked");
    EXPECT_TRUE(Matches("list_page_flick.png"));
    EXPECT_GT(list->GetGeneratedPos(0).m_segment_index, 0);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
