// The online self-test: save-data set-up as the reader does it for its cache, then one
// report of the banners and their pictures every half second.
#include "App/OnlineUnitTest.h"

#include <cstdio>

#include "App/BannerManager.h"
#include "App/NetworkImageLoader.h"
#include "App/SecureFileId.h"
#include "App/ServerComms.h"
#include "Fs/FileServerStack.h"
#include "Input/Input.h"
#include "Kernel/AppKernel.h"
#include "Resources/ResourceManager.h"
#include "SaveData/SaveDataMgr.h"
#include "Textures/Texture.h"

namespace {
// Runs a console self-test of the online service from the frame loop. Init prepares the save data
// and creates the three online objects; Run then updates the banners and calls Report on a timer,
// which prints a line when a banner first appears or its picture changes state. Run and Report
// share the alive counter, so news from Report puts off the next sign of life. Ending takes more
// than one step: the button asks for a cache save, and Run tears down and quits once that is over.
constexpr int kInputRequestEnd = 9;
constexpr float kAliveMs = 3000;
constexpr float kReportMs = 500;
}  // namespace

// The order of the tests matters: a texture not yet created counts as loading before ready or
// failed is asked.
OnlineUnitTest::TextureState OnlineUnitTest::GetTextureState(const Texture* texture) {
    if (!texture) return kTexNull;
    if (!texture->IsCreated()) return kTexLoading;
    if (texture->IsReady()) return kTexReady;
    if (texture->HasLoadFailed()) return kTexFailed;
    return kTexUnknown;
}

// The table follows the order of the enum values, so a new state has to go into both.
const char* OnlineUnitTest::GetTextureStateName(int32_t state) {
    static const char* const kNames[] = {"kTexNull", "kTexUnknown", "kTexLoading", "kTexReady",
                                         "kTexFailed"};
    return state >= 0 && state <= kTexFailed ? kNames[state] : "<invalid>";
}

void OnlineUnitTest::Init() {
    // The icon is read from the development host, so its file server comes first.
    if (FileServerStack* servers = FileServerStack::ms_pSingleton)
        m_pushedFileServer = servers->PushFileServerType(FileServerStack::FileServerType(2));
    if (SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton) {
        saveData->SetProductCode(kProductCode);
        saveData->SetNewFileSaveDataTitle("Online");
        saveData->AddListValidUserId("NETW");
        saveData->SetSecureFileId(GetSecureFileId());
        if (ResourceManager* resources = ResourceManager::ms_pSingleton) {
            m_icon = resources->Request("sdusysicon0_opts.png", 0, nullptr, 0);
            if (m_icon) m_icon->WaitForLoad();
        }
        saveData->SetSysFile(SaveDataMgr::kIcon0, m_icon);
        saveData->SetSysFileParamInfo("Online", "", "Cached data for the online system", 1);
    }
    // The banner manager makes "BannerMutex" itself.
    m_images = new NetworkImageLoader();
    m_banners = new BannerManager();
    m_comms = new ServerComms();
    m_comms->SetSduData(m_icon, ResourcePtr(), "Online", "", "Cached data for the online system",
                        1);
    m_comms->Init();
}

// Run calls this on quitting and Shutdown calls it again; the cleared pointers make the second
// pass do nothing.
void OnlineUnitTest::Destroy() {
    delete m_banners;
    m_banners = nullptr;
    delete m_images;
    m_images = nullptr;
    delete m_comms;
    m_comms = nullptr;
}

void OnlineUnitTest::Run() {
    Input* input = Input::ms_pSingleton;
    if (input) input->Update();
    if (input && input->HasPulsed(kInputRequestEnd, nullptr) && m_comms && !m_quitPending) {
        m_comms->SaveCache();
        m_quitPending = true;
    }
    // Tested each frame until the server object is idle with no save requested, as it must outlive
    // the cache save.
    if (m_quitPending && m_comms && m_comms->GetState() == ServerComms::kStateIdle &&
        !m_comms->IsSaveRequested()) {
        Destroy();
        if (AppKernel* kernel = AppKernel::ms_pSingleton) kernel->Quit();
        return;
    }
    // Also ends frames that still come after Quit, since Destroy has cleared the pointer.
    if (!m_comms) return;
    if (m_banners) m_banners->Update();
    const float frame = AppKernel::ms_pSingleton ? AppKernel::ms_pSingleton->GetFrameTime() : 0;
    m_aliveMs += frame;
    m_reportMs += frame;
    if (m_aliveMs > kAliveMs) {
        std::printf("[OnlineUnitTest] Still alive\n");
        m_aliveMs = 0;
    }
    // Strictly greater, and the excess is dropped: with frames of 100 ms the counter reaches 600
    // before a report, so one comes every sixth frame.
    if (m_reportMs > kReportMs) {
        m_reportMs = 0;
        Report();
    }
}

void OnlineUnitTest::Report() {
    if (!m_banners || !m_images) return;
    const unsigned count = m_banners->GetNumBanners();
    // The cap is the length of m_reported and m_lastState: of 40 banners the first 32 are
    // followed.
    for (unsigned i = 0; i < count && i < kMaxBanners; ++i) {
        Banner banner;
        if (!m_banners->GetBanner(banner, int(i))) continue;
        if (!m_reported[i]) {
            std::printf("[OnlineUnitTest] Got banner [%i] - \"%s\"\n", int(i),
                        banner.displayName.c_str());
            m_reported[i] = true;
            m_aliveMs = 0;
        }
        const TexturePtr image = m_images->GetImage(banner.imageId, 0, 0, true);
        const TextureState state = GetTextureState(image.Get());
        // The stored states start at 0, which is kTexNull, so a picture that is still null prints
        // nothing.
        if (state != m_lastState[i]) {
            std::printf("[OnlineUnitTest] Texture state changed to %s\n",
                        GetTextureStateName(state));
            m_lastState[i] = state;
            m_aliveMs = 0;
        }
    }
    std::fflush(stdout);
}

void OnlineUnitTest::Shutdown() {
    Destroy();
    if (SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton) saveData->Terminate();
    // Popped only if Init's push succeeded, which keeps the server stack balanced.
    if (m_pushedFileServer && FileServerStack::ms_pSingleton)
        FileServerStack::ms_pSingleton->PopFileServerType();
    m_pushedFileServer = false;
    m_icon = ResourcePtr();
}
