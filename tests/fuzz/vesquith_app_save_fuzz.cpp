// Fuzz target of the application's save images: any bytes as "OPTDATA.DAT" (and its 92-byte
// first-release form) restored and compared, as "SYSM.DAT" delivered to the serialiser, and as
// the online cache's "HEADER" and "BINMETA".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "App/OptionsManager.h"
#include "App/SaveDataSerialiser.h"
#include "App/ServerCommsSerialize.h"
#include "Fp/FwMem.h"

namespace {

const char kSpec[] = R"(<optionspec version="8" sets="1"><set id="0" options="2" back="-1">
  <option tag="options_sfx" gadget="slider" min="0" max="10" default="5"/>
  <option tag="options_page" gadget="combo" opts="2" opt1="options_yes" opt2="options_no"/>
</set></optionspec>)";

void Block(char*, unsigned, bool, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);

    // The options file and the first-release file, each as the load callbacks hand them in.
    {
        OptionsManager options;
        options.InsertInternalKeys();
        options.ParseSpecText(kSpec, sizeof kSpec - 1);
        std::vector<uint8_t> image(OptionsManager::kStoredSize, 0);
        std::memcpy(image.data(), data, std::min(size, image.size()));
        options.GetRegistry().CompareBuffer(image.data(), unsigned(image.size()));
        options.GetRegistry().CompareBuffer(data, unsigned(size));
        options.GetRegistry().Integrate(data, unsigned(size));
        options.Restore();
    }

    // "SYSM.DAT": a table of two types, then the bytes as the loaded image of that size.
    {
        SaveDataSerialiser serialiser;
        serialiser.RegisterDataType("OPTS", 100, Block, nullptr);
        serialiser.RegisterDataType("BKMK", 200, Block, nullptr);
        // The handler is kept, never asked, until a load or save.
        auto* handler = reinterpret_cast<SduHandler*>(&serialiser);
        if (serialiser.Initialise(handler, ResourcePtr(), ResourcePtr())) {
            auto* image = const_cast<uint8_t*>(serialiser.GetImage());
            std::memcpy(image, data, std::min<size_t>(size, serialiser.GetImageSize()));
            SaveDataSerialiser::LoadCb(int(size), reinterpret_cast<intptr_t>(&serialiser));
            char* block = nullptr;
            serialiser.GetDataTypeBuffer("BKMK", block);
        }
    }

    // The online cache's header and metadata.
    {
        uint32_t header[6] = {};
        std::memcpy(header, data, std::min(size, sizeof header));
        ServerCommsSerialize::VerifyHeader(header, unsigned(size));
        ServerCommsSerialize cache(ResourcePtr(), ResourcePtr(), "", "", "", 1);
        cache.ProcessBinaryMetadata(data, unsigned(size));
        for (unsigned i = 0; i < cache.GetNumBinaryFiles(); ++i) {
            cache.GetBinaryFileUrl(i);
            cache.GetBinaryFileSize(i);
        }
    }
    return 0;
}
