// Compares the frame the host's display shows with a golden PNG (see golden_frame.h): the
// display keeps no alpha, so the frame is made opaque before the comparison.
#pragma once

#include <kiv/testing.h>

#include <cstdint>
#include <string>
#include <vector>

#include "golden_frame.h"

namespace kivtest {

inline ::testing::AssertionResult ShownFrameMatchesGolden(const std::string& path,
                                                          int tolerance = 8) {
    std::vector<uint8_t> rgba(960 * 544 * 4);
    uint32_t w = 0, h = 0;
    if (kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h) != 0 || w != 960 || h != 544)
        return ::testing::AssertionFailure() << "no 960 x 544 frame on the screen";
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return MatchesGoldenFrame(path, rgba.data(), w, h, tolerance);
}

}  // namespace kivtest
