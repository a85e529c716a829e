// The tile cache: its lists, tables, sizing, requests and frame protocol.
#include "Comic/TileCache.h"

#include <utility>

#include "Archive/Lodex.h"
#include "Comic/PoolObject.h"
#include "Fp/FwString.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

// Streams comic tiles through a fixed set of records that move between a free list and current and
// previous lists for critical and prefetched tiles. Request looks a tile up in its spread's
// TileTable and, on a miss, reuses a record from the back of the least needed list and starts a
// load. BeginFrame, EndCritical and EndPartialPrefetch age the lists between requests, so tiles no
// longer asked for drift towards reuse. A tile and its table cell point at each other, and both
// ends must change together.
void TileList::PushBack(Tile* tile) {
    Tile::Link& link = tile->m_link;
    link.m_pNext = nullptr;
    link.m_pPrev = m_pTail;
    link.m_pList = this;
    if (m_pTail)
        m_pTail->m_link.m_pNext = tile;
    else
        m_pHead = tile;
    m_pTail = tile;
    ++m_count;
}

// Does nothing for a tile that is in another list or in none. The link is reset last, since the
// neighbours are patched from it.
void TileList::Remove(Tile* tile) {
    Tile::Link& link = tile->m_link;
    if (link.m_pList != this) return;
    if (link.m_pPrev)
        link.m_pPrev->m_link.m_pNext = link.m_pNext;
    else
        m_pHead = link.m_pNext;
    if (link.m_pNext)
        link.m_pNext->m_link.m_pPrev = link.m_pPrev;
    else
        m_pTail = link.m_pPrev;
    link = Tile::Link{};
    --m_count;
}

// Splices the other list ahead of this one in its own order: A B before C gives A B C. Moving a
// list onto itself is refused, as it would close the chain into a ring.
void TileList::MoveAllFromOtherListToFront(TileList& other) {
    if (&other == this || !other.m_pHead) return;
    // Each tile must name its new list, or a later Remove would ignore it.
    for (Tile* tile = other.m_pHead; tile; tile = tile->m_link.m_pNext) tile->m_link.m_pList = this;
    other.m_pTail->m_link.m_pNext = m_pHead;
    if (m_pHead)
        m_pHead->m_link.m_pPrev = other.m_pTail;
    else
        m_pTail = other.m_pTail;
    m_pHead = other.m_pHead;
    m_count += other.m_count;
    other.m_pHead = other.m_pTail = nullptr;
    other.m_count = 0;
}

// Lays the mips out one after another in the slot array: mips of 4x3 and 2x2 tiles start at slots
// 0 and 12. Mips the spread does not have get first slot -1, which Cell rejects.
void TileTable::Init(Spread const* spread) {
    m_pSpread = spread;
    for (int i = 0; i < m_numSlots; ++i) m_ppSlots[i] = nullptr;
    MipSet const* set = spread ? spread->GetMipSet() : nullptr;
    Mip const* mips = set ? set->GetMips() : nullptr;
    int count = mips ? int(set->mipCount) : 0;
    int total = 0;
    for (int i = 0; i < m_numMips; ++i) {
        if (i < count) {
            m_mipEntries[i] = {total, int(mips[i].tilesX)};
            total += int(mips[i].tilesX * mips[i].tilesY);
        } else {
            m_mipEntries[i] = {-1, 0};
        }
    }
}

// Finds a slot row by row; with mips of 4x3 and 2x2, mip 1 at (1, 1) is 12 + 1 * 2 + 1 = 15. Null
// for anything outside the spread's grid.
Tile** TileTable::Cell(int mip, int x, int y) {
    if (mip < 0 || mip >= m_numMips || x < 0 || y < 0) return nullptr;
    MipEntry const& entry = m_mipEntries[mip];
    // Has to precede the GetMips access below: a first slot of 0 or more shows that the spread
    // really has this mip.
    if (entry.m_firstSlot < 0 || x >= entry.m_columns) return nullptr;
    MipSet const* set = m_pSpread ? m_pSpread->GetMipSet() : nullptr;
    if (!set || y >= int(set->GetMips()[mip].tilesY)) return nullptr;
    long index = long(entry.m_firstSlot) + long(y) * entry.m_columns + x;
    // Guards against a spread with more tiles than the table was sized for.
    return index < m_numSlots ? &m_ppSlots[index] : nullptr;
}

Tile* TileTable::Get(int mip, int x, int y) {
    Tile** cell = Cell(mip, x, y);
    return cell ? *cell : nullptr;
}

void TileTable::Set(int mip, int x, int y, Tile* tile) {
    Tile** cell = Cell(mip, x, y);
    if (!cell) return;
    *cell = tile;
    // The way back to the cell, by which a reused tile clears its entry.
    if (tile) tile->m_ppTableSlot = cell;
}

// Gives each spread a table of the same maximum size. On false the tables made so far stay in
// place for Release to free.
bool TileTableManager::Build(SpreadTableHandler* spreadTable, int maxTiles, int maxMips) {
    Memory::MemoryPool* pool =
        MemManager::ms_pSingleton ? MemManager::ms_pSingleton->GetMediaCachePool() : nullptr;
    m_pSpreadTable = spreadTable;
    int count = int(spreadTable->GetNumSpreads());
    m_ppTables = static_cast<TileTable**>(
        PoolAlloc(pool, unsigned(sizeof(TileTable*) * count), 16, "TileTableManager", 731));
    if (!m_ppTables) return false;
    // Nulled before anything else can fail, so Release can walk a half-filled array.
    for (int i = 0; i < count; ++i) m_ppTables[i] = nullptr;
    m_numTables = count;
    for (int i = 0; i < count; ++i) {
        TileTable* table = PoolNew<TileTable>(pool, "TileTable");
        if (!table) return false;
        m_ppTables[i] = table;
        table->m_ppSlots = static_cast<Tile**>(
            PoolAlloc(pool, unsigned(sizeof(Tile*) * maxTiles), 16, "TileTable", 0));
        table->m_mipEntries = static_cast<TileTable::MipEntry*>(
            PoolAlloc(pool, unsigned(sizeof(TileTable::MipEntry) * maxMips), 16, "TileTable", 0));
        if ((maxTiles && !table->m_ppSlots) || (maxMips && !table->m_mipEntries)) return false;
        table->m_numSlots = maxTiles;
        table->m_numMips = maxMips;
        table->Init(spreadTable->InternalGetSpread(i));
    }
    return true;
}

// Can be called again without harm, because the array pointer is nulled at the end.
void TileTableManager::Release() {
    if (!m_ppTables) return;
    Memory::MemoryPool* pool =
        MemManager::ms_pSingleton ? MemManager::ms_pSingleton->GetMediaCachePool() : nullptr;
    for (int i = 0; i < m_numTables; ++i) {
        if (TileTable* table = m_ppTables[i]) {
            PoolFree(pool, table->m_ppSlots);
            PoolFree(pool, table->m_mipEntries);
            PoolDelete(pool, table);
        }
    }
    PoolFree(pool, m_ppTables);
    m_ppTables = nullptr;
    m_numTables = 0;
}

TileTable* TileTableManager::GetTable(int spread) const {
    return spread >= 0 && spread < m_numTables ? m_ppTables[spread] : nullptr;
}

// Bytes each tile costs beyond its image block and texture container.
unsigned TileCache::RecordOverhead() {
    return unsigned(sizeof(Tile) + sizeof(Resource));
}

// Shared by CapacityFor and the image allocator, so that the estimated and the allocated block
// size agree.
static unsigned ImageBlockSize(int tileDataSize) {
    return 8 * NUK::Lodex::Lodex::GetUncompressBufferSize(tileDataSize);
}

// How many tiles fit after the reserve, rounded down: 10 MB left at 3 MB a tile gives 3. The early
// return keeps the unsigned subtraction from wrapping, and the sum is 64-bit so that it cannot
// overflow.
int TileCache::CapacityFor(unsigned budget, int tileDataSize, int textureContainerSize) {
    if (budget <= kReservedBytes) return 0;
    uint64_t perTile =
        uint64_t(ImageBlockSize(tileDataSize)) + unsigned(textureContainerSize) + RecordOverhead();
    return int((budget - kReservedBytes) / perTile);
}

// Any early return leaves m_built unset, with what was allocated left to the destructor. With a
// capacity of 0 the cache still counts as built, but Request has no record to give out.
TileCache::TileCache(int archiveId, SpreadTableHandler* spreadTable, int tileDataSize,
                     int textureContainerSize, int maxTilesPerSpread, int maxMipsPerSpread,
                     unsigned budget)
    : m_loader(TileLoader::Get()), m_archiveId(archiveId), m_pSpreadTable(spreadTable) {
    MemManager* memory = MemManager::ms_pSingleton;
    Memory::MemoryPool* pool = memory ? memory->GetMediaCachePool() : nullptr;
    if (!memory || !m_tableManager.Build(spreadTable, maxTilesPerSpread, maxMipsPerSpread)) return;
    // Measured after the tables are built, so their memory is already off the budget.
    if (!budget) budget = memory->GetLargestAvailableBlockSize(pool);
    int count = CapacityFor(budget, tileDataSize, textureContainerSize);
    if (count > 0) {
        m_pTiles = static_cast<Tile*>(
            PoolAlloc(pool, unsigned(sizeof(Tile) * count), alignof(Tile), "TileCache", 0));
        if (!m_pTiles) return;
        for (int i = 0; i < count; ++i) new (&m_pTiles[i]) Tile;
        // The last record is never listed: the cache serves with one fewer.
        for (int i = 0; i + 1 < count; ++i) m_freeList.PushBack(&m_pTiles[i]);
        m_numTiles = count;
        m_pImageAllocator =
            PoolNew<PoolAllocator>(pool, "TileCache", "TileImageAllocator", count,
                                   int(ImageBlockSize(tileDataSize)), 64, false, 0, pool);
        m_pResourceContainerAllocator =
            PoolNew<PoolAllocator>(pool, "TileCache", "TileResourceContainerAllocator", count,
                                   int(sizeof(Resource)), int(alignof(Resource)), false, 0, pool);
        m_pTextureContainerAllocator =
            PoolNew<PoolAllocator>(pool, "TileCache", "TileTextureContainerAllocator", count,
                                   textureContainerSize, 16, false, 0, pool);
        if (!m_pImageAllocator || !m_pResourceContainerAllocator || !m_pTextureContainerAllocator)
            return;
    }
    m_built = true;
}

TileCache::~TileCache() {
    Memory::MemoryPool* pool =
        MemManager::ms_pSingleton ? MemManager::ms_pSingleton->GetMediaCachePool() : nullptr;
    // The tiles go before the allocators, because their textures were loaded with those allocators
    // in force.
    for (int i = m_numTiles - 1; i >= 0; --i) m_pTiles[i].~Tile();
    PoolFree(pool, m_pTiles);
    PoolDelete(pool, m_pImageAllocator);
    PoolDelete(pool, m_pResourceContainerAllocator);
    PoolDelete(pool, m_pTextureContainerAllocator);
    m_tableManager.Release();
}

// Names use the stored index: with ten reversed spreads, spread 0, mip 0, tile (1, 2) is
// S9M0X1Y2.sdx1.
void TileCache::GetImageName(char* buffer, unsigned size, int spread, int mip, int x, int y) const {
    FwStrFormat(buffer, size, "S%dM%dX%dY%d.sdx1", m_pSpreadTable->GetSpreadIndex(spread), mip, x,
                y);
}

// Searches from the back for a record that can be given up, and returns it unlinked and without a
// texture. With keepFinished, tiles whose texture is created are passed over.
Tile* TileCache::TakeTileFromBackOfList(TileList& list, bool keepFinished) {
    for (Tile* tile = list.GetTail(); tile; tile = tile->m_link.m_pPrev) {
        Texture* texture = tile->m_pTexture.Get();
        if (texture && !texture->IsCreated()) {
            // A non-zero result means the load could not be cancelled, so the tile keeps its
            // record and the search goes on.
            if (m_loader.CancelRequest(TextureRequestId(texture)) != 0) continue;
        } else if (texture && keepFinished) {
            continue;
        }
        // Without this the table would still lead to the record after it has been given to another
        // tile.
        if (tile->m_ppTableSlot) *tile->m_ppTableSlot = nullptr;
        tile->m_ppTableSlot = nullptr;
        tile->m_pTexture.Reset();
        list.Remove(tile);
        tile->m_priority = ArchiveManager::kPriority3;
        return tile;
    }
    return nullptr;
}

void TileCache::RequestTileInternal(Tile* tile, char const* name,
                                    ArchiveManager::Priority priority) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    if (resources) {
        // While pushed, these allocators are the ones the load draws on. Each push needs its pop
        // below, or later loads elsewhere would take blocks from this cache.
        resources->DataAllocators().Push(m_pImageAllocator);
        resources->RecordAllocators().Push(m_pResourceContainerAllocator);
    }
    if (textures) textures->Push(m_pTextureContainerAllocator);
    // The old texture is let go before the new request, so its blocks can be used again.
    tile->m_pTexture.Reset();
    tile->m_pageEdgesExtended = false;
    tile->m_pTexture = m_loader.RequestTexture(m_archiveId, name, priority, nullptr, nullptr, 0);
    tile->m_priority = priority;
    if (textures) textures->Pop();
    if (resources) {
        resources->RecordAllocators().Pop();
        resources->DataAllocators().Pop();
    }
}

// True when the texture is ready or the loader took the new priority. A refused change leaves
// m_priority as it was, so the next request tries again.
bool TileCache::UpdateLoadPriority(Tile* tile, ArchiveManager::Priority priority) {
    Texture* texture = tile->m_pTexture.Get();
    if (texture && texture->IsReady()) return true;
    if (!texture || tile->m_priority == priority) return false;
    if (m_loader.ChangeRequestPriority(TextureRequestId(texture), priority) != 0) return false;
    tile->m_priority = priority;
    return true;
}

Tile* TileCache::Request(int spread, int mip, int x, int y, ArchiveManager::Priority priority,
                         bool critical) {
    // A position outside the spread's grid ends here with null, before any record is touched.
    TileTable* table = GetTable(spread);
    Tile** cell = table ? table->Cell(mip, x, y) : nullptr;
    if (!cell) return nullptr;
    char name[33];
    GetImageName(name, sizeof name, spread, mip, x, y);
    TileList& target = critical ? *m_pCriticalList : *m_pPrefetchList;
    if (Tile* tile = *cell) {
        // A tile the view asked for stays the view's: prefetching neither lowers its priority
        // nor moves it off the critical lists.
        TileList* list = tile->m_link.m_pList;
        if (!critical && (list == m_pCriticalList || list == m_pPrevCriticalList)) return tile;
        UpdateLoadPriority(tile, priority);
        // A failed load, or a request that gave no texture, is made again when there is room.
        Texture* texture = tile->m_pTexture.Get();
        if ((!texture || texture->HasLoadFailed()) && m_loader.IsRoomForLoad(priority)) {
            // Noted now, because the new request replaces the failed texture.
            if (texture) tile->m_loadFailedBefore = true;
            RequestTileInternal(tile, name, priority);
        }
        // Being asked for again is what moves a tile from a previous list to a current one.
        if (tile->m_link.m_pList != &target) {
            if (tile->m_link.m_pList) tile->m_link.m_pList->Remove(tile);
            target.PushBack(tile);
        }
        return tile;
    }
    // Tested before a record is taken, so that no cached tile is thrown out for a load that cannot
    // start.
    if (!m_loader.IsRoomForLoad(priority)) return nullptr;
    // Records are taken in order of least loss: free ones, then old prefetches. Only a critical
    // request goes on to the current prefetches and last frame's critical tiles; the current
    // critical list is not touched.
    Tile* tile = TakeTileFromBackOfList(m_freeList, false);
    if (!tile) tile = TakeTileFromBackOfList(*m_pPrevPrefetchList, false);
    if (!tile) {
        // Tells BeginFrame or EndPartialPrefetch to turn the prefetch lists over.
        m_partialPrefetch = true;
        if (!critical) return nullptr;
        tile = TakeTileFromBackOfList(*m_pPrefetchList, false);
        if (!tile) tile = TakeTileFromBackOfList(*m_pPrevCriticalList, false);
    }
    if (!tile) return nullptr;
    tile->m_loadFailedBefore = false;
    RequestTileInternal(tile, name, priority);
    target.PushBack(tile);
    *cell = tile;
    tile->m_ppTableSlot = cell;
    return tile;
}

Tile* TileCache::RequestCritical(int spread, int mip, int x, int y,
                                 ArchiveManager::Priority priority) {
    return Request(spread, mip, x, y, priority, true);
}

Tile* TileCache::RequestPrefetch(int spread, int mip, int x, int y,
                                 ArchiveManager::Priority priority) {
    return Request(spread, mip, x, y, priority, false);
}

// A plain lookup: starts no load and leaves the lists alone.
Tile* TileCache::Find(int spread, int mip, int x, int y) {
    TileTable* table = GetTable(spread);
    return table ? table->Get(mip, x, y) : nullptr;
}

void TileCache::ReturnPrevPrefetch() {
    // Must come before the swap: it frees the older prefetches and leaves an empty list, which the
    // swap makes current while the newer ones become previous.
    m_freeList.MoveAllFromOtherListToFront(*m_pPrevPrefetchList);
    std::swap(m_pPrefetchList, m_pPrevPrefetchList);
    m_partialPrefetch = false;
}

void TileCache::BeginFrame() {
    if (m_partialPrefetch) ReturnPrevPrefetch();
    // Last frame's critical tiles become the previous ones. The list that becomes current is empty
    // only if EndCritical ran last frame.
    std::swap(m_pCriticalList, m_pPrevCriticalList);
}

// Moves critical tiles not asked for again in this frame to the front of the prefetches. Records
// are taken from the back, so these go last.
void TileCache::EndCritical() {
    m_pPrefetchList->MoveAllFromOtherListToFront(*m_pPrevCriticalList);
}

void TileCache::EndPartialPrefetch() {
    if (m_partialPrefetch) ReturnPrevPrefetch();
}

// Drops the unfinished critical loads that can be cancelled and keeps finished tiles. The freed
// records land at the back of the free list, where the next request looks first.
void TileCache::SetSpread(int) {
    for (TileList* list : {m_pCriticalList, m_pPrevCriticalList})
        while (Tile* tile = TakeTileFromBackOfList(*list, true)) m_freeList.PushBack(tile);
}

bool TileCache::AreMoreRequestsAllowed(ArchiveManager::Priority priority) {
    return m_loader.IsRoomForLoad(priority);
}

// Covers both critical lists, so the count also holds between BeginFrame and EndCritical.
int TileCache::CountPendingCritical() const {
    int pending = 0;
    for (TileList const* list : {m_pCriticalList, m_pPrevCriticalList})
        for (Tile* tile = list->GetHead(); tile; tile = tile->m_link.m_pNext)
            if (tile->m_pTexture && !tile->m_pTexture->IsCreated()) ++pending;
    return pending;
}

int TileCache::CountPendingLoads() const {
    int pending = 0;
    // Walks the records themselves, whichever list they are in, and stops before the last one,
    // which is not in use.
    for (int i = 0; i + 1 < m_numTiles; ++i)
        if (m_pTiles[i].m_pTexture && !m_pTiles[i].m_pTexture->IsCreated()) ++pending;
    return pending;
}
