// The comic view: set-up, spreads and the back cover, modes, the frame step, pages and covers.
#include "Comic/Comic.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Comic/ComicCanvas.h"
#include "Comic/ComicHeaderHelpers.h"
#include "Comic/FrameClock.h"
#include "Comic/PoolObject.h"
#include "Comic/Prefetcher.h"
#include "Comic/ReaderDrawing.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Fp/FwString.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureManager.h"

namespace {
// Asked afresh on each use. Initialise allocates from this pool and the destructor gives back to
// it, so both must see the same memory manager.
Memory::MemoryPool* MediaCachePool() {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetMediaCachePool() : nullptr;
}
}  // namespace

// An installed maker takes over completely, so the result may be a subclass. Otherwise the object
// is built by placement in pool memory: it must be destroyed and its memory given back to that
// pool, never released with plain delete. Without a pool or enough memory the result is null.
Comic* Comic::Make(ReaderHelper* helper, Memory::MemoryPool* pool) {
    if (ms_maker) return ms_maker(helper, pool);
    void* memory = pool ? pool->MemoryAllocate(sizeof(Comic)) : nullptr;
    return memory ? new (memory) Comic(helper) : nullptr;
}

Comic::Comic(ReaderHelper* helper) : m_pHelper(helper) {}

// Users go before what they use: the prefetcher holds a pointer to the tile cache and is deleted
// first, and the page is released while the cache still exists.
Comic::~Comic() {
    if (m_pHelper) m_pHelper->HideBusy();
    Memory::MemoryPool* pool = MediaCachePool();
    PoolDelete(pool, m_pPrefetcher);
    PoolDelete(pool, m_pFreeNav);
    PoolDelete(pool, m_pAnimController);
    m_page.Release();
    PoolDelete(pool, m_pTileCache);
    // The textures go before the blocks they were made over.
    m_pViewBgTexture.Reset();
    m_pTurnBgTexture.Reset();
    m_pNextBgTexture.Reset();
    PoolFree(pool, m_pViewBgBlock);
    PoolFree(pool, m_pTurnBgBlock);
    PoolFree(pool, m_pNextBgBlock);
}

int Comic::GetTileContainerSize(unsigned tileFormat) {
    // Tiles are always ".sdx1" files, so the block must also hold the SDX1 texture object.
    int sdx1 = int(sizeof(Sdx1Texture));
    switch (tileFormat) {
        case 0:
            return sdx1;
        case 1:
            return std::max(int(sizeof(Dxt1Texture)), sdx1);
        case 2:
            return sdx1;
        default:
            return 0;
    }
}

// The two maxima are tracked apart and may come from different spreads. If one spread has two mips
// with 40 and 10 tiles and another has three with 30, 8 and 2, the result is 50 tiles and 3 mips.
// Spreads without a mip set are passed over.
void Comic::CalcMaxTilesAndMipsPerSpread(int& maxTiles, int& maxMips) const {
    maxTiles = maxMips = 0;
    for (unsigned i = 0; i < m_spreadTable.GetNumSpreads(); ++i) {
        Spread const* spread = m_spreadTable.InternalGetSpread(int(i));
        MipSet const* set = spread ? spread->GetMipSet() : nullptr;
        if (!set) continue;
        Mip const* mips = set->GetMips();
        int tiles = 0;
        for (unsigned m = 0; m < set->mipCount; ++m) tiles += int(mips[m].tilesX * mips[m].tilesY);
        maxTiles = std::max(maxTiles, tiles);
        maxMips = std::max(maxMips, int(set->mipCount));
    }
}

// Sums the pages of the table entries in front of the index. With spreads of 1, 2 and 2 pages,
// index 2 gives 3, so that spread's first page is 4.
int Comic::PagesBefore(int index) const {
    int pages = 0;
    for (int i = 0; i < index; ++i)
        if (Spread const* spread = m_spreadTable.InternalGetSpread(i))
            pages += int(spread->pageCount);
    return pages;
}

// A repeated call after success returns true and ignores its arguments. When a step fails,
// m_initialised stays false, which keeps Update idle, and the parts already built stay in their
// members for the destructor.
bool Comic::Initialise(int archiveId, char const*, ComicHeader const* header, unsigned headerSize,
                       unsigned startSpread, unsigned anim, unsigned sample, unsigned) {
    if (m_initialised) return true;
    m_pHeader = header;
    if (!header) {
        if (MemManager::ms_pSingleton)
            MemManager::ms_pSingleton->PrintStats("Comic::Initialise(): NO COMIC HEADER!");
        return false;
    }
    // Comes before the spread table is built, because everything below reads counts and offsets
    // out of this header.
    if (!ComicHeaderHelpers::Validate(header, headerSize, m_headerValid)) return false;

    Memory::MemoryPool* pool = MediaCachePool();
    // Eight bytes are one DXT1 block, enough for the 4 by 4 background texture made over it.
    m_pViewBgBlock = static_cast<unsigned*>(PoolAlloc(pool, 8, 16, "Initialise", 120));
    m_pTurnBgBlock = static_cast<unsigned*>(PoolAlloc(pool, 8, 16, "Initialise", 121));
    m_pNextBgBlock = static_cast<unsigned*>(PoolAlloc(pool, 8, 16, "Initialise", 122));
    m_readMode = (header->flags & ComicHeader::kRightToLeft) ? 1 : 0;
    m_spreadTable.Init(header, (header->flags & ComicHeader::kReversedTable) != 0);

    // Built before the controller, which takes the pointer in its constructor.
    m_pFreeNav = PoolNew<FreeNavController>(pool, "Initialise");
    m_pAnimController = PoolNew<AnimationController>(
        pool, "Initialise", m_pHelper, header->sampleInterval, m_pFreeNav, &m_viewFrame);
    m_pPrefetcher = PoolNew<Prefetcher>(pool, "Initialise", &m_spreadTable);
    int maxTiles, maxMips;
    CalcMaxTilesAndMipsPerSpread(maxTiles, maxMips);
    // The cache is created last and just when all other parts exist, so the single test of
    // m_pTileCache below covers every one of them.
    if (m_pViewBgBlock && m_pTurnBgBlock && m_pNextBgBlock && m_pFreeNav && m_pAnimController &&
        m_pPrefetcher)
        m_pTileCache = PoolNew<TileCache>(
            pool, "Initialise", archiveId, &m_spreadTable, int(header->tileDataSize),
            GetTileContainerSize(header->tileFormat), maxTiles, maxMips);
    // Every part must be there: a view without one of them cannot run.
    if (!m_pTileCache || !m_pTileCache->IsBuilt()) return false;
    m_pPrefetcher->SetTileCache(m_pTileCache);

    // A start position outside the table opens the first spread instead of failing. The correction
    // has to precede SetSpread, which ignores an index out of range.
    if (startSpread >= m_spreadTable.GetNumSpreads()) startSpread = 0;
    SetSpread(startSpread, true, false, false);
    // Both numbers must be given; with one of them absent the animation keeps the position
    // SetSpread left it in.
    if (anim != kNoAnimPosition && sample != kNoAnimPosition)
        m_pAnimController->SetAnimPos(int(anim), int(sample));

    m_numPages = m_numCoverPages = 0;
    for (unsigned i = 0; i < m_spreadTable.GetNumSpreads(); ++i) {
        Spread const* spread = m_spreadTable.InternalGetSpread(int(i));
        if (!spread) continue;
        m_numPages += int(spread->pageCount);
        // A positive page number marks a cover, as in GetCurrentSpreadPageNumbers.
        if (spread->pageNumber > 0) m_numCoverPages += int(spread->pageCount);
    }
    m_firstPage = 1 + PagesBefore(int(startSpread));
    if (m_pHelper) m_pHelper->OnInitialise(m_spreadTable.GetNumSpreads(), m_readMode == 1);
    m_initialised = true;
    return true;
}

void Comic::SetMediaArchiveId(int archiveId) {
    if (m_pTileCache) m_pTileCache->SetArchiveId(archiveId);
}

void Comic::NotifyTavrinPresentState(bool present) {
    m_mediaPresent = present;
    if (m_pPrefetcher) m_pPrefetcher->SetPauseState(!present);
}

void Comic::StopAnimation() {
    if (m_pAnimController) m_pAnimController->StopAnimation();
}
void Comic::Pause() {
    if (m_pAnimController) m_pAnimController->Pause();
}
void Comic::Resume() {
    if (m_pAnimController) m_pAnimController->Resume();
}

void Comic::MakeBackgroundTexture(unsigned* block, uint32_t* source, TexturePtr& texture) {
    // The bytes last used are kept in source, so an unchanged background keeps its texture. If the
    // texture could not be made, it is still null and the next call tries again.
    if (!block || !m_pSpread) return;
    // A turn asks for its backgrounds every frame.
    if (texture && std::memcmp(source, m_pSpread->background, 8) == 0) return;
    std::memcpy(block, m_pSpread->background, 8);
    std::memcpy(source, m_pSpread->background, 8);
    texture.Reset();
    if (TextureManager* textures = TextureManager::ms_pSingleton)
        texture = textures->RequestDxt1(block, 4, 4);
}

// Shows another spread. The current index, an index outside the table and a view without its parts
// are ignored, so callers may ask repeatedly. The index and spread pointer change first, since the
// page count, free navigation and background texture below work from them.
void Comic::SetSpread(unsigned index, bool animFlag, bool checkTransition, bool notify) {
    if (int(index) == m_spreadIndex || index >= m_spreadTable.GetNumSpreads() || !m_pFreeNav)
        return;
    int old = m_spreadIndex;
    m_spreadIndex = int(index);
    m_pSpread = m_spreadTable.InternalGetSpread(m_spreadIndex);
    Spread const* following = m_spreadTable.InternalGetSpread(m_spreadIndex + 1);
    m_firstPage = 1 + PagesBefore(m_spreadIndex);
    m_pFreeNav->SetSpread(m_pSpread);
    m_pFreeNav->Update(&m_viewFrame);
    m_pAnimController->SetSpread(m_pSpread, following, animFlag);
    if (checkTransition) {
        AnimSample from, to;
        float time;
        m_pAnimController->CalcTransitionSamplesToCurrentAnim(from, to, time);
        // The view is too far from where the new spread's animation stands, so it is left under
        // manual control rather than made to jump.
        if (time >= AnimationController::kEpsilonAnimTime) m_pAnimController->SwitchToManualMode(0);
    }
    // During a page turn the tile cache, prefetcher and helper are not told of the change, so they
    // stay on the spread they had.
    if (!m_turning) {
        m_pTileCache->SetSpread(m_spreadIndex);
        m_pPrefetcher->SetSpread(m_spreadIndex);
        if (m_pHelper) m_pHelper->OnChangedPosition(index, unsigned(old), notify);
    }
    m_waitForSpread = true;
    MakeBackgroundTexture(m_pViewBgBlock, m_viewBgSource, m_pViewBgTexture);
}

bool Comic::IsThereASpreadInDir(ComicDirection direction) const {
    if (direction == kComicForward) return m_spreadIndex < int(m_spreadTable.GetNumSpreads()) - 1;
    return m_spreadIndex > 0;
}

// Differs from IsThereASpreadInDir at the end of the table, where the back cover still follows.
// With 10 spreads and index 9, that method refuses a forward step and this one allows it until the
// back cover shows.
bool Comic::IsThereASpreadInDirForPageTurn(ComicDirection direction) const {
    if (direction == kComicForward)
        return !m_backCover && m_spreadIndex < int(m_spreadTable.GetNumSpreads());
    return m_spreadIndex > 0;
}

// The back cover is a flag on top of the last spread and has no index of its own. With 5 spreads,
// going forward from index 4 just sets the flag.
void Comic::ChangeSpread(ComicDirection direction, bool instant) {
    if (IsThereASpreadInDir(direction)) {
        int index = m_spreadIndex + 1;
        if (direction != kComicForward) {
            // Leaving the back cover keeps the index, so SetSpread below returns at once and the
            // cleared flag alone brings the last spread back. While m_inTurnPage is set the flag
            // is left standing.
            index = m_backCover ? m_spreadIndex : m_spreadIndex - 1;
            if (!m_inTurnPage) m_backCover = false;
        }
        SetSpread(unsigned(index), !instant, false, !instant);
        return;
    }
    if (direction == kComicForward && !m_backCover &&
        m_spreadIndex < int(m_spreadTable.GetNumSpreads()))
        m_backCover = true;
}

void Comic::SetMode(ComicMode mode) {
    m_mode = mode;
    if (mode == kFreeNavigation) {
        // Free navigation takes over from the present view frame, so the picture does not jump.
        if (m_pFreeNav) m_pFreeNav->Set(&m_viewFrame);
    } else if (mode == kPanelAnimation && m_pAnimController) {
        // Set before the glide is requested, so that the glide is worked out for the end of the
        // panel and not for the sample where it was left.
        m_pAnimController->SetEndOfCurrentAnim();
        m_pAnimController->TriggerTransitionToCurrentAnim(0, 0.0f, 0.0f, -1.0f);
    }
}

void Comic::Update() {
    Update(KernelFrameMilliseconds());
}

// Gives the view to the part that matches the mode; in other modes the frame is not touched. In
// free navigation the controller runs second, so a glide has the last word on the view.
void Comic::UpdateViewFrame(float frameMilliseconds) {
    if (m_mode == kFreeNavigation) {
        if (m_pFreeNav) m_pFreeNav->Update(&m_viewFrame);
        // A whole-page glide asked for in free navigation (the one before a page turn) still
        // plays: without it the turn it leads to would never come.
        if (m_pAnimController && m_pAnimController->GetMode() == AnimationController::Transition)
            m_pAnimController->Update(frameMilliseconds * 0.001f);
    } else if (m_mode == kPanelAnimation) {
        if (m_pAnimController) m_pAnimController->Update(frameMilliseconds * 0.001f);
    }
}

// The order of a frame matters: the cache opens the frame, the view moves, mips are chosen for the
// moved view, and tiles are then fetched and drawn. The prefetcher comes last, after the visible
// tiles have made their requests. Does nothing until Initialise has succeeded, so the part
// pointers need no checks here.
void Comic::Update(float frameMilliseconds) {
    if (!m_initialised) return;
    m_pTileCache->BeginFrame();
    UpdateViewFrame(frameMilliseconds);
    if (!m_turning) {
        ComicCanvas::Get().Clear(0);
        // The back cover has no tiles: the canvas stays as cleared.
        if (!m_backCover) {
            CalcClosestTwoMips();
            CacheAndRenderTiles();
        }
    } else {
        UpdatePageTurn(frameMilliseconds);
    }
    m_pTileCache->EndCritical();
    m_pPrefetcher->Update();
}

void Comic::ShowBusyIcon() {
    if (m_pHelper) m_pHelper->ShowBusy();
}
void Comic::HideBusyIcon() {
    if (m_pHelper) m_pHelper->HideBusy();
}

// Returns the former state, so a caller can change it for a while and put it back.
bool Comic::ShowBackCover(bool show) {
    bool previous = m_backCover;
    m_backCover = show;
    return previous;
}

// Gives the zero-based number of the last cover page reached, or -1 when the current spread is not
// a cover. On the second of two single-page covers the sum is 2 and the result 1.
int Comic::CountCurrentCover() const {
    int sum = 0;
    if (m_pSpread && m_pSpread->pageNumber > 0) {
        for (int i = 0; i <= m_spreadIndex; ++i) {
            Spread const* spread = m_spreadTable.InternalGetSpread(i);
            if (spread && spread->pageNumber > 0) sum += int(spread->pageCount);
        }
    }
    return sum - 1;
}

// The sign of the page number chooses the case, and the outputs stay untouched when there is no
// spread. Zero means no printed number, so the zero-based spread index stands in. A value of -12
// on a two-page spread gives first 12 and count 2. A positive value is a cover and counts as one
// page, whatever its page count.
bool Comic::GetCurrentSpreadPageNumbers(bool& isCover, unsigned& first, unsigned& count) const {
    if (!m_pSpread) return false;
    int field = m_pSpread->pageNumber;
    if (field == 0) {
        isCover = false;
        first = unsigned(m_spreadIndex);
        count = 1;
    } else if (field < 0) {
        isCover = false;
        // Widened before negating, because the lowest 32-bit value has no positive counterpart in
        // 32 bits.
        first = unsigned(-int64_t(field));
        count = m_pSpread->pageCount;
    } else {
        isCover = true;
        first = unsigned(field);
        count = 1;
    }
    return true;
}

// Full spread height, centred across its width, in units where the height is 1. A spread aspect of
// 1.5 and a view aspect of 1.0 give 0.25 to 1.25. A view wider than the spread reaches past both
// sides, starting below 0.
void Comic::GetViewFrameEdgesOfDefaultView(ViewFrame::Edges& edges) const {
    float aspect = m_pSpread ? m_pSpread->aspect : 1.0f;
    float viewAspect = m_viewFrame.GetAspect();
    edges = {aspect * 0.5f - viewAspect * 0.5f, aspect * 0.5f + viewAspect * 0.5f, 0.0f, 1.0f};
}

void Comic::PrintDetails() const {
    if (!m_pSpread) return;
    char pages[32], line[128];
    // One page prints as "4", two pages from page 4 as "4-5".
    if (m_pSpread->pageCount < 2)
        FwStrFormat(pages, sizeof pages, "%d", m_firstPage);
    else
        FwStrFormat(pages, sizeof pages, "%d-%d", m_firstPage,
                    m_firstPage + int(m_pSpread->pageCount) - 1);
    FwStrFormat(line, sizeof line, "Spread: %2d/%2d -- Page(s): %s/%d", m_spreadIndex + 1,
                int(m_spreadTable.GetNumSpreads()), pages, m_numPages);
    ReaderDrawing::PrintAt(0.025f, 0.9f, 0xFFFFFFFF, line);
    Mip const* primary = GetMip(m_pSpread, m_primaryMip);
    Mip const* secondary = GetMip(m_pSpread, m_secondaryMip);
    if (!primary) return;
    // Without a second mip the primary's sizes are printed twice, though the second index is still
    // shown as it is.
    if (!secondary) secondary = primary;
    auto megapixels = [](Mip const* mip) {
        return double(mip->width) * double(mip->height) / 1048576.0;
    };
    // Counts 32768 bytes for a tile, so 8 by 4 tiles make 1.00 MB. Whole tiles are counted,
    // including edge tiles the picture only partly fills.
    auto megabytes = [](Mip const* mip) {
        return double(mip->tilesX) * double(mip->tilesY) * 32768.0 / 1048576.0;
    };
    FwStrFormat(line, sizeof line,
                "MIPs (%d [%dx%d -- %.2f MP -- %.2f MB], %d [%dx%d -- %.2f MP -- %.2f MB])",
                m_primaryMip, int(primary->width), int(primary->height), megapixels(primary),
                megabytes(primary), m_secondaryMip, int(secondary->width), int(secondary->height),
                megapixels(secondary), megabytes(secondary));
    ReaderDrawing::PrintAt(0.025f, 0.95f, 0xFFFFFFFF, line);
}
