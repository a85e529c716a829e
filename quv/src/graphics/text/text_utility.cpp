// Rectangle intersection and the text hash of the picture cache.
#include "graphics/text/text_utility.h"

#include <vector>

#include "misc/hash/sha1.h"

namespace quv::graph {

// Takes the larger of the two left and top edges and the smaller of the two right and bottom
// edges. For (0, 0, 10, 10) and (5, 5, 10, 10) that gives (5, 5, 5, 5).
int TextUtility::IntersectRect(const math::v4& a, const math::v4& b, math::v4& out) {
    float x = a.mVec[0] > b.mVec[0] ? a.mVec[0] : b.mVec[0];
    float y = a.mVec[1] > b.mVec[1] ? a.mVec[1] : b.mVec[1];
    float right = a.mVec[0] + a.mVec[2] < b.mVec[0] + b.mVec[2] ? a.mVec[0] + a.mVec[2]
                                                                : b.mVec[0] + b.mVec[2];
    float bottom = a.mVec[1] + a.mVec[3] < b.mVec[1] + b.mVec[3] ? a.mVec[1] + a.mVec[3]
                                                                 : b.mVec[1] + b.mVec[3];
    // Written only after both inputs have been read, so out may be one of them. For disjoint
    // rectangles x and y still hold the larger edges.
    out = math::v4(x, y, right - x > 0 ? right - x : 0, bottom - y > 0 ? bottom - y : 0);
    return 0;
}

uint32_t TextUtility::GetHashValue(const char16_t* pChars, uint32_t len) {
    std::vector<uint8_t> bytes(uint64_t{len} * 2);
    for (uint32_t i = 0; i < len; ++i) {
        // Splitting by hand fixes the byte order on any machine: 0x3042 becomes 0x42, 0x30.
        bytes[2 * i] = static_cast<uint8_t>(pChars[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(pChars[i] >> 8);
    }
    SHA1Context context;
    uint8_t digest[SHA1HashSize];
    SHA1Reset(&context);
    SHA1Input(&context, bytes.data(), static_cast<unsigned>(bytes.size()));
    SHA1Result(&context, digest);
    // Different texts can share these 32 bits, so an equal hash alone does not prove equal text.
    return static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[5]) << 8 |
           static_cast<uint32_t>(digest[10]) << 16 | static_cast<uint32_t>(digest[15]) << 24;
}

}  // namespace quv::graph
