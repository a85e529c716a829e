// Network image loader: image registration, download queueing and texture filling.
#include "App/NetworkImageLoader.h"

#include <algorithm>

#include "Os/Mutex.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

// Keeps pictures under numeric ids and fills their textures from downloads. Registering only
// stores the URL and size; QueueDownload creates the textures, links each to its id and sends the
// requests with the texture pointer as the user value. OnDownloadComplete gets that pointer back,
// looks it up in the links and completes the texture if an image still holds it. Both arrays are
// searched by bisection, so inserts must keep them sorted, and the mutex guards them. The counter
// starts at 1, which leaves 0 to mean no image.
uint32_t NetworkImageLoader::g_nextId = 1;

namespace {

class Locked {
public:
    explicit Locked(KivUID mutex) : m_mutex(mutex) { Mutex::Lock(m_mutex); }
    ~Locked() { Mutex::Unlock(m_mutex); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    KivUID m_mutex;
};

}  // namespace

NetworkImageLoader::NetworkImageLoader() {
    m_mutex = Mutex::Create("NetworkImageLoaderMutex", 0);
}

NetworkImageLoader::~NetworkImageLoader() {
    if (Mutex::IsValidHandle(m_mutex)) Mutex::Delete(m_mutex);
}

// At the first image whose id is not smaller: before the images of the same id.
void NetworkImageLoader::Insert(ImageData image) {
    Locked lock(m_mutex);
    auto it = std::lower_bound(m_images.begin(), m_images.end(), image.id,
                               [](const ImageData& a, uint32_t id) { return a.id < id; });
    m_images.insert(it, std::move(image));
}

uint32_t NetworkImageLoader::RegisterImage(unsigned width, unsigned height, const char* url) {
    const uint32_t id = g_nextId++;
    Insert({id, url ? url : "", width, height, TexturePtr()});
    return id;
}

void NetworkImageLoader::RegisterAdditionalImage(uint32_t id, unsigned width, unsigned height,
                                                 const char* url) {
    // An id can own several images, and the newest goes first: adding to id 2 in the ids 1, 2, 2
    // inserts at index 1, and GetImage then returns that image's texture.
    Insert({id, url ? url : "", width, height, TexturePtr()});
}

unsigned NetworkImageLoader::GetNumImages(uint32_t id) const {
    Locked lock(m_mutex);
    return unsigned(std::count_if(m_images.begin(), m_images.end(),
                                  [id](const ImageData& image) { return image.id == id; }));
}

TexturePtr NetworkImageLoader::GetImage(unsigned int id, int, int, bool) {
    if (id == 0) return TexturePtr();
    Locked lock(m_mutex);
    // Finds the first image not below the id, which may belong to a larger one, hence the
    // comparison before the texture is returned.
    auto it = std::lower_bound(m_images.begin(), m_images.end(), id,
                               [](const ImageData& a, uint32_t key) { return a.id < key; });
    return it != m_images.end() && it->id == id ? it->texture : TexturePtr();
}

// Works in two steps: textures and links are set up under the lock, the requests go out after it
// is released. OnDownloadComplete takes the same mutex, and the link must be in place before a
// download can finish.
void NetworkImageLoader::QueueDownload(uint32_t id) {
    TextureManager* textures = TextureManager::ms_pSingleton;
    ServerComms* comms = ServerComms::ms_pSingleton;
    std::vector<std::pair<std::string, Texture*>> queued;
    {
        Locked lock(m_mutex);
        for (ImageData& image : m_images) {
            if (image.id != id || !textures) continue;
            Texture* texture =
                textures->CreateTexture(textures->GetContainerType(image.url.c_str()));
            if (!texture) continue;
            // The replaced texture loses its link, so a download still under way for it finds none
            // and is dropped.
            if (image.texture) {
                Texture* old = image.texture.Get();
                m_links.erase(
                    std::remove_if(m_links.begin(), m_links.end(),
                                   [old](const TexToImgLinkData& l) { return l.texture == old; }),
                    m_links.end());
            }
            image.texture = TexturePtr(texture, false);  // the new texture comes counted once
            auto at = std::lower_bound(
                m_links.begin(), m_links.end(), texture,
                [](const TexToImgLinkData& l, Texture* t) { return l.texture < t; });
            m_links.insert(at, {texture, id});
            queued.push_back({image.url, texture});
        }
    }
    if (!comms) return;
    for (const auto& [url, texture] : queued)
        comms->QueueDownload(url.c_str(), this, reinterpret_cast<uintptr_t>(texture));
}

void NetworkImageLoader::OnDownloadComplete(uintptr_t user, const uint8_t* data, unsigned size) {
    Texture* texture = reinterpret_cast<Texture*>(user);
    TexturePtr target;
    {
        Locked lock(m_mutex);
        auto link =
            std::lower_bound(m_links.begin(), m_links.end(), texture,
                             [](const TexToImgLinkData& l, Texture* t) { return l.texture < t; });
        if (link == m_links.end() || link->texture != texture) return;
        // The link alone is not enough: the image must still hold this very texture. Copying the
        // pointer into target keeps the texture alive once the lock is gone.
        for (ImageData& image : m_images)
            if (image.id == link->id && image.texture.Get() == texture) target = image.texture;
    }
    if (!target) return;
    // Completed as a load is (the decoded pixels come from the resource manager's current data
    // allocator), so that pictures in file formats are decoded and a failed
    // download still ends the texture (failed) for those who wait on it.
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    ResourcePtr bytes =
        data && size && resources
            ? resources->Request(reinterpret_cast<char*>(const_cast<uint8_t*>(data)), size, false,
                                 resources->DataAllocators().Get())
            : ResourcePtr();
    target->CompleteCreation(bytes);
}
