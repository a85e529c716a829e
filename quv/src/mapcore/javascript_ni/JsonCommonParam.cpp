// The map parameter texts: the two templates are the protocol with the map page, byte for byte.
#include "mapcore/javascript_ni/JsonCommonParam.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "mapcore/javascript_ni/MapTextEscape.h"

namespace Map::core {

namespace {

// Serialize fills the twenty conversions by position, so a field added, moved or retyped here
// needs the same change in its argument list. "%0f" has a zero flag but no width, so it prints
// just like "%f".
constexpr const char* c_paramTemplate =
    "'{&quot;MapCenter&quot;:{&quot;lat&quot;:&quot;%0f&quot;,&quot;lan&quot;: &quot;%0f&quot;}, "
    "&quot;MapZoomLevel&quot;: { &quot;level&quot;: &quot;%d&quot;}, &quot;MapType&quot;: { "
    "&quot;type&quot;: &quot;%d&quot;}, "
    "&quot;MapMarker&quot;:{&quot;lat&quot;:&quot;%f&quot;,&quot;lan&quot;: "
    "&quot;%f&quot;,&quot;iconid&quot;:&quot;%d&quot;, &quot;dragable&quot;:&quot;%d&quot;, "
    "&quot;visible&quot;:&quot;%d&quot;, &quot;center&quot;: &quot;%d&quot;, "
    "&quot;popup&quot;:&quot;%s&quot;, "
    "&quot;a&quot;:&quot;%0f&quot;,&quot;t&quot;:&quot;%0f&quot;,&quot;m&quot;:&quot;%0f&quot; , "
    "&quot;imageurl&quot;:&quot;%s&quot; }, &quot;Direction&quot;: { &quot;from&quot;: "
    "&quot;%s&quot;, &quot;to&quot;: &quot;%s&quot;,&quot;mode&quot;: &quot;%d&quot;, "
    "&quot;stepindex&quot;: &quot;%d&quot; },  &quot;Function&quot;: { &quot;Id&quot;: "
    "&quot;%d&quot;} }'";

constexpr const char* c_initTemplate =
    "'{&quot;MapInit&quot;:{&quot;lat&quot;:&quot;%0f&quot;,&quot;lan&quot;: &quot;%0f&quot;, "
    "&quot;MapZoomLevel&quot;: &quot;%d&quot;, &quot;MapType&quot;: &quot;%d&quot;},  "
    "&quot;Function&quot;: { &quot;Id&quot;: &quot;%d&quot;} }'";

// Null comes back both for a null text and for a failed allocation; the getters then read either
// one as an empty text.
char* CopyOrNull(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// Formats into a new buffer at the text offset; MAP_RESULT_NO_MEMORY when the buffer cannot be
// had or the text would not fit.
template <typename... Args>
int Format(char** paramList, int* paramLen, const char* format, Args... args) {
    char* buffer = new (std::nothrow) char[JsonCommonParam::c_bufferSize];
    if (!buffer) return quv::ui::MAP_RESULT_NO_MEMORY;
    // Only the first four bytes are cleared, so the buffer starts as an empty string; the rest of
    // the room before the text stays unset until the encoder writes the call's prefix there.
    std::memset(buffer, 0, 4);
    // The C library's conversions: its "%f" rounds the sixth decimal.
    const int length = std::snprintf(buffer + JsonCommonParam::c_textOffset,
                                     JsonCommonParam::c_maxTextBytes + 1, format, args...);
    // snprintf returns the length the whole text needs, even when it had to cut it, so a cut shows
    // as a length above the limit. The limit is 4096 - 30 - 3 = 4063: a text of 4063 bytes passes,
    // one of 4064 is dropped.
    if (length < 0 || length > JsonCommonParam::c_maxTextBytes) {
        delete[] buffer;
        return quv::ui::MAP_RESULT_NO_MEMORY;
    }
    *paramList = buffer;
    *paramLen = length + JsonCommonParam::c_textOffset;
    return quv::ui::MAP_RESULT_OK;
}

}  // namespace

// The two route ends are freed with array delete, so code that sets these public pointers directly
// must store null or an array-new buffer that nobody else frees.
JsonCommonParam::~JsonCommonParam() {
    delete[] DirectionFrom;
    delete[] DirectionTo;
}

void JsonCommonParam::SetDirectionFrom(const char* text) {
    delete[] DirectionFrom;
    DirectionFrom = CopyOrNull(text);
}

void JsonCommonParam::SetDirectionTo(const char* text) {
    delete[] DirectionTo;
    DirectionTo = CopyOrNull(text);
}

// The three user texts are escaped before formatting and passed as arguments, so a `%` in them is
// never read as a conversion. The strings are named locals because Format reads their c_str()
// pointers.
int JsonCommonParam::Serialize(char** paramList, int* paramLen) const {
    const std::string popup = EscapeParamText(getPopup());
    const std::string from = EscapeParamText(getDirectionFrom());
    const std::string to = EscapeParamText(getDirectionTo());
    return Format(paramList, paramLen, c_paramTemplate, getCenterLat(), getCenterLng(),
                  getZoomLevel(), getMapType(), getMarkerLat(), getMarkerLng(), getIconId(),
                  getDragable(), getVisible(), getCenter(), popup.c_str(), getAccuracy(),
                  getTrueHeading(), getMagHeading(), getImageUrl(), from.c_str(), to.c_str(),
                  getDirectionMode(), getDirectionStepIndex(), getFunctionOpcode());
}

// Reads the separate Init values, not the current centre, zoom and type, but shares the function
// id with Serialize. It carries numbers only, so nothing needs escaping.
int JsonCommonParam::SerializeInitParam(char** paramList, int* paramLen) const {
    return Format(paramList, paramLen, c_initTemplate, getInitLat(), getInitLng(),
                  getInitZoomLevel(), getInitMapType(), getFunctionOpcode());
}

// For 0x20AC, n stops at 2 because the value is above 0x7FF but not above 0xFFFF; the bytes become
// E2 82 AC and 3 is returned. No zero byte is added.
int MapUnicodeToUTF8Char(unsigned char* utf8char, unsigned long unicode) {
    static constexpr unsigned long mask[] = {0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
    static constexpr unsigned char mask_top[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    if (!utf8char) return 0;
    int n = 0;
    while (n < 5 && unicode > mask[n]) ++n;
    // Runs from the last byte to the first, since each step takes the lowest six bits; what is
    // left afterwards belongs in the lead byte.
    for (int i = n; i > 0; --i) {
        utf8char[i] = static_cast<unsigned char>(0x80 | (unicode & 0x3F));
        unicode >>= 6;
    }
    utf8char[0] = static_cast<unsigned char>(unicode | mask_top[n]);
    return n + 1;
}

}  // namespace Map::core
