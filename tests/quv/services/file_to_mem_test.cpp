// Whole-file loading into a byte vector or a string.
#include "misc/file/file_to_mem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../common/device_folder.h"

namespace {

class FileToMemTest : public ::testing::Test {
protected:
    quv::string Write(const std::string& name, const std::string& bytes) {
        return folder_.Write(name, bytes);
    }

    kivtest::DeviceFolder folder_{"file_to_mem"};
};

TEST_F(FileToMemTest, LoadsExactlyTheFile) {
    std::string bytes("bin\0ary", 7);
    quv::string path = Write("a.bin", bytes);
    std::vector<unsigned char> vec{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(quv::common::FileToMem(vec, path, true, true));
    EXPECT_EQ(std::string(vec.begin(), vec.end()), bytes);
    quv::string text = "a much longer text than the file";
    ASSERT_TRUE(quv::common::FileToMem(text, path, false, true));
    EXPECT_EQ(text, bytes);
}

TEST_F(FileToMemTest, FailuresLeaveTheContainer) {
    quv::string text = "kept";
    EXPECT_FALSE(quv::common::FileToMem(text, "", true, true));
    EXPECT_FALSE(quv::common::FileToMem(text, Write("empty", ""), true, true));
    EXPECT_FALSE(quv::common::FileToMem(text, folder_.Path("missing"), true, true));
    // A folder opens but cannot be read: an error, not zeroed data.
    std::filesystem::create_directories(folder_.Host() / "dir");
    std::vector<unsigned char> vec{1};
    EXPECT_FALSE(quv::common::FileToMem(vec, folder_.Path("dir"), true, true));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(vec, std::vector<unsigned char>{1});
}

}  // namespace
