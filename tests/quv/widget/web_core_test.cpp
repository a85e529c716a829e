// The web core host over the recording engine: the start-up chain and its order, the one
// queued component request, the per-frame pump and the teardown, and the core table.
#include <gtest/gtest.h>

#include "web_fixture.h"

namespace quv_widget_test {
namespace {

using quv::WebCore;
using quv::WebCoreManager;

constexpr int32_t kMissing = int32_t(0x80AF0001);

class WebCoreTest : public WebFixture {
protected:
    // A core filed by `manager` whose engine the recorder plays.
    WebCore* Core() {
        EXPECT_EQ(manager.CreateWebCore(0), 1);
        engine.Take();
        return manager.GetWebCoreInstance(1);
    }
    quv::ui::WebView* View(int n) { return reinterpret_cast<quv::ui::WebView*>(uintptr_t(n)); }
    WebCoreManager manager;
};

TEST_F(WebCoreTest, TheChainRunsLibraryThenManagerAndSendsTheQueuedRequestOnce) {
    WebCore* core = Core();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->HasEngine());
    // Two requests before the manager is ready: the first waits, the second is refused.
    EXPECT_EQ(core->RequestBrowserComponent(nullptr, 960, 544), 0);
    EXPECT_EQ(core->RequestBrowserComponent(nullptr, 10, 10), kMissing);
    EXPECT_EQ(engine.ReplyLibrary(), 0);
    EXPECT_EQ(engine.ReplyManager(), 0);
    EXPECT_EQ(engine.InitializedManager(), 0);
    EXPECT_TRUE(core->IsBrowserManagerInitialized());
    EXPECT_FALSE(core->HasQueuedRequest());
    EXPECT_EQ(engine.Take(), (Lines{
                                 "library.initialize",
                                 "library.setLibraryOption1 4",
                                 "library.setLibraryOption2 1",
                                 "library.setLibraryText \"\" 0",
                                 "library.requestBrowserManager",
                                 "library.release",
                                 "manager.initialize",
                                 "manager.requestBrowserComponent 0 0 960 544 0 0",
                             }));
    // From now on a request goes out at once, with the manager's result.
    engine.SetResult("manager.requestBrowserComponent", 7);
    EXPECT_EQ(core->RequestBrowserComponent(nullptr, 1, 2), 7);
    EXPECT_EQ(engine.Take(), (Lines{"manager.requestBrowserComponent 0 0 1 2 0 0"}));
}

TEST_F(WebCoreTest, ChainStepsOutOfTurnOrWithNothingAreRefused) {
    WebCore* core = Core();
    EXPECT_EQ(core->replyBrowserLibrary(nullptr), kMissing);
    EXPECT_EQ(core->replyBrowserManager(&engine.manager), kMissing);  // no library held
    EXPECT_EQ(core->SetBrowserConfiguration(), kMissing);
    // A library that does not initialise stops the chain with its result.
    engine.SetResult("library.initialize", -5);
    EXPECT_EQ(engine.ReplyLibrary(), -5);
    EXPECT_EQ(engine.Take(), (Lines{"library.initialize"}));
    // A null manager: the library is let go and nothing is stored.
    EXPECT_EQ(core->replyBrowserManager(nullptr), 0);
    EXPECT_EQ(engine.Take(), (Lines{"library.release"}));
    EXPECT_EQ(core->requestRootCertificateInformation(nullptr), 0);
    EXPECT_TRUE(engine.Take().empty());
}

TEST_F(WebCoreTest, CreateWindowHandsOutTheRequestingViewsWindowPeer) {
    WebCore* core = Core();
    WbcWindowPeer* peer = reinterpret_cast<WbcWindowPeer*>(1);
    EXPECT_EQ(core->createWindow(0, 0, 0, 0, nullptr, &peer), 0);
    EXPECT_EQ(peer, nullptr);
    EXPECT_EQ(core->createWindow(0, 0, 0, 0, nullptr, nullptr), kMissing);
    EXPECT_EQ(core->replyBrowserComponent(&engine.component, nullptr), 0);
}

TEST_F(WebCoreTest, TheLastReleaseShutsTheEngineDownAndThePumpEndsTheCore) {
    WebCore* core = Core();
    engine.Boot();
    engine.Take();
    EXPECT_EQ(core->addRef(), 1);
    EXPECT_EQ(core->addRef(), 2);
    EXPECT_EQ(core->release(), 1);
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_EQ(core->release(), 0);
    EXPECT_FALSE(core->IsBrowserManagerInitialized());
    EXPECT_EQ(core->onReadyForShutdownBrowserManager(), 0);
    EXPECT_EQ(engine.Take(),
              (Lines{"manager.release", "main.requestShutdown", "windowManager.requestShutdown"}));
    Pump();
    EXPECT_EQ(engine.Take(), (Lines{"main.processMessages", "windowManager.processMessages"}));
    // The engine reports it has finished: the connection goes, the core leaves its table.
    engine.SetResult("main.processMessages", 1);
    Pump();
    EXPECT_EQ(engine.Take(),
              (Lines{"main.processMessages", "main.delete", "windowManager.delete"}));
    EXPECT_EQ(manager.GetWebCoreInstance(1), nullptr);
    Pump();
    EXPECT_TRUE(engine.Take().empty());  // nothing calls into the ended core
}

TEST_F(WebCoreTest, ADestroyedCoreDropsItsRequestAndEngineAndIsNoLongerPumped) {
    WebCore* core = Core();
    ASSERT_EQ(core->RequestBrowserComponent(View(1), 0, 0), 0);
    EXPECT_EQ(manager.DestroyWebCore(1), 0);
    EXPECT_EQ(engine.Take(), (Lines{"main.delete", "windowManager.delete"}));
    EXPECT_EQ(manager.GetWebCoreInstance(1), nullptr);
    Pump();
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_EQ(manager.DestroyWebCore(1), 0);  // nothing filed: nothing to do
}

TEST_F(WebCoreTest, CoresAreFiledUnderOneWhateverTheIdAndOnlyOnce) {
    EXPECT_EQ(manager.CreateWebCore(5), 1);
    EXPECT_EQ(manager.GetWebCoreInstance(5), nullptr);
    WebCore* first = manager.GetWebCoreInstance(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.CreateWebCore(1), 1);
    EXPECT_EQ(manager.GetWebCoreInstance(1), first);
    EXPECT_EQ(engine.Take(), (Lines{"start"}));  // one engine, for the one core
}

TEST_F(WebCoreTest, WithoutAnEngineACoreWaitsAndItsPumpDoesNothing) {
    engine.FailStart(KIV_WBC_ERROR_UNAVAILABLE);
    WebCore* core = Core();
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->HasEngine());
    EXPECT_EQ(core->RequestBrowserComponent(nullptr, 0, 0), 0);
    Pump();
    EXPECT_TRUE(engine.Take().empty());
}

TEST(WebEngineStart, StartingWithoutAPeerFailsAndHandsOutNothing) {
    WbcMain* main = reinterpret_cast<WbcMain*>(1);
    WbcWindowManager* wm = reinterpret_cast<WbcWindowManager*>(1);
    EXPECT_EQ(kivWbcStart(nullptr, &main, &wm), KIV_WBC_ERROR_UNAVAILABLE);
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(wm, nullptr);
}

}  // namespace
}  // namespace quv_widget_test
