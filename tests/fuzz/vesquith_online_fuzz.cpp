// Fuzz target of the online client: any bytes as the files of the network folder (the country
// and banner lists, the two feeds, a banner picture) fetched by the online worker's steps on
// this thread, the banners taken by the banner manager, their pictures queued by the network
// image loader, downloaded and decoded into textures; and the same bytes as the save-data
// cache's header and download list. Every list is taken whole or refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "App/BannerManager.h"
#include "App/NetworkImageLoader.h"
#include "App/ServerComms.h"
#include "App/ServerCommsSerialize.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

namespace fs = std::filesystem;

// The input's parts, in this order, split at this line.
constexpr std::string_view kSeparator = "\n--file--\n";
constexpr const char* kFiles[] = {"countries.xml", "banners.xml", "whatsnew.xml", "topsellers.xml",
                                  "banner_home_a.png"};

struct Engine {
    ResourceManager resources;
    TextureCache cache;
    TextureManager textures;
    TextureDecoder decoder;
    fs::path network;
};

Engine& TheEngine() {
    static Engine* engine = [] {
        auto* made = new Engine;
        if (!made->decoder.Initialise()) __builtin_trap();
        const char* root = std::getenv("KIV_ROOT");
        made->network = fs::path(root ? root : ".") / "host0" / "network";
        fs::create_directories(made->network);
        return made;
    }();
    return *engine;
}

// Writes each part as its file; the files of missing parts are gone.
void WriteNetworkFolder(std::string_view input) {
    for (const char* name : kFiles) {
        const fs::path path = TheEngine().network / name;
        if (input.data() == nullptr) {
            fs::remove(path);
            continue;
        }
        const size_t end = input.find(kSeparator);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(input.data(), std::streamsize(std::min(end, input.size())));
        input = end == std::string_view::npos ? std::string_view()
                                              : input.substr(end + kSeparator.size());
    }
}

void ReadCache(const uint8_t* data, size_t size) {
    uint32_t header[6] = {};
    std::memcpy(header, data, std::min(size, sizeof header));
    ServerCommsSerialize::VerifyHeader(header, unsigned(std::min(size, sizeof header)));
    ServerCommsSerialize cache(ResourcePtr(), ResourcePtr(), "", "", "", 1);
    cache.ProcessBinaryMetadata(data, unsigned(size));
    for (unsigned i = 0; i < cache.GetNumBinaryFiles(); ++i)
        if (const char* url = cache.GetBinaryFileUrl(i); !url || std::strlen(url) >= size)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FwMem::Initialise(nullptr, true);
    if (!Thread::InitialiseEnvironment()) __builtin_trap();
    TheEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TheEngine();
    WriteNetworkFolder(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        NetworkImageLoader images;
        ServerComms comms;
        comms.FetchOnCallersThread();
        BannerManager banners;
        banners.Update();
        comms.ServeDownloadsOnCallersThread();
        Banner banner;
        for (unsigned i = 0; i < banners.GetNumBanners(); ++i)
            if (banners.GetBanner(banner, int(i))) images.GetImage(banner.imageId, 0, 0, false);
    }
    ReadCache(data, size);
    return 0;
}
