// The archives kivlodex wrote at build time: the comic folder and its nested media archive
// mount from host0 and give every file back byte for byte; the UI archive built into the
// program mounts from memory, and is the very archive written as a file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Archive/Lodex.h"
#include "Archive/SyncLodexLoader.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "archive_test_data.h"
#include "engine_memory_fixture.h"

extern const unsigned char g_lodexUiArchive[];
extern const unsigned int g_lodexUiArchive_size;

using NUK::Lodex::Lodex;

namespace {

class BuiltArchiveTest : public archive_test::EngineMemoryFixture {
protected:
    // Every file under the folder loads from the archive as it is on disk.
    void ExpectFolder(LodexHandle& handle, const std::filesystem::path& folder) {
        kivlodex::Bytes manifest;
        int files = 0;
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
            if (!item.is_regular_file()) continue;
            std::string name = std::filesystem::relative(item.path(), folder).generic_string();
            SCOPED_TRACE(name);
            std::ifstream in(item.path(), std::ios::binary);
            kivlodex::Bytes expected{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
            unsigned size = 0;
            void* data = SyncLodexLoader::LoadHandle(handle, name.c_str(), &size, &allocator);
            ASSERT_NE(data, nullptr);
            EXPECT_TRUE(kivlodex::Bytes(static_cast<uint8_t*>(data),
                                        static_cast<uint8_t*>(data) + size) == expected);
            allocator.Free(data);
            ++files;
        }
        EXPECT_GT(files, 1);
    }

    // Mounts an archive of host0: on the streamer, which must outlive the handle.
    static int MountFile(const char* path, FsStreamer& file, LodexHandle& handle) {
        int size = 0;
        if (!file.Open(0, path, 1, &size)) return -1;
        Lodex::Request request(path, nullptr, 0);
        request.m_streamer = &file;
        return SyncLodexLoader::OpenArchive(request, handle);
    }

    Allocator allocator{"BuiltArchiveTest"};
};

TEST_F(BuiltArchiveTest, ComicFromHost0AndItsNestedMediaArchive) {
    FsStreamer file;
    LodexHandle comic;
    ASSERT_EQ(MountFile("lodex/comic.lodex", file, comic), SyncLodexLoader::kAllOk);
    ExpectFolder(comic, KIV_LODEX_DATA "/comic");
    Lodex::Request inner("media.lodex", nullptr, 0);
    inner.m_parent = comic;
    inner.m_streamer = &file;
    LodexHandle media;
    ASSERT_EQ(SyncLodexLoader::OpenArchive(inner, media), SyncLodexLoader::kAllOk);
    ExpectFolder(media, KIV_LODEX_DATA "/media");
}

TEST_F(BuiltArchiveTest, UiArchiveInsideTheProgramAndTheOtherLayout) {
    Lodex::Request request("ui", nullptr, 0);
    request.LoadFromMemory(const_cast<char*>(reinterpret_cast<const char*>(g_lodexUiArchive)),
                           g_lodexUiArchive_size);
    LodexHandle ui;
    ASSERT_EQ(SyncLodexLoader::OpenArchive(request, ui), SyncLodexLoader::kAllOk);
    ExpectFolder(ui, KIV_LODEX_DATA "/media");
    // The file packed in the same run is the same archive.
    std::ifstream in(KIV_LODEX_UI_ARCHIVE_FILE, std::ios::binary);
    const kivlodex::Bytes packed{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    EXPECT_TRUE(packed ==
                kivlodex::Bytes(g_lodexUiArchive, g_lodexUiArchive + g_lodexUiArchive_size));

    FsStreamer file;
    LodexHandle handle;
    ASSERT_EQ(MountFile("lodex/sorted-upper-v1.lodex", file, handle), SyncLodexLoader::kAllOk);
    EXPECT_TRUE(handle->GetParser()->isSorted());
    ExpectFolder(handle, KIV_LODEX_DATA "/comic");
    EXPECT_NE(handle->Contains("COMIC.BIN"), nullptr);
}

}  // namespace
