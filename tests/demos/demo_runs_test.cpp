// Both demos end to end as programs: virtual vertical blank and clock, an input script,
// captured frames read back and the console output checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/rgb_png.h"
#include "../common/scripted_run.h"
#include "kweb_mail_dialog/font.h"
#include "matrix/matrix.h"

namespace {

namespace fs = std::filesystem;

using Image = kivtest::RgbImage;

class DemoRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("demo_run_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with the script; its standard output, and its exit status.
    std::string Run(const char* program, const std::string& script, int frames, int* status) {
        return kivtest::RunScripted(program, dir_, script, frames, status);
    }

    // A frame that is missing or unreadable fails the test and reads as a black screen.
    Image Capture(const char* name) {
        Image image;
        if (!kivtest::ReadRgbPng((dir_ / name).string(), &image)) {
            ADD_FAILURE() << "cannot read capture " << name;
            image.width = 960;
            image.height = 544;
            image.rgb.assign(size_t(image.width) * image.height * 3, 0);
        }
        return image;
    }

    fs::path dir_;
};

// Lines of `text` that contain any of the markers, in order.
std::vector<std::string> Lines(const std::string& text, std::initializer_list<const char*> marks) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        for (const char* m : marks)
            if (line.find(m) != std::string::npos) {
                out.push_back(line);
                break;
            }
        start = end + 1;
    }
    return out;
}

// Saucers at their places in the frame: which of the 5 x 7 cells show a saucer's colour
// (red and blue, no green, while the colour cycle is between magenta and red).
std::vector<int> SaucerCells(const Image& image) {
    float p[16];
    LoadIdentity(p);
    Perspective(p, 0.7853982f, 1.7647059f, 1.0f, 100.0f);
    std::vector<int> cells;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j) {
            const float x = (j - 2) * 2.0f, y = -(i - 3) * 2.0f, z = 1.0f - 21.0f;
            const int cx = int(std::lround((p[0] * x / -z + 1) * 480));
            const int cy = int(std::lround((1 - p[5] * y / -z) * 272));
            int coloured = 0;
            for (int dy = -14; dy <= 14; ++dy)
                for (int dx = -22; dx <= 22; ++dx) {
                    const uint8_t* px = image.At(cx + dx, cy + dy);
                    if (px[0] > 40 && px[1] < 24) ++coloured;
                }
            if (coloured > 20) cells.push_back(5 * i + j);
        }
    return cells;
}

std::vector<int> GlyphCells(int glyph) {
    std::vector<int> cells;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j)
            if (font_data[glyph][i] >> (j + 2) & 1) cells.push_back(5 * i + j);
    return cells;
}

TEST_F(DemoRun, SaucersSpellTheSelectedLetterAndTheDialogIsAnswered) {
    int status = -1;
    const std::string out =
        Run(KIV_KWEB,
            "10 press right\n14 release right\n"  // A
            "20 press right\n24 release right\n"  // B
            "30 press left\n34 release left\n"    // back to A
            "80 capture a.png\n"
            "90 press right\n94 release right\n"  // B
            "140 capture b.png\n"
            "150 press circle\n154 release circle\n"
            "170 capture dialog.png\n"
            "180 press square\n184 release square\n"  // the dialog's, not the demo's
            "190 press cross\n196 release cross\n"    // Send
            "200 capture after.png\n"
            "220 press select\n",
            600, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SaucerCells(Capture("a.png")), GlyphCells(1));
    EXPECT_EQ(SaucerCells(Capture("b.png")), GlyphCells(2));
    // The dialog covers the scene while it runs, Send highlighted; once answered the scene
    // shows again, and the cross that answered it did not open it anew.
    const auto is = [](const uint8_t* p, int r, int g, int b) {
        return p[0] == r && p[1] == g && p[2] == b;
    };
    const Image dialog = Capture("dialog.png"), after = Capture("after.png");
    EXPECT_TRUE(is(dialog.At(700, 100), 52, 84, 150));   // the title bar
    EXPECT_TRUE(is(dialog.At(300, 395), 250, 205, 70));  // the highlighted Send button
    EXPECT_FALSE(is(after.At(700, 100), 52, 84, 150));
    EXPECT_FALSE(is(after.At(300, 395), 250, 205, 70));
    const std::vector<std::string> expected = {"## kweb_mail_dialog: INIT SUCCEEDED ##",
                                               "OK: kivNpMailDialogGetResult = 00000000",
                                               "## kweb_mail_dialog: FINISHED ##"};
    EXPECT_EQ(Lines(out, {"##", "ERROR", "OK"}), expected);
}

TEST_F(DemoRun, BallGameStartsPlaysAndQuits) {
    int status = -1;
    const std::string out = Run(KIV_CINDER,
                                "20 capture fade.png\n"
                                "70 capture title.png\n"
                                "72 press cross\n76 release cross\n"
                                "200 capture play.png\n"
                                "200 press right\n230 release right\n"
                                "240 capture moved.png\n"
                                "250 press circle\n251 capture beam.png\n254 release circle\n",
                                270, &status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> expected = {
        "## cinder: INIT SUCCEEDED ##", "--- KIV_APP_EVENT_ON_ACTIVATE",
        "--- KIV_APP_EVENT_REQUEST_QUIT", "## cinder: FINISHED ##"};
    EXPECT_EQ(Lines(out, {"##", "---"}), expected);
    // The cross-hair (green) starts at (464, 288) and moves right with the button.
    auto green = [](const Image& image, int x0, int x1) {
        int n = 0;
        for (int y = 288; y < 320; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = image.At(x, y);
                if (p[1] > 200 && p[0] < 120) ++n;
            }
        return n;
    };
    const Image play = Capture("play.png"), moved = Capture("moved.png");
    EXPECT_GT(green(play, 464, 496), 40);
    EXPECT_LT(green(moved, 464, 496), 10);
    EXPECT_GT(green(moved, 496, 928), 40);
    // The opening fade darkens the whole picture; the title shows afterwards.
    const Image fade = Capture("fade.png"), title = Capture("title.png");
    EXPECT_LT(fade.At(480, 440)[0], title.At(480, 440)[0]);
}

}  // namespace
