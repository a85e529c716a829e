// The ball game's rules without drawing: the generator, particle groups, the picking test on
// triangle edges, a shot at a known ball and the moon clock.
#include <gtest/gtest.h>

#include <cmath>

#include "cinder/game.h"
#include "cinder/graphics.h"
#include "cinder/particle.h"
#include "cinder/pickup.h"
#include "cinder/random.h"
#include "matrix/matrix.h"

namespace {

// Each test starts from the same projection, an identity view and no live particles. The game,
// ball, scope, field offset and moon clock are globals that SetUp leaves alone, so a test sets the
// ones it reads; otherwise it would depend on which test ran before it.
class CinderRules : public ::testing::Test {
protected:
    void SetUp() override {
        LoadIdentity(pMatrix);
        // 0.7853982 is pi / 4, a vertical angle of 45 degrees, which makes pMatrix[5] about 2.414
        // and pMatrix[0] about 1.368 (2.414 * 544 / 960).
        Perspective(pMatrix, 0.7853982f, 960.0f / 544.0f, 1.0f, 1000.0f);
        LoadIdentity(vMatrix);
        InitParticle();
    }

    // The pixel where a point in front of the camera appears.
    static void Project(const float* p, int* px, int* py) {
        // The eye looks along -z, so the divisor is -z, and a point at z = 0 has no pixel. The
        // view matrix is left out because SetUp made it the identity. Below, -1..1 becomes 0..960
        // from the left and 0..544 from the top, hence the flipped y.
        const float x = pMatrix[0] * p[0] / -p[2], y = pMatrix[5] * p[1] / -p[2];
        *px = int(std::lround((x + 1) * 480));
        *py = int(std::lround((1 - y) * 272));
    }

    static int Pick(int px, int py, float a0, float a1, float b0, float b1, float c0, float c1,
                    float z) {
        // Pickup changes the vertices it is given, so each call gets arrays of its own.
        float a[3] = {a0, a1, z}, b[3] = {b0, b1, z}, c[3] = {c0, c1, z};
        return Pickup(960, 544, px, py, a, b, c);
    }
};

// One draw pins both the returned value and the stored state, which differ, so a change to the
// step or to how a result is taken from it shows up here.
TEST_F(CinderRules, GeneratorStartsFromItsSeed) {
    cinder::random_seed(0);
    EXPECT_EQ(cinder::random(), 771);
    EXPECT_EQ(cinder::rand_data, 12345u);
}

TEST_F(CinderRules, PickupHitsInsideAndOnEdgesOnly) {
    // The triangle (0,0) (10,0) (0,10) at z = -50; its corner pixels and edge midpoints.
    const float z = -50;
    const float corner[3][3] = {{0, 0, z}, {10, 0, z}, {0, 10, z}};
    // At this depth one unit is about 13 pixels (480 * 1.368 / 50), so rounding to a pixel moves a
    // point by at most 0.04 units on each axis. The points keep further than that from the edges:
    // on the slanted edge x + y = 10, 4.9 + 4.9 = 9.8 is inside and 5.2 + 5.2 = 10.4 outside.
    struct Case {
        float x, y;
        int hit;
    } cases[] = {{1, 1, 1},     {4.9f, 4.9f, 1}, {5.2f, 5.2f, 0}, {-0.3f, 2, 0},
                 {2, -0.3f, 0}, {9.5f, 0.2f, 1}, {0.2f, 9.5f, 1}, {11, 0.5f, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        const float p[3] = {k.x, k.y, z};
        int px, py;
        Project(p, &px, &py);
        // Fresh copies for each case, because Pickup negates x and y in place and would spoil the
        // corners for the next one.
        float a[3], b[3], c[3];
        std::copy(corner[0], corner[0] + 3, a);
        std::copy(corner[1], corner[1] + 3, b);
        std::copy(corner[2], corner[2] + 3, c);
        EXPECT_EQ(Pickup(960, 544, px, py, a, b, c), k.hit);
    }
}

TEST_F(CinderRules, PickupIsTwoSidedAndMirrorsItsInput) {
    // Pixel (480, 272) is the screen centre, so the line tested is the z axis, which passes
    // through this triangle at (0, 0).
    EXPECT_EQ(Pick(480, 272, -1, -1, 1, -1, 0, 1, -50), 1);
    EXPECT_EQ(Pick(480, 272, -1, -1, 0, 1, 1, -1, -50), 1);  // other winding
    EXPECT_EQ(Pick(480, 272, -1, -1, 1, -1, 0, 1, 50), 1);   // behind the eye
    float a[3] = {2, 3, -50}, b[3] = {4, 3, -50}, c[3] = {2, 5, -50};
    Pickup(960, 544, 0, 0, a, b, c);
    EXPECT_EQ(a[0], -2);
    EXPECT_EQ(a[1], -3);
    EXPECT_EQ(a[2], -50);
    // A line in the triangle's plane misses.
    float e[3] = {0, 0, -10}, f[3] = {0, 0, -60}, g[3] = {0, 1, -30};
    // The line is the z axis, which even runs along the side from e to f, but it has no single
    // crossing point with the plane x = 0.
    EXPECT_EQ(Pickup(960, 544, 480, 272, e, f, g), 0);
}

TEST_F(CinderRules, BurstsTakeTheLowestFreeGroup) {
    for (int g = 0; g < kParticleGroups; ++g) EXPECT_EQ(SetParticle(0, 0, 0, 50, 0xFF500300), g);
    EXPECT_EQ(CheckEmptyParticle(), -1);
    // Kept to show that a burst refused for want of a free group draws no random numbers.
    const uint32_t state = cinder::rand_data;
    EXPECT_EQ(SetParticle(0, 0, 0, 50, 0xFF500300), -1);
    EXPECT_EQ(cinder::rand_data, state);
    EXPECT_EQ(CheckParticle(-1), 0);
    EXPECT_EQ(CheckParticle(31), 1);
    // Group g occupies kParticlesPerGroup entries from g * kParticlesPerGroup on. With all of
    // group 5 dead it is the one free group, so the next burst must return 5.
    for (int i = 0; i < kParticlesPerGroup; ++i) particle[5 * kParticlesPerGroup + i].alive = 0;
    EXPECT_EQ(CheckParticle(5), 0);
    EXPECT_EQ(SetParticle(1, 2, 3, 50, 0xFF100100), 5);
    const Particle& p = particle[5 * kParticlesPerGroup];
    EXPECT_GE(p.life, 128);
    EXPECT_LE(std::fabs(p.x - 1), 1.3f);
}

TEST_F(CinderRules, AShotAtAKnownBallScores) {
    game = GameState{0, -1, kPlay, 1};
    // Balls left by an earlier test could also be hit, so all are idle before ball 3 is set up.
    for (Ball& b : ball) b.state = kIdle;
    fld[0] = 0;
    fld[1] = 0;
    fld[2] = -50;
    // Ball 3 flies at (10, 5) in the field, 50 units in front of the eye.
    ball[3] = Ball{10, 5, 0, 0, 1, 10, 0xFF400200, kFlying, 0, 0, -1, 0, 0, 3};
    const float centre[3] = {10, 5, -50};
    int px, py;
    // Traced: x is 1.368 * 10 / 50 = 0.274, giving pixel 611; y is 2.414 * 5 / 50 = 0.241, giving
    // pixel 206.
    Project(centre, &px, &py);
    // scope.x and scope.y are the corner of the cross-hair and the aim is 16 pixels further in, so
    // the corner goes to (595, 190).
    scope = Scope{px - 16, py - 16, 1, 0, 0, 0, 1.0f};
    KeyGame(0x2000, 0x2000);
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(ball[3].state, kBursting);
    EXPECT_EQ(ball[3].group, 0);
    EXPECT_EQ(scope.beam, 1);
    // A second shot at the same place finds no flying ball; the beam still fires.
    scope.beam = 0;
    // The beam was cleared just before, so the 1 checked below can only come from this shot.
    KeyGame(0x2000, 0x2000);
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(scope.beam, 1);
}

TEST_F(CinderRules, TheMoonsArcEndsTheGame) {
    game = GameState{0, -1, kPlay, 1};
    // A fixed seed makes the ball parameters the same on every run.
    cinder::random_seed(7);
    for (int i = 0; i < kBallCount; ++i) {
        InitBallParam(i);
        ball[i].state = kIdle;
    }
    moon_step = 0;
    scope.visible = 1;
    int frames = 0;
    // The bound stops the test from hanging should the arc never end.
    while (game.state == kPlay && frames < 10000) {
        RunGame();
        ++frames;
    }
    EXPECT_EQ(game.state, kGameOver);
    // The moon clock runs to 80 in steps of 0.012, about 6667 frames; the margin of 5 leaves room
    // for rounding in the summed float.
    EXPECT_NEAR(frames, 80 / 0.012, 5);
    EXPECT_EQ(game.play, 0);
    EXPECT_EQ(scope.visible, 0);
    RunGame();  // nothing happens outside play
    EXPECT_EQ(game.state, kGameOver);
}

TEST_F(CinderRules, ConfirmButtonsMoveOnlyTheirStates) {
    // 0x6008 joins the three buttons tried singly below, 0x4000, 0x2000 and 0x0008, so none of
    // them may move these states on.
    for (int state : {kTitleFading, kReady, kGo, kCaptionLeaving, kClosingFade}) {
        game = GameState{0, 0, state, 0};
        KeyGame(0x6008, 0x6008);
        EXPECT_EQ(game.state, state);
    }
    game = GameState{0, 0, kTitle, 0};
    KeyGame(0x0008, 0x0008);
    EXPECT_EQ(game.state, kTitleFading);
    game = GameState{0, 0, kGameOver, 0};
    KeyGame(0x2000, 0x2000);
    EXPECT_EQ(game.state, kGameOver);
    KeyGame(0x4000, 0x4000);
    EXPECT_EQ(game.state, kCaptionLeaving);
}

// Select quits on every screen: the title, game-over and score screens wait for their own
// buttons, but not for that one.
TEST_F(CinderRules, SelectQuitsOnEveryScreen) {
    // Counts through the enumeration, so kOpeningFade must stay its first state and kClosingFade
    // its last for every screen to be covered.
    for (int state = kOpeningFade; state <= kClosingFade; ++state) {
        SCOPED_TRACE(state);
        game = GameState{0, 0, state, state == kPlay};
        exitflag = 0;
        KeyGame(0x0001, 0x0001);
        EXPECT_EQ(exitflag, 1);
        EXPECT_EQ(game.state, state);
    }
    // exitflag is a global; cleared so that later tests do not start with a quit pending.
    exitflag = 0;
}

TEST_F(CinderRules, CrossHairAcceleratesAndStopsAtTheEdges) {
    game = GameState{0, -1, kPlay, 1};
    scope = Scope{100, 100, 1, 0, 0, 0, 1.0f};
    // Holding the button moves nothing for four frames, then 1 pixel and then 2: 100, 101, 103.
    // Letting go drops the speed back to 1, hence 104.
    for (int i = 0; i < 4; ++i) KeyGame(0, 0x20);
    EXPECT_EQ(scope.x, 100);
    KeyGame(0, 0x20);
    EXPECT_EQ(scope.x, 101);
    KeyGame(0, 0x20);
    EXPECT_EQ(scope.x, 103);
    KeyGame(0, 0);  // coasting one slower
    EXPECT_EQ(scope.x, 104);
    // 200 frames are ample to reach the far corner, where the 32 pixel cross-hair still fits: 960
    // - 32 = 928 and 544 - 32 = 512.
    for (int i = 0; i < 200; ++i) KeyGame(0, 0x20 | 0x40);
    EXPECT_EQ(scope.x, 928);
    EXPECT_EQ(scope.y, 512);
    for (int i = 0; i < 200; ++i) KeyGame(0, 0x80 | 0x10);
    EXPECT_EQ(scope.x, 0);
    EXPECT_EQ(scope.y, 0);
}

TEST_F(CinderRules, FadesLast64Frames) {
    for (int kind : {1, 2}) {
        FadeSetup(kind, 0);
        int frames = 0;
        // FadeState is asked before each draw, so the count is the number of draws a fade allows;
        // 100 only bounds a fade that would not end.
        while (FadeState() && frames < 100) {
            FadeDraw();
            ++frames;
        }
        EXPECT_EQ(frames, 64) << "kind " << kind;
    }
}

}  // namespace
