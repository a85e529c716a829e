// A fixture with the engine services the archive manager stands on, and packed archives built
// into a device folder of the run root.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Archive/ArchiveManager.h"
#include "Fp/FwMem.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "common/device_folder.h"
#include "lodex_writer.h"
#include "vesquith/archive/engine_memory_fixture.h"

namespace archive_manager_test {

inline kivlodex::Bytes Pattern(size_t size, unsigned seed) {
    kivlodex::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t((i * 31 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

inline kivlodex::Bytes Pack(const std::vector<kivlodex::File>& files) {
    kivlodex::Bytes archive;
    std::string error;
    EXPECT_TRUE(kivlodex::Write(files, kivlodex::Options{}, &archive, &error)) << error;
    return archive;
}

// "stored.bin" (3,000 bytes, uncompressed) and "packed.bin" (5,000 bytes, compressed); with
// content, also a stored "media.lodex" holding "inner.bin".
inline kivlodex::Bytes ComicArchive(bool withContent) {
    std::vector<kivlodex::File> files = {{"stored.bin", Pattern(3000, 1), true},
                                         {"packed.bin", kivlodex::Bytes(5000, 'p'), false}};
    if (withContent)
        files.push_back({"media.lodex", Pack({{"inner.bin", Pattern(700, 2), false}}), true});
    return Pack(files);
}

class ArchiveFixture : public archive_test::EngineMemoryFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Thread::InitialiseEnvironment()); }
    void SetUp() override {
        servers.PushFileServerType(0);  // host0:
        manager = std::make_unique<ArchiveManager>();
    }
    void TearDown() override {
        manager.reset();
        EngineMemoryFixture::TearDown();
    }
    // The path relative to host0: of a file written into the folder.
    std::string Write(const std::string& name, const kivlodex::Bytes& bytes) {
        std::string device = folder.Write(name, std::string(bytes.begin(), bytes.end()));
        return device.substr(device.find(':') + 1);
    }

    FileServerStack servers;
    FileManager files;
    SyncLoader loader;
    ResourceManager resources;
    kivtest::DeviceFolder folder{"archivemgr"};
    std::unique_ptr<ArchiveManager> manager;
};

}  // namespace archive_manager_test
