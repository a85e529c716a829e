// A draw part's pending cache image: kept while it loads, and once its surface is there handed
// to the widget as the part's texture with one ready event.
#include <gtest/gtest.h>

#include <vector>

#include "../cache/cache_fixture.h"
#include "draw_part_fixture.h"
#include "widget/core/environment.h"
#include "widget/core/event_queue.h"
#include "widget/core/widget.h"

namespace {

using quv::cache::CacheImage;
using quv::cache::CacheImagePtr;
using quv::graph::SurfacePtr;
using quv::ui::Event;
using quv::ui::Widget;
using quv_ui_test::AddPart;

// Records the textures it is given and the adjust passes they cause.
struct ImageWidget : Widget {
    int32_t SetTexture(const SurfacePtr& surface, int32_t obj, uint32_t index) override {
        textures.push_back({surface.get(), obj});
        return 0;
    }
    void UpdateAdjustSize() override { ++adjusts; }
    using Widget::SetTexture;
    std::vector<std::pair<quv::graph::Surface*, int32_t>> textures;
    int adjusts = 0;
};

class WidgetCacheImage : public cachetest::CacheTest {
protected:
    void SetUp() override { env = new quv::ui::Environment(nullptr, 0, 0); }
    void TearDown() override { delete env; }
    // The ready events in the environment's queue.
    int ReadyEvents(Widget* target) {
        int n = 0;
        Event e;
        while (env->GetEventQueue()->PopFront(e) == 0)
            if (e.GetType() == quv::ui::EV_STATE_READY_CACHEIMAGE && e.GetTarget() == target) ++n;
        return n;
    }
    quv::ui::Environment* env = nullptr;
};

TEST_F(WidgetCacheImage, ArrivedImageBecomesThePartsTextureOnce) {
    auto manager = Manager();
    CacheImagePtr loaded = LoadImage(*manager, WritePng("a.png", 1));
    ASSERT_TRUE(loaded && loaded->GetImage());
    CacheImage::Option option;
    CacheImagePtr loading(CacheImage::CreateCacheInstance(nullptr, &option));  // never finishes

    ImageWidget w;
    w.SetEnvironment(env);
    AddPart(w);
    AddPart(w);
    AddPart(w);
    w.SetTexture(loaded, 0);
    w.SetTexture(loaded, 2);
    w.SetTexture(loading, 1);
    ReadyEvents(&w);  // the environment's own start-up events
    w.Update();
    const SurfacePtr surface = loaded->GetImage();
    // Part 0 through the one-argument form, part 2 as its own texture; part 1 still waits.
    const std::vector<std::pair<quv::graph::Surface*, int32_t>> expected = {{surface.get(), 0},
                                                                            {surface.get(), 2}};
    EXPECT_EQ(w.textures, expected);
    EXPECT_FALSE(w.m_draw_parts[0].image);
    EXPECT_EQ(w.m_draw_parts[1].image.get(), loading.get());
    EXPECT_FALSE(w.m_draw_parts[2].image);
    EXPECT_EQ(w.adjusts, 2);
    EXPECT_EQ(ReadyEvents(&w), 2);
    for (const auto* part : {&w.m_draw_parts[0], &w.m_draw_parts[1]})
        EXPECT_EQ(static_cast<quv_ui_test::RecordingObj*>(part->draw_obj.get())->updates, 1);

    w.Update();  // nothing more arrives
    EXPECT_EQ(w.textures.size(), 2u);
    EXPECT_EQ(ReadyEvents(&w), 0);
}

TEST_F(WidgetCacheImage, ADyingWidgetLeavesItsImagePending) {
    auto manager = Manager();
    CacheImagePtr loaded = LoadImage(*manager, WritePng("b.png", 2));
    ImageWidget w;
    AddPart(w);
    w.SetTexture(loaded, 0);
    w.DestroyWidget();
    w.Update();
    EXPECT_TRUE(w.textures.empty());
    EXPECT_EQ(w.m_draw_parts[0].image.get(), loaded.get());
    w.RebirthWidget(false);
    w.Update();  // without an environment no event, but the texture arrives
    EXPECT_EQ(w.textures.size(), 1u);
}

}  // namespace
