// The checks of a spread once its picture is read: what its tiles, panels, path samples and
// clips may be on that page, as the reader and its binary check take them.
#include <algorithm>
#include <string>

#include "comic_text.h"

namespace kivcomic {
namespace {

// Tests one spread against the reader's limits and stops at the first rule broken: tile grid and
// level count, then panels, path samples and clips. It changes nothing but *error, which is set
// only on failure. The page's size and tile counts must already be filled in, so LoadPage calls it
// after CompleteSpread.
constexpr uint32_t kMaxTilesPerAxis = 1024;  // the reader's tile grid at most
constexpr size_t kMaxMips = 16;

}  // namespace

bool CheckSpread(const ComicText& description, size_t s, std::string* error) {
    const SpreadDesc& spread = description.comic.spreads.at(s);
    // Without recorded lines the pointer is null and the line passed to fail is 0, which makes the
    // message name the picture instead.
    const SpreadLines* lines = s < description.lines.size() ? &description.lines[s] : nullptr;
    const std::string& picture = description.pictures.at(s);
    auto fail = [&](int line, const std::string& rule) {
        *error = line > 0 ? "comic.txt line " + std::to_string(line) + ": " + rule
                          : picture + ": " + rule;
        return false;
    };
    const MipDesc& page = spread.mips.at(0);
    const std::string size = std::to_string(page.width) + " x " + std::to_string(page.height);
    const ComicDesc& comic = description.comic;
    if (page.tilesX > kMaxTilesPerAxis || page.tilesY > kMaxTilesPerAxis ||
        spread.mips.size() > kMaxMips)
        return fail(description.tileLine,
                    picture + " (" + size + " pixels) needs more than 1024 tiles of " +
                        std::to_string(comic.tileWidth) + " x " + std::to_string(comic.tileHeight) +
                        " a row or column: use larger tiles");
    for (size_t p = 0; p < spread.panels.size(); ++p) {
        const PanelRect& panel = spread.panels[p];
        // Widened to 64 bits so that a start near 2^32 plus a size cannot wrap to a small sum.
        // Touching the edge is allowed: 600 + 400 fits a page 1000 wide.
        if (uint64_t(panel[0]) + panel[2] > page.width ||
            uint64_t(panel[1]) + panel[3] > page.height)
            return fail(lines ? lines->panels.at(p) : 0,
                        "the panel does not lie inside " + picture + " (" + size + " pixels)");
    }
    // Views are in spread-height units: centres on the page, heights up to the whole spread.
    const float highest = std::max(1.0f, spread.aspect);
    // Written paths are checked only without panels, as panels make the animations themselves. The
    // negated condition also refuses NaN, which fails every comparison. At aspect 0.7 X goes up to
    // 0.7 and height up to 1; at 1.5 both go up to 1.5.
    if (spread.panels.empty())
        for (size_t a = 0; a < spread.anims.size(); ++a)
            for (const Sample& sample : spread.anims[a])
                if (!(sample[0] >= 0 && sample[0] <= spread.aspect && sample[1] >= 0 &&
                      sample[1] <= 1 && sample[2] > 0 && sample[2] <= highest))
                    return fail(lines ? lines->paths.at(a) : 0,
                                "a path sample's centre lies on the page (X 0 to its aspect " +
                                    std::to_string(spread.aspect) +
                                    ", Y 0 to 1) and its height is above 0 and at most " +
                                    std::to_string(highest));
    for (size_t c = 0; c < spread.clips.size(); ++c) {
        const ClipDesc& clip = spread.clips[c];
        const int line = lines ? lines->clips.at(c) : 0;
        // The sign is tested before the cast, and the index must pass here before the next check
        // uses it. A spread with no animations refuses every clip.
        if (clip.animIndex < 0 || size_t(clip.animIndex) >= spread.anims.size())
            return fail(line, "the clip's animation is not one of the spread's " +
                                  std::to_string(spread.anims.size()) +
                                  " (0 is the first; panels make one each)");
        // An animation of 5 samples takes 0 to 4.
        if (clip.sampleIndex >= spread.anims[size_t(clip.animIndex)].size())
            return fail(line, "the clip's sample is not one of its animation's " +
                                  std::to_string(spread.anims[size_t(clip.animIndex)].size()));
    }
    return true;
}

}  // namespace kivcomic
