// Prefetcher: fills the tile cache at the lowest priority with the tiles wanted next: the
// spread on screen whole, then the smallest mips of the spreads around it (two ahead for every
// one behind), then every other spread whole.
#pragma once

#include "Comic/SpreadTableHandler.h"

class TileCache;

class BasePrefetcher {
public:
    explicit BasePrefetcher(SpreadTableHandler* spreadTable) : m_pSpreadTable(spreadTable) {}
    virtual ~BasePrefetcher() {}
    virtual void SetSpread(int spread) = 0;
    virtual void SetPauseState(bool paused) = 0;
    virtual void Update() = 0;
    void SetTileCache(TileCache* cache) { m_pTileCache = cache; }

protected:
    SpreadTableHandler* m_pSpreadTable;
    TileCache* m_pTileCache = nullptr;
};

struct FetchData {
    int spread;
    int mip;
    int x;
    int y;
};

// A walk over the tiles of one spread.
class SpreadTileOrder {
public:
    explicit SpreadTileOrder(SpreadTableHandler* spreadTable) : m_pSpreadTable(spreadTable) {}
    virtual ~SpreadTileOrder() {}
    virtual void Set(int spread) = 0;
    // Writes the next tile; false when it was the last one.
    virtual bool GetNextTile(FetchData* data) = 0;

protected:
    SpreadTableHandler* m_pSpreadTable;
    int m_spread = -1;
    MipSet const* m_pMipSet = nullptr;
    int m_mip = -1;
    int m_x = -1;
    int m_y = -1;
};

// Row by row, smallest mip first, up to mip 0.
class SequentialSpreadTileOrder : public SpreadTileOrder {
public:
    using SpreadTileOrder::SpreadTileOrder;
    void Set(int spread) override;
    bool GetNextTile(FetchData* data) override;
};

// The smallest mip alone.
class LowMipSpreadTileOrder : public SequentialSpreadTileOrder {
public:
    using SequentialSpreadTileOrder::SequentialSpreadTileOrder;
    bool GetNextTile(FetchData* data) override;
};

class Prefetcher : public BasePrefetcher {
public:
    enum Level { kCurrentSpread = 0, kLowMips = 1, kFullPages = 2, kFinished = 4 };
    static constexpr int kFrameRunBudget = 60;
    static constexpr int kLowMipPages = 20;

    explicit Prefetcher(SpreadTableHandler* spreadTable);

    void SetSpread(int spread) override;
    void Reset();
    void SetPauseState(bool paused) override;
    void Update() override;

    bool IsFrameRunEnd() const { return m_frameRunBudget <= 0; }
    bool GetNextPageToFetch();
    void InitNextPageToFetchCalculator(int pageCount);
    bool FetchNext(SpreadTileOrder* order);
    bool FetchNextForFullPage(int spread);
    bool FetchNextForLowMips();
    bool FetchNextForFullPages();
    bool FetchActiveLevel();

    int GetLevel() const { return m_level; }
    bool IsCacheFull() const { return m_cacheFull; }
    bool IsPaused() const { return m_paused; }
    int GetNextPage() const { return m_nextPage; }
    bool HasNextPage() const { return m_hasNextPage; }

private:
    bool FetchNextOfPages(SpreadTileOrder& order, int pageCount);

    int m_spread = 0;
    int m_level = kCurrentSpread;
    int m_nextPage = 0;
    bool m_cacheFull = false;
    bool m_paused = false;
    LowMipSpreadTileOrder m_lowMipOrder;
    SequentialSpreadTileOrder m_sequentialOrder;
    int m_frameRunBudget = 0;
    int m_pageStep = -1;
    int m_forwardPage = 0;
    int m_backwardPage = 0;
    int m_pagesLeft = 0;
    bool m_hasNextPage = false;
};
