// Sample comics: left to right with covers and one wide spread; right to left with a reversed
// table; panel paths with spread flags and audio clips.
#include "sample_comics.h"

namespace kivcomic {
namespace {

SpreadDesc Page(uint32_t width, uint32_t height, uint32_t tile, int32_t pageNumber,
                uint32_t pageCount) {
    SpreadDesc spread;
    spread.aspect = float(width) / float(height);
    spread.pageNumber = pageNumber;
    spread.pageCount = pageCount;
    spread.background = {0xFFFFFFFFu, 0};
    spread.mips = MipPyramid(width, height, tile, tile);
    return spread;
}

ComicDesc LeftToRight() {
    ComicDesc comic;
    comic.tileWidth = comic.tileHeight = 256;
    comic.spreads.push_back(Page(768, 1088, 256, 1, 1));  // front cover
    for (int32_t page = 1; page <= 6; ++page) {
        bool wide = page == 4;
        comic.spreads.push_back(wide ? Page(3264, 1088, 256, -page, 2)
                                     : Page(768, 1088, 256, -page, 1));
    }
    comic.spreads.push_back(Page(768, 1088, 256, 2, 1));  // back cover
    return comic;
}

ComicDesc RightToLeft() {
    ComicDesc comic;
    comic.flags = 0x4 | 0x8;
    comic.tileWidth = comic.tileHeight = 128;
    // Stored last spread first.
    for (int32_t page = 6; page >= 1; --page)
        comic.spreads.push_back(Page(1000, 1400, 128, -page, 1));
    return comic;
}

ComicDesc Panels() {
    ComicDesc comic;
    comic.tileWidth = comic.tileHeight = 256;
    comic.sampleInterval = 1.0f / 30.0f;
    // Three panels a page: a wide one on top, two side by side below.
    const std::vector<PanelRect> panels = {
        {48, 48, 672, 420}, {48, 500, 320, 540}, {400, 500, 320, 540}};
    for (int32_t page = 1; page <= 4; ++page) {
        SpreadDesc spread = Page(768, 1088, 256, -page, 1);
        spread.flags = page % 2 == 0 ? 0x2 : 0x1;
        spread.panels = panels;
        spread.anims = PanelPaths(panels, 768, 1088, comic.sampleInterval);
        if (page == 1) spread.clips.push_back({1, 1, 0, 1, 0, "clip2s.mp3"});
        if (page == 2) spread.clips.push_back({0, 1, 1, 0, 5, "clip12s.mp3"});
        comic.spreads.push_back(spread);
    }
    return comic;
}

}  // namespace

const std::vector<std::string>& SampleNames() {
    static const std::vector<std::string> names = {"ltr", "rtl", "panels"};
    return names;
}

ComicDesc SampleComic(const std::string& name) {
    if (name == "ltr") return LeftToRight();
    if (name == "rtl") return RightToLeft();
    if (name == "panels") return Panels();
    return {};
}

}  // namespace kivcomic
