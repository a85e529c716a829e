// The sample comics the build writes for tests and for running the reader: "ltr", "rtl" and
// "panels".
#pragma once

#include <string>
#include <vector>

#include "comic_writer.h"

namespace kivcomic {

const std::vector<std::string>& SampleNames();
// The description of a sample; an unknown name gives a comic without spreads.
ComicDesc SampleComic(const std::string& name);
// A comic's "metadata.xml": item, series, launch data and cover thumb, with an English
// localisation of its keys; name is the archive's name without ".lodex", binary the launch
// data's binary name ("media1.bin", or "media.lodex" for an inner archive).
std::string ComicMetadata(const ComicDesc& comic, const std::string& name, const std::string& title,
                          const std::string& binary);

}  // namespace kivcomic
