// File-system wrapper, file servers and streamers over files in the run root.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Fp/FwBaseAssert.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"
#include "Os/Fs.h"
#include "device_folder.h"

namespace {

int g_asserts = 0;
bool CountAssert(const char*, const char*, const char*, int) {
    ++g_asserts;
    return false;  // go on after the check
}

TEST(FsTest, FlagTablesMapToThePlatform) {
    struct Row {
        unsigned flags;
        int platform, mode;
    } rows[] = {{1, 0x0001, 0},
                {2 | 16 | 32, 0x0602, 0x1C0},
                {4, 0x0003, 0},
                {8 | 2, 0x0102, 0},
                {64 | 16 | 2, 0x0A02, 0x1C0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        EXPECT_EQ(Fs::PlatformOpenFlags(row.flags), row.platform);
        EXPECT_EQ(Fs::PlatformOpenMode(row.flags), row.mode);
    }
    FsStreamer streamer;
    const int streamerFlags[][2] = {{2, 50},        {6, 22}, {10, 114}, {1, 1},
                                    {1 | 2 | 8, 1}, {0, 34}, {8, 98}};
    for (const auto& [flags, wrapper] : streamerFlags)
        EXPECT_EQ(streamer.ConvertOpenFlags(flags), wrapper) << flags;
    EXPECT_EQ(streamer.ConvertSeekFlags(IStreamer::kSeekBegin), 1);
    EXPECT_EQ(streamer.ConvertSeekFlags(IStreamer::kSeekCurrent), 2);
    EXPECT_EQ(streamer.ConvertSeekFlags(IStreamer::kSeekEnd), 4);
    EXPECT_EQ(streamer.ConvertSeekFlags(IStreamer::SeekMode(7)), 0);
    EXPECT_EQ(Fs::AsyncOpen("host0:x", 1), -1);
}

TEST(FsTest, ReadsLoopToTheEndWritesFailWhenNothingIsAcceptedAndStatsKnowKinds) {
    kivtest::DeviceFolder folder("fs");
    const std::string path = folder.Write("sixty.bin", std::string(60, 'x'));
    int handle = Fs::Open(path.c_str(), Fs::kRead);
    ASSERT_TRUE(Fs::IsValidHandle(handle));
    char buffer[100];
    unsigned count = 77;
    EXPECT_TRUE(Fs::Read(handle, buffer, 0, count));
    EXPECT_EQ(count, 77u);
    EXPECT_TRUE(Fs::Read(handle, buffer, 100, count));
    EXPECT_EQ(count, 60u);
    unsigned position = 5;
    EXPECT_TRUE(Fs::Seek(handle, -10, Fs::kFromEnd, position));
    EXPECT_EQ(position, 50u);
    EXPECT_FALSE(Fs::Seek(handle, -100, Fs::kFromCurrent, position));
    EXPECT_EQ(position, 0u);
    // The file is open for reading only: a write is refused instead of accepting 0 bytes.
    unsigned written = 9;
    EXPECT_FALSE(Fs::Write(handle, buffer, 10, written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(Fs::Close(handle));
    EXPECT_EQ(handle, -1);
    EXPECT_FALSE(Fs::Read(handle, buffer, 1, count));

    Fs::FileStat stat{};
    ASSERT_TRUE(Fs::GetFileStat(path.c_str(), stat));
    EXPECT_EQ(stat.mode & 0x1000u, 0x1000u);
    EXPECT_EQ(stat.size, 60u);
    EXPECT_GT(stat.modificationTime, 1000000000);
    const std::string dir = folder.Path("sub");
    EXPECT_TRUE(Fs::MakeDir(dir.c_str(), 0777));
    EXPECT_TRUE(Fs::MakeDir(dir.c_str(), 0777));  // exists already
    ASSERT_TRUE(Fs::GetFileStat(dir.c_str(), stat));
    EXPECT_EQ(stat.mode & 0x2000u, 0x2000u);
    Fs::FileStat untouched{123, 0, 0, 0, 0};
    EXPECT_FALSE(Fs::GetFileStat(folder.Path("missing").c_str(), untouched));
    EXPECT_EQ(untouched.mode, 123u);

    int listing = Fs::OpenDir(("host0:" + folder.Name()).c_str());
    ASSERT_TRUE(Fs::IsValidHandle(listing));
    Fs::DirEntry entry;
    int entries = 0;
    while (Fs::ReadDir(listing, entry)) ++entries;
    EXPECT_GE(entries, 2);
    EXPECT_TRUE(Fs::CloseDir(listing));
    EXPECT_TRUE(Fs::Rename(path.c_str(), folder.Path("renamed.bin").c_str()));
    EXPECT_TRUE(Fs::Remove(folder.Path("renamed.bin").c_str()));
}

TEST(FsTest, PathsOutsideTheDeviceAreNeverFound) {
    for (const char* path : {"../../x", "/etc/passwd", "../../../etc/passwd"}) {
        SCOPED_TRACE(path);
        FsStreamer streamer;
        int size = 5;
        EXPECT_FALSE(streamer.Open(2, path, 1, &size));
        EXPECT_EQ(size, 0);
    }
}

TEST(FileServerStackTest, PushesPopsAndRefusesTypesWithoutPrefix) {
    FwBaseAssertCtrl::ms_pHandler = CountAssert;
    g_asserts = 0;
    FileServerStack stack;
    EXPECT_EQ(FileServerStack::ms_pSingleton, &stack);
    EXPECT_EQ(stack.GetFileServerType(), -1);
    EXPECT_FALSE(stack.PopFileServerType());  // the last entry stays
    for (int type : {2, 5, 3, 1}) EXPECT_TRUE(stack.PushFileServerType(type));
    EXPECT_FALSE(stack.PushFileServerType(0));  // a sixth
    EXPECT_EQ(stack.GetFileServerType(), 1);
    EXPECT_TRUE(stack.PopFileServerType());
    EXPECT_STREQ(stack.GetFileServerString(), "memory");
    EXPECT_EQ(g_asserts, 2);
    char path[64];
    EXPECT_TRUE(FileServerStack::GetFullPath(path, 5, "save.dat"));
    EXPECT_STREQ(path, "savedata0:save.dat");
    EXPECT_EQ(FileServerStack::GetFullPathLength(3, "a.lodex"), 13u);
    EXPECT_FALSE(FileServerStack::GetFullPath(path, -1, "x"));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(FileServerStack::GetString(6), nullptr);
    EXPECT_EQ(g_asserts, 4);
    FwBaseAssertCtrl::ms_pHandler = FwBaseAssertCtrl::DefaultHandler;
}

TEST(StreamerTest, FileStreamerKnowsItsSizeAndKeepsItsPosition) {
    kivtest::DeviceFolder folder("streamer");
    folder.Write("hundred.bin", std::string(100, 'h'));
    FsStreamer streamer;
    int size = 0;
    ASSERT_TRUE(streamer.Open(2, (folder.Name() + "/hundred.bin").c_str(), 1, &size));
    EXPECT_EQ(size, 100);
    char buffer[40];
    EXPECT_EQ(streamer.Read(buffer, 30), 30);
    EXPECT_TRUE(streamer.RetrieveFileSize());
    EXPECT_EQ(streamer.GetFileSize(), 100u);
    EXPECT_EQ(streamer.Tell(), 30);
    EXPECT_EQ(streamer.Read(buffer, -5), 0);
    EXPECT_EQ(streamer.Seek(-10, IStreamer::kSeekEnd), 90);
    EXPECT_EQ(streamer.Read(buffer, 40), 10);
    streamer.Close();
    EXPECT_FALSE(streamer.IsOpen());
    FsStreamer writer;
    ASSERT_TRUE(writer.Open(2, (folder.Name() + "/out.bin").c_str(), 2, nullptr));
    EXPECT_EQ(writer.Write("abc", 3), 3);
    EXPECT_EQ(writer.Write("abc", -1), 0);
    FsStreamer missing;
    EXPECT_FALSE(missing.Open(2, (folder.Name() + "/none.bin").c_str(), 1, &size));
    EXPECT_EQ(size, 0);
}

TEST(StreamerTest, MemoryStreamerSeeksAndTransfersInsideItsBuffer) {
    char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryStreamer s;
    EXPECT_FALSE(s.IsOpen());
    ASSERT_TRUE(s.Open(bytes, sizeof bytes));
    struct Row {
        int offset;
        IStreamer::SeekMode mode;
        int result, read;
    } rows[] = {{0, IStreamer::kSeekEnd, 9, 1},         {10, IStreamer::kSeekBegin, -1, 0},
                {-1, IStreamer::kSeekBegin, -1, 0},     {4, IStreamer::kSeekBegin, 4, 6},
                {2, IStreamer::kSeekCurrent, 6, 4},     {INT32_MAX, IStreamer::kSeekCurrent, -1, 0},
                {INT32_MIN, IStreamer::kSeekEnd, -1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        if (row.mode == IStreamer::kSeekCurrent) s.Seek(0, IStreamer::kSeekBegin);
        if (row.mode == IStreamer::kSeekCurrent && row.offset == 2)
            s.Seek(4, IStreamer::kSeekBegin);
        EXPECT_EQ(s.Seek(row.offset, row.mode), row.result);
        char out[16];
        EXPECT_EQ(s.Read(out, 16), row.read);
    }
    s.Seek(0, IStreamer::kSeekBegin);
    char all[10];
    EXPECT_EQ(s.Read(all, 10), 10);
    EXPECT_EQ(s.Tell(), -1);  // position 10 lies outside
    s.Seek(8, IStreamer::kSeekBegin);
    EXPECT_EQ(s.Write("xyz", 3), 2);  // never grows
    EXPECT_EQ(bytes[9], 'y');
    EXPECT_EQ(s.Read(all, -3), 0);
    EXPECT_FALSE(s.Open(2, "x", 1, nullptr));
    s.Close();
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.GetFileSize(), 0u);
}

}  // namespace

#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Os/DateTime.h"

namespace {

TEST(FileManagerTest, AnswersOnTheCurrentServerAndKnowsTypesByExtension) {
    kivtest::DeviceFolder folder("files");
    folder.Write("a.lodex", "12345");
    FileServerStack stack;
    FileManager files;
    const std::string a = folder.Name() + "/a.lodex";
    EXPECT_FALSE(files.FileExists(a.c_str()));  // no server yet
    stack.PushFileServerType(2);
    EXPECT_TRUE(files.FileExists(a.c_str()));
    unsigned size = 9;
    EXPECT_TRUE(files.GetFileSize(a.c_str(), &size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(files.GetFileSize((folder.Name() + "/none").c_str(), &size));
    EXPECT_EQ(size, 0u);
    DateTime modified;
    EXPECT_TRUE(files.GetFileDateModified(a.c_str(), &modified));
    EXPECT_GT(modified.m_year, 2000);
    struct Row {
        const char* path;
        bool lodex;
    } rows[] = {
        {"comics/a.LODEX", true}, {"a.tar.lodex", true}, {"comics/a", false}, {"x.lodexx", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(files.IsLodexFile(row.path), row.lodex);
    }
    EXPECT_TRUE(files.IsMnbBookFileFs(3, "Book.MP4"));
    EXPECT_TRUE(files.IsLodexFileFs(3, "Ui.lodex"));
    const std::string sub = folder.Name() + "/sub";
    EXPECT_TRUE(files.MakeDir(sub.c_str()));
    EXPECT_TRUE(files.Rename(a.c_str(), (folder.Name() + "/b.lodex").c_str()));
    EXPECT_TRUE(files.Delete((folder.Name() + "/b.lodex").c_str()));
    EXPECT_FALSE(files.FileExistsFs(-1, a.c_str()));
}

TEST(DirParserTest, FiltersDotEntriesAndStartsAtAnIndex) {
    kivtest::DeviceFolder folder("dirs");
    folder.Write("a.lodex", "1");
    folder.Write("b.lodex", "22");
    FileServerStack stack;
    stack.PushFileServerType(2);
    DirParser dirs;
    const std::string path = folder.Name();
    EXPECT_EQ(dirs.CountDirEntries(path.c_str(), 1), 2);
    EXPECT_EQ(dirs.CountDirEntries(path.c_str(), 0), 4);
    EXPECT_EQ(dirs.CountDirEntries(path.c_str(), 1 | 4), 4);
    EXPECT_EQ(dirs.CountDirEntries(path.c_str(), 1 | 2), 2);
    EntryStat first, second;
    ASSERT_TRUE(dirs.GetDirEntryAtIdx(path.c_str(), 0, &first, 1));
    ASSERT_TRUE(dirs.GetDirEntryAtIdx(path.c_str(), 1, &second, 1));
    EXPECT_NE(std::string(first.name), std::string(second.name));
    EXPECT_FALSE(second.isDirectory);
    EXPECT_STREQ(second.shortName, "");
    EXPECT_FALSE(dirs.GetDirEntryAtIdx(path.c_str(), 2, &second, 1));
    EXPECT_EQ(dirs.OpenDir(path.c_str(), 3), -1);
    EXPECT_EQ(dirs.CountDirEntries("missing_folder", 1), 0);
}

}  // namespace
