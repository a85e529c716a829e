// Fuzz target: bytes of a comic archive's "metadata.xml" through the document frame and the
// element reader, then the record's names and lookups.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "App/LocaleManager.h"
#include "App/QOMAMetadataInfoParserV2.h"
#include "Fp/FwMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        FwMem::Initialise(nullptr, false);
        new LocaleManager;  // kept for the whole run: transient locales register with it
        return true;
    }();
    (void)initialised;
    std::vector<char> document(data, data + size);
    MetadataInfo metadata;
    QOMAMetadataInfoParserV2::ParseDocument(document.data(), unsigned(document.size()), metadata,
                                            nullptr);
    char buffer[512];
    String out(buffer, sizeof buffer);
    metadata.MakeDisplayName(out);
    metadata.MakeCatalogueName(out);
    for (int element = -4; element <= 19; ++element)
        for (int index = 0; index < 3; ++index) {
            bool more = false;
            metadata.GetElementLocalised(MetadataInfo::Element(element), out, index, &more);
        }
    metadata.GetLaunchDataFromId(metadata.GetLaunchDataId(metadata.m_launchData));
    metadata.GetThumbImageWidth("cover_sd");
    metadata.Clear(nullptr);
    return 0;
}
