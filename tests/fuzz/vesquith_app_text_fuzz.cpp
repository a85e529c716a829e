// Fuzz target of the application's XML readers: any bytes as a locale file, an option
// description and the online service's country and banner lists. Nothing may crash or leak,
// and a locale that was read answers lookups.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "App/LocaleManager.h"
#include "App/NetworkXmlParser.h"
#include "App/OptionsManager.h"
#include "Fp/FwMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
    const char* text = reinterpret_cast<const char*>(data);
    {
        LocaleManager locales;
        std::vector<char> buffer(text, text + size);
        buffer.push_back('\0');
        if (Locale* locale =
                locales.Add(LocaleManager::kStatic, buffer.data(), int(size), nullptr)) {
            char out[64];
            String found(out, sizeof out);
            locales.Lookup(FwHashedString("options_title"), found, nullptr, kLanguageNone);
            locales.Remove(locale);
        }
        OptionsManager options;
        options.InsertInternalKeys();
        if (options.ParseSpecText(text, unsigned(size))) {
            options.Store();
            options.EqualToStored();
            for (int set = 0; set < options.GetNumSets(); ++set)
                for (int i = 0; i < options.GetNumOptions(set); ++i) {
                    Option* option = options.GetOptionAt(set, i);
                    int value = 0;
                    if (option->GetValue(value) && option->gadgetData) {
                        option->gadgetData->CanIncrement();
                        option->gadgetData->CanDecrement();
                    }
                }
        }
    }
    CountryList countries;
    NetworkXmlParser::ParseCountries(text, unsigned(size), countries);
    BannerList banners;
    NetworkXmlParser::ParseBanners(text, unsigned(size), banners);
    DateTime stamp;
    NetworkXmlParser::ParseTimeStamp(text, unsigned(size), stamp);
    return 0;
}
