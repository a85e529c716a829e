/*
 * Narrows a report's 16-bit text to ASCII, dropping other characters, and separately reads such a
 * text as one number, writing the result only once every check has passed.
 */
#include "mapcore/javascript_ni/MapPageReport.h"

#include <cmath>
#include <cstdlib>

namespace Map::core {

std::string ReportText(const char16_t* text) {
    std::string narrow;
    for (size_t i = 0; text && i < 2047 && text[i]; ++i)
        if (text[i] < 0x80) narrow.push_back(char(text[i]));
    return narrow;
}

bool ReadReportedValue(int32_t property, const char* text, double* value) {
    if (!text || property < 0 || property > 2) return false;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    while (end && *end == ' ') ++end;
    // strtod accepts "inf" and "nan", hence the finite test; "12x" fails because reading stops at
    // the `x`.
    if (end == text || !end || *end != '\0' || !std::isfinite(read)) return false;
    if (property == 2 && (read < -2147483648.0 || read > 2147483647.0)) return false;
    *value = read;
    return true;
}

}  // namespace Map::core
