// The unbuffered streams over the platform's file calls, the debug console and the
// internal check. Files are made under the run root's "host0:" folder.
#include <gtest/gtest.h>

#include <kiv/io.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "std/stdc/kiv_quv_assert.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace {

namespace fs = std::filesystem;

// Drives the streams and the console on real files. The streams name a file with the "host0:"
// prefix, while host_path gives its place under KIV_ROOT, or under the current directory when that
// is unset, so tests can make, inspect and delete it by other means. StdcStream removes its file
// before and after each test. StdcConsole turns the shared console descriptor to a file and must
// put the old one back, since later tests in the process use the same one.
fs::path host_path(const std::string& name) {
    const char* root = std::getenv("KIV_ROOT");
    return fs::path(root ? root : ".") / "host0" / name;
}

// Test cases run in parallel processes: each works on a file named after itself.
std::string file_for_this_test(const char* extension) {
    // GoogleTest gives null here when no test is running, so this may be called from a test, SetUp
    // or TearDown, but not from a static initializer.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("stdc_") + info->test_suite_name() + "_" + info->name() + extension;
}

class StdcStream : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = file_for_this_test(".bin");
        path_ = "host0:" + name_;
        // Points into the storage of path_, which must not change after this.
        path = path_.c_str();
        fs::create_directories(host_path(""));
        // A missing file is no error for remove, so this clears what a broken run left and
        // otherwise does nothing.
        fs::remove(host_path(name_));
    }
    void TearDown() override { fs::remove(host_path(name_)); }

    // Writes the file through the streams.
    void make_file(const std::string& content) {
        kiv_quv_FILE* f = kiv_quv_fopen(path, "wb");
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(kiv_quv_fwrite(content.data(), 1, content.size(), f), content.size());
        ASSERT_EQ(kiv_quv_fclose(f), 0);
    }

    std::string read_all(kiv_quv_FILE* f) {
        std::string text;
        // c must stay an int: the byte 0xFF comes back as 255, and as a signed char it would look
        // like the -1 that ends the loop.
        for (int c; (c = kiv_quv_fgetc(f)) != -1;) text.push_back(static_cast<char>(c));
        return text;
    }

    std::string name_, path_;
    const char* path = nullptr;
};

TEST_F(StdcStream, WriteThenReadBack) {
    make_file(std::string("hello\xFF world", 12));
    kiv_quv_FILE* f = kiv_quv_fopen(path, "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_, KIV_QUV_FILE_READ | KIV_QUV_FILE_IN_USE);
    EXPECT_GE(kiv_quv_fileno(f), 0);
    char buf[8];
    // One element of five bytes counts as 1, while the position below moves by 5.
    EXPECT_EQ(kiv_quv_fread(buf, 5, 1, f), 1u);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(kiv_quv_ftell(f), 5);
    EXPECT_EQ(kiv_quv_fgetc(f), 0xFF);
    // Four whole elements of two bytes are not there: the count is of complete elements.
    EXPECT_EQ(kiv_quv_fread(buf, 2, 4, f), 3u);
    // The last read asked for 8 bytes and met the 6 that were left, which set the end state; the
    // seek below clears it.
    EXPECT_EQ(kiv_quv_feof(f), 1);
    EXPECT_EQ(kiv_quv_fgetc(f), -1);
    EXPECT_EQ(kiv_quv_fseek(f, 1, KIV_SEEK_SET), 0);
    EXPECT_EQ(kiv_quv_feof(f), 0);
    EXPECT_EQ(read_all(f), std::string("ello\xFF world", 11));
    EXPECT_EQ(kiv_quv_fclose(f), 0);
    EXPECT_EQ(kiv_quv_fclose(f), -1);
}

TEST_F(StdcStream, UngetAndPositions) {
    make_file("0123456789abcdef");
    kiv_quv_FILE* f = kiv_quv_fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(kiv_quv_ungetc('x', f), 'x');
    EXPECT_EQ(kiv_quv_ftell(f), 0);  // never below 0
    // One character is all that can be pushed back until it is read again.
    EXPECT_EQ(kiv_quv_ungetc('y', f), -1);
    EXPECT_EQ(kiv_quv_fgetc(f), 'x');
    EXPECT_EQ(kiv_quv_fseek(f, 10, KIV_SEEK_SET), 0);
    EXPECT_EQ(kiv_quv_ftell(f), 10);
    // A pushed-back character moves the reported position from 10 to 9. The read below takes the Z
    // first and then goes on with the a at offset 10.
    EXPECT_EQ(kiv_quv_ungetc('Z', f), 'Z');
    EXPECT_EQ(kiv_quv_ftell(f), 9);
    char two[2];
    EXPECT_EQ(kiv_quv_fread(two, 1, 2, f), 2u);
    EXPECT_EQ(std::string(two, 2), "Za");
    // A seek drops the pushed-back character.
    kiv_quv_ungetc('Q', f);
    EXPECT_EQ(kiv_quv_fseek(f, -2, KIV_SEEK_END), 0);
    EXPECT_EQ(read_all(f), "ef");
    EXPECT_EQ(kiv_quv_fseek(f, -100, KIV_SEEK_SET), -1);
    kiv_quv_fclose(f);
}

TEST_F(StdcStream, ModesDecideAccessCreationAndAppend) {
    make_file("abc");
    kiv_quv_FILE* f = kiv_quv_fopen(path, "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(kiv_quv_ftell(f), 3);
    EXPECT_EQ(kiv_quv_fputc('d', f), 'd');
    // Writes leave the recorded position where the last open, seek or read put it.
    EXPECT_EQ(kiv_quv_ftell(f), 3);
    char c;
    EXPECT_EQ(kiv_quv_fread(&c, 1, 1, f), 0u);  // not readable
    EXPECT_EQ(kiv_quv_ferror(f), 1);
    // The stream may write, yet the error set by the refused read blocks this too.
    EXPECT_EQ(kiv_quv_fputc('e', f), -1);  // the error stays until cleared
    kiv_quv_clearerr(f);
    EXPECT_EQ(kiv_quv_ferror(f), 0);
    EXPECT_EQ(kiv_quv_fputc('e', f), 'e');
    kiv_quv_fclose(f);

    f = kiv_quv_fopen(path, "R+");
    ASSERT_NE(f, nullptr);
    // The d and the second e arrived; the e refused while the error stood left no trace. The open
    // above also shows that a capital mode letter is accepted.
    EXPECT_EQ(read_all(f), "abcde");
    kiv_quv_fclose(f);

    f = kiv_quv_fopen(path, "bw+");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_, KIV_QUV_FILE_READ | KIV_QUV_FILE_WRITE | KIV_QUV_FILE_IN_USE);
    EXPECT_EQ(read_all(f), "");  // truncated
    kiv_quv_clearerr(f);
    EXPECT_EQ(kiv_quv_fwrite("xyz", 3, 1, f), 1u);
    // The write left the file offset at the end, so reading the text back needs a seek first.
    EXPECT_EQ(kiv_quv_fseek(f, 0, KIV_SEEK_SET), 0);
    EXPECT_EQ(read_all(f), "xyz");
    kiv_quv_fclose(f);

    f = kiv_quv_fopen(path, "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(kiv_quv_fwrite("q", 1, 1, f), 0u);
    EXPECT_EQ(kiv_quv_ferror(f), 1);
    kiv_quv_fclose(f);

    // Refused are an empty mode, an unknown letter, a doubled b and a plus before the letter it
    // belongs to.
    for (const char* bad : {"", "x", "bb", "+r"}) EXPECT_EQ(kiv_quv_fopen(path, bad), nullptr);
    EXPECT_EQ(kiv_quv_fopen(nullptr, "r"), nullptr);
    EXPECT_EQ(kiv_quv_fopen(path, nullptr), nullptr);
    EXPECT_EQ(kiv_quv_fopen("host0:no/such/file", "r"), nullptr);
}

TEST_F(StdcStream, CreatedFilesAreNotWorldWritable) {
    make_file("x");
    fs::perms p = fs::status(host_path(name_)).permissions();
    EXPECT_EQ(p & fs::perms::others_write, fs::perms::none);
    EXPECT_EQ(p & fs::perms::group_write, fs::perms::none);
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(p & fs::perms::others_read, fs::perms::none);
}

TEST_F(StdcStream, TableHoldsTwentyStreams) {
    make_file("x");
    std::vector<kiv_quv_FILE*> open;
    // The same file is opened again and again, because the limit is on open streams and not on
    // files.
    for (int i = 0; i < KIV_QUV_FOPEN_MAX; ++i) {
        kiv_quv_FILE* f = kiv_quv_fopen(path, "r");
        ASSERT_NE(f, nullptr) << i;
        open.push_back(f);
    }
    EXPECT_EQ(kiv_quv_fopen(path, "r"), nullptr);
    EXPECT_EQ(kiv_quv_fclose(open.back()), 0);
    // The slot freed by the close must serve the next open at once.
    open.back() = kiv_quv_fopen(path, "r");
    EXPECT_NE(open.back(), nullptr);
    // Streams left open would take slots from later tests in the same process.
    for (kiv_quv_FILE* f : open) EXPECT_EQ(kiv_quv_fclose(f), 0);
}

TEST(StdcStreamInvalid, NullAndFreeStreamsFail) {
    EXPECT_EQ(kiv_quv_ferror(nullptr), 1);
    EXPECT_EQ(kiv_quv_feof(nullptr), 0);
    EXPECT_EQ(kiv_quv_fileno(nullptr), -1);
    EXPECT_EQ(kiv_quv_ftell(nullptr), -1);
    EXPECT_EQ(kiv_quv_fseek(nullptr, 0, 0), -1);
    EXPECT_EQ(kiv_quv_fclose(nullptr), -1);
    EXPECT_EQ(kiv_quv_fgetc(nullptr), -1);
    EXPECT_EQ(kiv_quv_fputc('a', nullptr), -1);
    EXPECT_EQ(kiv_quv_ungetc('a', nullptr), -1);
    EXPECT_EQ(kiv_quv_fflush(nullptr), 0);
    kiv_quv_clearerr(nullptr);
    char buf[1];
    EXPECT_EQ(kiv_quv_fread(buf, 1, 1, nullptr), 0u);
    EXPECT_EQ(kiv_quv_fwrite(buf, 1, 1, nullptr), 0u);
    // A zeroed record lacks the in-use flag in type_, so it must be refused like a closed stream.
    kiv_quv_FILE free_record{};
    EXPECT_EQ(kiv_quv_fclose(&free_record), -1);
    EXPECT_EQ(kiv_quv_ferror(&free_record), 1);
}

// Points the console at a file for the length of a test and reads back what it got.
class StdcConsole : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = file_for_this_test(".txt");
        fs::create_directories(host_path(""));
        saved_ = quv::console().fd;
        // Opened for reading as well, so that written can fetch the text through the same
        // descriptor.
        quv::console().fd =
            kivIoOpen(("host0:" + name_).c_str(), KIV_O_RDWR | KIV_O_CREAT | KIV_O_TRUNC, 0);
        // 0 is refused along with negative errors, because a console descriptor of 0 means that
        // there is no console.
        ASSERT_GT(quv::console().fd, 0);
    }
    void TearDown() override {
        kivIoClose(quv::console().fd);
        quv::console().fd = saved_;
        fs::remove(host_path(name_));
    }
    std::string written() {
        // Reading leaves the offset at the end of the text, so later output goes behind it and the
        // next call returns both. At most 4096 bytes come back.
        kivIoLseek(quv::console().fd, 0, KIV_SEEK_SET);
        std::string text(4096, 0);
        int n = kivIoRead(quv::console().fd, text.data(), text.size());
        text.resize(n > 0 ? n : 0);
        return text;
    }

    std::string name_;
    int saved_ = 0;
};

TEST_F(StdcConsole, PrintfCutsAt1023Characters) {
    std::string text(2000, 'a');
    // Index 1022 is the last of the 1023 characters that get through, so an L at the end shows the
    // cut is in the right place. The return value is still the full 2000.
    text[1022] = 'L';
    EXPECT_EQ(kiv_quv_printf("%s", text.c_str()), 2000);
    std::string got = written();
    EXPECT_EQ(got.size(), 1023u);
    EXPECT_EQ(got.back(), 'L');
    EXPECT_EQ(kiv_quv_printf("%s", ""), 0);
    EXPECT_EQ(written().size(), 1023u);
}

TEST_F(StdcConsole, WidePrintfKeepsTheLowByte) {
    // 0x4E41 is cut to 0x41, the letter A. The count is of units: k, the wide one, the equals
    // sign, 5 and the line feed.
    EXPECT_EQ(kiv_quv_wprintf(u"%s=%d\n", u"k\x4E41", 5), 5);
    EXPECT_EQ(written(), "k\x41=5\n");
}

TEST_F(StdcConsole, FailedOpenIsReported) {
    EXPECT_EQ(kiv_quv_fopen("host0:missing/file", "r"), nullptr);
    // rfind with start 0 tests for a prefix, so what follows 0x8001 in the message is left open.
    EXPECT_EQ(written().rfind("fopen failed : host0:missing/file - 0x8001", 0), 0u);
}

TEST_F(StdcConsole, ReadsLineFeedsAsReturns) {
    // Written straight to the descriptor and then rewound, so the bytes reach the reader
    // unchanged: the line feed 10 must come back as 13 and 0xE9 as -23.
    kivIoWrite(quv::console().fd, "a\n\xE9", 3);
    kivIoLseek(quv::console().fd, 0, KIV_SEEK_SET);
    EXPECT_EQ(quv::read_char_from_stdin(), 'a');
    EXPECT_EQ(quv::read_char_from_stdin(), 13);
    EXPECT_EQ(quv::read_char_from_stdin(), static_cast<signed char>(0xE9));
    EXPECT_EQ(quv::read_char_from_stdin(), -1);
}

TEST(StdcConsoleClosed, OutputIsDroppedAndInputEnds) {
    int saved = quv::console().fd;
    quv::console().fd = 0;
    // Without a console the write still reports all 3 characters, so callers do not take dropped
    // output for a failure.
    EXPECT_EQ(quv::write_to_stdout("abc", 3), 3);
    EXPECT_EQ(quv::read_char_from_stdin(), -1);
    EXPECT_EQ(kiv_quv_printf("dropped"), 7);
    // There is no fixture here to restore the shared descriptor, so the test does it itself.
    quv::console().fd = saved;
}

TEST(StdcAssert, StopsOnAFailedCheck) {
    KIV_QUV_ASSERT(1 + 1 == 2);
    // The failing check runs in a child process, so its stop can be seen without ending this one.
    EXPECT_DEATH(KIV_QUV_ASSERT(1 + 1 == 3), "");
}

}  // namespace
