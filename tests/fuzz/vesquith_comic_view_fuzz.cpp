// Fuzz target of the comic view: any binary that passes the check builds every spread's tile
// table, runs the whole prefetch walk over a loader that has no tiles, chooses mips at several
// zooms, plays 100 animation frames per spread and lays out the previewer's first spread.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Comic/Comic.h"
#include "Comic/ComicBinaryCheck.h"
#include "Comic/Prefetcher.h"
#include "Comic/QOMAComicPreviewer.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Comic/TileLoader.h"
#include "Memory/MemManager.h"
#include "Resources/ResourceManager.h"

// Copies an input of acceptable size into a local block and, once the check passes it, runs the
// prefetch walk, the view and the previewer over that same memory in turn. The walk and the view
// get the header directly, while the previewer is served the block through the installed loader.
// The managers and the loader live in one static object shared by all inputs, so the loader must
// be pointed at the current block before the previewer starts.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// Room everywhere, no tiles; the archive holds the input as its "media1.bin".
class EmptyLoader : public TileLoader {
public:
    TexturePtr RequestTexture(int, char const*, Priority, Allocator*, Texture::Callback,
                              unsigned) override {
        return TexturePtr();
    }
    int CancelRequest(int) override { return 0; }
    int ChangeRequestPriority(int, Priority) override { return 0; }
    bool IsRoomForLoad(Priority) override { return true; }
    // Register and OpenContent hand out fixed ids that differ from each other; the matching
    // release calls set the caller's id to -1.
    int Register(int, char const*, Memory::MemoryPool*) override { return 11; }
    int OpenContent(int, Memory::MemoryPool*) override { return 12; }
    void CloseContent(int& id) override { id = -1; }
    void Unregister(int& id) override { id = -1; }
    // Goes through the ResourceManager singleton, so a manager must exist, and binary and size
    // must be set, before this is called.
    ResourcePtr RequestResource(int, char const*, Priority, Allocator*) override {
        return ResourceManager::ms_pSingleton->Request(binary, size, false, nullptr);
    }
    char* binary = nullptr;
    unsigned size = 0;
};

// The loader member is constructed before the constructor body runs, so Install receives a
// finished object.
struct Engine {
    Engine() {
        memory = new MemManager;
        resources = new ResourceManager;
        TileLoader::Install(&loader);
    }
    MemManager* memory;
    ResourceManager* resources;
    EmptyLoader loader;
};

// Sizes the cache for the worst spread: the largest tile total and the largest mip count are
// tracked apart and may come from different spreads.
void WalkPrefetch(SpreadTableHandler& table, ComicHeader const* header) {
    int maxTiles = 0, maxMips = 0;
    for (unsigned i = 0; i < table.GetNumSpreads(); ++i) {
        MipSet const* set = table.InternalGetSpread(int(i))->GetMipSet();
        int tiles = 0;
        // Tiles add up over all mips: mips of 4 x 2 and 2 x 1 tiles give 10.
        for (unsigned m = 0; m < set->mipCount; ++m)
            tiles += int(set->GetMips()[m].tilesX * set->GetMips()[m].tilesY);
        if (tiles > maxTiles) maxTiles = tiles;
        if (int(set->mipCount) > maxMips) maxMips = int(set->mipCount);
    }
    // A small cache, so that the walk also runs into a full one.
    TileCache cache(1, &table, int(header->tileDataSize), 96, maxTiles, maxMips,
                    TileCache::kReservedBytes + 64 * 1024 * 1024 / 64);
    if (!cache.IsBuilt()) return;
    Prefetcher prefetcher(&table);
    prefetcher.SetTileCache(&cache);
    for (unsigned s = 0; s < table.GetNumSpreads() && s < 8; ++s) {
        prefetcher.SetSpread(int(s));
        // The 200-frame cap ends a walk that does not reach kFinished.
        for (int frame = 0; frame < 200 && prefetcher.GetLevel() != Prefetcher::kFinished;
             ++frame) {
            cache.BeginFrame();
            cache.EndCritical();
            prefetcher.Update();
        }
    }
}

void PlayView(ComicHeader const* header, unsigned size) {
    ReaderHelper helper;
    Comic view(&helper);
    if (!view.Initialise(1, "", header, size, 0, Comic::kNoAnimPosition, Comic::kNoAnimPosition, 0))
        return;
    view.SetMode(Comic::kPanelAnimation);
    for (unsigned s = 0; s < view.GetSpreadCount() && s < 8; ++s) {
        view.SetSpread(s, true, false, false);
        for (float height : {0.05f, 0.5f, 1.0f, 4.0f}) {
            float x, y, h;
            // Reads the position back so that only the height changes.
            view.GetViewFrame().GetAsPosAndHeight(x, y, h);
            view.GetViewFrame().SetFromPosAndHeight(x, y, height);
            view.CalcClosestTwoMips();
        }
        AnimationController* anim = view.GetAnimationController();
        for (int frame = 0; frame < 100; ++frame) {
            // Switches direction every tenth frame: forward at 0, 20 and 40, backward at 10, 30
            // and 50.
            if (frame % 10 == 0) anim->ChangeAnim(frame % 20 ? kComicBackward : kComicForward);
            anim->Update(0.05f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;
    // The lower bound ensures a whole header is present; the upper one limits an input to 1 MiB.
    if (size < sizeof(ComicHeader) || size > (1u << 20)) return 0;
    // The engine loads binaries into 16-byte aligned blocks.
    std::vector<uint32_t> block(size / 4 + 1);
    // The block has at least one zero byte past the data: 5 bytes get two words, 8 bytes.
    std::memcpy(block.data(), data, size);
    if (!ComicBinaryCheck::CheckV0_21(block.data(), size)) return 0;
    auto const* header = reinterpret_cast<ComicHeader const*>(block.data());
    SpreadTableHandler table;
    table.Init(header, (header->flags & ComicHeader::kReversedTable) != 0);
    WalkPrefetch(table, header);
    PlayView(header, unsigned(size));
    // The block dies when this call returns, so both fields are set anew for every input that gets
    // this far.
    engine.loader.binary = reinterpret_cast<char*>(block.data());
    engine.loader.size = unsigned(size);
    QOMAComicPreviewer previewer(3, nullptr, false);
    if (previewer.Initialize(0, "fuzz.lodex", nullptr, 0, ArchiveManager::kPriority2))
        for (int position = 0; position < 3; ++position) previewer.Load(position, false);
    return 0;
}
