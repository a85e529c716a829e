// The parameter panel in the debug overlay: one window a set, titled by the identifier and the
// set's name, one line for each entry.
#include <gtest/gtest.h>

#include "../debug_gui/overlay_fixture.h"
#include "debug_gui/debug_gui_session.h"
#include "versatileparam/versatile_param.h"
#include "versatileparam/visual_param.h"

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::math::v4;

class PanelOverlayTest : public OverlayTest {
protected:
    void ReleaseSessions() override { dg::g_default_session.destroy_gpu_objects(); }
};

// A set with one field of each kind the panel draws.
class Fields : public quv::VersatileParam {
public:
    int32_t Create(int mode) override {
        VersatileParam::Create(mode);
        m_visual->AddParam("flag", &flag, 0);
        m_visual->AddParam("count", &count, 0, 10, 0);
        m_visual->AddParam("color", &color, v4(0, 0, 0, 0), v4(1, 1, 1, 1), 0);
        m_visual->AddTextureParam("texture", &texture);
        return 0;
    }
    bool flag = true;
    int32_t count = 3;
    v4 color{1, 1, 1, 1};
    quv::IDParam texture{"tx"};
};

TEST_F(PanelOverlayTest, OneWindowWithALineForEveryEntry) {
    Pointer(0, 0, false);
    Fields set;
    set.m_id = quv::IDParam("panel");
    set.Create(quv::VersatileParam::VISUALIZER);
    const char* title = "panel - resource_base";
    dg::Session::GroupData group(title);
    group.m_collapsed = false;
    dg::g_default_session.create_group(title, group);
    set.m_visual->Draw();
    const auto found = dg::g_default_session.groups().find(title);
    ASSERT_NE(found, dg::g_default_session.groups().end());
    // The title line, then id, flag, count, four colour components and texture.
    EXPECT_FLOAT_EQ(found->second->m_prev_all_bounds.size().extract_y(), 9 * 20);
    EXPECT_FALSE(set.m_visual->m_dirty);
    // Drawing edits nothing by itself.
    EXPECT_EQ(set.count, 3);
    EXPECT_TRUE(set.flag);
}

}  // namespace
}  // namespace quv_graphics_test
