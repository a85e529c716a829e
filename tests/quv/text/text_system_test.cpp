// The text system end to end: set-up, the text thread laying out queued layouts with the run
// root's fonts into text graphics, restarts after a locale change with layouts still queued,
// and stops that always end the thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_queue.h"
#include "graphics/text/text_util.h"
#include "settled.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::TextGraphics;
using quv::graph::TextGraphicsArl;
using quv::graph::TextLayout;
namespace textutil = quv::graph::textutil;
using L = quv::graph::TextLayoutAttribute;

SharedPtr<TextLayout> NewLayout(TextGraphicsArl*& graph, const std::u16string& text) {
    graph = new TextGraphicsArl;
    quv::graph::TextStyle style;
    style.m_point = 10;
    SharedPtr<TextLayout> layout(new TextLayout(style, SharedPtr<TextGraphics>(graph)));
    layout->SetString(text);
    layout->SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, quv::math::v2(400, 100));
    return layout;
}

TEST(TextSystemTest, QueueExistsOnlyBetweenInitAndTerm) {
    EXPECT_EQ(textutil::GetQueue(), nullptr);
    textutil::InitParam param;
    param.text_pool_size = 1024 * 1024;
    ASSERT_EQ(textutil::Init(param), 0);
    EXPECT_NE(textutil::GetQueue(), nullptr);
    EXPECT_EQ(textutil::Term(), 0);
    EXPECT_EQ(textutil::GetQueue(), nullptr);
}

TEST(TextSystemTest, TheThreadLaysOutQueuedLayoutsAlsoAfterALocaleChange) {
    textutil::InitParam param;
    param.text_pool_size = 1024 * 1024;
    ASSERT_EQ(textutil::Init(param), 0);
    TextGraphicsArl* graph = nullptr;
    SharedPtr<TextLayout> layout = NewLayout(graph, u"Hello \u65e5\u672c");
    textutil::GetQueue()->AddLayout(layout);
    ASSERT_TRUE(texttest::Settled(*layout));
    graph->Update();
    ASSERT_FALSE(graph->m_graphItems.empty());
    for (auto* item : graph->m_graphItems) EXPECT_TRUE(item->pSurf);
    uint32_t lines = 0;
    ASSERT_EQ(layout->GetLineCount(lines), 0);
    EXPECT_EQ(lines, 1u);

    // Queued while the thread is stopped: laid out once it runs again.
    TextGraphicsArl* second = nullptr;
    SharedPtr<TextLayout> later = NewLayout(second, u"Later");
    quv::graph::TextQueue* queue = textutil::GetQueue();
    EXPECT_EQ(textutil::SetLocale(quv::Locale_ZH_S), 0);
    queue->AddLayout(later);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int state = 0;
    later->GetState(state);
    EXPECT_EQ(state & quv::graph::TextLayoutState_Queuing, quv::graph::TextLayoutState_Queuing);
    EXPECT_EQ(textutil::GetQueue(), queue);  // restarts the thread
    ASSERT_TRUE(texttest::Settled(*later));
    second->Update();
    EXPECT_FALSE(second->m_graphItems.empty());
    layout = later = SharedPtr<TextLayout>();
    EXPECT_EQ(textutil::Term(), 0);
}

// Each stop reaches a thread that is about to wait or waiting on the empty queue.
TEST(TextSystemTest, StopsAlwaysEndTheThread) {
    textutil::InitParam param;
    param.text_pool_size = 64 * 1024;
    ASSERT_EQ(textutil::Init(param), 0);
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(textutil::GetQueue(), nullptr);
        if (i % 2) std::this_thread::yield();
        textutil::SetLocale(quv::Locale_JP);
    }
    EXPECT_EQ(textutil::Term(), 0);
}

}  // namespace
