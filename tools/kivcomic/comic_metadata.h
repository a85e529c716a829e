// A comic's "metadata.xml": what the library shows of it (title, series and issue, publisher),
// its launch data and its cover thumbnail, with an English localisation of its keys.
#pragma once

#include <cstdint>
#include <string>

namespace kivcomic {

// What the library shows of a comic; the defaults are the sample comics'.
struct ComicInfo {
    std::string title;  // empty: "Sample <archive name>"
    std::string series = "Samples";
    uint32_t issue = 1;
    std::string publisher = "Sample Press";
    std::string summary;  // empty: none
    std::string artist;   // the art's credit; empty: none
};

// name is the archive's name without ".lodex", binary the launch data's binary name
// ("media1.bin", or "media.lodex" for an inner archive), coverWidth the width of the page in
// the 256 x 256 cover thumbnail.
std::string ComicMetadata(const std::string& name, const ComicInfo& info, const std::string& binary,
                          uint32_t coverWidth);

}  // namespace kivcomic
