// A scripted tile loader standing in for the archive manager's queues: rooms per priority,
// cancel and priority-change answers, and textures the test completes when it wants.
#pragma once

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Comic/TileLoader.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureManager.h"

namespace comic_test {

// A 16 x 16 SDX1 file of four 4 x 16 sub-images: blue, or each 4 x 4 block a colour of its own.
inline std::vector<uint8_t> Sdx1File(bool blockColours = false) {
    std::vector<uint8_t> bytes(16 + 16 * 8, 0);
    std::memcpy(bytes.data(), "SDX1", 4);
    bytes[4] = 16;
    bytes[8] = 16;
    bytes[12] = 4;
    bytes[14] = 16;
    // A block's first colour (every texel's, the indices being 0) in its second file word.
    for (size_t i = 16, block = 1; i < bytes.size(); i += 8, ++block) {
        uint16_t colour = blockColours ? uint16_t(block * 0x0841) : uint16_t(0x1F);
        bytes[i + 4] = uint8_t(colour);
        bytes[i + 5] = uint8_t(colour >> 8);
    }
    return bytes;
}

class FakeTileLoader : public TileLoader {
public:
    struct Issued {
        std::string name;
        int priority;
        int id;
        TexturePtr texture;
        ResourcePtr file;  // what the load delivers, made on the requesting thread
    };

    FakeTileLoader() { TileLoader::Install(this); }
    ~FakeTileLoader() override {
        // Nothing may stay pending: a texture bound to data waits for its load when dropped.
        for (Issued& request : issued)
            if (!request.texture->IsCreated()) Complete(request, false);
        TileLoader::Install(nullptr);
    }

    TexturePtr RequestTexture(int archiveId, char const* name, Priority priority, Allocator*,
                              Texture::Callback callback, unsigned user) override {
        if (archiveId < 0 || refuse) return TexturePtr();
        TextureManager* textures = TextureManager::ms_pSingleton;
        Texture* texture = Sdx1Texture::Create(textures ? textures->Get() : nullptr);
        TexturePtr held(texture, false);
        ResourcePtr data = ResourceManager::ms_pSingleton->Request(nullptr, 0, false, nullptr);
        std::lock_guard<std::mutex> hold(m_issuedLock);
        int id = ++lastId;
        data->SetArchiveRequestId(id);
        texture->Data() = data;
        texture->SetCallback(callback, user);
        // Its pixels come from the data allocator current at the request, as a load's do; its
        // file is a copy of its own, which the texture's creation rewrites in place.
        std::vector<uint8_t>& tile = m_files.emplace_back(tileFile);
        ResourceManager* resources = ResourceManager::ms_pSingleton;
        ResourcePtr file =
            resources->Request(reinterpret_cast<char*>(tile.data()), unsigned(tile.size()), false,
                               resources->DataAllocators().Get());
        issued.push_back({name, int(priority), id, held, file});
        if (autoComplete) Complete(issued.back(), autoOk);
        return held;
    }
    int CancelRequest(int requestId) override {
        cancels.push_back(requestId);
        Issued* request = Find(requestId);
        if (!request || taken.count(requestId) || request->texture->IsCreated()) return -2;
        Complete(*request, false);
        return 0;
    }
    int ChangeRequestPriority(int requestId, Priority priority) override {
        changes.push_back(requestId);
        Issued* request = Find(requestId);
        if (!request || taken.count(requestId) || request->texture->IsCreated()) return -2;
        request->priority = int(priority);
        return 0;
    }
    bool IsRoomForLoad(Priority priority) override { return room[priority]; }

    // One archive whose content holds `files` (name to bytes).
    int Register(int, char const* path, Memory::MemoryPool*) override {
        registered.push_back(path);
        return registerResult;
    }
    int OpenContent(int, Memory::MemoryPool*) override { return contentResult; }
    void CloseContent(int& id) override {
        closed.push_back("content");
        id = -1;
    }
    void Unregister(int& id) override {
        closed.push_back("archive");
        id = -1;
    }
    ResourcePtr RequestResource(int, char const* name, Priority, Allocator*) override {
        auto found = files.find(name);
        if (found == files.end()) return ResourcePtr();
        return ResourceManager::ms_pSingleton->Request(
            reinterpret_cast<char*>(found->second.data()), unsigned(found->second.size()), false,
            nullptr);
    }

    // Ends a load: ok gives a ready 16 x 16 tile (its pixels made from the file as a load
    // would), else a failed one.
    static void Complete(Issued& request, bool ok) {
        request.texture->CompleteCreation(ok ? request.file : ResourcePtr());
    }
    // As the loading thread would: completes what is pending while requests go on.
    void CompletePendingFromAnotherThread() {
        std::vector<Issued> pending;
        {
            std::lock_guard<std::mutex> hold(m_issuedLock);
            for (Issued const& request : issued)
                if (!request.texture->IsCreated()) pending.push_back(request);
        }
        for (Issued& request : pending)
            if (!request.texture->IsCreated()) Complete(request, true);
    }
    // The data a tile's texture draws from, to tell bindings apart.
    char const* Pixels(std::string const& name) const {
        for (Issued const& request : issued)
            if (request.name == name && request.texture->IsReady())
                return request.texture->GetMetaData().data;
        return nullptr;
    }
    bool Complete(std::string const& name, bool ok) {
        for (Issued& request : issued)
            if (request.name == name && !request.texture->IsCreated()) {
                Complete(request, ok);
                return true;
            }
        return false;
    }
    void CompleteAll(bool ok = true) {
        for (Issued& request : issued)
            if (!request.texture->IsCreated()) Complete(request, ok);
    }
    Issued* Find(int id) {
        for (Issued& request : issued)
            if (request.id == id) return &request;
        return nullptr;
    }
    // Ends and drops every request, before the cache whose pools hold the textures goes.
    void Forget() {
        CompleteAll(false);
        issued.clear();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (Issued const& request : issued) names.push_back(request.name);
        return names;
    }

    bool room[4] = {true, true, true, true};
    bool refuse = false;        // answer every request with no texture
    bool autoComplete = false;  // finish every load at once
    bool autoOk = true;
    std::map<int, bool> taken;  // request ids the loading thread is reading (no cancel, no move)
    std::vector<Issued> issued;
    std::vector<int> cancels;
    std::vector<int> changes;
    int lastId = 100;
    int registerResult = 11;
    int contentResult = 12;
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> registered;
    std::vector<std::string> closed;
    std::vector<uint8_t> tileFile = Sdx1File();  // what every tile load delivers

private:
    std::mutex m_issuedLock;  // requests may come while another thread completes loads
    std::deque<std::vector<uint8_t>> m_files;  // each request's file, kept while the loader lives
};

}  // namespace comic_test
