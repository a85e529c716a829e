// Sample comics: left to right with covers and one wide spread; right to left with a reversed
// table; panel paths with spread flags and audio clips.
#include "sample_comics.h"

namespace kivcomic {
namespace {

// The path from the whole page to a panel, eased in and out, sampled at the interval.
std::vector<Sample> EasedPath(Sample from, Sample to, unsigned samples) {
    std::vector<Sample> path;
    for (unsigned i = 0; i < samples; ++i) {
        float t = samples > 1 ? float(i) / float(samples - 1) : 1.0f;
        float eased = t * t * (3.0f - 2.0f * t);
        path.push_back({from[0] + (to[0] - from[0]) * eased, from[1] + (to[1] - from[1]) * eased,
                        from[2] + (to[2] - from[2]) * eased});
    }
    return path;
}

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
    float aspect = 768.0f / 1088.0f;
    Sample whole{aspect * 0.5f, 0.5f, 1.0f};
    const Sample panels[3] = {{0.2f, 0.25f, 0.4f}, {0.5f, 0.5f, 0.35f}, {0.45f, 0.8f, 0.3f}};
    for (int32_t page = 1; page <= 4; ++page) {
        SpreadDesc spread = Page(768, 1088, 256, -page, 1);
        spread.flags = page % 2 == 0 ? 0x2 : 0x1;
        spread.anims.push_back(EasedPath(whole, panels[0], 16));
        spread.anims.push_back(EasedPath(panels[0], panels[1], 12));
        spread.anims.push_back(EasedPath(panels[1], panels[2], 12));
        if (page == 1) spread.clips.push_back({1, 1, 0, 1, 0, "clip2s.mp3"});
        if (page == 2) spread.clips.push_back({0, 1, 1, 0, 15, "clip12s.mp3"});
        comic.spreads.push_back(spread);
    }
    return comic;
}

}  // namespace

const std::vector<std::string>& SampleNames() {
    static const std::vector<std::string> names = {"ltr", "rtl", "panels"};
    return names;
}

std::string SampleMetadata(const std::string& name) {
    const ComicDesc comic = SampleComic(name);
    const MipDesc& page = comic.spreads.at(0).mips.at(0);
    const std::string series = "series_" + name, title = "title_" + name;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n<iteminfo>\n"
           "<internal version=\"0.21\" sdkversion=\"1.0\"/>\n"
           "<launch data=\"comic:" +
           name +
           ".lodex/media1.bin\"/>\n"
           "<thumb><image name=\"cover_sd.dxt3\" quality=\"sd\" tile_width=\"" +
           std::to_string(comic.tileWidth) + "\" tile_height=\"" +
           std::to_string(comic.tileHeight) + "\" img_width=\"" + std::to_string(page.width) +
           "\"/></thumb>\n"
           "<item typetag=\"type_comic\" displaytag=\"" +
           title +
           "\"/>\n"
           "<series tag=\"" +
           series +
           "\" number=\"1\" shownum=\"1\"/>\n"
           "<genre tag=\"genre_test\"/>\n<agerating data=\"0\"/>\n<language data=\"en-GB\"/>\n"
           "<publish name=\"Sample Press\" day=\"1\" month=\"6\" year=\"2026\"/>\n"
           "</iteminfo>\n<localisation>\n"
           "<languages supported=\"en-GB\" num=\"1\" keys=\"4\"/>\n<table lang=\"en-GB\">\n"
           "<entry key=\"" +
           title + "\" value=\"Sample " + name +
           "\"/>\n"
           "<entry key=\"" +
           series +
           "\" value=\"Samples\"/>\n"
           "<entry key=\"type_comic\" value=\"Comic\"/>\n<entry key=\"genre_test\" "
           "value=\"Test\"/>\n"
           "</table>\n</localisation>\n</metadata>\n";
}

ComicDesc SampleComic(const std::string& name) {
    if (name == "ltr") return LeftToRight();
    if (name == "rtl") return RightToLeft();
    if (name == "panels") return Panels();
    return {};
}

}  // namespace kivcomic
