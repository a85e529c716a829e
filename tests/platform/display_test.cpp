/*
 * Drives the display through its public calls and checks what reaches the screen, the capture
 * folder and the event queue. A test hands over a patterned frame buffer, steps vertical blanks,
 * and reads back a copy of the shown frame or a written PNG. Behaviour is chosen by environment
 * variables, which the tests set before kivTestReset so that the new run starts with them. The
 * fixture makes blanks virtual, so frames pass when a test steps them, except where real time is
 * itself under test.
 */
#include <gtest/gtest.h>
#include <kiv/appmgr.h>
#include <kiv/display.h>
#include <kiv/testing.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "../common/rgb_png.h"
#include "core/clock.h"

namespace {

// Counted in pixels: 960 are visible and 64 are padding, so code that confuses pitch with width
// reads the wrong pixel.
constexpr uint32_t kPitch = 1024;

// A frame buffer whose pixel (x, y) is R = x, G = y, B = x ^ y (low bytes), A = 255.
std::vector<uint8_t> Pattern(uint32_t pitch, uint32_t height) {
    std::vector<uint8_t> px(size_t(pitch) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < pitch; ++x) {
            uint8_t* p = &px[(size_t(y) * pitch + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 255;
        }
    return px;
}

// The buffer has room for 1920 x 1088. The copy's rows are packed at the shown width, without the
// source's padding, so At multiplies by width where the source is indexed by pitch. A width of 0
// means that no frame has been shown, and At has no pixel to give then.
struct Shown {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(1920 * 1088 * 4);
    uint32_t width = 0, height = 0;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Shown ShownFrame() {
    Shown s;
    // A non-fatal check is needed because ASSERT macros do not compile in a function that returns
    // a value.
    EXPECT_EQ(kivTestCopyShownFrame(s.rgba.data(), s.rgba.size(), &s.width, &s.height), 0);
    return s;
}

class Display : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KIV_VBLANK", "virtual", 1);
        kivTestReset();
    }
    void TearDown() override {
        // The variables go before the reset, so the state left for the next test is built without
        // a capture folder or frame limit.
        unsetenv("KIV_CAPTURE_DIR");
        unsetenv("KIV_FRAMES");
        kivTestReset();
    }
};

TEST_F(Display, EachWaitIsOneVblankAndOneFrameOfVirtualTime) {
    setenv("KIV_CLOCK", "virtual", 1);
    if (!kivhost::clock::IsVirtual()) GTEST_SKIP() << "the clock was started real in this process";
    uint64_t before = kivhost::clock::NowMicros();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kivDisplayWaitVblankStart(), 0);
    EXPECT_EQ(kivTestVblankCount(), 3u);
    EXPECT_EQ(kivhost::clock::NowMicros() - before, 3 * kivhost::clock::kFrameMicros);
}

TEST_F(Display, RealtimeBlanksComeAtSixtyHertz) {
    setenv("KIV_VBLANK", "realtime", 1);
    kivTestReset();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) kivDisplayWaitVblankStart();
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The first wait may begin just before a blank, so three blanks are sure to span only two
    // whole frame times.
    EXPECT_GE(elapsed, std::chrono::microseconds(2 * kivhost::clock::kFrameMicros));
    // Real blanks also pass between the calls, so the count may be above 3.
    EXPECT_GE(kivTestVblankCount(), 3u);
    EXPECT_EQ(kivDisplayIsVblankVirtual(), 0);
    setenv("KIV_VBLANK", "virtual", 1);
    kivTestReset();
    EXPECT_EQ(kivDisplayIsVblankVirtual(), 1);
}

TEST_F(Display, FrameBufferTakesEffectAtNextVblankAsACopy) {
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    ASSERT_EQ(kivDisplaySetFrameBuf(fb.data(), kPitch, KIV_DISPLAY_PIXELFORMAT_A8B8G8R8,
                                    KIV_DISPLAY_SETBUF_NEXTFRAME),
              0);
    // Before the first blank nothing has been latched, so the width is still 0.
    EXPECT_EQ(ShownFrame().width, 0u);
    kivDisplayWaitVblankStart();
    fb[0] = 99;  // after the blank: the shown frame keeps what was latched
    Shown s = ShownFrame();
    ASSERT_EQ(s.width, 960u);
    ASSERT_EQ(s.height, 544u);
    EXPECT_EQ(s.At(0, 0)[0], 0);
    // The last visible pixel: 543 * 1024 + 959 = 556991 in the source, but 543 * 960 + 959 =
    // 522239 in the packed copy.
    EXPECT_EQ(std::memcmp(s.At(959, 543), &fb[(543 * kPitch + 959) * 4], 4), 0);
    EXPECT_EQ(std::memcmp(s.At(300, 17), &fb[(17 * kPitch + 300) * 4], 4), 0);
}

TEST_F(Display, SizeFollowsThePitchAndBadArgumentsAreRefused) {
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    // A pitch of 512 selects 480 x 272, and the immediate timing makes the frame visible without a
    // blank.
    ASSERT_EQ(kivDisplaySetFrameBuf(fb.data(), 512, 0, KIV_DISPLAY_SETBUF_IMMEDIATE), 0);
    Shown s = ShownFrame();
    EXPECT_EQ(s.width, 480u);
    EXPECT_EQ(s.height, 272u);
    // The 1024-pixel pattern is now read in rows of 512, so the expected pixel is found by its
    // place in memory: 271 * 512 + 479 = 139231, which the pattern drew at row 135, column 991.
    EXPECT_EQ(std::memcmp(s.At(479, 271), &fb[(271 * 512 + 479) * 4], 4), 0);

    struct Case {
        const void* base;
        uint32_t pitch, format;
        int timing;
        int32_t expected;
    };
    const Case cases[] = {
        {nullptr, kPitch, 0, 1, KIV_DISPLAY_ERROR_INVALID_ADDR},
        {fb.data(), kPitch, 1, 1, KIV_DISPLAY_ERROR_INVALID_PIXELFORMAT},
        {fb.data(), 100, 0, 1, KIV_DISPLAY_ERROR_INVALID_PITCH},
        {fb.data(), kPitch, 0, 2, KIV_DISPLAY_ERROR_INVALID_UPDATETIMING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kivDisplaySetFrameBuf(c.base, c.pitch, c.format, c.timing), c.expected)
            << c.pitch;
}

TEST_F(Display, InternalCallShowsHeadZeroWithTheRecordsSize) {
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    KivDisplayFrameBuf rec{sizeof(KivDisplayFrameBuf), fb.data(), kPitch, 0, 960, 544};
    // Head 1 is accepted yet shows nothing, while head 2 is refused further down.
    EXPECT_EQ(kivDisplaySetFrameBufInternal(1, 0, &rec, 1), 0);
    kivDisplayWaitVblankStart();
    EXPECT_EQ(ShownFrame().width, 0u);  // the second output is not the screen
    EXPECT_EQ(kivDisplaySetFrameBufInternal(0, 0, &rec, 1), 0);
    kivDisplayWaitVblankStart();
    EXPECT_EQ(ShownFrame().width, 960u);
    EXPECT_EQ(kivDisplaySetFrameBufInternal(2, 0, &rec, 1), KIV_DISPLAY_ERROR_INVALID_HEAD);
    EXPECT_EQ(kivDisplaySetFrameBufInternal(0, 0, nullptr, 1), KIV_DISPLAY_ERROR_INVALID_VALUE);
}

TEST_F(Display, ScriptCaptureWritesAPngOfTheShownFrame) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/kiv_capture_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("KIV_CAPTURE_DIR", folder, 1);
    kivTestReset();
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    kivDisplaySetFrameBuf(fb.data(), kPitch, 0, KIV_DISPLAY_SETBUF_NEXTFRAME);
    // Frames count from the reset, so the first wait below is frame 1 and must write nothing; the
    // second brings the capture.
    ASSERT_EQ(kivTestLoadScript("2 capture shot.png\n", nullptr, 0), 0);
    kivDisplayWaitVblankStart();
    std::string path = std::string(folder) + "/shot.png";
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "written before its frame";
    kivDisplayWaitVblankStart();

    kivtest::RgbImage image;
    ASSERT_TRUE(kivtest::ReadRgbPng(path, &image));
    ASSERT_EQ(image.width, 960u);
    ASSERT_EQ(image.height, 544u);
    // Samples the edges and the inside of the picture. The PNG has three channels and the buffer
    // four, so alpha is not compared.
    for (uint32_t y : {0u, 100u, 543u})
        for (uint32_t x : {0u, 257u, 959u})
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(image.At(x, y)[c], fb[(y * kPitch + x) * 4 + c]) << x << "," << y;
    unlink(path.c_str());
    rmdir(folder);
}

// Without capture lines in a script, a capture folder still gets the run's frames: every Kth
// when asked, else the last one when the run ends, by the frame limit or at exit.
TEST_F(Display, ACaptureFolderWithoutScriptLinesGetsEveryKthOrTheLastFrame) {
    // The fast style forks at the statement, so the child inherits the folder name, the buffer and
    // the blanks already stepped. The threadsafe style would run the test again from its start and
    // make another folder.
    GTEST_FLAG_SET(death_test_style, "fast");  // the run ends in a child that shares the folder
    char folder[] = "/tmp/kiv_capture_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    auto exists = [&](const char* name) { return access((dir + "/" + name).c_str(), F_OK) == 0; };
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    setenv("KIV_CAPTURE_DIR", folder, 1);

    setenv("KIV_CAPTURE_EVERY", "2", 1);
    kivTestReset();
    kivDisplaySetFrameBuf(fb.data(), kPitch, 0, KIV_DISPLAY_SETBUF_NEXTFRAME);
    // With K = 2, five blanks must write frames 2 and 4 and nothing for 3 and 5.
    kivTestStepVblanks(5);
    EXPECT_TRUE(exists("frame_000002.png"));
    EXPECT_TRUE(exists("frame_000004.png"));
    EXPECT_FALSE(exists("frame_000003.png"));
    EXPECT_FALSE(exists("frame_000005.png"));
    unsetenv("KIV_CAPTURE_EVERY");

    setenv("KIV_FRAMES", "3", 1);
    kivTestReset();
    kivDisplaySetFrameBuf(fb.data(), kPitch, 0, KIV_DISPLAY_SETBUF_NEXTFRAME);
    // The child reaches the limit at its third blank and exits with code 0, leaving last.png in
    // the shared folder. The parent's own frame count does not move.
    EXPECT_EXIT(kivTestStepVblanks(5), ::testing::ExitedWithCode(0),
                "the last frame \\(3\\) is " + dir + "/last.png");
    kivtest::RgbImage image;
    ASSERT_TRUE(kivtest::ReadRgbPng(dir + "/last.png", &image));
    EXPECT_EQ(image.width, 960u);
    EXPECT_EQ(image.At(257, 100)[0], fb[(100 * kPitch + 257) * 4]);
    // Removed so that the check after the next run can be met only by a newly written file.
    unlink((dir + "/last.png").c_str());
    unsetenv("KIV_FRAMES");

    kivTestReset();
    kivDisplaySetFrameBuf(fb.data(), kPitch, 0, KIV_DISPLAY_SETBUF_NEXTFRAME);
    // This blank is stepped in the parent; the forked child inherits it and so reports frame 1 as
    // the last when it exits.
    kivTestStepVblanks(1);
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "the last frame \\(1\\) is");
    EXPECT_TRUE(exists("last.png"));
    unlink((dir + "/last.png").c_str());

    // A script that writes its own captures gets no other.
    ASSERT_EQ(kivTestLoadScript("1 capture own.png\n", nullptr, 0), 0);
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(exists("last.png"));

    for (const char* name : {"frame_000002.png", "frame_000004.png"})
        unlink((dir + "/" + name).c_str());
    rmdir(folder);
}

TEST_F(Display, FrameLimitAsksToQuitAtThatFrame) {
    setenv("KIV_FRAMES", "3", 1);
    kivTestReset();
    KivAppMgrEvent e;
    // Reading an event marks the program as one that can be asked to quit. Without this read the
    // limit would end the process, as the next test shows.
    ASSERT_EQ(kivAppMgrReceiveEvent(&e), 0);
    EXPECT_EQ(e.event, KIV_APP_EVENT_ON_ACTIVATE);
    kivTestStepVblanks(2);
    int count = -1;
    kivAppMgrReceiveEventNum(&count);
    // After two of three frames the queue is still empty; the third blank brings the request.
    EXPECT_EQ(count, 0);
    kivDisplayWaitVblankStart();
    ASSERT_EQ(kivAppMgrReceiveEvent(&e), 0);
    EXPECT_EQ(e.event, KIV_APP_EVENT_REQUEST_QUIT);
}

TEST_F(Display, FrameLimitEndsARunThatCannotBeAskedOrDoesNotQuit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("KIV_FRAMES", "2", 1);
    KivAppMgrEvent e;
    kivAppMgrReceiveEvent(&e);  // a run before this one read its events
    // The reset has to forget the read just above, or the child below would be sent a request
    // instead of ending with code 0.
    kivTestReset();
    EXPECT_EXIT(kivTestStepVblanks(5), ::testing::ExitedWithCode(0), "");  // never read its events
    // The stepping above happened in the child, so the parent is still at frame 0. This read makes
    // it a program that can be asked, and the two blanks that follow reach the limit.
    kivAppMgrReceiveEvent(&e);
    kivTestStepVblanks(2);
    ASSERT_EQ(kivAppMgrReceiveEvent(&e), 0);
    EXPECT_EQ(e.event, KIV_APP_EVENT_REQUEST_QUIT);
    // The request has been received but the run goes on, so after 600 more frames it is ended with
    // code 3, unlike the plain end at the limit.
    EXPECT_EXIT(kivTestStepVblanks(600), ::testing::ExitedWithCode(3),
                "did not quit within 600 frames");
}

TEST_F(Display, WindowShowsFramesWithoutDisturbingTheRun) {
    // SDL's dummy driver lets the window path run on a machine without a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KIV_DISPLAY", "window", 1);
    kivTestReset();
    std::vector<uint8_t> fb = Pattern(kPitch, 544);
    ASSERT_EQ(kivDisplaySetFrameBuf(fb.data(), kPitch, 0, KIV_DISPLAY_SETBUF_NEXTFRAME), 0);
    for (int i = 0; i < 3; ++i) kivDisplayWaitVblankStart();
    EXPECT_EQ(ShownFrame().width, 960u);
    // Switched back before the reset, so that neither this reset nor the one in TearDown opens a
    // window again.
    setenv("KIV_DISPLAY", "headless", 1);
    kivTestReset();  // closes the window
}

}  // namespace
