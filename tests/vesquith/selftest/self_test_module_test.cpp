// The online self-test module run by the engine kernel in place of the Viewer: it reports
// the fixture banners and their pictures, and the request-end button saves the cache and
// ends the run. The kernel runs under the process hooks, so this executable has its own.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <kiv/types.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "App/BannerManager.h"
#include "App/NetworkImageLoader.h"
#include "App/OnlineUnitTest.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppMain.h"
#include "Os/Thread.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
AppMain g_appMain __attribute__((init_priority(101)));

namespace {

// Presses the request-end button a while after every banner's picture is ready.
class DrivenOnlineTest : public OnlineUnitTest {
public:
    void Run() override {
        ++frames;
        if (frames == pressAt) kivTestInput("press circle");
        if (frames == pressAt + 3) kivTestInput("release circle");  // seen at a vertical blank
        OnlineUnitTest::Run();
        Thread::Delay(2000);  // frames of about 2 ms, so that reports come every 250 frames
        if (pressAt == 0 && AllPicturesReady()) pressAt = frames + 300;
        if (frames > 4000) AppKernel::ms_pSingleton->Quit();
    }
    void Shutdown() override {
        shutDown = true;
        OnlineUnitTest::Shutdown();
    }
    static bool AllPicturesReady() {
        BannerManager* banners = BannerManager::ms_pSingleton;
        NetworkImageLoader* images = NetworkImageLoader::ms_pSingleton;
        if (!banners || !images || banners->GetNumBanners() == 0) return false;
        for (unsigned i = 0; i < banners->GetNumBanners(); ++i) {
            Banner banner;
            if (!banners->GetBanner(banner, int(i))) return false;
            if (GetTextureState(images->GetImage(banner.imageId, 0, 0, true).Get()) != kTexReady)
                return false;
        }
        return true;
    }
    int frames = 0;
    int pressAt = 0;
    bool shutDown = false;
};

TEST(SelfTestModuleTest, TheOnlineModuleReportsBannersAndPicturesAndTheEndButtonSavesAndQuits) {
    kivTestReset();
    DrivenOnlineTest module;
    testing::internal::CaptureStdout();
    { AppKernel kernel(&module); }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(module.shutDown);
    ASSERT_NE(module.pressAt, 0) << "the pictures never became ready";
    EXPECT_LT(module.frames, 4000) << "the end button did not end the run";
    EXPECT_NE(out.find("[OnlineUnitTest] Got banner [0] - \"The Lighthouse Keeper\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[OnlineUnitTest] Texture state changed to kTexReady\n"), std::string::npos)
        << out;
    EXPECT_EQ(BannerManager::ms_pSingleton, nullptr);
    const std::filesystem::path cache = std::filesystem::path(std::getenv("KIV_ROOT")) /
                                        "savedata0" / OnlineUnitTest::kProductCode / "NETW";
    EXPECT_TRUE(std::filesystem::exists(cache)) << cache;
    std::filesystem::remove_all(cache.parent_path());
}

TEST(SelfTestModuleTest, TextureStatesHaveTheirNames) {
    const std::pair<int32_t, const char*> names[] = {
        {0, "kTexNull"},   {1, "kTexUnknown"}, {2, "kTexLoading"}, {3, "kTexReady"},
        {4, "kTexFailed"}, {5, "<invalid>"},   {-1, "<invalid>"}};
    for (const auto& [state, name] : names)
        EXPECT_STREQ(OnlineUnitTest::GetTextureStateName(state), name) << state;
    EXPECT_EQ(OnlineUnitTest::GetTextureState(nullptr), OnlineUnitTest::kTexNull);
}

}  // namespace
