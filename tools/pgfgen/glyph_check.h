// Reads every glyph of a written font back through the font library and compares it with
// its description.
#pragma once

#include <string>
#include <vector>

#include "pgf_writer.h"

namespace pgfgen {

// Empty when every glyph's metrics and pixels read back as described; else the first mismatch.
std::string CheckGlyphs(const Font& font, const std::vector<uint8_t>& bytes);

}  // namespace pgfgen
