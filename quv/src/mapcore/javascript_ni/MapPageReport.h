// The values the map page reports through its extension object: the text a report carries and
// the number it must hold. Any script of the page can post a report, so both are checked here.
#pragma once

#include <cstdint>
#include <string>

namespace Map::core {

// The ASCII characters of a report's text, at most 2047 of its units read.
std::string ReportText(const char16_t* text);

// The number of property 0 (latitude), 1 (longitude) or 2 (zoom level): false for another
// property, a text that is not one finite number (spaces may follow it), or a zoom level beyond
// the int range.
bool ReadReportedValue(int32_t property, const char* text, double* value);

}  // namespace Map::core
