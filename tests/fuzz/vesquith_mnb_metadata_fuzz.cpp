// Fuzz target: bytes as a book container whose metadata section, when the container walk finds
// one inside the bytes, goes through the book metadata reader; and the bytes themselves as such
// a section. The record, its locale and its names are then read back and released.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "App/LocaleManager.h"
#include "App/MnbMetadataParser.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Fp/FwMem.h"
#include "Mp4/MnbParser.h"

namespace {

void ReadSection(const char* bytes, size_t size) {
    std::vector<char> section(bytes, bytes + size);
    FpXmlParser xml;
    MnbMetadataParser parser(xml, section.data(), int(section.size()));
    MetadataInfo metadata;
    if (parser.Parse(metadata, nullptr)) {
        Locale* locale = parser.TakeLocale();
        char buffer[512];
        String out(buffer, sizeof buffer);
        for (int element = -4; element <= 19; ++element)
            for (int index = 0; index < 3; ++index)
                metadata.GetElementLocalised(MetadataInfo::Element(element), out, index, nullptr);
        for (const MetadataInfo::Thumb* thumb = metadata.m_thumbs; thumb; thumb = thumb->next)
            (void)(thumb->offset + thumb->size);
        LocaleManager::Destroy(locale);
    }
    metadata.Clear(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        FwMem::Initialise(nullptr, false);
        new LocaleManager;
        return true;
    }();
    (void)initialised;
    std::vector<char> bytes(data, data + size);
    MemoryStreamer streamer;
    if (!bytes.empty() && streamer.Open(bytes.data(), unsigned(bytes.size()))) {
        MnbParser container;
        container.SetStreamer(&streamer);
        MnbFileInfo book;
        if (container.Parse(book)) {
            const uint64_t offset = book.GetOffsetToMetadata(), length = book.GetSizeOfMetadata();
            if (offset <= size && length <= size - offset)
                ReadSection(bytes.data() + offset, size_t(length));
        }
    }
    ReadSection(bytes.data(), bytes.size());
    return 0;
}
