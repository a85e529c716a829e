// The comic packer on page pictures as a person brings them: big scans packed in bounded
// memory, a page that cannot be read stopping the pack with nothing left behind, and output
// folders made as needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "imggen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    long peakKiB = 0;  // the tool's largest resident set
    std::string said;  // its standard error
};

// Runs kivcomic with the arguments, its standard error into a file beside the outputs.
ToolRun Kivcomic(const std::vector<std::string>& args, const fs::path& errors) {
    std::vector<std::string> words = {KIV_KIVCOMIC};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ToolRun run;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    std::ifstream in(errors);
    run.said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

void WriteImage(const std::string& description, const fs::path& path) {
    imggen::Generated image;
    std::string error;
    ASSERT_TRUE(imggen::Generate(description, &image, &error)) << error;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes.data()),
               std::streamsize(image.bytes.size()));
}

// A comic.txt naming the pictures, one spread each.
void WriteDescription(const fs::path& path, const std::vector<std::string>& pictures) {
    std::ofstream out(path);
    out << "title Harbour Lights\n";
    for (const std::string& picture : pictures) out << "spread " << picture << "\n";
}

// Nothing under the output's name, and no temporary file beside it.
void ExpectNothingLeft(const fs::path& output) {
    EXPECT_FALSE(fs::exists(output));
    for (const auto& entry : fs::directory_iterator(output.parent_path()))
        EXPECT_EQ(entry.path().filename().string().rfind(output.filename().string(), 0),
                  std::string::npos)
            << entry.path();
}

}  // namespace

// The pack holds a page and its next level at once, not the comic: eight 6000 x 4000 pages
// (96 MB each decoded) stay under three pages' pictures.
TEST(KivcomicTest, BigPagesPackInTheMemoryOfAFewPages) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory resident";
#endif
    kivtest::TestFolder folder("kivcomic");
    std::vector<std::string> pictures;
    for (int page = 0; page < 8; ++page) {
        pictures.push_back("page" + std::to_string(page) + ".jpg");
        WriteImage("jpeg 6000x4000 quality=70 seed=" + std::to_string(page + 1),
                   folder / pictures.back());
    }
    WriteDescription(folder / "comic.txt", pictures);
    const fs::path archive = folder / "big.lodex";
    ToolRun run = Kivcomic({"pack", (folder / "comic.txt").string(), archive.string()},
                           folder / "errors.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_GT(fs::file_size(archive), 8u * 6000 * 4000 / 2 / 4);  // DXT1 tiles of every page
    const long pageKiB = 6000L * 4000 * 4 / 1024;
    EXPECT_LT(run.peakKiB, 3 * pageKiB);
}

// A cut JPEG among good pages: the pack stops naming that page and why, and leaves no archive.
TEST(KivcomicTest, APageThatCannotBeReadStopsThePackAndLeavesNothing) {
    kivtest::TestFolder folder("kivcomic");
    WriteImage("jpeg 320x480 seed=1", folder / "one.jpg");
    WriteImage("jpeg 320x480 seed=2 cut=900", folder / "two.jpg");
    WriteImage("png 320x480 seed=3", folder / "three.png");
    WriteDescription(folder / "comic.txt", {"one.jpg", "two.jpg", "three.png"});
    for (const char* command : {"pack", "book"}) {
        SCOPED_TRACE(command);
        const fs::path output = folder / "comics" / "cut.lodex";
        fs::create_directories(output.parent_path());
        ToolRun run = Kivcomic({command, (folder / "comic.txt").string(), output.string()},
                               folder / "errors.txt");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.said.find("two.jpg"), std::string::npos) << run.said;
        EXPECT_NE(run.said.find("Premature end"), std::string::npos) << run.said;
        ExpectNothingLeft(output);
    }
}

TEST(KivcomicTest, OutputFoldersAreMadeAsNeeded) {
    kivtest::TestFolder folder("kivcomic");
    const fs::path pages = folder / "made" / "pages";
    ToolRun run = Kivcomic({"pages", "ltr", pages.string(), "--jpeg"}, folder / "errors.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_TRUE(fs::exists(pages / "comic.txt"));
    EXPECT_TRUE(fs::exists(pages / "spread00.jpg"));
    struct Row {
        const char* command;
        std::string input, output;
    } rows[] = {
        {"pack", (pages / "comic.txt").string(), (folder / "a" / "b" / "ltr.lodex").string()},
        {"book", (pages / "comic.txt").string(), (folder / "c" / "ltr.mnb").string()},
        {"binary", "ltr", (folder / "d" / "ltr.bin").string()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        run = Kivcomic({row.command, row.input, row.output}, folder / "errors.txt");
        EXPECT_EQ(run.exitCode, 0) << run.said;
        EXPECT_GT(fs::file_size(row.output), 0u);
        EXPECT_FALSE(fs::exists(row.output + ".part"));
    }
}
