// The mail dialog's pages drawn over a scene, compared with golden frames within a
// tolerance. Run with KIV_GXM_UPDATE_GOLDEN=1 to write the golden frames again (only after
// looking at the new pictures).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/rgb_png.h"
#include "display/capture.h"
#include "mail_dialog_fixture.h"

namespace {

using maildialogtest::MailDialog;

constexpr int kWidth = 960, kHeight = 544, kTolerance = 3;
const std::string kGoldenDir = KIV_COMMONDIALOG_TEST_DATA "/";

// A scene for the dialog to cover: a colour ramp, so the darkening behind the panel shows.
std::vector<uint8_t> Scene(int stride) {
    std::vector<uint8_t> pixels(size_t(stride) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &pixels[(size_t(y) * stride + x) * 4];
            p[0] = uint8_t(x * 255 / kWidth);
            p[1] = uint8_t(y * 255 / kHeight);
            p[2] = 160;
            p[3] = 255;
        }
    return pixels;
}

// The open dialog drawn over the scene in a surface `stride` pixels wide, as packed rows.
kivhost::display::Frame Draw(int stride) {
    std::vector<uint8_t> pixels = Scene(stride);
    KivCommonDialogUpdateParam p{};
    p.colorSurfaceData = pixels.data();
    p.width = kWidth;
    p.height = kHeight;
    p.strideInPixels = KivUInt32(stride);
    EXPECT_EQ(kivCommonDialogUpdate(&p), 0);
    kivhost::display::Frame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    for (int y = 0; y < kHeight; ++y) {
        const auto row = pixels.begin() + ptrdiff_t(y) * stride * 4;
        frame.rgba.insert(frame.rgba.end(), row, row + kWidth * 4);
    }
    return frame;
}

struct PageCase {
    const char* golden;
    int mode;
    const char* script;
};

TEST_F(MailDialog, PagesMatchTheirGoldenFramesInBothLayouts) {
    const PageCase cases[] = {
        {"compose_send.png", 1, ""},
        {"compose_cancel.png", 1, "1 press right\n"},
        {"compose_writing.png", 1,
         "1 press up\n2 press cross\n3 ime type \"Hello from the saucers! We spell one "
         "letter at a time, A to Z.\"\n"},
        {"received_open.png", 2, "1 press down\n"},
        {"received_close.png", 2, "1 press down\n2 press right\n"},
    };
    const char* update = std::getenv("KIV_GXM_UPDATE_GOLDEN");
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.golden);
        kivTestReset();
        ASSERT_EQ(Start(c.mode), 0);
        RunScript(c.script, 5);
        const kivhost::display::Frame frame = Draw(1024);
        // The demo's two layouts: rows 1024 pixels apart, or packed at the screen's width.
        EXPECT_TRUE(Draw(kWidth).rgba == frame.rgba);

        const std::string path = kGoldenDir + c.golden;
        if (update && std::string(update) == "1") {
            std::string error;
            EXPECT_TRUE(kivhost::display::WritePng(path, frame, error)) << error;
            continue;
        }
        kivtest::RgbImage golden;
        ASSERT_TRUE(kivtest::ReadRgbPng(path, &golden))
            << path << " is missing; make it with KIV_GXM_UPDATE_GOLDEN=1";
        ASSERT_EQ(golden.width, uint32_t(kWidth));
        ASSERT_EQ(golden.height, uint32_t(kHeight));
        int worst = 0;
        for (size_t i = 0, n = size_t(kWidth) * kHeight; i < n; ++i)
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(
                    worst, std::abs(int(golden.rgb[i * 3 + ch]) - int(frame.rgba[i * 4 + ch])));
        EXPECT_LE(worst, kTolerance);
    }
    if (update && std::string(update) == "1") GTEST_SKIP() << "golden frames written";
}

}  // namespace
