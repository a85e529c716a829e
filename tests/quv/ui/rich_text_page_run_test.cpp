// End to end: a compiled page's rich text given a styled text (a heading, bold and coloured
// runs, a list, a table and pictures) through the application object, with its owner answering
// the size requests and texturing the pictures as they scroll in; a scripted drag scrolls it,
// item widgets exist only for items in view, and both frames match their golden frames.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <utility>
#include <vector>

#include "../appmodel/framework_fixture.h"
#include "graphics/gutils/hux/gutil.h"
#include "page_script.h"
#include "shown_frame.h"
#include "toplevel/plugin.h"
#include "widget/core/event.h"
#include "widget/w_rich_text.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::math::v4;
using quv::ui::RichText;
using quv::ui::Widget;

// Loads a page, gives its rich text this markup and drives it through three runs of the framework.
// SetUp finds the widget and registers Owner::OnEvent, so the layout and the scrolling call back
// into the owner, which supplies sizes and textures and records what happened. The first run lets
// the layout finish, the second plays the drag, and the last one follows the shutdown request. The
// checks between the runs read the owner's counters and the item widgets, so they hold only once
// the run before them has returned.
const char kMarkup[] =
    "<h1>Harbour notes</h1>"
    "<p>The <b>morning ferry</b> leaves at <font color=orange>seven</font>; the evening one "
    "waits for the tide &amp; the pilot.</p>"
    "<img src=\"picture.png\" width=200 height=50>"
    "<ul><li>rope and <b>lantern</b></li><li>two spare oars</li><li>a tin of tea</li></ul>"
    "<table><tr><td width=200>north quay</td><td>open</td></tr>"
    "<tr><td>south quay</td><td><font color=red>closed</font></td></tr></table>"
    "<p>Further on the path turns along the cliffs, past the old signal house and the "
    "gardens, down to the beach where the boats are drawn up for the winter.</p>"
    "<p>Gulls, nets, tar and salt; the light changes by the minute.</p>"
    "<img src=\"picture.png\">"
    "<p><font color=lime>End of the notes.</font></p>";

// The owner's side: image sizes on request, textures when a picture's plane comes in.
struct Owner {
    // Has to be set before the callbacks are registered, because OnEvent uses it without a check.
    RichText* rich = nullptr;
    quv::graph::SurfacePtr picture;
    // Counts over the whole test and is never reset, so the value after the drag includes the
    // first picture.
    int scrolled_in = 0;
    bool finished = false;
    static void OnEvent(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        auto* self = static_cast<Owner*>(data);
        if (id == RichText::CB_RICH_TEXT_REQ_IMG_SIZE) {
            // Each request gets 200 by 50, the size the first img tag states itself; the second
            // tag gives none. data[0] names the picture and is handed back unchanged.
            self->rich->SetImageSize(e->data[0], v4(200, 50, 0, 0));
        } else if (id == RichText::CB_RICH_TEXT_SCROLL_IN) {
            ++self->scrolled_in;
            EXPECT_EQ(self->rich->SetTexture(self->picture, e->data[0], 0), 0);
        } else if (id == RichText::CB_RICH_TEXT_FINISH_LAYOUT) {
            self->finished = true;
        }
    }
};

class RichTextPageRun : public FrameworkTest {
protected:
    // The order matters: the framework starts before the plugin loads, the page opens before its
    // child is looked up, and the owner is filled in before its callbacks are added. Each ASSERT
    // stops the setup before a null pointer is used.
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Plugin::InitParam p;
        p.name = "rich_text_page";
        p.resource_file = "host0:ui_rich_text/rich_text_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(IDParam("page_rich_text"), Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
        Widget* w = page->FindChild(IDParam("rich"), Widget::FIND_RECURSIVE);
        // The type check is what makes the static_cast below valid; a null w fails here first.
        ASSERT_TRUE(w && w->IsInherit(RichText::TypeName()));
        owner.rich = static_cast<RichText*>(w);
        owner.picture = plugin->GetTexture(IDParam("tex_picture"));
        ASSERT_TRUE(owner.picture);
        for (int32_t id : {RichText::CB_RICH_TEXT_REQ_IMG_SIZE, RichText::CB_RICH_TEXT_SCROLL_IN,
                           RichText::CB_RICH_TEXT_FINISH_LAYOUT})
            owner.rich->AddEventCallback(id, Owner::OnEvent, &owner);
    }
    // Script frames count from 0 again in each call, since the helper builds a new counter. The
    // run is ended from the draw call of frame `last`, so 90 means 91 draws.
    void Run(ScriptLines lines, int last) { RunFramesWithScript(fw.get(), std::move(lines), last); }
    static ::testing::AssertionResult ShownFrameMatches(const char* golden) {
        return kivtest::ShownFrameMatchesGolden(std::string(KIV_RICH_TEXT_PAGE_GOLDEN) + "/" +
                                                golden);
    }
    // Items with a widget, and whether each lies in the visible band of `top`.
    void ExpectWidgetsOnlyInView(float top) {
        // Counted so that a text without a single widget can't pass by skipping every item.
        int shown = 0;
        // Items are numbered from 0 without gaps, and ITEM_NONE marks the first index past the
        // end.
        for (int32_t i = 0; owner.rich->GetItemType(i) != RichText::ITEM_NONE; ++i) {
            if (!owner.rich->GetItemWidget(i)) continue;
            ++shown;
            const float y = owner.rich->GetItemWidget(i)
                                ->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0))
                                .extract_y();
            // Positions fall going down the text. For top = 0 the accepted y runs from 1, a unit
            // of slack, down to -600, so the lower bound catches only items far below the view.
            EXPECT_LE(y, -top + 1.0f) << "item " << i << " lies above the band";
            EXPECT_GE(y, -top - 400.0f - 200.0f) << "item " << i << " lies far below the band";
        }
        EXPECT_GT(shown, 0);
    }

    Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
    Owner owner;
};

TEST_F(RichTextPageRun, AStyledTextScrollsByDragAndShowsOnlyWhatIsInView) {
    // sizeof counts the closing null character, which is not part of the text.
    ASSERT_EQ(owner.rich->SetCText(kMarkup, sizeof kMarkup - 1), 0);
    Run({}, 90);
    // An ASSERT, because the item count and the widgets below mean nothing before the layout is
    // done.
    ASSERT_TRUE(owner.finished);
    EXPECT_GT(owner.rich->GetContentHeight(), 400.0f);
    // Counted once here and used again after the drag, where items - 1 is still the last line.
    int items = 0;
    while (owner.rich->GetItemType(items) != RichText::ITEM_NONE) ++items;
    EXPECT_EQ(owner.scrolled_in, 1) << "only the first picture is in view";
    EXPECT_NE(owner.rich->GetItemWidget(0), nullptr);
    EXPECT_EQ(owner.rich->GetItemWidget(items - 1), nullptr) << "the last line is out of view";
    ExpectWidgetsOnlyInView(0);
    EXPECT_TRUE(ShownFrameMatches("rich_text_top.png"));

    // A slow drag up by 400 pixels, held, then released: no flick.
    ScriptLines drag{{0, "touch 0 down 1 480 460"}};
    // i = 1 moves the finger to 450 and i = 40 to 60. No script line falls on frames 41 to 49,
    // which is the hold before the release at frame 50.
    for (int i = 1; i <= 40; ++i)
        drag.emplace_back(i, "touch 0 move 1 480 " + std::to_string(460 - i * 10));
    drag.emplace_back(50, "touch 0 up 1");
    // The 60 frames after the release let the view come to rest before it is compared with the
    // golden frame.
    Run(drag, 110);
    EXPECT_EQ(owner.rich->GetItemWidget(0), nullptr) << "the heading left at the top";
    EXPECT_NE(owner.rich->GetItemWidget(items - 1), nullptr) << "the last line came in";
    EXPECT_EQ(owner.scrolled_in, 2) << "the second picture came in";
    EXPECT_TRUE(ShownFrameMatches("rich_text_scrolled.png"));
    // The request is made between runs, so one more Run follows it and has to return 0 too.
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
