// The online service's XML files: the country list, the banner list, time stamps and banner
// locations.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Os/DateTime.h"

// Two characters and a terminating zero.
struct TwoCharCode {
    char text[3] = {0, 0, 0};
    static const TwoCharCode kNull;
    static TwoCharCode From(const char* source) {
        TwoCharCode code;
        for (int i = 0; source && i < 2 && source[i]; ++i) code.text[i] = source[i];
        return code;
    }
    bool operator==(const TwoCharCode& other) const {
        return std::memcmp(text, other.text, 3) == 0;
    }
    bool operator!=(const TwoCharCode& other) const { return !(*this == other); }
};

struct CountryData {
    std::string name;
    std::string langName;
    std::string subdomain;
    TwoCharCode code;
    TwoCharCode langCode;
};
using CountryList = std::vector<CountryData>;

struct Banner {
    std::string displayName;
    std::string vendrixId;  // the store item id
    uint32_t rating = 0;
    int32_t location = 0;  // 1 home, 0 other
    uint32_t imageId = 0;
};
using BannerList = std::vector<Banner>;

class NetworkXmlParser {
public:
    // Each parse works on a copy of the text.
    static bool ParseCountries(const char* text, unsigned size, CountryList& out);
    // Registers every banner picture with the image loader while it parses.
    static bool ParseBanners(const char* text, unsigned size, BannerList& out);
    // The texts of a store feed's "item" elements ("<feed><item id=...>Title</item>...</feed>"),
    // in order; false when the text holds none.
    static bool ParseFeedTitles(const char* text, unsigned size, std::vector<std::string>& out);
    static bool ParseTimeStamp(const char* text, unsigned size, DateTime& out);
    static int ParseLocation(const char* text);
};
