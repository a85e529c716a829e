// Frames of the bar and button textures drawn end to end: a progress bar's three-column plane
// on bars narrower than its two borders, and a plane button's frame strip after a press.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>

#include "frame_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/w_plane_button.h"
#include "widget/w_progress_bar_parts.h"

namespace quv_widget_test {
namespace {

using quv::graph::PlaneObj;
using quv::graph::SurfacePtr;
namespace pb = quv::ui::progressbar;

constexpr uint32_t kRed = 0xFF2020E0u, kGreen = 0xFF20C020u, kBlue = 0xFFE06020u,
                   kYellow = 0xFF20D0E0u;  // RGBA in memory order, read as little-endian words

class BarFrameTest : public FrameTest {
protected:
    // A texture of `width` x `height` whose pixel (x, y) is colour(x, y), over pixels the
    // fixture keeps.
    template <class Colour>
    SurfacePtr Texture(int width, int height, Colour colour) {
        std::vector<uint32_t>& pixels = m_pixels.emplace_back(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = colour(x, y);
        return SurfacePtr(new quv::graph::Surface(
            width, height, ImageMode_RGBA8888, ImageOrder_Linear, 1, pixels.data(), width * 4, 1));
    }
    // The colour on the screen at scene point (x, y), as a word like the textures'.
    static uint32_t PixelAt(const std::vector<uint8_t>& frame, float x, float y) {
        const size_t px = size_t(kWidth / 2 + x), py = size_t(kHeight / 2 - y);
        uint32_t word = 0;
        std::memcpy(&word, &frame[(py * kWidth + px) * 4], 4);
        return word | 0xFF000000u;
    }
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
        return true;
    }
    // The frame whose colour points the same way as `seen` (a tint scales all channels).
    static int FrameShown(uint32_t seen, const uint32_t (&frames)[4]) {
        auto rgb = [](uint32_t c) {
            const float r = float(c & 0xFF), g = float((c >> 8) & 0xFF),
                        b = float((c >> 16) & 0xFF);
            const float len = std::sqrt(r * r + g * g + b * b);
            return std::array<float, 3>{r / len, g / len, b / len};
        };
        const auto s = rgb(seen);
        int best = -1;
        float best_dot = -1;
        for (int i = 0; i < 4; ++i) {
            const auto f = rgb(frames[i]);
            const float dot = s[0] * f[0] + s[1] * f[1] + s[2] * f[2];
            if (dot > best_dot) best = i, best_dot = dot;
        }
        return best;
    }
    std::list<std::vector<uint32_t>> m_pixels;
};

TEST_F(BarFrameTest, NarrowBarsDrawHalfBordersWideBarsTheirMiddle) {
    // 8-pixel borders (red left, green right) around a blue middle, in a 32-pixel texture.
    const SurfacePtr texture = Texture(32, 8, [](int x, int) {
        return x < 8 ? kRed : x >= 24 ? kGreen : kBlue;
    });
    struct Row {
        float width, y;
        bool borders_meet;  // no room for the middle
    } rows[] = {{10, 150, true}, {16, 0, true}, {40, -150, false}};
    constexpr float kScale = 6;  // bar units to screen pixels
    for (const Row& row : rows) {
        auto* bar = new pb::Bar(scene, nullptr);
        bar->SetSize(v4(row.width, 8, 0, 0));
        bar->SetScale(v4(kScale, kScale, 1, 0));
        bar->SetPos(v4(0, row.y, 0, 1));
        auto* plane = static_cast<PlaneObj*>(bar->GetDrawObj(0));
        plane->SetTexture(texture, 0);
        plane->SetDivMode(PlaneObj::DIV_3_1);
        plane->SetDivBorderRatioH(0.25f);
    }
    const std::vector<uint8_t> frame = Draw();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // Each border takes at most half the bar: where they meet, red runs to the middle and
        // green from it; otherwise the middle is blue.
        const float half = row.width * kScale * 0.5f;
        for (float at : {0.2f, 0.8f}) {
            if (at < 0.5f && !row.borders_meet) continue;
            EXPECT_TRUE(Near(PixelAt(frame, -half * at, row.y), kRed)) << at;
            EXPECT_TRUE(Near(PixelAt(frame, half * at, row.y), kGreen)) << at;
        }
        if (!row.borders_meet) {
            EXPECT_TRUE(Near(PixelAt(frame, 0, row.y), kBlue));
        }
    }
    ExpectGolden(frame, "bar_borders.png");
}

TEST_F(BarFrameTest, APressedPlaneButtonShowsItsStripsLastFrame) {
    // Four frames stacked top to bottom, one flat colour each.
    const uint32_t frames[4] = {kRed, kYellow, kGreen, kBlue};
    const SurfacePtr strip = Texture(8, 32, [&](int, int y) { return frames[y / 8]; });
    quv::ui::PlaneButton* buttons[2];
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new quv::ui::PlaneButton(scene, nullptr);
        buttons[i]->SetSize(v4(160, 100, 0, 0));
        buttons[i]->SetPos(v4(i == 0 ? -150.0f : 150.0f, 0, 0, 1));
        buttons[i]->SetTexture(strip);
        buttons[i]->SetFrameNum(4);
    }
    Draw();  // both ready, showing their first frame
    quv::ui::Event press(quv::ui::EV_TOUCH_PRESS, buttons[1], quv::ui::Event::ROUTE_FORWARD, 0, 0,
                         0, 0, 0);
    buttons[1]->HandleTouchEvent(&press);
    // Six frames of 16.67 ms run the 4-frame strip (16.67 ms a frame) to its end.
    const std::vector<uint8_t> frame = Draw();
    EXPECT_EQ(FrameShown(PixelAt(frame, -150, 0), frames), 0);
    EXPECT_EQ(FrameShown(PixelAt(frame, 150, 0), frames), 3);  // darkened by the press tint
    ExpectGolden(frame, "plane_button_strip.png");
}

}  // namespace
}  // namespace quv_widget_test
