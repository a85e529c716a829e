// The streamed archive writer lays files out exactly as the whole-archive writer does, and an
// archive it did not finish leaves nothing under its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "lodex_stream.h"

namespace {

// The i / 97 term shifts the sequence by one every 97 bytes, so it does not simply repeat every
// 256. With seed 13, byte 97 is (1261 + 1) & 0xFF = 238. The result depends on size and seed
// alone, so both writers are given the same input.
kivlodex::Bytes Pattern(size_t size, unsigned seed) {
    kivlodex::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t((i * seed + i / 97) & 0xFF);
    return bytes;
}

kivlodex::Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ArchiveStreamTest, TheStreamedArchiveEqualsTheWholeOne) {
    const std::vector<kivlodex::File> files = {
        {"empty.bin", {}, false},
        {"stored.bin", Pattern(3000, 7), true},
        {"packed.bin", kivlodex::Bytes(5000, 'p'), false},
        {"blocks.bin", Pattern(200000, 13), false},  // several blocks, some stored
        {"dir/last.txt", Pattern(10, 3), false}};
    struct Row {
        const char* what;
        kivlodex::Options options;
    } rows[] = {{"defaults", {}}, {"small blocks, wide entries", {}}, {"2^(8W) blocks", {}}};
    // Row 0 keeps the default options; the other two are changed here, after the table is built.
    rows[1].options.blockSize = 4096;
    rows[1].options.entrySize = 40;
    rows[1].options.upper = true;
    rows[2].options.blockSize = 256;
    kivtest::TestFolder folder("lodex_stream");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        kivlodex::Bytes whole;
        std::string error;
        ASSERT_TRUE(kivlodex::Write(files, row.options, &whole, &error)) << error;
        // The path is the same for each row, so the second and third archives replace the one
        // before. The test does not create "made" itself.
        const std::filesystem::path path = folder / "made" / "streamed.lodex";
        kivlodex::ArchiveStream stream;
        ASSERT_TRUE(stream.Open(path.string(), row.options, &error)) << error;
        for (const kivlodex::File& file : files) ASSERT_TRUE(stream.Add(file, &error)) << error;
        ASSERT_TRUE(stream.Finish(&error)) << error;
        // Compares every byte, so a difference in header, padding or order fails as surely as one
        // in the contents.
        EXPECT_EQ(ReadAll(path), whole);
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    }
}

TEST(ArchiveStreamTest, AnUnfinishedArchiveLeavesNothing) {
    kivtest::TestFolder folder("lodex_stream");
    const std::filesystem::path path = folder / "unfinished.lodex";
    {
        // The stream goes out of scope without Finish, so its destructor has to do the clearing
        // up. The check after the block looks at the whole folder and so also catches a leftover
        // under a temporary name.
        kivlodex::ArchiveStream stream;
        std::string error;
        ASSERT_TRUE(stream.Open(path.string(), kivlodex::Options{}, &error)) << error;
        ASSERT_TRUE(stream.Add({"a.bin", Pattern(100, 5), false}, &error)) << error;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
