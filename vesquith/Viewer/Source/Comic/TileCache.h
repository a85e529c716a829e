// TileCache: a fixed set of tile slots filled on demand with a comic's tile textures, kept on
// double-buffered critical and prefetch lists so that what was not asked for again is given
// up first; everything it needs is allocated once, when it is built.
#pragma once

#include <cstdint>

#include "Archive/ArchiveManager.h"
#include "Comic/SpreadTableHandler.h"
#include "Comic/TileLoader.h"
#include "Memory/PoolAllocator.h"
#include "Textures/Texture.h"

class TileList;

struct Tile {
    struct Link {
        Tile* m_pNext = nullptr;
        Tile* m_pPrev = nullptr;
        TileList* m_pList = nullptr;
    };

    TexturePtr m_pTexture;
    ArchiveManager::Priority m_priority = ArchiveManager::kPriority3;
    Tile** m_ppTableSlot = nullptr;
    Link m_link;
    // A load of this position ended failed (its data is damaged or missing) before the one now
    // on its way: a retry of such a tile is no reason to wait for it.
    bool m_loadFailedBefore = false;
    // The texture's padding past the page has taken the colour of the page's edge.
    bool m_pageEdgesExtended = false;

    bool IsReady() const { return m_pTexture && m_pTexture->IsReady(); }
    // Ready, or its data could not be used: nothing more will come of waiting for it.
    bool IsSettled() const {
        return IsReady() || m_loadFailedBefore || (m_pTexture && m_pTexture->HasLoadFailed());
    }
};

// Intrusive doubly linked list of tiles; moving a tile between lists allocates nothing.
class TileList {
public:
    void PushBack(Tile* tile);
    void Remove(Tile* tile);
    // Puts the other list's tiles, in their order, in front of this list's; the other ends empty.
    void MoveAllFromOtherListToFront(TileList& other);
    static Tile::Link* GetLink(Tile* tile) { return tile ? &tile->m_link : nullptr; }

    Tile* GetHead() const { return m_pHead; }
    Tile* GetTail() const { return m_pTail; }
    int GetCount() const { return m_count; }

private:
    Tile* m_pHead = nullptr;
    Tile* m_pTail = nullptr;
    int32_t m_count = 0;
};

// Maps the tile positions of one spread to their slots.
class TileTable {
public:
    struct MipEntry {
        int m_firstSlot;
        int m_columns;
    };

    // Cells null; one entry per mip of the spread (first cell, columns), -1 past its mips.
    void Init(Spread const* spread);
    // The cell of (mip, x, y), null when the position lies outside the table.
    Tile** Cell(int mip, int x, int y);
    Tile* Get(int mip, int x, int y);
    void Set(int mip, int x, int y, Tile* tile);

    int m_numSlots = 0;
    int m_numMips = 0;
    Tile** m_ppSlots = nullptr;
    MipEntry* m_mipEntries = nullptr;
    Spread const* m_pSpread = nullptr;
};

class TileTableManager {
public:
    ~TileTableManager() { Release(); }
    // One table per spread with room for the largest spread; false when memory runs out.
    bool Build(SpreadTableHandler* spreadTable, int maxTiles, int maxMips);
    void Release();
    TileTable* GetTable(int spread) const;
    void SetSpread(int) {}

private:
    SpreadTableHandler* m_pSpreadTable = nullptr;
    TileTable** m_ppTables = nullptr;
    int m_numTables = 0;
};

class TileCache {
public:
    // Bytes of the media-cache pool's largest free block left for other users.
    static constexpr unsigned kReservedBytes = 0x20200;
    // What one tile record costs besides its image and texture blocks.
    static unsigned RecordOverhead();
    // Records a budget of bytes pays for (the last one is never served); 0 when the budget does
    // not cover the reserve.
    static int CapacityFor(unsigned budget, int tileDataSize, int textureContainerSize);

    // The budget is the media-cache pool's largest free block unless one is given.
    TileCache(int archiveId, SpreadTableHandler* spreadTable, int tileDataSize,
              int textureContainerSize, int maxTilesPerSpread, int maxMipsPerSpread,
              unsigned budget = 0);
    ~TileCache();
    TileCache(TileCache const&) = delete;
    TileCache& operator=(TileCache const&) = delete;

    // False when the tables, the records or the pools could not all be had.
    bool IsBuilt() const { return m_built; }
    void SetArchiveId(int archiveId) { m_archiveId = archiveId; }
    int GetArchiveId() const { return m_archiveId; }
    int GetNumTiles() const { return m_numTiles; }

    Tile* RequestCritical(int spread, int mip, int x, int y, ArchiveManager::Priority priority);
    Tile* RequestPrefetch(int spread, int mip, int x, int y, ArchiveManager::Priority priority);
    Tile* Find(int spread, int mip, int x, int y);

    void BeginFrame();
    void EndCritical();
    void EndPartialPrefetch();
    void SetSpread(int spread);
    void SetPartialPrefetch() { m_partialPrefetch = true; }
    bool IsPartialPrefetch() const { return m_partialPrefetch; }

    bool AreMoreRequestsAllowed(ArchiveManager::Priority priority);
    bool UpdateLoadPriority(Tile* tile, ArchiveManager::Priority priority);
    void GetImageName(char* buffer, unsigned size, int spread, int mip, int x, int y) const;

    TileList& FreeList() { return m_freeList; }
    TileList& CriticalList() { return *m_pCriticalList; }
    TileList& PrevCriticalList() { return *m_pPrevCriticalList; }
    TileList& PrefetchList() { return *m_pPrefetchList; }
    TileList& PrevPrefetchList() { return *m_pPrevPrefetchList; }
    TileTable* GetTable(int spread) const { return m_tableManager.GetTable(spread); }
    // Loads still outstanding of tiles on the critical lists, and on every list.
    int CountPendingCritical() const;
    int CountPendingLoads() const;

private:
    Tile* Request(int spread, int mip, int x, int y, ArchiveManager::Priority priority,
                  bool critical);
    Tile* TakeTileFromBackOfList(TileList& list, bool keepFinished);
    void RequestTileInternal(Tile* tile, char const* name, ArchiveManager::Priority priority);
    void ReturnPrevPrefetch();

    TileLoader& m_loader;
    int m_archiveId;
    SpreadTableHandler* m_pSpreadTable;
    Tile* m_pTiles = nullptr;
    int m_numTiles = 0;
    TileTableManager m_tableManager;
    PoolAllocator* m_pImageAllocator = nullptr;
    PoolAllocator* m_pResourceContainerAllocator = nullptr;
    PoolAllocator* m_pTextureContainerAllocator = nullptr;
    bool m_partialPrefetch = false;
    bool m_built = false;
    TileList m_freeList;
    TileList m_lists[4];
    TileList* m_pCriticalList = &m_lists[0];
    TileList* m_pPrevCriticalList = &m_lists[1];
    TileList* m_pPrefetchList = &m_lists[2];
    TileList* m_pPrevPrefetchList = &m_lists[3];
};
