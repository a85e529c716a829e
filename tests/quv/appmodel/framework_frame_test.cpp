// End to end: a framework program loads the tests' plugin from its compiled resource, shows
// its first page, runs frames and shuts down; the shown frame matches its golden frame.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <vector>

#include "framework_fixture.h"
#include "golden_frame.h"
#include "graphics/gutils/hux/gutil.h"

namespace kiv::test {
namespace {

using quv::Framework;
using quv::Plugin;

struct Frames {
    Framework* fw;
    int count = 0;
    static void Draw(void* data) {
        auto* self = static_cast<Frames*>(data);
        if (++self->count == 3) self->fw->Return();
    }
};

TEST_F(FrameworkTest, TheTestPageShowsInTheCapturedFrameAndShutdownEnds) {
    Start();
    Plugin::InitParam param =
        PluginParam("shown", Plugin::Option_Default | Plugin::Option_AutoOpen);
    ASSERT_NE(Load(param), nullptr);
    Frames frames{fw.get()};
    quv::gutil::debug::AddDebugGuiFunc(Frames::Draw, &frames);
    EXPECT_EQ(fw->Run(), 0);
    quv::gutil::debug::RemoveDebugGuiFunc(Frames::Draw, &frames);
    ASSERT_NE(Plugin::Find("shown"), nullptr);
    ASSERT_NE(Plugin::Find("shown")->PageRoot(quv::IDParam("page_a")), nullptr);
    std::vector<uint8_t> rgba(960 * 544 * 4);
    uint32_t w = 0, h = 0;
    ASSERT_EQ(kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h), 0);
    ASSERT_EQ(w, 960u);
    ASSERT_EQ(h, 544u);
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(
        std::string(KIV_APPMODEL_GOLDEN) + "/framework_page_a.png", rgba.data(), w, h, 8));
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
    EXPECT_TRUE(fw->IsShutdownDone());
    EXPECT_TRUE(fw->GetPlugins().empty());
}

}  // namespace
}  // namespace kiv::test
