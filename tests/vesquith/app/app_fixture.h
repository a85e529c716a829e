// The application services over the real engine pieces: the save-data manager on this test's
// run root, a UI with the handler's dialog, busy icon, blackout and menu chain, the front-end
// manager with the packed options and texts, the media state and the save-data handler.
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/MediaState.h"
#include "App/SduHandler.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "SaveData/SaveDataMgr.h"
#include "UiSystem/source/DataPlug.h"
#include "app_test_data.h"
#include "ui_fakes.h"

namespace apptest {

namespace fs = std::filesystem;

constexpr const char kTestUi[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="text_kxHdg" type="string"/><socket id="text_kx" type="string"/>
  <socket id="text_kxLegd" type="string"/></sockets><gadgets>
  <gadget id="screen" type="group">
    <gadget id="kxActivityIndicator" type="button"/><gadget id="sduBlackout" type="button"/>
    <gadget id="vwmenu1" type="button"/>
    <gadget id="menu1" type="group"><gadget id="m1a" type="button"/><gadget id="m1b" type="button"/></gadget>
    <gadget id="menu2" type="group"><gadget id="m2a" type="button"/><gadget id="m2b" type="button"/></gadget>
    <gadget id="criteriagroup" type="group"><gadget id="c1" type="button"/></gadget>
    <gadget id="tertiarygroup" type="group"><gadget id="t1" type="button"/><gadget id="t2" type="button"/></gadget>
  </gadget>
  <gadget id="modalDialogSduH" type="group"><gadget id="sduOk" type="button"/></gadget>
  <gadget id="dialogDbRebuild" type="group"><gadget id="rebuildText" type="button"/></gadget>
</gadgets></uisystem>)";

// The UI with the front-end manager that owns it; the handler and the save-data manager are
// made by the tests that need them.
class FrontendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ASSERT_EQ(
            frontend.GetUiManager()->Initialise(pool, &resources, UiSystem::kControlModelFocus), 0);
        std::string ui = kTestUi;
        ASSERT_EQ(
            frontend.GetUiManager()->Parse(ui.data(), unsigned(ui.size()), &renderers, nullptr), 0);
        std::string texts = ReadData("ui/locale_main.xml");
        mainLocale = frontend.GetLocaleManager()->Add(LocaleManager::kStatic, texts.data(),
                                                      int(texts.size()), nullptr);
        ASSERT_NE(mainLocale, nullptr);
        options().InsertInternalKeys();
        const std::string spec = ReadData("ui/options.xml");
        ASSERT_TRUE(options().ParseSpecText(spec.data(), unsigned(spec.size())));
    }
    void TearDown() override {
        frontend.GetLocaleManager()->Remove(mainLocale);
        frontend.GetUiManager()->Shutdown();
        kivTestReset();
    }
    OptionsManager& options() { return *frontend.GetOptions(); }
    UiSystem::GadgetBase* G(const char* id) { return frontend.GetUiManager()->FindGadget(id); }
    int Value(int set, const char* tag) {
        int value = -1;
        Option* option = options().GetOption(set, tag);
        EXPECT_TRUE(option && option->GetValue(value)) << tag;
        return value;
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    ui_test::TestRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    FrontendManager frontend;
    Locale* mainLocale = nullptr;
};

// The save-data side: the engine's manager under the fixed title, the card state and the
// handler with its worker; Pump runs the main loop's part until a condition holds.
class SaveFixture : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_TRUE(saveData.Initialise());
        ASSERT_TRUE(saveData.SetProductCode(SduHandler::kTitleId));
        const uint8_t secure[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        ASSERT_TRUE(saveData.SetSecureFileId(secure));
        static const char kIcon[] = "an icon";
        char* block = static_cast<char*>(FwMem::CallAllocCallback(sizeof kIcon, 16, nullptr, 0));
        std::memcpy(block, kIcon, sizeof kIcon);
        icon = resourceManager.Request(block, sizeof kIcon, true, nullptr);
        ASSERT_TRUE(saveData.SetSysFile(SaveDataMgr::kIcon0, icon));
        mediaState.Initialise();
        handler = new SduHandler();
        handler->Init(&mediaState, frontend.GetUiManager(),
                      options().GetOption(4, "options_autosave"));
        textPlug = frontend.GetUiManager()->CreateDataPlug(pool, "text_kx", nullptr, nullptr);
        textPlug->Subscribe();
        options().SetSduData(handler, icon, ResourcePtr());
    }
    void TearDown() override {
        frontend.GetUiManager()->ReleaseDataPlug(textPlug);
        delete handler;
        saveData.Terminate();
        icon = ResourcePtr();
        fs::remove_all(Store());
        fs::remove_all(fs::path(std::getenv("KIV_ROOT")) / "sealed-saves");
        FrontendFixture::TearDown();
    }
    static fs::path Store() {
        return fs::path(std::getenv("KIV_ROOT")) / "savedata0" / SduHandler::kTitleId;
    }
    // One frame of the main loop's save-data work.
    void Frame() {
        saveData.Update();
        handler->Update();
        options().Update();
        Thread::Delay(500);
    }
    bool Pump(const std::function<bool()>& done, int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
        }
        return true;
    }
    bool Finish(const ISduClient& client) {
        return Pump([&] { return client.done.load(); });
    }
    // Waits for a dialog and answers it as the pad would: cross, circle or square.
    std::string Answer(UiSystem::EventType press) {
        if (!Pump([&] { return handler->IsDialogAwaitingAnswer(); })) return "(no dialog)";
        const std::string shown = DialogText();
        G(SduHandler::kDialogRoot)->HandoffEvent(nullptr, press);
        return shown;
    }
    std::string DialogText() {
        const String& text = textPlug->GetPlug<String>()->GetValue();
        return text.Begin() ? text.Begin() : "";
    }
    // Saves a file through the engine's manager, as an earlier run would have left it.
    void WriteStore(const std::string& user, const std::string& file, const std::string& bytes) {
        ASSERT_TRUE(saveData.RequestSave(0, user.c_str(), file.c_str(), bytes.data(),
                                         int32_t(bytes.size()), nullptr, 0));
        ASSERT_TRUE(Pump([&] { return saveData.IsReady(); }));
    }
    std::string ReadStore(const std::string& user, const std::string& file) {
        return ReadFile((Store() / user / file).string());
    }

    ResourceManager resourceManager;
    ResourcePtr icon;
    SaveDataMgr saveData;
    MediaState mediaState;
    SduHandler* handler = nullptr;
    UiSystem::DataPlugHelper* textPlug = nullptr;
};

}  // namespace apptest
