// The common ideographs of a language, as the first level of its national character set
// lists them, for fonts that must show titles written in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivfont {

// The code points of the set named "kanji" (see ParseRanges), in the order of its character
// set; false for another name.
bool CommonIdeographs(std::string const& name, std::vector<uint32_t>* codePoints);

}  // namespace kivfont
