// A fixture for the tile cache and the prefetcher: engine memory, resource and texture
// managers, a scripted tile loader and small comics built in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Comic/SpreadTableHandler.h"
#include "Comic/TileCache.h"
#include "Os/Thread.h"
#include "Textures/BlockTextures.h"
#include "comic_writer.h"
#include "fake_tile_loader.h"
#include "vesquith/archive/engine_memory_fixture.h"

namespace comic_test {

// A spread of the given mips (columns x rows each, largest first).
inline kivcomic::SpreadDesc GridSpread(std::vector<std::pair<uint32_t, uint32_t>> grids) {
    kivcomic::SpreadDesc spread;
    spread.aspect = 0.75f;
    uint32_t height = 1024;
    for (auto [columns, rows] : grids) {
        spread.mips.push_back({height * 3 / 4, height, columns, rows});
        height /= 2;
    }
    spread.anims = {{{0.375f, 0.5f, 1.0f}}};
    return spread;
}

inline kivcomic::ComicDesc GridComic(int spreads, std::vector<std::pair<uint32_t, uint32_t>> grids,
                                     uint32_t flags = 0) {
    kivcomic::ComicDesc comic;
    comic.flags = flags;
    for (int i = 0; i < spreads; ++i) comic.spreads.push_back(GridSpread(grids));
    return comic;
}

class TileFixture : public archive_test::EngineMemoryFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Thread::InitialiseEnvironment()); }
    void TearDown() override {
        loader->Forget();
        cache.reset();
        loader.reset();
        // The managers' own textures and records live in the memory manager's pools.
        textures.reset();
        resources.reset();
        EngineMemoryFixture::TearDown();
    }

    void Open(kivcomic::ComicDesc const& comic) {
        binary = kivcomic::WriteComic(comic, false);
        auto const* header = reinterpret_cast<ComicHeader const*>(binary.data());
        table.Init(header, (header->flags & ComicHeader::kReversedTable) != 0);
        tileDataSize = int(header->tileDataSize);
    }
    // The bytes that pay for `records` tile records.
    unsigned Budget(int records) const {
        return TileCache::kReservedBytes +
               unsigned(records) * (8 * unsigned((tileDataSize + 63) & ~63) +
                                    unsigned(sizeof(Sdx1Texture)) + TileCache::RecordOverhead());
    }
    void MakeCache(int records, int maxTiles = 64, int maxMips = 4) {
        loader->Forget();
        cache.reset();
        cache = std::make_unique<TileCache>(1, &table, tileDataSize, int(sizeof(Sdx1Texture)),
                                            maxTiles, maxMips, Budget(records));
        ASSERT_TRUE(cache->IsBuilt());
    }

    std::unique_ptr<ResourceManager> resources = std::make_unique<ResourceManager>();
    std::unique_ptr<TextureManager> textures = std::make_unique<TextureManager>();
    std::unique_ptr<FakeTileLoader> loader = std::make_unique<FakeTileLoader>();
    kivcomic::Bytes binary;
    SpreadTableHandler table;
    int tileDataSize = 0;
    std::unique_ptr<TileCache> cache;
};

// The tiles of a list from front to back.
inline std::vector<Tile*> Tiles(TileList const& list) {
    std::vector<Tile*> tiles;
    for (Tile* tile = list.GetHead(); tile; tile = tile->m_link.m_pNext) tiles.push_back(tile);
    return tiles;
}

}  // namespace comic_test
