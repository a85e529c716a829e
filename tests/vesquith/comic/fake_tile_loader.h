// A scripted tile loader standing in for the archive manager's queues: rooms per priority,
// cancel and priority-change answers, and textures the test completes when it wants.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Comic/TileLoader.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureManager.h"

namespace comic_test {

class FakeTileLoader : public TileLoader {
public:
    struct Issued {
        std::string name;
        int priority;
        int id;
        TexturePtr texture;
    };

    FakeTileLoader() { TileLoader::Install(this); }
    ~FakeTileLoader() override {
        // Nothing may stay pending: a texture bound to data waits for its load when dropped.
        for (Issued& request : issued)
            if (!request.texture->IsCreated()) Complete(request, false);
        TileLoader::Install(nullptr);
    }

    TexturePtr RequestTexture(int archiveId, char const* name, Priority priority, Allocator*,
                              Texture::Callback, unsigned) override {
        if (archiveId < 0 || refuse) return TexturePtr();
        TextureManager* textures = TextureManager::ms_pSingleton;
        Texture* texture = Sdx1Texture::Create(textures ? textures->Get() : nullptr);
        TexturePtr held(texture, false);
        ResourcePtr data = ResourceManager::ms_pSingleton->Request(nullptr, 0, false, nullptr);
        int id = ++lastId;
        data->SetArchiveRequestId(id);
        texture->Data() = data;
        issued.push_back({name, int(priority), id, held});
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

    // Ends a load: ok gives a ready texture, else a failed one.
    static void Complete(Issued& request, bool ok) {
        request.texture->SetOk(ok);
        request.texture->SetCreated();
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
};

}  // namespace comic_test
