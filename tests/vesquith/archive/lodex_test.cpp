// Mounted packed archives: mounting from memory, from a file, cached and nested; whole-file
// loads block by block; damaged archives; handles shared across threads.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Archive/Lodex.h"
#include "Archive/SyncLodexLoader.h"
#include "Fp/FwBaseAssert.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "archive_test_data.h"
#include "common/device_folder.h"
#include "engine_memory_fixture.h"

// The program's C-heap size setting, which the memory manager reads.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;  // shared by the test program

using archive_test::Noise;
using archive_test::Text;
using NUK::Lodex::Lodex;

namespace {

// Filled by RecordReport() and emptied in SetUp(). A test that loops over cases clears it itself
// when each case must be judged alone.
std::vector<std::string> g_reports;

// Stores the condition, then a space and the message if there is one, so Reported() can match
// either part.
bool RecordReport(const char* condition, const char* message, const char*, int) {
    g_reports.push_back(std::string(condition) + (message ? std::string(" ") + message : ""));
    return false;
}

// Matches any part of a report, so callers need not repeat the whole text.
bool Reported(const std::string& text) {
    for (const std::string& report : g_reports)
        if (report.find(text) != std::string::npos) return true;
    return false;
}

// A comic as a folder would give it: tiles, metadata, an empty file, a nested archive.
std::vector<kivlodex::File> Comic() {
    // The third field stores the nested archive uncompressed, which mounting it in place requires.
    // Tests refer to these files by position: index 2 is the noise tile and index 4 this archive.
    std::vector<kivlodex::File> inner = {{"page.sdx1", Text(70000, 5)}, {"note.txt", Noise(300)}};
    kivlodex::File media{"media.lodex", archive_test::Archive(inner), true};
    return {{"Comic.bin", Text(200000, 3)},
            {"metadata.xml", Text(900, 4)},
            {"S0M0X0Y0.sdx1", Noise(50000)},
            {"empty", {}},
            media,
            {"tail.bin", Text(140000, 6)}};
}

class LodexTest : public archive_test::EngineMemoryFixture {
protected:
    void SetUp() override {
        g_reports.clear();
        FwBaseAssertCtrl::ms_pHandler = RecordReport;
    }
    // The handler is global and goes back to the default before the base class takes down the
    // memory manager. The base call must stay, since this override replaces it.
    void TearDown() override {
        FwBaseAssertCtrl::ms_pHandler = FwBaseAssertCtrl::DefaultHandler;
        EngineMemoryFixture::TearDown();
    }

    // The request is given the vector's own storage, so callers keep the bytes alive and unchanged
    // for as long as the handle is in use.
    int MountMemory(kivlodex::Bytes& bytes, LodexHandle& handle) {
        Lodex::Request request("comic.lodex", nullptr, 0);
        request.LoadFromMemory(reinterpret_cast<char*>(bytes.data()), unsigned(bytes.size()));
        return SyncLodexLoader::OpenArchive(request, handle);
    }

    // Loads a file; the buffer is checked and freed, its bytes returned.
    bool LoadBytes(LodexHandle& handle, const std::string& name, kivlodex::Bytes* out,
                   bool* found = nullptr) {
        // Starts at a value no failed load may leave behind: when null is returned, the size must
        // have been set to 0.
        unsigned size = 7;
        bool present = false;
        void* data = handle->Load(handle->GetStreamer(), name.c_str(), &allocator, &size, &present);
        if (found) *found = present;
        if (!data) {
            EXPECT_EQ(size, 0u);
            return false;
        }
        // Loaded buffers start on a 64-byte boundary, whatever the size of the file.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 64, 0u);
        out->assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        // The bytes were copied out above, and the buffer goes back to the allocator that was
        // passed to Load().
        allocator.Free(data);
        return true;
    }

    Allocator allocator{"LodexTest"};
};

// Takes LoadBytes as a member pointer because it is protected in LodexTest and a free function
// cannot name it. The using declaration in LodexLoadTest makes it reachable, and the pointer still
// has the LodexTest type.
void ExpectEveryFile(LodexHandle& handle, const std::vector<kivlodex::File>& files, LodexTest* test,
                     bool (LodexTest::*load)(LodexHandle&, const std::string&, kivlodex::Bytes*,
                                             bool*)) {
    std::string names;
    for (const kivlodex::File& file : files) {
        SCOPED_TRACE(file.name);
        names += file.name + "\n";
        kivlodex::Bytes bytes;
        bool found = false;
        bool loaded = (test->*load)(handle, file.name, &bytes, &found);
        EXPECT_TRUE(found);
        // An empty file is found but gives no data, so found and loaded differ for it.
        EXPECT_EQ(loaded, !file.bytes.empty());
        if (loaded) {
            EXPECT_TRUE(bytes == file.bytes);
        }
    }
    // Starts true so that the load has to clear it; in the loop above it starts false and has to
    // be set.
    bool found = true;
    kivlodex::Bytes bytes;
    EXPECT_FALSE((test->*load)(handle, "missing.bin", &bytes, &found));
    EXPECT_FALSE(found);
}

class LodexLoadTest : public LodexTest {
public:
    using LodexTest::LoadBytes;
};

TEST_F(LodexLoadTest, ComicMountsFromMemoryFromAFileAndCachedAndGivesEveryFileBack) {
    std::vector<kivlodex::File> files = Comic();
    kivlodex::Bytes bytes = archive_test::Archive(files);
    kivtest::DeviceFolder folder("lodex");
    std::string device = folder.Write("comic.lodex", std::string(bytes.begin(), bytes.end()));
    // Drops the device name and its colon, since Open() gets the device apart from the path.
    // Without a colon, npos + 1 wraps to 0 and the whole string is kept.
    std::string path = device.substr(device.find(':') + 1);
    struct Case {
        const char* how;
        bool fromFile, cached;
    } cases[] = {{"memory", false, false}, {"file", true, false}, {"cached file", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared before the handle, so the streamer is destroyed after the archive that reads
        // through it.
        FsStreamer file;
        LodexHandle handle;
        if (c.fromFile) {
            int size = 0;
            ASSERT_TRUE(file.Open(0, path.c_str(), 1, &size));
            ASSERT_EQ(size_t(size), bytes.size());
            Lodex::Request request("host0:comic.lodex", nullptr, 0);
            request.m_streamer = &file;
            // Must be asked for on the request before mounting; the copy is taken from the media
            // cache pool.
            if (c.cached) request.CacheArchive(manager->GetMediaCachePool());
            ASSERT_EQ(SyncLodexLoader::OpenArchive(request, handle), SyncLodexLoader::kAllOk);
            EXPECT_EQ(handle->IsCached(), c.cached);
            if (c.cached) file.Close();  // every read now comes from the copy
        } else {
            ASSERT_EQ(MountMemory(bytes, handle), SyncLodexLoader::kAllOk);
        }
        // The request is gone by now, so the count of 1 shows that mounting left no stray
        // reference behind.
        EXPECT_EQ(handle.UseCount(), 1);
        ExpectEveryFile(handle, files, this, &LodexLoadTest::LoadBytes);
        kivlodex::Bytes manifest;
        unsigned size = 0;
        void* data = SyncLodexLoader::LoadHandle(handle, "Comic.bin", &size, &allocator);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(size, 200000u);
        allocator.Free(data);
        unsigned stored = 0, offset = 0;
        EXPECT_TRUE(SyncLodexLoader::GetFileInfo(handle, "S0M0X0Y0.sdx1", stored, offset));
        EXPECT_EQ(stored, 50000u);
        // The offset counts from the start of the archive, and noise does not compress, so the
        // 50000 stored bytes equal the source and can be compared in place.
        EXPECT_EQ(0, std::memcmp(&bytes[offset], files[2].bytes.data(), 50000));
        // An empty file has no stored bytes to point at, so there is no info to give even though
        // the name exists.
        EXPECT_FALSE(SyncLodexLoader::GetFileInfo(handle, "empty", stored, offset));
        EXPECT_FALSE(SyncLodexLoader::GetFileInfo(LodexHandle(), "Comic.bin", stored, offset));
        EXPECT_EQ(SyncLodexLoader::LoadHandle(LodexHandle(), "Comic.bin", &size, &allocator),
                  nullptr);
    }
    // Sound archives must mount and load without a single assertion report, in all three ways.
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(LodexLoadTest, HundredThousandByteFileAndBufferSizes) {
    kivlodex::Bytes content = Text(100000);
    kivlodex::Layout layout;
    // The first entry is the manifest, with an all-zero digest; named files follow it.
    layout.entries.push_back({kivlodex::Digest{}, 0, 0, 0});
    layout.entries.push_back({kivlodex::NameDigest("big.bin", false), 0, 100000, 0});
    // The stored size of each block. The file splits at 65536, leaving 100000 - 65536 = 34464
    // bytes for the second block.
    layout.table = {30000, 34464};
    // The first block is compressed and padded to the 30000 bytes the table claims. The second is
    // appended raw, its stored size equal to the bytes it holds.
    layout.data = kivlodex::PaddedBlock(kivlodex::ZlibBlock(content.data(), 65536), 30000);
    layout.data.insert(layout.data.end(), content.begin() + 65536, content.end());
    kivlodex::Bytes bytes = kivlodex::Serialize(layout);
    LodexHandle handle;
    ASSERT_EQ(MountMemory(bytes, handle), SyncLodexLoader::kAllOk);
    unsigned stored = 0, offset = 0;
    ASSERT_TRUE(handle->GetFileInfo("big.bin", stored, offset));
    // 30000 + 34464 = 64464, the stored size and not the 100000 bytes of the content.
    EXPECT_EQ(stored, 64464u);
    unsigned blocks = 0, largest = 0;
    EXPECT_EQ(handle->CalcCompressedFileSize(handle->Contains("big.bin"), &blocks, &largest),
              64464u);
    EXPECT_EQ(blocks, 2u);
    // The raw second block is larger than the compressed first one, so the maximum is not simply
    // that of the first block.
    EXPECT_EQ(largest, 34464u);
    kivlodex::Bytes loaded;
    ASSERT_TRUE(LoadBytes(handle, "big.bin", &loaded));
    EXPECT_TRUE(loaded == content);
    struct Size {
        int size;
        unsigned buffer;
    } sizes[] = {{0, 0}, {1, 64}, {64, 64}, {65, 128}, {100000, 100032}};
    // Sizes round up to a multiple of 64: 65 becomes 128, 100000 becomes 1563 * 64 = 100032, and 0
    // stays 0.
    for (const Size& s : sizes)
        EXPECT_EQ(Lodex::GetUncompressBufferSize(s.size), s.buffer) << s.size;
}

TEST_F(LodexLoadTest, DamagedArchivesFailCleanly) {
    std::vector<kivlodex::File> files = {{"a.bin", Text(150000, 8)},
                                         {"b.bin", Text(2000, 9)},
                                         {"far.bin", archive_test::FarRepeat()}};
    struct Case {
        const char* damage;
        bool mounts;
        const char* failing;  // the file that no longer loads, or null
        const char* report;   // a report expected on the way, or null
    } cases[] = {
        {"bad-magic", false, nullptr, nullptr},
        {"version-2", false, nullptr, nullptr},
        {"version-4", false, nullptr, nullptr},
        {"toc-length-32", false, nullptr, nullptr},
        {"block-size-255", false, nullptr, nullptr},
        {"not-zlib", false, nullptr, nullptr},
        {"no-manifest", false, nullptr, nullptr},
        {"short-toc", false, nullptr, nullptr},
        {"count-overflow", false, nullptr, nullptr},
        {"bad-indices", true, "a.bin", nullptr},
        {"bad-deflate", true, "a.bin", "ret == 0"},
        {"stored-mid-file", true, "a.bin", "isBlockCompressed"},
        {"size-40bit", true, "a.bin", nullptr},
        {"twin-digests", true, "far.bin", nullptr},  // its digest now names b.bin
        {"window-32k", true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Cleared for each case, so a report from an earlier kind of damage cannot satisfy this
        // one.
        g_reports.clear();
        kivlodex::Options options;
        options.damage = c.damage;
        kivlodex::Bytes bytes = archive_test::Archive(files, options);
        LodexHandle handle;
        int result = MountMemory(bytes, handle);
        EXPECT_EQ(result, c.mounts ? SyncLodexLoader::kAllOk : SyncLodexLoader::kCorrupted);
        if (!c.mounts) {
            // A refused mount leaves the handle empty, and there is nothing to load from it.
            EXPECT_TRUE(handle.IsEmpty());
            continue;
        }
        for (const kivlodex::File& file : files) {
            SCOPED_TRACE(file.name);
            kivlodex::Bytes loaded;
            bool ok = LoadBytes(handle, file.name, &loaded);
            bool damaged = c.failing && file.name == c.failing;
            // A load may succeed and still give the wrong bytes, as when a digest names another
            // file, so both success and content decide. Files the damage does not touch must still
            // come back whole.
            EXPECT_EQ(ok && loaded == file.bytes, !damaged);
        }
        if (c.report) {
            EXPECT_TRUE(Reported(c.report));
        }
    }
}

TEST_F(LodexLoadTest, TruncatedArchivesLoadNothingPastTheirEnd) {
    std::vector<kivlodex::File> files = {{"a.bin", Text(150000, 8)}, {"b.bin", Noise(3000)}};
    kivlodex::Bytes whole = archive_test::Archive(files);
    // The last block ends the archive and is shorter than the largest: it still loads.
    {
        LodexHandle handle;
        ASSERT_EQ(MountMemory(whole, handle), SyncLodexLoader::kAllOk);
        kivlodex::Bytes loaded;
        EXPECT_TRUE(LoadBytes(handle, "a.bin", &loaded) && loaded == files[0].bytes);
    }
    // Each value is the number of bytes kept. The last two cuts fall inside b.bin, whose 3000
    // bytes of noise end the archive, so even one missing byte must stop it loading.
    for (size_t cut : {size_t(10), whole.size() / 2, whole.size() - 1000, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        kivlodex::Bytes bytes(whole.begin(), whole.begin() + cut);
        LodexHandle handle;
        // Refusing to mount is a fair answer to a cut archive; the checks below apply when it does
        // mount.
        if (MountMemory(bytes, handle) != SyncLodexLoader::kAllOk) continue;
        kivlodex::Bytes loaded;
        EXPECT_FALSE(LoadBytes(handle, "b.bin", &loaded));
        // True for the 10-byte and the half-length cuts, which reach into a.bin too. For the later
        // cuts nothing is claimed about a.bin.
        if (cut < whole.size() / 2 + 1) {
            EXPECT_FALSE(LoadBytes(handle, "a.bin", &loaded));
        }
    }
}

// Counts the allocations asked of it.
class CountingAllocator : public Allocator {
public:
    void* Alloc(int size, int alignment) override {
        // Counted before the call is passed on, so an allocation that fails is seen as well.
        ++count;
        return Allocator::Alloc(size, alignment);
    }
    int count = 0;
};

TEST_F(LodexLoadTest, ImpossibleClaimsAreRefusedBeforeAnyAllocation) {
    kivlodex::Bytes content = Text(1000);
    kivlodex::Bytes block = kivlodex::ZlibBlock(content.data(), content.size());
    struct Case {
        const char* what;
        uint64_t size;  // the size the entry claims
        size_t cut;     // bytes cut from the archive's end
    } cases[] = {{"more than its blocks hold", 3000000, 0},
                 {"blocks past the end of the stream", 1000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kivlodex::Layout layout;
        layout.blockSize = 65536;
        layout.entries.push_back({kivlodex::Digest{}, 0, 0, 0});
        layout.entries.push_back({kivlodex::NameDigest("f", false), 0, c.size, 0});
        // The table holds one block, which can give at most 65536 bytes, while a claim of 3000000
        // would need 46 of them.
        layout.table = {block.size()};
        layout.data = block;
        kivlodex::Bytes bytes = kivlodex::Serialize(layout);
        // With 10 bytes cut, the last block's table size reaches past the end of the stream, while
        // the table of contents stays whole.
        bytes.resize(bytes.size() - c.cut);
        LodexHandle handle;
        // Both archives still mount: the false claim is found when the file is loaded.
        ASSERT_EQ(MountMemory(bytes, handle), SyncLodexLoader::kAllOk);
        CountingAllocator counting;
        unsigned size = 5;
        bool found = false;
        EXPECT_EQ(handle->Load(handle->GetStreamer(), "f", &counting, &size, &found), nullptr);
        // The name exists, so found is true although the load is refused; callers can tell this
        // from a missing file.
        EXPECT_TRUE(found);
        EXPECT_EQ(size, 0u);
        // The sizes must be checked before a buffer is asked for, or a damaged entry could claim
        // any amount of memory.
        EXPECT_EQ(counting.count, 0);
    }
}

TEST_F(LodexLoadTest, NestedArchivesStoredOrCompressed) {
    std::vector<kivlodex::File> files = Comic();
    // The same contents as the nested archive in Comic(), built again so the child's files can be
    // compared.
    std::vector<kivlodex::File> inner = {{"page.sdx1", Text(70000, 5)}, {"note.txt", Noise(300)}};
    kivlodex::Bytes bytes = archive_test::Archive(files);
    LodexHandle parent;
    ASSERT_EQ(MountMemory(bytes, parent), SyncLodexLoader::kAllOk);
    {
        LodexHandle child;
        Lodex::Request request("media.lodex", nullptr, 0);
        request.m_parent = parent;
        // The child has no stream of its own and reads through its parent's.
        request.m_streamer = parent->GetStreamer();
        ASSERT_EQ(SyncLodexLoader::OpenArchive(request, child), SyncLodexLoader::kAllOk);
        EXPECT_EQ(parent->GetNumChildren(), 1);
        unsigned stored = 0, offset = 0;
        ASSERT_TRUE(parent->GetFileInfo("media.lodex", stored, offset));
        // The parent is at the top, so the child's offset is simply where media.lodex starts
        // inside it.
        EXPECT_EQ(child->GetOffsetFromUltimateParent(), offset);
        ExpectEveryFile(child, inner, this, &LodexLoadTest::LoadBytes);
        LodexHandle top = child->GetHandleToUltimateParent();
        EXPECT_EQ(top.Get(), parent.Get());
        EXPECT_EQ(parent.UseCount(), 4);  // parent, request, child, top
        // The child keeps its parent mounted.
        request.m_parent.Release();
        top.Release();
        // An archive without a parent is its own ultimate parent.
        LodexHandle self = parent->GetHandleToUltimateParent();
        EXPECT_EQ(self.Get(), parent.Get());
    }
    EXPECT_EQ(parent->GetNumChildren(), 0);
    // Leaving the scope destroyed the child and the other handles, so only the parent's own
    // reference is left.
    EXPECT_EQ(parent.UseCount(), 1);
    // A compressed inner archive cannot be mounted.
    files[4].store = false;
    // Text compresses, so with store off this entry is written as compressed blocks. It is refused
    // for that before its contents matter.
    files[4].bytes = Text(5000);
    kivlodex::Bytes packed = archive_test::Archive(files);
    LodexHandle packedParent, child;
    ASSERT_EQ(MountMemory(packed, packedParent), SyncLodexLoader::kAllOk);
    Lodex::Request request("media.lodex", nullptr, 0);
    request.m_parent = packedParent;
    request.m_streamer = packedParent->GetStreamer();
    // A child reads its parent's bytes in place by offset, which works only if they are stored as
    // they are.
    EXPECT_EQ(SyncLodexLoader::OpenArchive(request, child), SyncLodexLoader::kCorrupted);
    EXPECT_TRUE(Reported("Lodex within a lodex must be uncompressed (media.lodex)"));
    Lodex::Request missing("absent.lodex", nullptr, 0);
    missing.m_parent = packedParent;
    missing.m_streamer = packedParent->GetStreamer();
    EXPECT_EQ(SyncLodexLoader::OpenArchive(missing, child), SyncLodexLoader::kCorrupted);
    // Neither failed mount may leave itself counted as a child.
    EXPECT_EQ(packedParent->GetNumChildren(), 0);
}

TEST_F(LodexLoadTest, HandlesOnEightThreadsAndTheLastReleaseFreesTheArchive) {
    kivlodex::Bytes bytes = archive_test::Archive({{"x", Text(1000)}});
    // Mounting and releasing gives every block back to the pool.
    auto mountAndRelease = [&] {
        LodexHandle handle;
        ASSERT_EQ(MountMemory(bytes, handle), SyncLodexLoader::kAllOk);
    };
    mountAndRelease();
    // Measured after one full round, so anything set up on first use is not taken for a leak.
    unsigned before = manager->GetFreeSize(manager->GetUiPool());
    mountAndRelease();
    EXPECT_EQ(manager->GetFreeSize(manager->GetUiPool()), before);
    {
        LodexHandle handle;
        ASSERT_EQ(MountMemory(bytes, handle), SyncLodexLoader::kAllOk);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([handle] {
                // Each thread captures its own copy of the handle. Every round adds two references
                // and drops them, 40000 rounds over the eight threads, so a count that was not
                // atomic would drift.
                for (int i = 0; i < 5000; ++i) {
                    LodexHandle copy(handle);
                    LodexHandle other;
                    other = copy;
                }
            });
        for (std::thread& thread : threads) thread.join();
        // The threads' captured copies are gone once they are joined, which leaves this handle
        // alone.
        EXPECT_EQ(handle.UseCount(), 1);
    }
    EXPECT_EQ(manager->GetFreeSize(manager->GetUiPool()), before);
}

}  // namespace
