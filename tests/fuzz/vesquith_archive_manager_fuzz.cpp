// Fuzz target of the archive manager's file path: any bytes as a packed archive file,
// registered and opened, its content opened, each known name loaded whole and as byte ranges,
// and each stored file read and sought through the archive streamer. The manager's queued
// requests run these same operations on its worker; here they run on the caller's thread.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Archive/ArchiveManager.h"
#include "Archive/SyncLodexStreamer.h"
#include "Fp/FwBaseAssert.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// The names the build's archives hold, and the nested one a book's content is.
constexpr const char* kNames[] = {"Comic.bin",     "metadata.xml",       "media.lodex",
                                  "media1.bin",    "sound.bin",          "pages/S0M0X0Y0.sdx1",
                                  "S0M0X0Y0.sdx1", "pages/S1M0X0Y0.sdx1"};
constexpr const char* kArchive = "fuzz_archive_manager/input.lodex";

bool Quiet(const char*, const char*, const char*, int) {
    return false;
}

struct Engine {
    MemManager memory;
    FileServerStack servers;
    FileManager files;
    SyncLoader loader;
    ResourceManager resources;
    ArchiveManager archives;
    std::filesystem::path file;
};

Engine* TheEngine() {
    static Engine* engine = [] {
        FwBaseAssertCtrl::ms_pHandler = Quiet;
        auto* made = new Engine;
        made->servers.PushFileServerType(0);  // host0:
        const char* root = std::getenv("KIV_ROOT");
        made->file = std::filesystem::path(root ? root : ".") / "host0" / kArchive;
        std::filesystem::create_directories(made->file.parent_path());
        return made;
    }();
    return engine;
}

void ReadStored(int id, const char* name) {
    SyncLodexStreamer streamer;
    streamer.SetArchiveId(id);
    int size = 0;
    if (!streamer.Open(-1, name, 0, &size)) return;
    std::vector<uint8_t> buffer(4096);
    for (int reads = 0; reads < 4 && streamer.Read(buffer.data(), int(buffer.size())) > 0;
         ++reads) {
    }
    streamer.Seek(-16, IStreamer::kSeekEnd);
    streamer.Read(buffer.data(), 16);
    streamer.Seek(size / 2, IStreamer::kSeekBegin);
    if (streamer.Read(buffer.data(), 16) > 16) __builtin_trap();
    streamer.Close();
}

void LoadAll(ArchiveManager& archives, int id, Allocator& allocator) {
    for (const char* name : kNames) {
        unsigned size = 0;
        if (void* file = archives.LoadFile(id, name, &size, &allocator)) allocator.Free(file);
        ReadStored(id, name);
    }
    for (unsigned offset : {0u, 16u, 4096u}) {
        unsigned size = 64;
        if (void* part = archives.LoadData(id, size, offset, IStreamer::kSeekBegin, &allocator))
            allocator.Free(part);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!Thread::InitialiseEnvironment()) __builtin_trap();
    TheEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = *TheEngine();
    std::ofstream(engine.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    ArchiveManager& archives = engine.archives;
    Allocator allocator("fuzz");
    int id = archives.Register(0, kArchive, nullptr, true);
    if (id <= 0) return 0;
    LoadAll(archives, id, allocator);
    int content = archives.OpenContent(id, nullptr);
    if (content > 0) {
        LoadAll(archives, content, allocator);
        archives.CloseContent(content);
    }
    archives.CloseArchive(id);
    archives.Unregister(id);
    return 0;
}
