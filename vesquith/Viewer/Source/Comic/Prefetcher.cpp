// The prefetcher's tile walks, page order and levels.
#include "Comic/Prefetcher.h"

#include "Comic/TileCache.h"

// Turns the spread on screen into a run of low-priority tile requests. Update spends a budget per
// call, and FetchActiveLevel asks the current level for one tile at a time: a tile order supplies
// the tile, GetNextPageToFetch the next spread. The levels share m_hasNextPage, the mark of a walk
// under way, so each level has to clear it before the next one starts. A refused request stops the
// work until Reset.
void SequentialSpreadTileOrder::Set(int spread) {
    m_spread = spread;
    Spread const* record = m_pSpreadTable->InternalGetSpread(spread);
    m_pMipSet = record ? record->GetMipSet() : nullptr;
    m_mip = m_pMipSet ? int(m_pMipSet->mipCount) - 1 : -1;
    m_x = m_y = 0;
}

bool SequentialSpreadTileOrder::GetNextTile(FetchData* data) {
    *data = {m_spread, m_mip, m_x, m_y};
    if (!m_pMipSet || m_mip < 0) return false;
    Mip const& mip = m_pMipSet->GetMips()[m_mip];
    if (++m_x < int(mip.tilesX)) return true;
    m_x = 0;
    if (++m_y < int(mip.tilesY)) return true;
    m_y = 0;
    return --m_mip >= 0;
}

// The base call steps on after writing the tile. With four mips the walk starts at mip 3; after
// its last tile m_mip is 2, so that tile comes with false.
bool LowMipSpreadTileOrder::GetNextTile(FetchData* data) {
    int smallest = m_pMipSet ? int(m_pMipSet->mipCount) - 1 : -1;
    return SequentialSpreadTileOrder::GetNextTile(data) && m_mip == smallest;
}

Prefetcher::Prefetcher(SpreadTableHandler* spreadTable)
    : BasePrefetcher(spreadTable), m_lowMipOrder(spreadTable), m_sequentialOrder(spreadTable) {}

void Prefetcher::SetSpread(int spread) {
    m_spread = spread;
    Reset();
}

void Prefetcher::Reset() {
    m_nextPage = m_spread;
    m_cacheFull = false;
    m_hasNextPage = false;
    m_level = kCurrentSpread;
}

// Resuming starts over at the current spread and also clears the mark of a full cache.
void Prefetcher::SetPauseState(bool paused) {
    if (!paused) Reset();
    m_paused = paused;
}

// Steps 0 and 1 go forward, step 2 goes back, both wrapping. From spread 4 of 10 the order is 5,
// 6, 3, 7, 8, 2, 9, 0, 1; the next step makes both ends meet at 1 and ends the walk.
bool Prefetcher::GetNextPageToFetch() {
    int count = int(m_pSpreadTable->GetNumSpreads());
    if (count <= 0) return m_hasNextPage = false;
    if (m_pageStep == 0 || m_pageStep == 1) {
        m_forwardPage = (m_forwardPage + 1) % count;
        m_nextPage = m_forwardPage;
        --m_pagesLeft;
        ++m_pageStep;
    } else if (m_pageStep == 2) {
        m_backwardPage = (m_backwardPage + count - 1) % count;
        m_nextPage = m_backwardPage;
        --m_pagesLeft;
        m_pageStep = 0;
    }
    m_hasNextPage = m_forwardPage != m_backwardPage && m_pagesLeft >= 0;
    return m_hasNextPage;
}

void Prefetcher::InitNextPageToFetchCalculator(int pageCount) {
    m_pageStep = 0;
    m_forwardPage = m_backwardPage = m_spread;
    m_pagesLeft = pageCount;
    m_hasNextPage = true;
    GetNextPageToFetch();
}

bool Prefetcher::FetchNext(SpreadTileOrder* order) {
    FetchData data;
    bool more = order->GetNextTile(&data);
    if (!m_pTileCache->RequestPrefetch(data.spread, data.mip, data.x, data.y,
                                       ArchiveManager::kPriority3)) {
        // The order has already moved past this tile, so it is not asked for again before a Reset.
        m_cacheFull = true;
        m_pTileCache->SetPartialPrefetch();
    }
    // Each request spends one unit of the frame's run budget.
    --m_frameRunBudget;
    return more;
}

bool Prefetcher::FetchNextForFullPage(int spread) {
    if (!m_hasNextPage) {
        m_hasNextPage = true;
        m_sequentialOrder.Set(spread);
    }
    if (FetchNext(&m_sequentialOrder)) return true;
    m_hasNextPage = false;
    return false;
}

bool Prefetcher::FetchNextOfPages(SpreadTileOrder& order, int pageCount) {
    if (!m_hasNextPage) {
        InitNextPageToFetchCalculator(pageCount);
        if (!m_hasNextPage) return false;
        order.Set(m_nextPage);
    }
    if (FetchNext(&order)) return true;
    // The page's last tile has been requested. True tells the level to go on with the next page,
    // false that no page is left.
    if (!GetNextPageToFetch()) {
        m_hasNextPage = false;
        return false;
    }
    order.Set(m_nextPage);
    return true;
}

bool Prefetcher::FetchNextForLowMips() {
    return FetchNextOfPages(m_lowMipOrder, kLowMipPages);
}

bool Prefetcher::FetchNextForFullPages() {
    return FetchNextOfPages(m_sequentialOrder, int(m_pSpreadTable->GetNumSpreads()));
}

bool Prefetcher::FetchActiveLevel() {
    switch (m_level) {
        case kCurrentSpread:
            if (!FetchNextForFullPage(m_spread)) m_level = kLowMips;
            return true;
        case kLowMips:
            if (!FetchNextForLowMips()) m_level = kFullPages;
            return true;
        case kFullPages:
            if (!FetchNextForFullPages()) m_level = kFinished;
            return true;
        default:
            return false;
    }
}

void Prefetcher::Update() {
    m_frameRunBudget = kFrameRunBudget;
    while (m_level != kFinished && !m_cacheFull && m_frameRunBudget > 0 && !m_paused &&
           m_pTileCache && m_pTileCache->AreMoreRequestsAllowed(ArchiveManager::kPriority3)) {
        if (!FetchActiveLevel()) break;
    }
}
