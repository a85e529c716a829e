// AppKernel: singleton order, start-up checks, the frame loop and the reverse teardown.
#include "Kernel/AppKernel.h"

#include <kiv/kernel.h>

#include <new>

#include "Archive/ArchiveManager.h"
#include "Audio/SoundManager.h"
#include "Fonts/FontManager.h"
#include "Fp/FwMem.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Graphics/GraphicsGlyphCanvas.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/BackgroundWork.h"
#include "Kernel/MnbDataHandler.h"
#include "Memory/NukMemAllocatorWrapper.h"
#include "Os/Mutex.h"
#include "Os/Utils.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "SaveData/SaveDataMgr.h"
#include "System/CallbackMgr.h"
#include "System/Network.h"
#include "System/ParentalControlMgr.h"
#include "System/PowerSave.h"
#include "Task/TaskManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"

namespace {

// Each singleton's block comes from FwMem; the object is built only when there is one.
template <class T, class... Args>
bool Create(Args... args) {
    void* block = FwMem::CallAllocCallback(unsigned(sizeof(T)), 16, nullptr, 0);
    if (!block) return false;
    new (block) T(args...);
    return true;
}

template <class T>
void Delete() {
    // A singleton that was never created is skipped, which lets a partly built set be torn down.
    // The destructor is called by hand because the object was built in place in an FwMem block.
    T* object = FwSingleton<T>::ms_pSingleton;
    if (!object) return;
    object->~T();
    FwMem::CallFreeCallback(object);
    FwSingleton<T>::ms_pSingleton = nullptr;
}

}  // namespace

// The kernel registers itself as the frame loop before anything else, so Quit can reach it through
// CallbackMgr. Construction lasts as long as the application does.
AppKernel::AppKernel(AppModule* module) {
    CallbackMgr::SetFrameLoop(this);
    CreateSingletons();
    Run(module);
}

AppKernel::~AppKernel() {
    // Services end while all the singletons still exist; only then are the objects deleted. The
    // callback manager is not one of the kernel's own singletons, so it is still looked up and
    // told last that the main loop is over.
    TerminateServices();
    DeleteSingletons();
    ms_pSingleton = nullptr;
    CallbackMgr::SetFrameLoop(nullptr);
    if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) callbacks->EndMainLoop();
}

void AppKernel::CreateSingletons() {
    // The &= does not short-circuit, so one failed allocation does not stop the later singletons
    // from being created. The failure is only remembered, and StartServices acts on it.
    bool created = Create<NukMemAllocatorWrapper>();
    created &= Create<TextureCache>();
    created &= Create<Graphics>();
    created &= Create<FileServerStack>();
    created &= Create<DirParser>();
    created &= Create<FileManager>();
    created &= Create<MnbDataHandler>();
    created &= Create<SyncLoader>();
    // The asynchronous loader reads through the synchronous one (null if that is missing).
    created &= Create<AsyncLoader>(static_cast<SyncLoader*>(SyncLoader::ms_pSingleton));
    created &= Create<ArchiveManager>();
    created &= Create<ResourceManager>();
    created &= Create<TextureDecoder>();
    created &= Create<TextureManager>();
    created &= Create<FontManager>();
    created &= Create<Input>();
    created &= Create<Touch>();
    created &= Create<SoundManager>();
    created &= Create<MusicLibManager>();
    created &= Create<SaveDataMgr>();
    created &= Create<ParentalControlMgr>();
    created &= Create<PowerSave>();
    created &= Create<Network>();
    created &= Create<TaskManager>();
    m_singletonMissing = !created;
}

// The exact reverse of CreateSingletons, so that an object goes before those created ahead of it,
// such as AsyncLoader before the SyncLoader it was given. A new singleton needs a line in both
// methods, at mirrored places.
void AppKernel::DeleteSingletons() {
    Delete<TaskManager>();
    Delete<Network>();
    Delete<PowerSave>();
    Delete<ParentalControlMgr>();
    Delete<SaveDataMgr>();
    Delete<MusicLibManager>();
    Delete<SoundManager>();
    Delete<Touch>();
    Delete<Input>();
    Delete<FontManager>();
    Delete<TextureManager>();
    Delete<TextureDecoder>();
    Delete<ResourceManager>();
    Delete<ArchiveManager>();
    Delete<AsyncLoader>();
    Delete<SyncLoader>();
    Delete<MnbDataHandler>();
    Delete<FileManager>();
    Delete<DirParser>();
    Delete<FileServerStack>();
    Delete<Graphics>();
    Delete<TextureCache>();
    Delete<NukMemAllocatorWrapper>();
}

bool AppKernel::StartServices() {
    // Any missing singleton ends start-up, even one that has no Initialise step. This check is
    // what allows the pointers below, and those in RunFrame, to be used without null tests.
    if (m_singletonMissing) return false;
    if (!Graphics::ms_pSingleton->Initialise()) return false;
    GraphicsGlyphCanvas::Install();  // the fonts draw through the started graphics
    return TextureDecoder::ms_pSingleton->Initialise() && Input::ms_pSingleton->Initialise() &&
           Touch::ms_pSingleton->Initialise() && SaveDataMgr::ms_pSingleton->Initialise() &&
           Network::ms_pSingleton->Initialise();
}

void AppKernel::TerminateServices() {
    // Every service that exists is ended, whether or not start-up reached it.
    if (Network* network = Network::ms_pSingleton) network->Terminate();
    if (SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton) saveData->Terminate();
    if (Touch* touch = Touch::ms_pSingleton) touch->Terminate();
    if (Input* input = Input::ms_pSingleton) input->Terminate();
    if (TextureDecoder* decoder = TextureDecoder::ms_pSingleton) decoder->Terminate();
    // The glyph canvas goes before the graphics it draws through. This call has no guard, so it
    // also runs when start-up ended before Install.
    GraphicsGlyphCanvas::Uninstall();
    if (Graphics* graphics = Graphics::ms_pSingleton) graphics->Terminate();
}

void AppKernel::Run(AppModule* module) {
    m_module = module;
    // After a failed start the module gets neither Init nor Shutdown, so the two stay paired.
    if (!StartServices()) return;
    module->Init();
    CallbackMgr::ms_pSingleton->SetMainLoopStarted();
    // The quit flag is tested after the frame, so one frame runs even when Quit was called during
    // Init.
    do {
        RunFrame(module);
    } while (!m_quit);
    module->Shutdown();
    m_module = nullptr;
}

void AppKernel::RunFrame(AppModule* module) {
    const uint32_t start = kivKernelGetSystemTimeLow();
    // The workers' results are handed over at the task manager's and the save-data manager's
    // updates: on virtual frames each of them comes after the work given so far is done.
    const bool virtualFrames = AreFramesVirtual();
    // This wait is for work left from earlier, so that the task manager's update below finds it
    // done. The time spent waiting counts towards the frame time.
    if (virtualFrames) WaitForBackgroundWork(*module);
    Cpu::CacheWriteBackAll();
    Graphics::ms_pSingleton->BeginFrame();
    TaskManager::ms_pSingleton->Update();
    module->Run();
    // A Quit during the module's step or this update only sets a flag, so the frame is still ended
    // and the save-data update still runs.
    CallbackMgr::ms_pSingleton->Update();
    Graphics::ms_pSingleton->EndFrame();
    // The second wait covers work that module->Run has just given, ahead of the save-data update.
    // Frames that are not virtual skip both waits and take up results whenever they are ready.
    if (virtualFrames) WaitForBackgroundWork(*module);
    SaveDataMgr::ms_pSingleton->Update();
    const uint32_t end = kivKernelGetSystemTimeLow();
    // Scaled by a thousandth to give milliseconds: a difference of 16683 becomes 16.683. It is
    // stored last, so during a frame GetFrameTime still returns the previous frame's value.
    m_frameTime = float(Utils::CalcTimeDiff(start, end)) * 0.001f;
}
