// The rich-text widget over the real label widgets with the fixed-metrics rasteriser (every
// character 10 wide, lines 20 high): image requests before any layout, the finished layout
// shown once, item widgets only for items in the visible band as the content scrolls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text_fixture.h"
#include "widget/w_plane.h"
#include "widget/w_rich_text.h"
#include "widget/w_rich_text_measurer.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::RichText;

// A rich text whose measuring labels use the test's rasteriser.
struct RichTextProbe : RichText {
    RichTextProbe(quv::ui::Widget* parent, quv::graph::FontRasterizerPtr r)
        : RichText(parent, nullptr), rasterizer(std::move(r)) {}
    std::unique_ptr<TextMeasurer> MakeTextMeasurer() override {
        auto m = std::make_unique<quv::ui::RichTextLabelMeasurer>(this, rasterizer);
        if (!m->IsValid()) return nullptr;
        return m;
    }
    quv::graph::FontRasterizerPtr rasterizer;
};

class RichTextWidget : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        MakeRich();
    }
    // A rich text on the scene whose events the test records.
    void MakeRich() {
        rich = new RichTextProbe(scene, rasterizer);
        rich->SetSize_core(v4(300, 200, 0, 0), 0);
        for (int32_t id : {RichText::CB_RICH_TEXT_REQ_IMG_SIZE,
                           RichText::CB_RICH_TEXT_FINISH_LAYOUT, RichText::CB_RICH_TEXT_SCROLL_IN})
            rich->AddEventCallback(id, Record, this);
    }
    static void Record(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        auto* self = static_cast<RichTextWidget*>(data);
        self->events.emplace_back(id, e->data[0]);
        if (id == RichText::CB_RICH_TEXT_REQ_IMG_SIZE && self->answer_sizes)
            self->rich->SetImageSize(e->data[0], v4(40, 30, 0, 0));
    }
    // Frames until the layout has been shown; false after ten seconds.
    bool LaidOut() {
        for (int i = 0; i < 5000; ++i) {
            Frame();
            for (const auto& [id, word] : events)
                if (id == RichText::CB_RICH_TEXT_FINISH_LAYOUT) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    int Count(int32_t id) const {
        int n = 0;
        for (const auto& e : events) n += e.first == id;
        return n;
    }
    int Shown() const {
        int n = 0;
        for (int32_t i = 0; rich->GetItemType(i) != RichText::ITEM_NONE; ++i)
            n += rich->GetItemWidget(i) != nullptr;
        return n;
    }
    int Items() const {
        int n = 0;
        while (rich->GetItemType(n) != RichText::ITEM_NONE) ++n;
        return n;
    }
    void Set(const std::string& markup) {
        ASSERT_EQ(rich->SetCText(markup.data(), markup.size()), 0);
    }

    RichTextProbe* rich = nullptr;
    std::vector<std::pair<int32_t, int32_t>> events;
    bool answer_sizes = true;
};

// Events go out through the environment's queue: a frame's update sends, the next frame's
// event loop delivers.
TEST_F(RichTextWidget, AnEmptyTextFinishesAtTheNextUpdateWithAnEmptyViewBox) {
    Set("");
    Frames(2);
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 1);
    EXPECT_EQ(rich->GetViewBox(), v4(0, 0, 0, 0));
    EXPECT_EQ(rich->GetContentHeight(), 0.0f);
    Frame();
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 1) << "sent once per layout";
}

TEST_F(RichTextWidget, ImagesAreRequestedBeforeAnyLayoutAndShownWhenInView) {
    answer_sizes = false;
    Set("<img src=a><img src=b><br><img src=c width=10 height=10>");
    Frame();  // delivers the requests ahead of the frame's first layout step
    EXPECT_EQ(events,
              (std::vector<std::pair<int32_t, int32_t>>{{RichText::CB_RICH_TEXT_REQ_IMG_SIZE, 0},
                                                        {RichText::CB_RICH_TEXT_REQ_IMG_SIZE, 1},
                                                        {RichText::CB_RICH_TEXT_REQ_IMG_SIZE, 2}}));
    std::string url;
    EXPECT_EQ(rich->GetImageUrl(1, url), 0);
    EXPECT_EQ(url, "b");
    v4 html;
    EXPECT_EQ(rich->GetHtmlImageSize(2, html), 0);
    EXPECT_EQ(html, v4(10, 10, 0, 0));
    EXPECT_EQ(rich->GetImageUrl(3, url), -1);
    // The layout waits for the sizes it needs.
    Frames(20);
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 0);
    EXPECT_EQ(rich->SetImageSize(0, v4(50, 20, 0, 0)), 0);
    EXPECT_EQ(rich->SetImageSize(1, v4(60, 30, 0, 0)), 0);
    EXPECT_EQ(rich->SetImageSize(1, v4(1, 1, 0, 0)), 0) << "not waiting: no change";
    EXPECT_EQ(rich->SetImageSize(3, v4(1, 1, 0, 0)), -1);
    ASSERT_TRUE(LaidOut());
    ASSERT_EQ(Items(), 3);
    Frame();
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_SCROLL_IN), 3);
    EXPECT_EQ(rich->GetItemType(1), RichText::ITEM_IMAGE);
    EXPECT_EQ(rich->GetItemUrl(1, url), 0);
    EXPECT_EQ(url, "b");
    auto* plane = dynamic_cast<quv::ui::Plane*>(rich->GetItemWidget(1));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetSize(0), v4(60, 30, 0, 0));
    EXPECT_EQ(plane->GetColor32() >> 24, 0u) << "invisible until textured";
    EXPECT_EQ(rich->SetTexture(quv::graph::SurfacePtr(), 7, 0), -1);
    EXPECT_EQ(rich->SetTexture(quv::graph::SurfacePtr(), -1, 0), -1);
}

TEST_F(RichTextWidget, ShortContentStaysAtTheTopAndKeepsItsWidgets) {
    Set("one<br>two<br>three");
    ASSERT_TRUE(LaidOut());
    ASSERT_EQ(Items(), 3);
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(rich->GetItemType(0), RichText::ITEM_TEXT);
    std::string url;
    EXPECT_EQ(rich->GetItemUrl(0, url), -1) << "a text item has no address";
    EXPECT_EQ(rich->GetViewBox(), v4(-150, 100, 150, -100));
    rich->SetVisibleTop(50);
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(rich->GetViewFocusTarget(), quv::math::v2(0, -50));
}

TEST_F(RichTextWidget, ScrollingMakesAndDestroysItemWidgetsAtTheEdges) {
    answer_sizes = true;
    std::string markup;
    for (int i = 0; i < 30; ++i) markup += "line " + std::to_string(i) + "<br>";
    markup += "<img src=last>";
    Set(markup);
    ASSERT_TRUE(LaidOut());
    ASSERT_EQ(Items(), 31);
    const float content = rich->GetContentHeight();
    EXPECT_GT(content, 600.0f);
    // A 200-high band shows only the first lines.
    const int first = Shown();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 15);
    EXPECT_NE(rich->GetItemWidget(0), nullptr);
    EXPECT_EQ(rich->GetItemWidget(30), nullptr);
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_SCROLL_IN), 0);
    // To the end: the first lines' widgets go, the image comes in.
    rich->SetVisibleTop(content);
    Frame();
    EXPECT_EQ(rich->GetItemWidget(0), nullptr);
    EXPECT_NE(rich->GetItemWidget(30), nullptr);
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_SCROLL_IN), 1);
    EXPECT_LT(Shown(), 15);
    // Back up and down again: the image is made anew and announced again.
    rich->SetVisibleTop(0);
    Frame();
    EXPECT_NE(rich->GetItemWidget(0), nullptr);
    EXPECT_EQ(rich->GetItemWidget(30), nullptr);
    EXPECT_EQ(Shown(), first);
    rich->SetVisibleTop(content);
    Frame();
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_SCROLL_IN), 2);
}

TEST_F(RichTextWidget, ClearDuringALayoutLeavesNothing) {
    Set("<p>one</p><p>two</p><table><tr><td>a</td><td>b</td></tr></table>");
    Frame();
    rich->Clear();
    Frames(5);
    EXPECT_EQ(Items(), 0);
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 0);
    EXPECT_EQ(rich->GetViewBox(), v4(0, 0, 0, 0));
    // A new text lays out as usual afterwards.
    Set("again");
    ASSERT_TRUE(LaidOut());
    EXPECT_EQ(Items(), 1);
}

TEST_F(RichTextWidget, ATextEndsAtItsFirstNul) {
    const char text[] = "ab\0<b>cd";
    ASSERT_EQ(rich->SetCText(text, sizeof text - 1), 0);
    ASSERT_TRUE(LaidOut());
    ASSERT_EQ(Items(), 1);
    quv::wstring shown;
    ASSERT_NE(rich->GetItemWidget(0), nullptr);
    rich->GetItemWidget(0)->GetString(shown);
    EXPECT_EQ(shown, u"ab");
}

TEST_F(RichTextWidget, DestroyingTheWidgetMidLayoutIsSafe) {
    Set("<p>one</p><p>two</p><p>three</p>");
    Frame();
    rich->DestroyWidget();
    rich = nullptr;
    Frames(3);
    // The layout under way finished into nothing: no event from the destroyed widget.
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 0);
    // A new widget lays out as usual afterwards.
    MakeRich();
    Set("again");
    ASSERT_TRUE(LaidOut());
    EXPECT_EQ(Count(RichText::CB_RICH_TEXT_FINISH_LAYOUT), 1);
    EXPECT_EQ(Items(), 1);
}

}  // namespace
}  // namespace quv_widget_test
