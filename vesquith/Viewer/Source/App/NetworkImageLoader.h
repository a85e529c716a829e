// Banner pictures: images registered by id while the banner list is parsed, each turned into a
// texture that its download fills.
#pragma once

#include <kiv/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "App/ServerComms.h"
#include "Fp/FwSingleton.h"
#include "Textures/Texture.h"

class NetworkImageLoader : public FileDownloadListener, public FwSingleton<NetworkImageLoader> {
public:
    struct TexToImgLinkData {
        Texture* texture;
        uint32_t id;
    };
    struct ImageData {
        uint32_t id;
        std::string url;
        uint32_t width;
        uint32_t height;
        TexturePtr texture;
    };

    NetworkImageLoader();
    ~NetworkImageLoader() override;

    uint32_t RegisterImage(unsigned width, unsigned height, const char* url);
    void RegisterAdditionalImage(uint32_t id, unsigned width, unsigned height, const char* url);
    // The texture of the first image of the id; empty for id 0, an unknown id or no download yet.
    TexturePtr GetImage(unsigned int id, int width, int height, bool keep);
    void QueueDownload(uint32_t id);
    // On the online client's worker: decodes the bytes into the image's texture.
    void OnDownloadComplete(uintptr_t user, const uint8_t* data, unsigned size) override;
    unsigned GetNumImages(uint32_t id) const;

private:
    void Insert(ImageData image);

    // The main thread changes the arrays while the online worker searches them.
    KivUID m_mutex = -1;
    std::vector<TexToImgLinkData> m_links;  // sorted by texture pointer
    std::vector<ImageData> m_images;        // sorted by id
    static uint32_t g_nextId;
};
