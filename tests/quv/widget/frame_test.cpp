// Frames drawn by the widget system end to end, from its start-up through an environment's draw
// pass to the display, compared with their golden images: a page of boxes, planes and a
// toolbar, and nested clipping planes.
#include "frame_fixture.h"
#include "widget/w_box.h"
#include "widget/w_toolbar.h"

namespace quv_widget_test {
namespace {

TEST_F(FrameTest, APageOfBoxesPlanesAndAToolbar) {
    auto* box = new quv::ui::Box(scene, nullptr);
    box->SetLayoutType(quv::ui::Box::LAYOUT_VERTICAL);
    box->SetPos(v4(-250, 40, 0, 1));
    for (int i = 0; i < 3; ++i)
        Colour(box, v4(0, 0, 0, 1), v4(160 + 40 * i, 60, 0, 0), v4(0.2f * i, 0.5f, 0.9f, 1));
    Colour(scene, v4(220, 60, 0, 1), v4(240, 240, 0, 0), v4(0.9f, 0.6f, 0.2f, 1));
    auto* bar = new quv::ui::Toolbar(scene, nullptr);
    bar->SetSize(v4(400, 60, 0, 0));
    bar->SetPos(v4(0, -220, 0, 1));
    bar->SetColor(v4(0.5f, 0.5f, 0.5f, 1));
    ExpectGolden(Draw(), "page.png");
}

TEST_F(FrameTest, NestedClipsCutTheirSubtreesAndEndWithThem) {
    // An outer clipping plane, a wide bar crossing it, and inside it a clipping plane that
    // reaches past the outer's right edge with a tall bar of its own: that bar shows only where
    // both clips overlap. A plane drawn after both clips ended crosses the outer edge uncut.
    auto* outer = Colour(scene, v4(-120, 0, 0, 1), v4(400, 300, 0, 0), v4(0.2f, 0.2f, 0.3f, 1));
    outer->m_clip = true;
    Colour(outer, v4(0, 60, 0, 1), v4(800, 40, 0, 0), v4(0.9f, 0.3f, 0.2f, 1));
    auto* inner = Colour(outer, v4(180, -40, 0, 1), v4(160, 120, 0, 0), v4(0.3f, 0.6f, 0.3f, 1));
    inner->m_clip = true;
    Colour(inner, v4(20, 0, 0, 1), v4(60, 400, 0, 0), v4(0.95f, 0.9f, 0.2f, 1));
    Colour(scene, v4(80, -200, 0, 1), v4(300, 60, 0, 0), v4(0.3f, 0.5f, 0.95f, 1));
    ExpectGolden(Draw(), "nested_clips.png");
}

}  // namespace
}  // namespace quv_widget_test
