// Which files are media, and the load timer's report line.
#include <gtest/gtest.h>

#include <string>

#include "App/MediaFileHelpers.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"

namespace {

// Runs the media check over a table of paths and then compares the load timer's formatted lines:
// in these rows the last extension decides, in either letter case, and an empty or null path is
// refused.
TEST(MediaFileHelpersTest, OnlyPackedArchivesAndBookContainersAreMedia) {
    FileServerStack servers;
    ASSERT_TRUE(servers.PushFileServerType(1));
    FileManager files;
    struct Row {
        const char* path;
        bool media;
    } rows[] = {{"comics/a.lodex", true},      {"comics/A.LODEX", true},
                {"comics/b.mnb", true},        {"comics/c.mp4", true},
                {"comics/d.lodex.txt", false}, {"comics/lodex", false},
                {"comics/e.zip", false},       {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(MediaFileHelpers::IsSupportedMediaFile(row.path), row.media);
    }
    EXPECT_FALSE(MediaFileHelpers::IsSupportedMediaFile(nullptr));
}

TEST(MediaFileHelpersTest, TimerReportsSecondsWithThreeDecimals) {
    char line[64];
    // The count is in millionths of a second and is rounded, not cut: 1234567 is 1.234567 seconds
    // and prints as 1.235.
    RealProfilerTimer::Format(line, sizeof line, "MediaItem::Load: ", 1234567);
    EXPECT_STREQ(line, "MediaItem::Load: 1.235 sec.\n");
    RealProfilerTimer::Format(line, sizeof line, "MediaItem::LoadCover: ", 0);
    EXPECT_STREQ(line, "MediaItem::LoadCover: 0.000 sec.\n");
}

}  // namespace
