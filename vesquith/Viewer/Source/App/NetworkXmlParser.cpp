// Online XML grammar: "countries" of "country" and "banners" of "banner", each a run of "str"
// elements whose "name" attribute says which field the text fills.
#include "App/NetworkXmlParser.h"

#include <cstring>
#include <vector>

#include "App/NetworkImageLoader.h"
#include "Fp/FpXml/FpXmlParser.h"

// Turns XML replies from the online service into countries, banners, feed titles and a time stamp.
// Each parse method works on its own terminated copy of the text, finds its outer element and
// appends to the caller's list, so entries already there stay. The list methods return true only
// if they added something. Countries and banners share one walk over named strings, while banner
// pictures are also registered with the image loader, which hands back the id that the banner
// carries.
const TwoCharCode TwoCharCode::kNull;

namespace {

// A parser over a private, terminated copy of the text.
class CopyParser {
public:
    CopyParser(const char* text, unsigned size) {
        if (text && size) m_copy.assign(text, text + size);
        m_copy.push_back('\0');
        m_ok = size > 0 && m_parser.SetXmlData(m_copy.data(), size, false);
    }
    bool Ok() const { return m_ok; }
    FpXmlParser& Get() { return m_parser; }

private:
    // Declared before the parser, so it is destroyed after it; the parser works on this buffer,
    // which must not change once it is set.
    std::vector<char> m_copy;
    FpXmlParser m_parser;
    bool m_ok = false;
};

// Gives an empty string in place of null, so callers can compare, assign and dereference the
// result directly.
const char* Text(FpXmlParser& parser) {
    const char* text = parser.GetChildDataText();
    return text ? text : "";
}

// Walks the "str" children of the current element, handing each named one to `take`.
template <class Take>
void ForEachString(FpXmlParser& parser, Take take) {
    for (bool found = parser.FindChildElement("str"); found;
         found = parser.FindNextChildElement("str")) {
        // A "str" without a name cannot be matched to a field and is skipped.
        if (!parser.FindChildAttribute("name")) continue;
        take(parser.GetChildAttributeValue());
    }
}

}  // namespace

bool NetworkXmlParser::ParseCountries(const char* text, unsigned size, CountryList& out) {
    CopyParser copy(text, size);
    if (!copy.Ok()) return false;
    FpXmlParser& parser = copy.Get();
    if (!parser.FindElement("countries")) return false;
    const size_t before = out.size();
    for (bool found = parser.FindChildElement("country"); found;
         found = parser.FindNextChildElement("country")) {
        if (!parser.IntoElement()) break;
        CountryData country;
        // One bit for each field: 1 + 2 + 4 + 8 + 16 = 31 means all five were present. A country
        // without "code" ends at 27 and is dropped, whereas an element that is there but empty
        // still counts.
        unsigned seen = 0;
        ForEachString(parser, [&](const char* name) {
            const char* value = Text(parser);
            if (!std::strcmp(name, "name")) {
                country.name = value;
                seen |= 1;
            } else if (!std::strcmp(name, "langName")) {
                country.langName = value;
                seen |= 2;
            } else if (!std::strcmp(name, "code")) {
                country.code = TwoCharCode::From(value);
                seen |= 4;
            } else if (!std::strcmp(name, "langCode")) {
                country.langCode = TwoCharCode::From(value);
                seen |= 8;
            } else if (!std::strcmp(name, "subdomain")) {
                country.subdomain = value;
                seen |= 16;
            }
        });
        // Has to come before the next search, which looks for "country" among the children of
        // "countries" and not inside this one.
        parser.OutOfElement();
        if (seen == 31) out.push_back(country);
    }
    return out.size() > before;
}

bool NetworkXmlParser::ParseBanners(const char* text, unsigned size, BannerList& out) {
    CopyParser copy(text, size);
    if (!copy.Ok()) return false;
    FpXmlParser& parser = copy.Get();
    if (!parser.FindElement("banners")) return false;
    NetworkImageLoader* images = NetworkImageLoader::ms_pSingleton;
    const size_t before = out.size();
    for (bool found = parser.FindChildElement("banner"); found;
         found = parser.FindNextChildElement("banner")) {
        if (!parser.IntoElement()) break;
        Banner banner;
        bool hasImage = false;
        ForEachString(parser, [&](const char* name) {
            const char* value = Text(parser);
            if (!std::strcmp(name, "displayName")) {
                banner.displayName = value;
            } else if (!std::strcmp(name, "vendrixId")) {
                // An empty text keeps the value the banner was created with.
                if (*value) banner.vendrixId = value;
            } else if (!std::strcmp(name, "rating")) {
                banner.rating = parser.GetChildDataU32(0);
            } else if (!std::strcmp(name, "location")) {
                banner.location = ParseLocation(value);
            } else if (!std::strcmp(name, "imageLink")) {
                const unsigned width =
                    parser.FindChildAttribute("width") ? parser.GetChildAttributeValueU32(0) : 0;
                const unsigned height =
                    parser.FindChildAttribute("height") ? parser.GetChildAttributeValueU32(0) : 0;
                // Without a loader the banner keeps its initial image id but still counts as
                // having a picture. Otherwise the first link obtains a new id and further links of
                // the same banner are added under it.
                if (images) {
                    if (!hasImage)
                        banner.imageId = images->RegisterImage(width, height, value);
                    else
                        images->RegisterAdditionalImage(banner.imageId, width, height, value);
                }
                hasImage = true;
            }
        });
        parser.OutOfElement();
        // A banner needs both a display name and at least one picture link; the other fields are
        // optional.
        if (!banner.displayName.empty() && hasImage) out.push_back(banner);
    }
    return out.size() > before;
}

bool NetworkXmlParser::ParseFeedTitles(const char* text, unsigned size,
                                       std::vector<std::string>& out) {
    CopyParser copy(text, size);
    if (!copy.Ok()) return false;
    FpXmlParser& parser = copy.Get();
    if (!parser.FindElement("feed")) return false;
    const size_t before = out.size();
    for (bool found = parser.FindChildElement("item"); found;
         found = parser.FindNextChildElement("item"))
        if (*Text(parser)) out.push_back(Text(parser));
    return out.size() > before;
}

bool NetworkXmlParser::ParseTimeStamp(const char* text, unsigned size, DateTime& out) {
    CopyParser copy(text, size);
    if (!copy.Ok()) return false;
    FpXmlParser& parser = copy.Get();
    // Without the attribute the method leaves before touching out.
    if (!parser.FindElement(nullptr) || !parser.FindAttribute("timeStamp")) return false;
    out.Set(parser.GetAttributeValue());
    return true;
}

int NetworkXmlParser::ParseLocation(const char* text) {
    // The limit of 13 reaches past the end of "home", so the terminator is compared too and only
    // the exact word gives 1: "homepage" gives 0, as does null.
    return text && std::strncmp(text, "home", 13) == 0 ? 1 : 0;
}
