// Local files over the host's file layer, their error translation and path operations.
#include "misc/file/local_file.h"

#include <gtest/gtest.h>
#include <kiv/io.h>

#include <filesystem>
#include <string>

#include "../../common/device_folder.h"
#include "misc/file/zorb/to_quv_error.h"
#include "poll_async.h"

namespace {

using namespace quv::file_error;

// Exercises quv::LocalFile on files that the fixture writes into a device folder and then names by
// device path. Synchronous calls answer directly, while the asynchronous ones only start an
// operation, whose outcome WaitAsync or PollUntilCollected collects later; until then the file is
// busy. Errors come in two families, the platform's own codes and the file_error codes, and the
// table test fixes how the first maps to the second.
class LocalFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.Write(name, bytes);
    }
    // The path is a temporary string destroyed when the return statement ends, so its pointer is
    // valid just for the duration of Open.
    quv::FilePtr OpenRead(const std::string& name, int32_t* result = nullptr) const {
        return quv::LocalFile::Open(Path(name).c_str(), KIV_O_RDONLY, 0, result);
    }

    kivtest::DeviceFolder folder_{"local_file_test"};
};

TEST(LocalFileErrors, TranslationTable) {
    // Codes are held unsigned because a literal such as 0x80010002 does not fit int32_t; the loop
    // casts on the way in and out. The mapping cannot be reversed, since several platform codes
    // share one result, for example 0x8001000E and 0x80020003 both give 0x80AF5002.
    struct Case {
        uint32_t platform;
        uint32_t file;
    } cases[] = {
        {0x80010002, 0x80AF5022},
        {0x80010009, 0x80AF5021},
        {0x8001000C, 0x80AF5003},
        {0x8001000D, 0x80AF5025},
        {0x8001000E, 0x80AF5002},
        {0x80010010, 0x80AF5041},
        {0x80010011, 0x80AF5026},
        {0x80010013, 0x80AF5024},
        {0x80010016, 0x80AF5002},
        {0x80010018, 0x80AF5023},
        {0x8001001C, 0x80AF5027},
        {0x8001001E, 0x80AF5004},
        {0x80020002, 0x80AF5004},
        {0x80020003, 0x80AF5002},
        {0x80020007, 0x80AF5002},
        {0x80020008, 0x80AF5004},
        {0x80020009, 0x80AF5002},
        {0x8002710B, 0x80AF5003},
        // Outside the table, and non-negative values, pass unchanged.
        {0x80010005, 0x80010005},
        {0x8002000A, 0x8002000A},
        {0, 0},
        {5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(quv::ToQuvError(static_cast<int32_t>(c.platform))), c.file)
            << std::hex << c.platform;
    }
}

TEST_F(LocalFileTest, ReadsAndEndOfFile) {
    Write("data.bin", "0123456789");
    // Starts at 1 so that the 0 checked below must have been written by Open.
    int32_t result = 1;
    quv::FilePtr file = OpenRead("data.bin", &result);
    ASSERT_TRUE(file);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(file->GetFileType(), 1);
    EXPECT_EQ(file->GetCapability(), 0x7FFFu);
    EXPECT_EQ(file->GetFileSize(), 10);
    char buf[16] = {};
    // A zero-byte read answers 0 just as a read at the end does, so 0 alone does not mark the end
    // of the file.
    EXPECT_EQ(file->Read(buf, 0), 0);
    EXPECT_EQ(file->Read(buf, 4), 4);
    EXPECT_FALSE(file->IsEof());
    // A read that reaches the end part-way gives the bytes read, then 0.
    EXPECT_EQ(file->Read(buf + 4, 10), 6);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(file->Read(buf, 4), 0);
    // Whence 2 counts from the end: 10 - 3 = 7. That leaves 3 bytes, so the 16-byte read that
    // follows gives 3.
    EXPECT_EQ(file->Seek(-3, 2), 7);
    EXPECT_EQ(file->Read(buf, 16), 3);
    EXPECT_EQ(file->Flush(), kNotSupported);
    EXPECT_EQ(file->SetFlag(1), kFlagNotSupported);
    EXPECT_EQ(file->ClearFlag(1), kFlagNotSupported);
    EXPECT_EQ(file->Write("x", 1), static_cast<int32_t>(0x80AF5021)) << "read-only descriptor";
    // A named string keeps the pointer held by OpenArg valid until the second Open, which is
    // refused because the file is already open.
    std::string path = Path("data.bin");
    quv::LocalFile::OpenArg again(path.c_str(), KIV_O_RDONLY, 0);
    EXPECT_EQ(file->Open(&again), kAlreadyOpened);
}

TEST_F(LocalFileTest, OpenFailuresAndRecords) {
    int32_t result = 0;
    EXPECT_FALSE(OpenRead("missing", &result));
    EXPECT_EQ(result, kNotFound);
    // A ".." that would leave the device is refused like a missing file.
    EXPECT_FALSE(quv::LocalFile::Open("host0:../escape", KIV_O_RDONLY, 0, &result));
    EXPECT_EQ(result, kNotFound);
    EXPECT_FALSE(quv::LocalFile::Exists("host0:../host0"));

    quv::LocalFile file;
    // The tag 2 is what a memory file reports as its type and a local file reports 1, so the
    // argument does not match this class.
    quv::File::OpenArg wrong(2);
    EXPECT_EQ(file.Open(&wrong), kInvalidArgument);
    EXPECT_EQ(file.OpenAsync(nullptr), kInvalidArgument);
    bool ignored = true;
    EXPECT_FALSE(quv::LocalFile::OpenUrl(Path("x").c_str(), KIV_O_RDONLY, 0, &result, &ignored));

    // Without an implementation object every operation answers "out of memory".
    quv::LocalFile bare(nullptr);
    char byte;
    EXPECT_EQ(bare.Read(&byte, 1), kNoMemory);
    // The size is 64 bits wide and this member form widens the error without its sign, so the
    // failure is a large positive number. The static GetFileSize sign-extends instead, as
    // PathOperations checks.
    EXPECT_EQ(bare.GetFileSize(), ZeroExtended(kNoMemory));
    EXPECT_FALSE(bare.IsOpened());
    EXPECT_FALSE(bare.IsEof());
}

TEST_F(LocalFileTest, AsynchronousOperations) {
    Write("data.bin", "abcdef");
    quv::LocalFile file;
    std::string missing_path = Path("missing");
    quv::LocalFile::OpenArg missing(missing_path.c_str(), KIV_O_RDONLY, 0);
    quv::File::Result outcome = 0;
    EXPECT_EQ(file.WaitAsync(&outcome), kNotPending);
    // A missing file: the platform's own code is the outcome, and the file stays closed.
    ASSERT_EQ(file.OpenAsync(&missing), 0);
    // Two results are kept apart: the return value says whether an outcome was collected, and the
    // outcome says how the open went. It holds the untranslated platform code, unlike the
    // synchronous open, which gives kNotFound.
    EXPECT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, KIV_IO_ERROR_NOT_FOUND);
    EXPECT_FALSE(file.IsOpened());

    std::string path = Path("data.bin");
    quv::LocalFile::OpenArg present(path.c_str(), KIV_O_RDONLY, 0);
    ASSERT_EQ(file.OpenAsync(&present), 0);
    char buf[8] = {};
    // A second operation while one is pending is busy, and the first stays pending.
    EXPECT_EQ(file.ReadAsync(buf, 2), kBusy);
    EXPECT_EQ(file.Read(buf, 2), kBusy);
    EXPECT_EQ(file.WaitAsync(&outcome), 0);
    // A successful open yields a positive outcome and not 0, so success has to be judged by the
    // sign.
    EXPECT_GT(outcome, 0);
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.OpenAsync(&present), kAlreadyOpened);

    ASSERT_EQ(file.ReadAsync(buf, 4), 0);
    // PollAsync answers kBusy while the read runs, so the helper repeats on that value. The buffer
    // may be examined only after this returns 0.
    ASSERT_EQ(PollUntilCollected(file, &outcome, kBusy), 0);
    EXPECT_EQ(outcome, 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // The outcome of a seek is the new absolute position, here 1.
    ASSERT_EQ(file.SeekAsync(1, 0), 0);
    EXPECT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, 1);
    ASSERT_EQ(file.CloseAsync(), 0);
    EXPECT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, 0);
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(file.Abort(), kNotPending);
}

TEST_F(LocalFileTest, DestroyingWithAPendingReadWaitsForIt) {
    Write("data.bin", std::string(1 << 20, 'z'));
    // Declared outside the block so that it outlives the file. The destructor has to wait for the
    // read, or the comparison would run while bytes were still arriving.
    std::string buf(1 << 20, '\0');
    {
        quv::FilePtr file = OpenRead("data.bin");
        ASSERT_TRUE(file);
        ASSERT_EQ(file->ReadAsync(buf.data(), buf.size()), 0);
    }
    EXPECT_EQ(buf, std::string(1 << 20, 'z'));
}

TEST_F(LocalFileTest, PathOperations) {
    Write("a.txt", "12345");
    // The directory is made through the host path, while the checks below reach the same place
    // through the device path.
    std::filesystem::create_directories(folder_.Host() / "dir");
    EXPECT_TRUE(quv::LocalFile::Exists(Path("a.txt").c_str()));
    EXPECT_TRUE(quv::LocalFile::Exists(Path("dir").c_str()));
    EXPECT_TRUE(quv::LocalFile::IsFile(Path("a.txt").c_str()));
    EXPECT_FALSE(quv::LocalFile::IsFile(Path("dir").c_str()));
    EXPECT_TRUE(quv::LocalFile::IsDirectory(Path("dir").c_str()));
    EXPECT_FALSE(quv::LocalFile::Exists(Path("none").c_str()));
    EXPECT_EQ(quv::LocalFile::GetFileSize(Path("a.txt").c_str()), 5);
    EXPECT_EQ(quv::LocalFile::GetFileSize(Path("none").c_str()), SignExtended(kNotFound));

    quv::LocalFileStat stat;
    ASSERT_EQ(quv::LocalFile::Getstat(Path("a.txt").c_str(), &stat), 0);
    EXPECT_EQ(stat.st_size, 5);
    EXPECT_TRUE(stat.st_mode & quv::LocalFileStat::MODE_REGULAR);
    EXPECT_GE(stat.st_modify_time.year, 2000);
    // Getstat hands back the platform's own code, whereas RemoveFile below reports the same
    // condition as kNotFound.
    EXPECT_EQ(quv::LocalFile::Getstat(Path("none").c_str(), &stat), KIV_IO_ERROR_NOT_FOUND);
    stat.st_size = 2;
    // KIV_CST_SIZE selects the size field, so setting st_size to 2 cuts the five-byte file to two
    // bytes.
    EXPECT_EQ(quv::LocalFile::Chstat(Path("a.txt").c_str(), &stat, KIV_CST_SIZE), 0);
    EXPECT_EQ(quv::LocalFile::GetFileSize(Path("a.txt").c_str()), 2);

    EXPECT_EQ(quv::LocalFile::RenameFile(Path("a.txt").c_str(), Path("b.txt").c_str()), 0);
    EXPECT_TRUE(quv::LocalFile::IsFile(Path("b.txt").c_str()));
    EXPECT_EQ(quv::LocalFile::RemoveFile(Path("b.txt").c_str()), 0);
    EXPECT_EQ(quv::LocalFile::RemoveFile(Path("b.txt").c_str()), kNotFound);
}

}  // namespace
