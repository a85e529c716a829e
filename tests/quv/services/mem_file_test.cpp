// Memory files: reads, the seek bounds, and the recorded outcomes of the asynchronous forms.
#include "misc/file/mem_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quv::file_error;

// Checks that quv::MemFile serves reads and seeks from a caller's buffer through the common file
// interface. Its asynchronous forms record an outcome that stays pending until WaitAsync,
// PollAsync or Abort takes it, and other operations are refused as busy in the meantime. Reading
// may leave the position at the end, but a seek must land on an existing byte.
TEST(MemFile, ReadsToTheEnd) {
    const char data[] = "abcd";
    int32_t result = 1;
    quv::FilePtr file = quv::MemFile::Open(data, 4, &result);
    ASSERT_TRUE(file);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(file->GetFileType(), 2);
    EXPECT_EQ(file->GetCapability(), 0x7BF7u);
    EXPECT_EQ(file->GetFileSize(), 4);
    char buf[10] = {};
    EXPECT_EQ(file->Read(buf, 10), 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(file->Read(buf, 10), 0);
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(file->Read(nullptr, 1), kInvalidArgument);
    EXPECT_EQ(file->Write(buf, 1), kNotSupported);
    EXPECT_EQ(file->Flush(), kNotSupported);
    EXPECT_EQ(file->SetFlag(0x1000000), kFlagNotSupported);
    // Closing leaves the file open and readable.
    EXPECT_EQ(file->Close(), 0);
    EXPECT_TRUE(file->IsOpened());
    EXPECT_EQ(file->Seek(1, 0), 1);
    EXPECT_EQ(file->Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "bc");
}

TEST(MemFile, SeekBounds) {
    const char data[] = "0123456789";
    quv::FilePtr file = quv::MemFile::Open(data, 10, nullptr);
    ASSERT_TRUE(file);
    struct Case {
        int64_t offset;
        int32_t whence;
        int64_t result;
    } cases[] = {
        {9, 0, 9},  {0, 0, 0},   {10, 0, -1},  {-1, 0, -1}, {-1, 2, 9},
        {0, 2, -1}, {-10, 2, 0}, {-11, 2, -1}, {5, 3, -1},  {INT64_MAX, 1, -1},
    };
    for (const Case& c : cases) {
        // Puts every case at the same start, whatever the previous one did. With ten bytes the
        // valid targets are 0 to 9, so 10 from the start and 0 from the end are both refused.
        // INT64_MAX from position 3 would overflow the sum and must give -1.
        file->Seek(3, 0);
        EXPECT_EQ(file->Seek(c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    }
    file->Seek(3, 0);
    EXPECT_EQ(file->Seek(2, 1), 5);

    // A file of size 0 refuses every seek and reads nothing.
    quv::FilePtr empty = quv::MemFile::Open(data, 0, nullptr);
    ASSERT_TRUE(empty);
    char byte;
    EXPECT_EQ(empty->Seek(0, 0), -1);
    EXPECT_EQ(empty->Seek(0, 2), -1);
    EXPECT_EQ(empty->Read(&byte, 1), 0);
}

TEST(MemFile, OutcomesWaitToBeCollected) {
    const char data[] = "xyz";
    quv::FilePtr file = quv::MemFile::Open(data, 3, nullptr);
    ASSERT_TRUE(file);
    char buf[4];
    quv::File::Result outcome = -1;
    EXPECT_EQ(file->WaitAsync(&outcome), kNotPending);
    ASSERT_EQ(file->ReadAsync(buf, 2), 0);
    EXPECT_EQ(file->Read(buf, 1), kBusy);
    EXPECT_EQ(file->SeekAsync(0, 0), kBusy);
    EXPECT_EQ(file->PollAsync(&outcome), 0);
    EXPECT_EQ(outcome, 2);
    // One byte of three is left, so this read moves the position from 2 to 3. Abort drops the
    // outcome but does not restore the position.
    ASSERT_EQ(file->ReadAsync(buf, 2), 0);
    EXPECT_EQ(file->Abort(), 0);
    EXPECT_EQ(file->WaitAsync(&outcome), kNotPending);
    EXPECT_EQ(file->Read(buf, 4), 0) << "the aborted read still moved the position";
}

TEST(MemFile, OpenArguments) {
    int32_t result = 0;
    EXPECT_FALSE(quv::MemFile::Open(nullptr, 16, &result));
    EXPECT_EQ(result, kInvalidArgument);
    EXPECT_FALSE(quv::MemFile::Open(quv::ConstBufferPtr(), &result));
    EXPECT_EQ(result, kInvalidArgument);

    quv::MemFile file;
    quv::File::OpenArg wrong(1);
    // A wrong argument type gives a plain -1 here, where LocalFile answers kInvalidArgument.
    EXPECT_EQ(file.Open(&wrong), -1);
    // The error is widened without its sign, so it is a positive 64-bit value.
    EXPECT_EQ(file.GetFileSize(), ZeroExtended(kNotOpened));
    EXPECT_EQ(file.CloseAsync(), kNotOpened);
    const char data[] = "ab";
    quv::MemFile::OpenArg arg(quv::UnmanagedConstBuffer::Create(data, 2));
    EXPECT_EQ(file.Open(&arg), 0);
    EXPECT_EQ(file.Open(&arg), kAlreadyOpened);
}

}  // namespace
