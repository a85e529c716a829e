// The host's own text files read within their sizes: the limits hold to the byte, a folder or a
// FIFO is refused at once, and each refusal names the file and, for a line, its number.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "core/settings.h"
#include "test_folder.h"

namespace {

using kivhost::kTextFileMostBytes;
using kivhost::kTextLineMostBytes;

// Each case writes its bytes to a file of its own and reads them back. A case with an empty error
// must return the bytes unchanged, and any other must fail with exactly "PATH: " and the error.
TEST(HostTextFile, ReadsWithinTheSizesAndRefusesBeyondThem) {
    kivtest::TestFolder dir{"host_text_file"};
    const std::string line_at_most(kTextLineMostBytes, 'a');
    std::string file_at_most;
    // A full line takes 65537 bytes with its newline. Fifteen of them make 983055 bytes, and a
    // sixteenth would pass the limit of 1048576, so the loop stops there.
    while (file_at_most.size() + kTextLineMostBytes + 1 <= kTextFileMostBytes)
        file_at_most += line_at_most + "\n";
    // The last 65521 bytes are one line of 'b', shorter than the line limit, so only the size of
    // the whole file is at its limit.
    file_at_most += std::string(kTextFileMostBytes - file_at_most.size(), 'b');
    ASSERT_EQ(file_at_most.size(), kTextFileMostBytes);
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;  // after "PATH: "; empty: read whole
    };
    // The file beyond adds just a newline, which lengthens no line, so only the file limit can
    // refuse it.
    const Case cases[] = {
        {"empty", "", ""},
        {"no newline at the end", "1 quit", ""},
        {"a line at the most", "x\n" + line_at_most + "\ny\n", ""},
        {"a file at the most", file_at_most, ""},
        {"a line beyond", "x\ny\n" + line_at_most + "a\n", "line 3: longer than 65536 bytes"},
        {"a last line beyond", line_at_most + "a", "line 1: longer than 65536 bytes"},
        {"a file beyond", file_at_most + "\n", "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The text starts with a mark: a refused read must leave it, and reading the empty file
        // must clear it.
        std::string text = "unchanged", error;
        const bool read = kivhost::ReadTextFile(path, &text, &error);
        EXPECT_EQ(read, c.error.empty()) << error;
        if (read) {
            EXPECT_EQ(text, c.bytes);
        } else {
            EXPECT_EQ(error, path + ": " + c.error);
            EXPECT_EQ(text, "unchanged");
        }
    }
}

TEST(HostTextFile, RefusesWhatIsNoFileWithoutWaiting) {
    kivtest::TestFolder dir{"host_text_file"};
    // Nothing opens the FIFO for writing, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string error;
        bool missing;
    };
    const Case cases[] = {
        {dir.path().string(), ": is a folder, not a file", false},
        {(dir / "fifo").string(), ": is not a regular file", false},
        {(dir / "none").string(), ": cannot open: No such file or directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        // Starts as the opposite of what is expected, so the call has to write the flag in both
        // directions.
        bool missing = !c.missing;
        EXPECT_FALSE(kivhost::ReadTextFile(c.path, &text, &error, &missing));
        EXPECT_EQ(error, c.path + c.error);
        EXPECT_EQ(missing, c.missing);
    }
}

}  // namespace
