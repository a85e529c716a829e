/*
 * Runs the shared frame buffer through its two sides: a program that opens it and draws frames,
 * and a shell that creates the block and asks for updates. On the program's side a frame is a
 * Begin, writes through the addresses it returns, and an End, and the result reaches the screen
 * only at the blank the next Begin waits for. The tests therefore look at the shown frame after a
 * further Begin. Blanks are virtual, and the hooks' state is reset around each test.
 */
#include <gtest/gtest.h>
#include <kiv/sharedfb.h>
#include <kiv/testing.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

namespace {

class SharedFb : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset follows the setting, and the first test relies on it: it expects a blank count
        // of exactly 1 after one Begin.
        setenv("KIV_VBLANK", "virtual", 1);
        kivTestReset();
    }
    void TearDown() override { kivTestReset(); }
};

// The copied frame is packed at 960 pixels a row, so (20, 10) lies at byte (10 * 960 + 20) * 4 =
// 38480. A frame of another width, or none, reads as 0.
uint32_t ShownPixel(uint32_t x, uint32_t y) {
    std::vector<uint8_t> rgba(960 * 544 * 4);
    KivUInt32 w = 0, h = 0;
    EXPECT_EQ(kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h), 0);
    if (w != 960) return 0;
    uint32_t px;
    std::memcpy(&px, &rgba[(y * 960 + x) * 4], 4);
    return px;
}

TEST_F(SharedFb, EachFrameWaitsAVblankAndShowsTheDrawnPage) {
    KivInt32 id = kivSharedFbOpen(1);
    ASSERT_GT(id, 0);
    KivSharedFbInfo info;
    ASSERT_EQ(kivSharedFbBegin(id, &info), 0);
    EXPECT_EQ(kivTestVblankCount(), 1u);
    EXPECT_EQ(info.setting.pitch, 1024u);
    EXPECT_EQ(info.setting.width, 960u);
    EXPECT_EQ(info.setting.sync_obj_key, 1u);
    EXPECT_GE(info.size, size_t(1024) * 544 * 4 * 3);
    KivSharedFbInfo again;
    // A second Begin before the End is refused, yet it still fills in the page of the open frame.
    EXPECT_EQ(kivSharedFbBegin(id, &again), KIV_SHAREDFB_ERROR_BUSY);
    EXPECT_EQ(again.setting.addr_render, info.setting.addr_render);

    uint32_t red = 0xFF0000FF;
    // The drawn page has a pitch of 1024 pixels, not 960, so the same pixel lies at byte (10 *
    // 1024 + 20) * 4 = 41040.
    std::memcpy(static_cast<uint8_t*>(info.setting.addr_render) + (10 * 1024 + 20) * 4, &red, 4);
    ASSERT_EQ(kivSharedFbEnd(id), 0);
    EXPECT_EQ(kivSharedFbEnd(id), KIV_SHAREDFB_ERROR_NOT_BEGUN);

    KivSharedFbInfo next;
    ASSERT_EQ(kivSharedFbBegin(id, &next), 0);  // its blank shows the page drawn before
    EXPECT_EQ(ShownPixel(20, 10), red);
    EXPECT_NE(next.setting.addr_render, info.setting.addr_render);
    EXPECT_EQ(next.setting.sync_obj_key, 2u);

    // A frame that changes no page leaves the screen as it was.
    ASSERT_EQ(kivSharedFbEnd(id), 0);
    ASSERT_EQ(kivSharedFbBegin(id, &next), 0);
    EXPECT_EQ(ShownPixel(20, 10), red);
    EXPECT_EQ(next.setting.sync_obj_key, 2u);

    // A frame drawn off screen leaves its page untouched and shows none of the program's
    // frames: the screen is dark, as the shell shows it then.
    std::memcpy(next.setting.addr_user[0], &red, 4);
    ASSERT_EQ(kivSharedFbEnd(id), 0);
    ASSERT_EQ(kivSharedFbBegin(id, &next), 0);
    // The mask drops the top byte, alpha, so only the three colours have to be zero.
    EXPECT_EQ(ShownPixel(20, 10) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(next.setting.sync_obj_key, 2u);
    ASSERT_EQ(kivSharedFbEnd(id), 0);

    EXPECT_EQ(kivSharedFbClose(id), 0);
    EXPECT_EQ(kivSharedFbBegin(id, &info), KIV_SHAREDFB_ERROR_NOT_OPEN);
    EXPECT_EQ(kivSharedFbOpen(2), KIV_SHAREDFB_ERROR_INVALID_VALUE);
}

TEST_F(SharedFb, ShellSideBlockHasTheAskedSizeAndNoPendingUpdates) {
    KivSharedFbCreateParam param{};
    param.size = 8355840;
    KivInt32 id = kivSharedFbCreate(1, &param);
    ASSERT_GT(id, 0);
    EXPECT_EQ(kivSharedFbCreate(1, &param), KIV_SHAREDFB_ERROR_BUSY);
    KivSharedFbInfo info;
    ASSERT_EQ(kivSharedFbGetInfo(id, &info), 0);
    // The 8355840 bytes asked for are reported rounded up, as 8 MiB.
    EXPECT_EQ(info.size, size_t(8388608));
    ASSERT_NE(info.addr, nullptr);
    // Starts at 7 so that the zero has to come from the call.
    KivUInt32 count = 7;
    ASSERT_EQ(kivSharedFbUpdateProcessBegin(id, &info.setting, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(kivSharedFbUpdateProcessEnd(), 0);
    EXPECT_EQ(kivSharedFbDelete(id), 0);
    EXPECT_EQ(kivSharedFbGetInfo(id, &info), KIV_SHAREDFB_ERROR_NOT_OPEN);
}

}  // namespace
