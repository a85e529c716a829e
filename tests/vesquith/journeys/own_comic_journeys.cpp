// A journey with a comic of a person's own: a folder of the files phones, scanners and drawing
// programs write (a sideways photograph with its EXIF orientation, a CMYK scan, a half
// transparent wallpaper, names in capitals) and an MP3 of their own, packed with kivcomic into
// the run root, then read to its last page, where the music plays. Each such page must show as
// its plain upright, converted or composited copy on an earlier page does (the same golden).
// And two comics whose first pages are not the usual shape, whose covers show them unsqueezed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imggen.h"
#include "page_files.h"
#include "reader_journey.h"
#include "sound_writer.h"

using namespace kivtest;
namespace fs = std::filesystem;

namespace {

imggen::Generated Make(const std::string& description) {
    imggen::Generated image;
    std::string error;
    EXPECT_TRUE(imggen::Generate(description, &image, &error)) << error;
    return image;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The JPEG's samples as the JPEG library decodes them, in the stored order (3 or 4 a pixel).
std::vector<uint8_t> StoredSamples(const std::vector<uint8_t>& jpeg, bool inks) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    std::vector<uint8_t> samples(size_t(info.output_width) * info.output_height *
                                 info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            &samples[size_t(info.output_scanline) * info.output_width * info.output_components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return samples;
}

void WritePng(const texcodec::Image& image, const fs::path& path) {
    std::string error;
    ASSERT_TRUE(kivcomic::WritePng(image, path.string(), &error)) << error;
}

// The folder a person brings, packed into the run root's comics as "own.lodex".
void PackOwnComic(const JourneyRunRoot& root) {
    const fs::path folder = root / "my_pages";
    constexpr uint32_t kWidth = 192, kHeight = 272;
    // A phone photograph of a page: stored landscape, its EXIF orientation 6 turning it upright.
    const imggen::Generated photo =
        Make("jpeg " + std::to_string(kHeight) + "x" + std::to_string(kWidth) +
             " quality=92 seed=7 orientation=6");
    WriteBytes(folder / "IMG_0001.JPG", photo.bytes);
    // Its upright copy: stored pixel (x, y) shown at (kWidth - 1 - y, x).
    const std::vector<uint8_t> stored = StoredSamples(photo.bytes, false);
    texcodec::Image upright{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4)};
    for (uint32_t y = 0; y < kWidth; ++y)
        for (uint32_t x = 0; x < kHeight; ++x) {
            uint8_t* to = &upright.rgba[(size_t(x) * kWidth + (kWidth - 1 - y)) * 4];
            const uint8_t* from = &stored[(size_t(y) * kHeight + x) * 3];
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
        }
    WritePng(upright, folder / "upright.png");
    // A scanner's CMYK page with the Adobe marker (inks stored inverted), and its RGB copy.
    const imggen::Generated scan = Make("jpeg 192x272 quality=92 seed=8 color=cmyk");
    WriteBytes(folder / "scan.JPEG", scan.bytes);
    const std::vector<uint8_t> inks = StoredSamples(scan.bytes, true);
    texcodec::Image converted{kWidth, kHeight, {}};
    for (size_t i = 0; i < inks.size(); i += 4)
        converted.rgba.insert(converted.rgba.end(),
                              {uint8_t(inks[i] * unsigned(inks[i + 3]) / 255),
                               uint8_t(inks[i + 1] * unsigned(inks[i + 3]) / 255),
                               uint8_t(inks[i + 2] * unsigned(inks[i + 3]) / 255), 255});
    WritePng(converted, folder / "scan_rgb.png");
    // A wallpaper of every transparency, and its copy composited over the spread's white.
    const imggen::Generated wallpaper = Make("png 192x272 color=rgba seed=9");
    WriteBytes(folder / "wallpaper.PNG", wallpaper.bytes);
    texcodec::Image composited{kWidth, kHeight, wallpaper.rgba};
    for (size_t i = 0; i < composited.rgba.size(); i += 4) {
        const unsigned alpha = composited.rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            composited.rgba[i + c] =
                uint8_t((composited.rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        composited.rgba[i + 3] = 255;
    }
    WritePng(composited, folder / "wallpaper_over_white.png");
    WriteBytes(folder / "last.png", Make("png 192x272 seed=10").bytes);
    kivsound::ToneSpec tone;
    tone.channels = 1;
    tone.seconds = 3.0;
    const std::string music = kivsound::Mp3File(tone, {64, false});
    WriteBytes(folder / "music" / "theme.mp3", {music.begin(), music.end()});
    std::ofstream(folder / "comic.txt") << "title My Own Pages\n"
                                           "series Phone Scans\n"
                                           "publisher Ann Bell\n"
                                           "spread upright.png\n"
                                           "spread scan_rgb.png\n"
                                           "spread wallpaper_over_white.png\n"
                                           "background 0xFFFFFFFF 0\n"
                                           "spread IMG_0001.JPG\n"
                                           "spread scan.JPEG\n"
                                           "spread wallpaper.PNG\n"
                                           "background 0xFFFFFFFF 0\n"
                                           "spread last.png\n"
                                           "panel 24 40 144 120\n"
                                           "clip music/theme.mp3 0 1 0 0 1\n";
    const std::string command = std::string("'") + KIV_KIVCOMIC + "' pack '" +
                                (folder / "comic.txt").string() + "' '" +
                                (root / "host0" / "comics" / "own.lodex").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A page of squares with a disc in the middle, in which a squeeze or a stretch shows: the
// squares turn oblong and the disc an ellipse.
texcodec::Image SquaresAndDisc(uint32_t width, uint32_t height, const uint8_t ink[3]) {
    texcodec::Image page{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    const double radius = std::min(width, height) * 0.3;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &page.rgba[(size_t(y) * width + x) * 4];
            const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
            const bool disc = dx * dx + dy * dy < radius * radius;
            const bool dark = (x / 20 + y / 20) % 2 == 1;
            for (int c = 0; c < 3; ++c) p[c] = disc ? ink[c] : dark ? 60 : 235;
            p[3] = 255;
        }
    return page;
}

// Two comics of a person's own whose first pages are not the sample's shape: "wide.lodex"
// opens on a landscape page, "tall.lodex" on a page of 2 by 3, narrower than the sample's.
void PackOddlyShapedComics(const JourneyRunRoot& root) {
    struct Comic {
        const char* name;
        const char* title;
        uint32_t width, height;
        uint8_t ink[3];
    };
    const Comic comics[] = {{"wide", "Wide Open", 360, 240, {200, 40, 40}},
                            {"tall", "Tall Tales", 200, 300, {40, 90, 200}}};
    for (const Comic& comic : comics) {
        const fs::path folder = root / ("pages_" + std::string(comic.name));
        fs::create_directories(folder);
        WritePng(SquaresAndDisc(comic.width, comic.height, comic.ink), folder / "first.png");
        WritePng(SquaresAndDisc(200, 300, comic.ink), folder / "second.png");
        std::ofstream(folder / "comic.txt") << "title " << comic.title << "\nseries Odd Shapes\n"
                                            << "spread first.png\nspread second.png\n";
        const std::string command = std::string("'") + KIV_KIVCOMIC + "' pack '" +
                                    (folder / "comic.txt").string() + "' '" +
                                    (root / "host0" / "comics" / comic.name).string() + ".lodex'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
}

// The details screen's heading over its tabs is laid out by the library's screens, which this
// journey does not judge.
const std::vector<FrameArea> kDetailsHeading = {{0, 0, 480, 60}};

std::vector<ReaderJourney> OwnComicJourneys() {
    return {
        {"APersonsOwnPagesShowUprightInTheirColoursAndTheirMusicPlays",
         {},
         {Concat(
             {FirstStart(),
              {Press("cross"), See("collection_criteria.png"), Press("cross"),
               See("own_carousel.png"), Press("cross"), See("own_details.png", 60, kDetailsHeading),
               Press("cross"), See("own_entry_help.png", 90), Press("cross"),
               See("own_upright.png"), Press("right"), See("own_scan.png", 120), Press("right"),
               See("own_wallpaper.png", 120),
               // The person's own files, each as its copy above.
               Press("right"), See("own_upright.png", 120), Press("right"),
               See("own_scan.png", 120), Press("right"), See("own_wallpaper.png", 120),
               // The last page: its panel step starts the music.
               Press("right"), See("own_last.png", 120), Press("right"),
               See("own_last_panel.png", 90), Pause(1000),
               // Done reading: circle asks, cross leaves for the carousel.
               Press("circle"), See("own_leave.png"), Press("cross"), See("own_carousel.png")}})},
         [](const JourneyRunRoot& root, const JourneyRun&) {
             EXPECT_GT(LoudestSample(root / "sound.wav"), 1000);
         },
         {"KIV_AUDIO=sound.wav"},
         PackOwnComic},
        // Each cover shows its first page in the page's shape, squares square and the disc
        // round, centred in the details' cover box with its shade at its edges: the narrower
        // page narrower, then (R, the next comic) the landscape page its middle; back to the
        // top menu, which offers no way further back.
        {"CoversShowTheirFirstPagesInTheirOwnShape",
         {},
         {Concat({FirstStart("odd_top_menu.png"),
                  {Press("cross"), See("odd_criteria.png"), Press("cross"),
                   See("odd_carousel.png", 120), Press("cross"), See("tall_details.png", 60),
                   Press("r"), See("wide_details.png", 120), Press("circle"),
                   See("odd_carousel_wide.png", 200), Press("circle"), See("odd_criteria.png"),
                   Press("circle"), See("odd_top_menu_again.png", 60)}})},
         {},
         {},
         PackOddlyShapedComics},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(OwnComic, ReaderJourneyTest, ::testing::ValuesIn(OwnComicJourneys()),
                         JourneyName);
