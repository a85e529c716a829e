// A whole game through the program's own main loop on the host: the game's key entry is
// wrapped so that it presses the buttons each state waits for, puts two balls under the
// cross-hair for one shot and lets the moon finish its arc; the score screen's digits are
// then read back from the frame on the screen.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cinder/game.h"
#include "cinder/graphics.h"
#include "cinder/main_loop.h"
#include "cinder/textures.h"

namespace {

constexpr uint32_t kCross = 0x4000, kFire = 0x2000;

struct Run {
    bool shot = false;
    int scoreFrames = 0;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
} run;

void PutBallInSight(int i) {
    ball[i] = Ball{4, 6, -10, 0, 1, 10, 0xFF400200, kFlying, 0, 0, -1, 0, 0, 3};
    const float x = ball[i].x + fld[0], y = ball[i].y + fld[1], z = ball[i].z + fld[2];
    scope.x = int(std::lround((pMatrix[0] * x / -z + 1) * 480)) - 16;
    scope.y = int(std::lround((1 - pMatrix[5] * y / -z) * 272)) - 16;
}

void ScriptedKey(uint32_t, uint32_t) {
    switch (game.state) {
        case kTitle:
            KeyGame(kCross, kCross);
            return;
        case kPlay:
            if (run.shot) break;
            // Every other ball waits; balls 2 and 5 fly in front of the cross-hair.
            for (Ball& b : ball) b = Ball{0, -30, 0, 0, 1, 0, 0, kWaiting, 0, 1 << 30, -1, 0, 0, 2};
            PutBallInSight(2);
            PutBallInSight(5);
            KeyGame(kFire, kFire);
            run.shot = true;
            moon_step = 79.9f;  // the last few frames of the arc
            return;
        case kGameOver:
            if (game.counter >= 255) KeyGame(kCross, kCross);
            return;
        case kScore:
            // Shown frames trail the loop by up to three buffers.
            if (game.counter >= 255 && ++run.scoreFrames == 8) {
                KivUInt32 w = 0, h = 0;
                run.frame.resize(960 * 544 * 4);
                kivTestCopyShownFrame(run.frame.data(), run.frame.size(), &w, &h);
                run.width = w;
                run.height = h;
                exitflag = 1;
            }
            return;
        default:
            break;
    }
    KeyGame(0, 0);
}

// The digits of the score screen, read at the seven-segment centres; -1 when unreadable.
int ReadScore(int digits) {
    int value = 0;
    int x = (18 * (4 - digits) + 810) / 2;
    for (int d = 0; d < digits; ++d, x += 18) {
        uint8_t lit = 0;
        for (int k = 0; k < 7; ++k) {
            const uint8_t* p = &run.frame[(size_t(243 + kSegmentCentre[k][1]) * run.width + x +
                                           kSegmentCentre[k][0]) *
                                          4];
            if (p[0] > 160 && p[1] > 160 && p[2] > 160) lit |= uint8_t(1 << k);
        }
        int digit = -1;
        for (int n = 0; n < 10; ++n)
            if (kDigitSegments[n] == lit) digit = n;
        if (digit < 0) return -1;
        value = value * 10 + digit;
    }
    return value;
}

TEST(CinderGameRun, OneShotAtTwoBallsScoresTwoAndTheMoonEndsTheGame) {
    setenv("KIV_VBLANK", "virtual", 1);
    setenv("KIV_CLOCK", "virtual", 1);
    setenv("KIV_FRAMES", "3000", 1);  // a bound: the run ends long before
    func[0].key = ScriptedKey;
    ASSERT_EQ(CinderMain(), 0);
    EXPECT_TRUE(run.shot);
    EXPECT_EQ(game.score, 2);
    ASSERT_EQ(run.width, 960u);
    EXPECT_EQ(ReadScore(1), 2);
    EXPECT_EQ(game.state, kScore);
}

}  // namespace
