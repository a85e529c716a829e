// Exact test fonts from a small text description, one directive a line ('#' starts a comment):
//   version N | size H64 | boundary N | padding N | palettes MASK | range START END
//   packing START NUM | jamo START NUM | maxjamo N | shadowowner CODE
//   glyph CODE key=value...   (w h left top advance vadvance mode kinsokul kinsokur category
//                              shadowindex pixels=hex levels, row after row)
//   shadow CODE key=value...  (the shadow record behind CODE's glyph: w h left top mode pixels)
//   composed CODE key=value... parts=CODE,CODE
//   damage truncate N | damage byte OFFSET VALUE   (applied to the written bytes)
// Codes and offsets are hexadecimal, other numbers decimal.
#pragma once

#include <string>
#include <vector>

#include "pgf_writer.h"

namespace pgfgen {

// The font's bytes, or an empty vector with the reason in `error`.
std::vector<uint8_t> WriteDescribedFont(const std::string& description, std::string* error);

}  // namespace pgfgen
