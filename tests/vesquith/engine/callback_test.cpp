// System callbacks: per-frame delivery, growth of the lists, the host's quit request.
#include <gtest/gtest.h>
#include <kiv/appmgr.h>
#include <kiv/testing.h>

#include <string>

#include "Fp/FwMem.h"
#include "System/CallbackMgr.h"
#include "System/PowerSave.h"

namespace {

std::string g_calls;
void OnExit(unsigned user) {
    g_calls += "exit" + std::to_string(user) +
               (CallbackMgr::ms_pSingleton->IsGameExitAsked() ? "+" : "-") + ";";
}
void OnCard(int event, unsigned user) {
    g_calls += "card" + std::to_string(event) + "/" + std::to_string(user) + ";";
}
void OnHold(bool state, unsigned user) {
    g_calls += std::string("hold") + (state ? "1" : "0") + std::to_string(user) + ";";
}

class CallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        FwMem::Initialise(nullptr, true);
        g_calls.clear();
        KivAppMgrEvent drained;
        while (kivAppMgrReceiveEvent(&drained) == 0) {
        }
    }
    void TearDown() override { FwMem::Shutdown(); }
};

TEST_F(CallbackTest, TheHostsQuitRequestRunsExitCallbacksBeforeTheKernelIsAsked) {
    CallbackMgr callbacks;
    for (unsigned user = 1; user <= 6; ++user) ASSERT_TRUE(callbacks.AddExitUserCb(OnExit, user));
    callbacks.Update();
    EXPECT_EQ(g_calls, "");
    EXPECT_FALSE(callbacks.IsGameExitAsked());
    kivTestPushAppEvent(KIV_APP_EVENT_REQUEST_QUIT);
    callbacks.Update();  // Check takes the request in this frame
    EXPECT_TRUE(callbacks.IsExitRequested());
    EXPECT_EQ(g_calls, "");
    callbacks.Update();
    EXPECT_EQ(g_calls, "exit1-;exit2-;exit3-;exit4-;exit5-;exit6-;");  // all six, in order
    EXPECT_TRUE(callbacks.IsGameExitAsked());
}

TEST_F(CallbackTest, CardEventsReachTheirCallbacksAndAreDroppedWithoutAny) {
    CallbackMgr callbacks;
    callbacks.RecordKxEvent(3);
    callbacks.Update();
    EXPECT_EQ(g_calls, "");
    callbacks.AddKxUserCb(OnCard, 9);
    callbacks.Update();  // the earlier event is gone
    EXPECT_EQ(g_calls, "");
    callbacks.RecordKxEvent(4);
    callbacks.Update();
    EXPECT_EQ(g_calls, "card4/9;");
    callbacks.AddHoldSwitchUserCb(OnHold, 2);
    g_calls.clear();
    callbacks.Update();
    EXPECT_EQ(g_calls, "");
    callbacks.CallKxUserCbs(0);
    callbacks.CallKxUserCbs(5);
    EXPECT_EQ(g_calls, "card5/9;");
    PowerSave power;
    EXPECT_EQ(power.SetPowerSetup(1), 1);
    EXPECT_FALSE(power.Update(nullptr));
}

}  // namespace
