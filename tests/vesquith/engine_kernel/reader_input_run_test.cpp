// A module under the kernel driven by an input script: its gestures and a save made by a button,
// then a second run that reloads the save and survives an interrupted one.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Graphics/GraphicsPlatform.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Input/TouchGestureSys.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppModule.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "SaveData/SaveDataMgr.h"
#include "System/CallbackMgr.h"

namespace {

const uint8_t kSecureId[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
const char kIcon[] = "icon";
constexpr int kCross = 10;
constexpr int kMaxFrames = 3000;

std::string g_log;

// The module steps the script's vertical blanks itself, one a frame: the graphics' flips wait
// for none, so that presses and releases keep to their frames.
GraphicsPlatform UnpacedGraphics() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivDisplayWaitVblankStart = [] { return KivInt32(0); };
    return table;
}
const GraphicsPlatform g_unpacedGraphics = UnpacedGraphics();

// Each frame: touch, buttons, gestures into the log, then one vertical blank of the script;
// `m_step` decides the module's own work and ends the run by answering true.
class ReaderLikeModule : public AppModule {
public:
    void Init() override {
        SaveDataMgr* saves = SaveDataMgr::ms_pSingleton;
        saves->SetProductCode(m_product.c_str());
        saves->SetSecureFileId(kSecureId);
        saves->SetSysFile(SaveDataMgr::kIcon0,
                          ResourceManager::ms_pSingleton->Request(const_cast<char*>(kIcon),
                                                                  sizeof kIcon, false, nullptr));
        m_gestures.Initialise();
        m_gestures.RegisterGesture(TouchGestureSys::kTap, nullptr);
        m_gestures.RegisterGesture(TouchGestureSys::kSwipeHorz, nullptr);
    }
    void Run() override {
        ++m_frames;
        Touch::ms_pSingleton->Update();
        Input::ms_pSingleton->Update();
        TouchGestureSys::GestureParams params;
        for (int32_t id = m_gestures.GetFirstGesture(params); id >= 0;
             id = m_gestures.GetNextGesture(params))
            g_log += id == 0 ? "tap;" : "swipe;";
        if (m_step(m_frames) || m_frames >= kMaxFrames) CallbackMgr::ms_pSingleton->ExitGame();
        kivTestStepVblanks(1);
        Thread::Delay(200);  // time for the save-data worker between frames
    }
    void Shutdown() override { m_gestures.Terminate(); }

    std::string m_product = "K" + std::to_string(getpid() % 10000000);
    std::function<bool(int frame)> m_step;
    int m_frames = 0;
    TouchGestureSys m_gestures;
};

void OnSaved(bool success, int) {
    g_log += success ? "saved;" : "save failed;";
}
char g_loaded[32];
void OnLoaded(int bytes, int) {
    g_log += "loaded " + std::string(g_loaded, size_t(bytes)) + ";";
}

TEST(ReaderInputRun, GesturesAndSavesSurviveTwoRunsAndAnInterruptedSave) {
    GraphicsPlatform::Set(&g_unpacedGraphics);
    kivTestReset();
    char error[128];
    ASSERT_EQ(kivTestLoadScript("1 touch 0 down 1 200 200\n"
                                "2 touch 0 up 1\n"
                                "5 touch 0 down 2 200 200\n"
                                "6 touch 0 move 2 260 200\n"
                                "7 touch 0 up 2\n"
                                "9 press cross\n"
                                "10 release cross\n",
                                error, sizeof error),
              0)
        << error;
    static const char kFirst[] = "first run";
    g_log.clear();
    ReaderLikeModule first;
    first.m_step = [](int) {
        if (Input::ms_pSingleton->IsPressed(kCross)) {
            EXPECT_TRUE(SaveDataMgr::ms_pSingleton->RequestSave(
                0, "USER", "DATA.BIN", kFirst, int32_t(sizeof kFirst - 1), OnSaved, 0));
        }
        return g_log.find("saved;") != std::string::npos;
    };
    { AppKernel kernel(&first); }
    EXPECT_EQ(g_log, "tap;swipe;saved;");

    // The second run reads the save back, then a save cut short by the device keeps it.
    kivTestReset();
    g_log.clear();
    ReaderLikeModule second;
    second.m_product = first.m_product;
    static const char kLonger[] = "second run, cut short";
    second.m_step = [](int frame) {
        SaveDataMgr* saves = SaveDataMgr::ms_pSingleton;
        if (!saves->IsReady()) return false;
        const size_t done = std::count(g_log.begin(), g_log.end(), ';');
        if (done == 0 && frame == 1)
            saves->RequestLoad(0, "USER", "DATA.BIN", g_loaded, int32_t(sizeof kFirst - 1),
                               OnLoaded, 0);
        if (done == 1 && kivTestFailWritesAfter("savedata0", 4) == 0)
            saves->RequestSave(0, "USER", "DATA.BIN", kLonger, int32_t(sizeof kLonger - 1), OnSaved,
                               0);
        if (done == 2) {
            kivTestFailWritesAfter("savedata0", -1);
            saves->RequestLoad(0, "USER", "DATA.BIN", g_loaded, int32_t(sizeof kFirst - 1),
                               OnLoaded, 0);
        }
        return done == 3;
    };
    { AppKernel kernel(&second); }
    EXPECT_EQ(g_log, "loaded first run;save failed;loaded first run;");
    kivTestReset();
    const std::filesystem::path root = std::getenv("KIV_ROOT") ? std::getenv("KIV_ROOT") : ".";
    std::filesystem::remove_all(root / "savedata0" / first.m_product);
    std::filesystem::remove(root / "sealed-saves" / first.m_product);
    GraphicsPlatform::Set(nullptr);
}

}  // namespace
