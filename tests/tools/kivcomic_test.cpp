// The comic packer on page pictures as a person brings them: big scans packed in bounded
// memory, a page that cannot be read stopping the pack with nothing left behind, lines and
// files a person can write refused in bounded memory with a message, their own music packed,
// and output folders made as needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "comic_text.h"
#include "common/false_sync_mp3.h"
#include "common/test_folder.h"
#include "imggen.h"
#include "page_files.h"
#include "sound_writer.h"
#include "tools/claimed_size_pictures.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using kivtest::ToolRun;

ToolRun Kivcomic(const std::vector<std::string>& args, const fs::path& errors,
                 rlim_t addressSpace = 0) {
    return kivtest::RunTool(KIV_KIVCOMIC, args, errors, addressSpace);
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
        EXPECT_NE(run.said.find("ends before its picture is complete"), std::string::npos)
            << run.said;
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

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a person can write or bring that the packer once crashed on, allocated gigabytes for or
// packed into a comic the reader shows damaged: each is refused, naming its line or its page,
// within an address space of 256 MiB and with nothing left under the output's name.
TEST(KivcomicTest, BadLinesAndPagesAreRefusedInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    constexpr rlim_t kSpace = rlim_t(256) << 20;
    kivtest::TestFolder folder("kivcomic");
    WriteImage("jpeg 64x64 seed=1", folder / "page.jpg");
    WriteBytes(folder / "empty.png", "");
    const std::vector<uint8_t> png = kivtest::PngClaiming(16384, 16384);
    WriteBytes(folder / "huge.png", {png.begin(), png.end()});
    const std::vector<uint8_t> chunk = kivtest::PngWithChunkClaiming(1u << 29);
    WriteBytes(folder / "chunk.png", {chunk.begin(), chunk.end()});
    const std::vector<uint8_t> jpeg = kivtest::JpegClaiming(65000, 4096);
    WriteBytes(folder / "wide.jpg", {jpeg.begin(), jpeg.end()});
    {
        imggen::Generated image;
        std::string error;
        ASSERT_TRUE(imggen::Generate("png 32x32", &image, &error)) << error;
        WriteBytes(folder / "header_only.png",
                   std::string(image.bytes.begin(), image.bytes.begin() + 33));
    }
    struct Row {
        const char* what;
        std::string text;  // the comic.txt
        std::string said;
    } rows[] = {
        {"tile 0 0", "tile 0 0\nspread page.jpg\n", "line 1: \"tile 0 0\": a tile's sides"},
        {"huge tiles", "tile 99999999 99999999\nspread page.jpg\n", "line 1"},
        {"tiles larger than the page", "tile 16384 16384\nspread page.jpg\n",
         "multiples of 16 from 16 to 1024"},
        {"a tile of 1", "tile 1 1\nspread page.jpg\n", "line 1: \"tile 1 1\": a tile's sides"},
        {"nan path", "spread page.jpg\npath 0.5 0.5 1 nan nan nan\n", "line 2"},
        {"panel off the page",
         "spread page.jpg\npanel 4294967295 4294967295 4294967295 4294967295\n",
         "line 2: the panel does not lie inside"},
        {"clip of no animation", "spread page.jpg\nclip x 1 1 1 999999 999999\n", "line 2"},
        {"a NUL in the title", std::string("title bad\0name\nspread page.jpg\n", 31),
         "line 1: \"title bad\\x00name\": a line holds no NUL byte"},
        {"a Latin-1 title", "title caf\xE9\nspread page.jpg\n",
         "line 1: \"title caf\\xE9\": title takes UTF-8 text without control characters: its "
         "byte 4 (0xE9) is not UTF-8"},
        {"empty page", "spread empty.png\n", "empty.png: the file is empty"},
        {"header-only page", "spread header_only.png\n",
         "header_only.png: the file ends before its picture is complete"},
        {"small PNG of 16384 x 16384", "spread huge.png\n",
         "huge.png: 16384 x 16384 pixels are more than its"},
        {"PNG chunk of 512 MiB", "spread chunk.png\n",
         "chunk.png: the file ends before its picture is complete"},
        {"small JPEG of 65000 x 4096", "spread wide.jpg\n",
         "wide.jpg: 65000 x 4096 pixels are more than its"},
    };
    const fs::path output = folder / "out" / "bad.lodex";
    fs::create_directories(output.parent_path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteBytes(folder / "comic.txt", row.text);
        ToolRun run = Kivcomic({"pack", (folder / "comic.txt").string(), output.string()},
                               folder / "errors.txt", kSpace);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.said.find(row.said), std::string::npos) << run.said;
        ExpectNothingLeft(output);
    }
    // A 2 GiB comic.txt of nothing (a sparse file): its first line is too long.
    {
        std::ofstream(folder / "comic.txt").close();
        fs::resize_file(folder / "comic.txt", uintmax_t(2) << 30);
        ToolRun run = Kivcomic({"pack", (folder / "comic.txt").string(), output.string()},
                               folder / "errors.txt", kSpace);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.said.find("comic.txt line 1: longer than 4096 bytes"), std::string::npos)
            << run.said;
        ExpectNothingLeft(output);
    }
}

// A small page whose header claims a gibibyte of pixels, padded past the size check with a long
// text or comments around one row of data, is refused for what its image data can fill before
// any pixel is allocated; texts that inflate to most of a gibibyte are not held.
TEST(KivcomicTest, PaddedPagesAreRefusedByTheirImageData) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep freed memory resident";
#endif
    kivtest::TestFolder folder("kivcomic");
    const fs::path output = folder / "padded.lodex";
    // What a comic of one small page takes (with whatever this process held when it started it).
    WriteImage("jpeg 64x64", folder / "small.jpg");
    WriteDescription(folder / "comic.txt", {"small.jpg"});
    const ToolRun small =
        Kivcomic({"pack", (folder / "comic.txt").string(), output.string()}, folder / "errors.txt");
    ASSERT_EQ(small.exitCode, 0) << small.said;
    fs::remove(output);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool packed;
    } rows[] = {
        {"padded.png", kivtest::PngClaiming(16384, 16384, 1, 0, 40000), false},  // a bit a pixel
        {"padded.jpg", kivtest::JpegClaiming(16384, 16384, 600000), false},
        {"texts.png", kivtest::PngWithCompressedTexts(100, 7900000), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(folder / row.name, {row.bytes.begin(), row.bytes.end()});
        WriteDescription(folder / "comic.txt", {row.name});
        ToolRun run = Kivcomic({"pack", (folder / "comic.txt").string(), output.string()},
                               folder / "errors.txt");
        EXPECT_EQ(run.exitCode, row.packed ? 0 : 1) << run.said;
        if (!row.packed) {
            EXPECT_NE(
                run.said.find(std::string(row.name) + ": 16384 x 16384 pixels are more than its"),
                std::string::npos)
                << run.said;
            EXPECT_NE(run.said.find("bytes of image data can hold"), std::string::npos) << run.said;
        }
        EXPECT_LT(run.peakKiB, small.peakKiB + 32 * 1024);
        fs::remove(output);
    }
}

// Values as people write them: a colour as #rrggbb (or the block's stored words), numbers in
// decimal whatever their leading zeros, a '#' inside a text; a shown text that is not UTF-8 or
// holds a control character, and a NUL in any line, are refused naming the line.
TEST(KivcomicTest, WrittenValuesAreTakenAsPeopleWriteThem) {
    using Spread = kivcomic::SpreadDesc;
    using Info = kivcomic::ComicInfo;
    struct Row {
        std::string text;  // the comic.txt after "spread a.png\n"
        std::function<bool(const Spread&, const Info&)> read;  // null: refused
        const char* said = nullptr;                            // what the refusal says
    } rows[] = {
        {"background #00ff00\n",
         [](const Spread& s, const Info&) {
             return s.background == kivcomic::Block{0x07E007E0, 0};
         }},
        {"background #FFFFFF\n",
         [](const Spread& s, const Info&) {
             return s.background == kivcomic::Block{~0u, 0};
         }},
        {"background #20a040\n",
         [](const Spread& s, const Info&) {
             const kivcomic::Rgb shown = kivcomic::BlockColour(s.background);
             return s.background[1] == 0 && (s.background[0] >> 16) == (s.background[0] & 0xFFFF) &&
                    std::abs(shown[0] - 0x20) <= 4 && std::abs(shown[1] - 0xA0) <= 2 &&
                    std::abs(shown[2] - 0x40) <= 4;
         }},
        {"background 0x07E007E0 0x0\n",
         [](const Spread& s, const Info&) {
             return s.background == kivcomic::Block{0x07E007E0, 0};
         }},
        {"number -007\ncount 02\nflags 0x2\npanel 010 08 090 0100\n",
         [](const Spread& s, const Info&) {
             return s.pageNumber == -7 && s.pageCount == 2 && s.flags == 2 &&
                    s.panels.at(0) == kivcomic::PanelRect{10, 8, 90, 100};
         }},
        {"issue 08\ntitle Issue #3 \xE2\x80\x94 caf\xC3\xA9\n  # a note\n",
         [](const Spread&, const Info& i) {
             return i.issue == 8 && i.title == "Issue #3 \xE2\x80\x94 caf\xC3\xA9";
         }},
        {"issue 0x10\n", nullptr, "the issue is a whole number"},
        {"path 0x0.8p0 0.5 1\n", nullptr, "a path's values are finite decimal numbers"},
        {"background #20a04\n", nullptr, "background takes a colour as #rrggbb"},
        {"background #20g040\n", nullptr, "background takes a colour"},
        {"background 20a040\n", nullptr, "background takes a colour"},
        {"series caf\xE9\n", nullptr,
         "series takes UTF-8 text without control characters: its byte 4 (0xE9) is not UTF-8"},
        {"publisher A\x01Z\n", nullptr,
         "publisher takes UTF-8 text without control characters: its byte 2 (0x01) is a "
         "control character"},
        {"summary \xC0\xAF\n", nullptr, "summary takes UTF-8 text"},    // an overlong '/'
        {"artist \xED\xA0\x80\n", nullptr, "artist takes UTF-8 text"},  // a surrogate
        {"title A\xC2\x85Z\n", nullptr, "its byte 2 (0xC2) is a control character"},  // C1
        {"title A\x7FZ\n", nullptr, "its byte 2 (0x7F) is a control character"},
        {std::string("spread b\0.png\n", 14), nullptr,
         "line 2: \"spread b\\x00.png\": a line holds no NUL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        kivcomic::ComicText read;
        std::string error;
        const bool taken = kivcomic::ReadComicText("spread a.png\n" + row.text, &read, &error);
        EXPECT_EQ(taken, row.read != nullptr) << error;
        if (taken != (row.read != nullptr)) continue;
        if (taken) {
            EXPECT_TRUE(row.read(read.comic.spreads.at(0), read.info));
        } else {
            EXPECT_NE(error.find(row.said), std::string::npos) << error;
        }
    }
}

std::string Tone(double seconds, bool mpeg2) {
    kivsound::ToneSpec tone;
    tone.rate = mpeg2 ? 22050 : 44100;
    tone.channels = 1;
    tone.seconds = seconds;
    kivsound::Mp3Spec mp3;
    mp3.kbps = mpeg2 ? 16 : 64;
    mp3.version = mpeg2 ? kivsound::Mpeg::k2 : kivsound::Mpeg::k1;
    return kivsound::Mp3File(tone, mp3);
}

size_t Occurrences(const std::string& haystack, const std::string& needle) {
    size_t count = 0;
    for (auto at = haystack.begin();
         (at = std::search(at, haystack.end(), needle.begin(), needle.end())) != haystack.end();
         ++at)
        ++count;
    return count;
}

// A person's own music: an MP3 file named by a clip line goes into the archive as it is, once
// however many pages start it; what the reader would not play (a stream whose own first frame
// is of another version, whatever false MPEG-1 headers its audio holds) is refused naming the
// line and what the reader plays.
TEST(KivcomicTest, ClipsAreThePersonsOwnMp3Files) {
    kivtest::TestFolder folder("kivcomic");
    WriteImage("jpeg 320x480 seed=1", folder / "one.jpg");
    WriteImage("jpeg 320x480 seed=2", folder / "two.jpg");
    const std::string theme = Tone(1.5, false);
    WriteBytes(folder / "music" / "theme.mp3", theme);
    WriteBytes(folder / "music" / "speech.mp3", Tone(10.4, true));
    WriteBytes(folder / "music" / "false_sync.mp3", kivtest::Mpeg2_5WithFalseMpeg1Headers());
    WriteBytes(folder / "other" / "theme.mp3", Tone(0.5, false));
    WriteBytes(folder / "music" / "notes.MP3", std::string(4096, 'x'));
    const std::string pages =
        "spread one.jpg\npanel 0 0 160 240\npanel 160 240 160 240\n"
        "clip music/theme.mp3 1 1 0 0 1\n"
        "spread two.jpg\npanel 0 0 320 240\n";
    WriteBytes(folder / "comic.txt", pages + "clip music/theme.mp3 0 1 1 0 1\n");
    const fs::path output = folder / "music.lodex";
    ToolRun run =
        Kivcomic({"pack", (folder / "comic.txt").string(), output.string()}, folder / "errors.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(Occurrences(ReadBytes(output), theme), 1u);
    fs::remove(output);

    struct Row {
        const char* clip;
        const char* said;
    } rows[] = {
        {"clip music/speech.mp3 1 1 0 0 1",
         "comic.txt line 7: music/speech.mp3: its frames are MPEG 2 Layer III at 22.05 kHz; the "
         "reader plays MP3 files of MPEG 1 Layer III frames"},
        {"clip music/false_sync.mp3 1 1 0 0 1",
         "line 7: music/false_sync.mp3: its frames are MPEG 2.5 Layer III at 8 kHz"},
        {"clip music/notes.MP3 1 1 0 0 1",
         "line 7: music/notes.MP3: no two MPEG audio frames begin its first 32 KiB"},
        {"clip music/missing.mp3 1 1 0 0 1", "line 7: music/missing.mp3: cannot be opened"},
        {"clip other/theme.mp3 1 1 0 0 1",
         "line 7: other/theme.mp3: another clip, music/theme.mp3, is stored under the same name "
         "theme.mp3"},
        {"clip music/theme.mp3 1 1 0 1 0",
         "line 7: the clip's animation is not one of the "
         "spread's 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clip);
        WriteBytes(folder / "comic.txt", pages + row.clip + "\n");
        run = Kivcomic({"pack", (folder / "comic.txt").string(), output.string()},
                       folder / "errors.txt");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.said.find(row.said), std::string::npos) << run.said;
        ExpectNothingLeft(output);
    }
}
