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

}  // namespace kivcomic
