// The engine kernel over the process hooks: singleton order, start-up checks, the frame's
// steps, frame time, the exit paths and failed singleton allocations.
#include <gtest/gtest.h>
#include <kiv/appmgr.h>
#include <kiv/testing.h>
#include <stdlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Archive/ArchiveManager.h"
#include "Audio/SoundManager.h"
#include "Fonts/FontManager.h"
#include "Fp/FwMem.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Graphics/GraphicsPlatform.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppMain.h"
#include "Kernel/MnbDataHandler.h"
#include "Memory/MemManager.h"
#include "Memory/NukMemAllocatorWrapper.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "SaveData/SaveDataMgr.h"
#include "System/CallbackMgr.h"
#include "System/Network.h"
#include "System/ParentalControlMgr.h"
#include "System/PowerSave.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"

namespace {

// Frame times are exact under the virtual clock; it is chosen before any static reads it.
struct VirtualClock {
    VirtualClock() { setenv("KIV_CLOCK", "virtual", 1); }
} g_virtualClock __attribute__((init_priority(101)));

}  // namespace

// What the application asks of the C heap, and the process hooks as it has them: pre-main
// ahead of ordinary statics.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
AppMain g_appMain __attribute__((init_priority(102)));

namespace {

struct Singleton {
    const char* name;
    bool (*exists)();
};

// Asked while a shell is being made or destroyed, so the instance is not converted.
template <class T>
bool Exists() {
    return bool(FwSingleton<T>::ms_pSingleton);
}

// Singletons 2 to 24 in creation order.
const Singleton kSingletons[] = {
    {"NukMemAllocatorWrapper", Exists<NukMemAllocatorWrapper>},
    {"TextureCache", Exists<TextureCache>},
    {"Graphics", Exists<Graphics>},
    {"FileServerStack", Exists<FileServerStack>},
    {"DirParser", Exists<DirParser>},
    {"FileManager", Exists<FileManager>},
    {"MnbDataHandler", Exists<MnbDataHandler>},
    {"SyncLoader", Exists<SyncLoader>},
    {"AsyncLoader", Exists<AsyncLoader>},
    {"ArchiveManager", Exists<ArchiveManager>},
    {"ResourceManager", Exists<ResourceManager>},
    {"TextureDecoder", Exists<TextureDecoder>},
    {"TextureManager", Exists<TextureManager>},
    {"FontManager", Exists<FontManager>},
    {"Input", Exists<Input>},
    {"Touch", Exists<Touch>},
    {"SoundManager", Exists<SoundManager>},
    {"MusicLibManager", Exists<MusicLibManager>},
    {"SaveDataMgr", Exists<SaveDataMgr>},
    {"ParentalControlMgr", Exists<ParentalControlMgr>},
    {"PowerSave", Exists<PowerSave>},
    {"Network", Exists<Network>},
    {"TaskManager", Exists<TaskManager>},
};
constexpr int kSingletonCount = int(sizeof kSingletons / sizeof kSingletons[0]);

// One character a singleton of the table: '1' where it exists.
std::string ExistingSingletons() {
    std::string mask;
    for (const Singleton& singleton : kSingletons) mask += singleton.exists() ? '1' : '0';
    return mask;
}

int IndexOf(const std::string& name) {
    for (int i = 0; i < kSingletonCount; ++i)
        if (name == kSingletons[i].name) return i;
    return -1;
}

// What the shells and the module did, "Service.step;" each.
std::string g_log;
// The service whose Initialise answers false, if any.
std::string g_failingService;
// The shell event after which an FwMem allocation fails, and how many pass before it.
std::string g_failAfter;
int g_allocationsToPass = 0;
bool g_failNextAllocation = false;
// When set, only an allocation of this size counts as the next one.
unsigned g_failSize = 0;

bool Watch(const char* service, const char* step) {
    const std::string event = std::string(service) + "." + step;
    g_log += event + ";";
    // The network is ended first at teardown: it no longer comes up when the graphics end.
    if (event == "Graphics.Terminate" && !Network::ms_pSingleton->IfUp())
        g_log += "(network ended);";
    if (event == g_failAfter) g_failNextAllocation = true;
    return service != g_failingService;
}

// The real graphics tell the watcher through their platform calls: the first and last calls
// of start-up and shut-down, and a frame's scene and flip. They wait for no vertical blank.
GraphicsPlatform WatchedGraphics() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivGxmDepthStencilSurfaceInitDisabled = [](KivGxmDepthStencilSurface* surface) {
        const int result = GraphicsPlatform::kHost.kivGxmDepthStencilSurfaceInitDisabled(surface);
        return Watch("Graphics", "Initialise") ? result : -1;
    };
    table.kivGxmTerminate = [] {
        Watch("Graphics", "Terminate");
        return GraphicsPlatform::kHost.kivGxmTerminate();
    };
    table.kivGxmBeginScene = [](KivGxmContext* context, const KivGxmScene* scene,
                                const KivGxmColorSurface* colour,
                                const KivGxmDepthStencilSurface* depthStencil) {
        Watch("Graphics", "BeginFrame");
        return GraphicsPlatform::kHost.kivGxmBeginScene(context, scene, colour, depthStencil);
    };
    table.kivGxmDisplayQueueAddEntry = [](KivGxmDisplayQueue* queue, KivGxmSyncObject* old,
                                          KivGxmSyncObject* shown, const void* data) {
        Watch("Graphics", "EndFrame");
        return GraphicsPlatform::kHost.kivGxmDisplayQueueAddEntry(queue, old, shown, data);
    };
    table.kivDisplayWaitVblankStart = [] { return KivInt32(0); };
    return table;
}
const GraphicsPlatform g_watchedGraphics = WatchedGraphics();

FwMemConfig g_routedConfig;
void* FailingAlloc(unsigned size, unsigned alignment, const char* file, short line) {
    // A real service tells nothing when it is made: its singleton shows it.
    const size_t created = g_failAfter.find(".create");
    if (created != std::string::npos) {
        const int index = IndexOf(g_failAfter.substr(0, created));
        if (index >= 0 && kSingletons[index].exists()) {
            g_failNextAllocation = true;
            g_failAfter.clear();
        }
    }
    if (g_failNextAllocation && (!g_failSize || size == g_failSize)) {
        if (g_allocationsToPass > 0) {
            --g_allocationsToPass;
        } else {
            g_failNextAllocation = false;
            return nullptr;
        }
    }
    return g_routedConfig.m_allocCallback(size, alignment, file, line);
}

void OnCardEvent(int, unsigned) {
    g_log += "CardEvent;";
}

class RecordingModule : public AppModule {
public:
    explicit RecordingModule(int exitFrame) : m_exitFrame(exitFrame) {}
    void Init() override {
        g_log += "Init;";
        if (m_onInit) m_onInit();
    }
    void Run() override {
        ++m_frames;
        g_log += "Run;";
        if (m_onRun) m_onRun(m_frames);
        if (m_frames == m_exitFrame) CallbackMgr::ms_pSingleton->ExitGame();
    }
    void Shutdown() override { g_log += "Shutdown;"; }

    int m_exitFrame;
    int m_frames = 0;
    std::function<void()> m_onInit;
    std::function<void(int frame)> m_onRun;
};

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(MemManager::ms_pSingleton, nullptr);  // made before main
        ASSERT_NE(CallbackMgr::ms_pSingleton, nullptr);
        g_log.clear();
        g_failingService.clear();
        g_failAfter.clear();
        g_allocationsToPass = 0;
        g_failNextAllocation = false;
        g_failSize = 0;
        g_routedConfig = FwMem::ms_memConfig;
        FwMem::ms_memConfig.m_allocCallback = FailingAlloc;
        GraphicsPlatform::Set(&g_watchedGraphics);
    }
    void TearDown() override {
        GraphicsPlatform::Set(nullptr);
        FwMem::ms_memConfig = g_routedConfig;
        EXPECT_EQ(ExistingSingletons(), std::string(kSingletonCount, '0'));
        EXPECT_EQ(AppKernel::ms_pSingleton, nullptr);
    }
};

const char kStartAndTerminate[] = "Graphics.Initialise;";
const char kTerminations[] = "Graphics.Terminate;(network ended);";
const char kFrame[] = "Graphics.BeginFrame;Run;Graphics.EndFrame;";

TEST_F(KernelTest, EverySingletonStandsDuringInitAndAllAreEndedAfterShutdown) {
    RecordingModule module(1);
    std::string duringInit;
    module.m_onInit = [&] {
        duringInit = ExistingSingletons();
        EXPECT_EQ(AppKernel::ms_pSingleton->GetFrameTime(), 0.0f);
        EXPECT_EQ(AsyncLoader::ms_pSingleton->GetLoader(), SyncLoader::ms_pSingleton);
        const Allocator* loads = SyncLoader::ms_pSingleton->GetDefaultAllocator();
        EXPECT_STREQ(loads->GetName(), "DefaultLoadAllocator");
        EXPECT_EQ(loads->GetPool(), nullptr);
    };
    {
        AppKernel kernel(&module);
        EXPECT_EQ(AppKernel::ms_pSingleton, &kernel);
        EXPECT_EQ(g_log, std::string(kStartAndTerminate) + "Init;" + kFrame + "Shutdown;");
        g_log.clear();
    }
    EXPECT_EQ(duringInit, std::string(kSingletonCount, '1'));
    EXPECT_EQ(g_log, kTerminations);
}

TEST_F(KernelTest, AFailingCheckEndsStartUpAndEveryServiceIsStillEnded) {
    struct Case {
        const char* failing;           // the shell that answers false
        const char* failAfter;         // or: the allocation after this event fails
        const char* initialised;       // the checks that ran
        bool touchPanelFails = false;  // or: the touch panel refuses to sample
        int allocationsToPass = 0;     // allocations after `failAfter` that still succeed
    };
    const Case cases[] = {
        {"Graphics", "", "Graphics.Initialise;"},
        {"", "", "Graphics.Initialise;", true},
        // After the graphics' start-up the texture decoder, the save-data manager and the
        // network each allocate once (the decoder's implementation, the save-data manager's,
        // the network's platform half); each failing allocation ends start-up.
        {"", "Graphics.Initialise", kStartAndTerminate, false, 0},
        {"", "Graphics.Initialise", kStartAndTerminate, false, 1},
        {"", "Graphics.Initialise", kStartAndTerminate, false, 2},
    };
    Touch::Platform refusingPanel = Touch::kHostPlatform;
    refusingPanel.setSamplingState = [](KivUInt32, KivUInt32) { return KivInt32(-1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + c.failAfter + (c.touchPanelFails ? "Touch" : ""));
        g_log.clear();
        g_failingService = c.failing;
        g_failAfter = c.failAfter;
        g_allocationsToPass = c.allocationsToPass;
        Touch::SetPlatform(c.touchPanelFails ? &refusingPanel : nullptr);
        RecordingModule module(1);
        {
            AppKernel kernel(&module);
            Touch::SetPlatform(nullptr);
            EXPECT_EQ(g_log, c.initialised);  // no Init, no frame, no Shutdown
            g_log.clear();
        }
        EXPECT_EQ(module.m_frames, 0);
        EXPECT_EQ(g_log, kTerminations);
        EXPECT_EQ(ExistingSingletons(), std::string(kSingletonCount, '0'));
    }
}

TEST_F(KernelTest, AFailedSingletonAllocationEndsStartUpAndTeardownSkipsIt) {
    struct Case {
        const char* failAfter;  // the next singleton's allocation fails
        int missing;            // its index in the table
        const char* terminations;
        unsigned size = 0;  // or: the first allocation of this size after the event fails
    };
    // The graphics were never started, so there is nothing of theirs to end.
    const Case cases[] = {
        {"Graphics.create", IndexOf("FileServerStack"), ""},
        // The font manager allocates as it is made: the failure waits for Input's size.
        {"FontManager.create", IndexOf("Input"), "", unsigned(sizeof(Input))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kSingletons[c.missing].name);
        g_log.clear();
        g_failAfter = c.failAfter;
        g_failSize = c.size;
        RecordingModule module(1);
        {
            AppKernel kernel(&module);
            std::string expected(kSingletonCount, '1');
            expected[c.missing] = '0';
            EXPECT_EQ(ExistingSingletons(), expected);
            EXPECT_EQ(g_log, "");  // not one check, no Init
            g_log.clear();
        }
        EXPECT_EQ(g_log, c.terminations);
    }
}

// A task whose Terminate, run by TaskManager::Update, shows where that step falls.
class LoggingTask : public TaskBase {
public:
    explicit LoggingTask(std::atomic<bool>& ran) : m_ran(ran) {}
    void Run() override { m_ran = true; }
    void Cancel() override {}
    void Terminate() override { g_log += "TaskFinished;"; }

private:
    std::atomic<bool>& m_ran;
};

TEST_F(KernelTest, TheTenStepsOfAFrameRunInOrder) {
    RecordingModule module(2);
    std::atomic<bool> ran{false};
    module.m_onInit = [&] {
        TaskManager* tasks = TaskManager::ms_pSingleton;
        ASSERT_NE(tasks->IssueTask(TaskAllocator::New<LoggingTask>(ran), 0), 0u);
        // Done once it has run and the worker is idle again (it is busy until then).
        while (!ran || tasks->IsWorkerBusy()) Thread::Delay(100);
    };
    module.m_onRun = [](int frame) {
        if (frame == 1) CallbackMgr::ms_pSingleton->RecordKxEvent(1);
    };
    CallbackMgr::ms_pSingleton->AddKxUserCb(OnCardEvent, 0);
    {
        AppKernel kernel(&module);
        EXPECT_EQ(g_log, std::string(kStartAndTerminate) +
                             "Init;"
                             "Graphics.BeginFrame;TaskFinished;Run;CardEvent;Graphics.EndFrame;" +
                             kFrame + "Shutdown;");
    }
    EXPECT_EQ(module.m_frames, 2);
}

TEST_F(KernelTest, FrameTimeIsTheLastFramesDurationInMilliseconds) {
    RecordingModule module(3);
    std::vector<float> seen;
    module.m_onRun = [&](int frame) {
        seen.push_back(AppKernel::ms_pSingleton->GetFrameTime());
        kivTestAdvanceClock(2500u * unsigned(frame));
    };
    AppKernel kernel(&module);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 2.5f, 5.0f}));
    EXPECT_FLOAT_EQ(kernel.GetFrameTime(), 7.5f);
}

void OnExit(unsigned) {
    g_log += "ExitCallback;";
}

TEST_F(KernelTest, TheHostsQuitRequestEndsARunOfNFrames) {
    setenv("KIV_FRAMES", "5", 1);
    kivTestReset();  // the frame limit is read afresh
    RecordingModule module(0);
    // The host counts frames by the display's vertical blanks; the graphics here wait for
    // none, so the module steps one a frame.
    module.m_onRun = [](int) { kivTestStepVblanks(1); };
    CallbackMgr::ms_pSingleton->AddExitUserCb(OnExit, 0);
    {
        AppKernel kernel(&module);
        // The request arrives in frame 5; frame 6 takes it and completes.
        EXPECT_EQ(module.m_frames, 6);
        EXPECT_NE(g_log.find("Run;ExitCallback;Graphics.EndFrame;Shutdown;"), std::string::npos);
    }
    unsetenv("KIV_FRAMES");
    kivTestReset();

    // The request was that run's: a later run goes on until its module ends it.
    g_log.clear();
    RecordingModule next(3);
    { AppKernel kernel(&next); }
    EXPECT_EQ(next.m_frames, 3);
    EXPECT_EQ(g_log.find("ExitCallback;"), std::string::npos) << g_log;
}

}  // namespace
