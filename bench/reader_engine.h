// The engine services a comic reader stands on, in the kernel's order, with the graphics started
// and the host's folder as the media's file server: for the benchmarks that open comics.
#pragma once

#include <memory>

#include "Archive/ArchiveManager.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Memory/MemManager.h"
#include "Os/Fs.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"

namespace kiv_bench {

// The program's pre-main steps the engine takes itself; a benchmark whose program already has a
// memory manager and the thread table leaves both out.
struct ReaderEngineSetup {
    bool ownMemoryManager = true;
    bool initialiseThreads = true;
};

struct ReaderEngine {
    explicit ReaderEngine(ReaderEngineSetup setup = {})
        : memory(setup.ownMemoryManager ? std::make_unique<MemManager>() : nullptr),
          preMain(PreMain(setup)) {
        ok = graphics.Initialise() && decoder.Initialise();
        servers.PushFileServerType(0);  // host0:
    }
    ~ReaderEngine() { graphics.Terminate(); }

    // As in the program's pre-main: the thread table and the file layer before any service that
    // starts a thread (the loaders) is made. A thread spawned before the table is laid out loses
    // its record, and with it every wake-up sent to it.
    static bool PreMain(ReaderEngineSetup setup) {
        if (setup.initialiseThreads) Thread::InitialiseEnvironment();
        return Fs::InitialiseEnvironment();
    }

    std::unique_ptr<MemManager> memory;  // first: every other service allocates from it
    bool preMain;                        // then the thread table, before the services below
    TextureCache cache;
    Graphics graphics;
    FileServerStack servers;
    FileManager files;
    SyncLoader sync;
    AsyncLoader async{&sync};
    ArchiveManager archives;
    ResourceManager resources;
    TextureDecoder decoder;
    TextureManager textures;
    bool ok = false;
};

}  // namespace kiv_bench
