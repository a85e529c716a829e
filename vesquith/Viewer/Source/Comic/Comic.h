// Comic: the view of one opened comic. It knows the spread shown and how the view frame moves
// over it, owns the tile cache, the prefetcher, the panel animation and free navigation, and
// draws the spread from tiles every frame, with the page-curl turn between spreads.
#pragma once

#include <cstdint>

#include "Comic/AnimationController.h"
#include "Comic/ComicHeader.h"
#include "Comic/ComicPageTurner.h"
#include "Comic/FreeNavController.h"
#include "Comic/SpreadTableHandler.h"
#include "Comic/ViewFrame.h"
#include "Textures/Texture.h"
#include "memory/memory_pool.h"

class BasePrefetcher;
class ReaderHelper;
class TileCache;
struct Tile;

class Comic {
public:
    enum ComicMode : int32_t { kFreeNavigation = 0, kPanelAnimation = 1 };
    // Told when a page-curl turn has ended; the word is the asker, pointer-sized.
    using TurnEndCb = void (*)(ComicDirection, uintptr_t asker);
    // No animation position given to Initialise.
    static constexpr unsigned kNoAnimPosition = ~0u;
    // A source pixel row per screen row needs at least this many rows of a mip.
    static constexpr float kMipThresholdFactor = 1.07f;

    explicit Comic(ReaderHelper* helper = nullptr);
    virtual ~Comic();
    Comic(Comic const&) = delete;
    Comic& operator=(Comic const&) = delete;

    // Over a checked "0.21" header of `headerSize` bytes; false when there is no header, it
    // does not check (IsHeaderValid false) or memory for the view's parts runs out.
    virtual bool Initialise(int archiveId, char const* key, ComicHeader const* header,
                            unsigned headerSize, unsigned startSpread, unsigned anim,
                            unsigned sample, unsigned flags);
    virtual bool IsHeaderValid() const { return m_headerValid; }
    virtual void SetMediaArchiveId(int archiveId);
    virtual void NotifyTavrinPresentState(bool present);
    virtual void StopAnimation();
    virtual void Pause();
    virtual void Resume();

    virtual void SetSpread(unsigned index, bool animFlag, bool checkTransition, bool notify);
    virtual void ChangeSpread(ComicDirection direction, bool instant);
    bool IsThereASpreadInDir(ComicDirection direction) const;
    bool IsThereASpreadInDirForPageTurn(ComicDirection direction) const;
    // What the comic controller asks before a turn: a spread (or the back cover) that way.
    virtual bool HasSpreadInDirection(ComicDirection direction) const {
        return IsThereASpreadInDirForPageTurn(direction);
    }
    virtual ComicMode GetMode() const { return m_mode; }
    virtual void SetMode(ComicMode mode);
    // 1 when the comic reads right to left.
    virtual uint32_t GetNavigationMode() const { return uint32_t(m_readMode); }

    // One frame: the tile cache's frame, the view's motion, drawing, then prefetching.
    virtual void Update();
    void Update(float frameMilliseconds);
    void UpdateViewFrame(float frameMilliseconds);
    void ShowBusyIcon();
    void HideBusyIcon();
    bool ShowBackCover(bool show);
    bool IsBackCoverShown() const { return m_backCover; }

    virtual int CountCurrentCover() const;
    virtual bool GetCurrentSpreadPageNumbers(bool& isCover, unsigned& first, unsigned& count) const;
    void GetViewFrameEdgesOfDefaultView(ViewFrame::Edges& edges) const;
    virtual void PrintDetails() const;

    virtual AnimationController* GetAnimationController() { return m_pAnimController; }
    virtual unsigned GetCurrentSpreadIndex() const { return unsigned(m_spreadIndex); }
    virtual Spread const* GetCurrentSpread() const { return m_pSpread; }
    virtual unsigned GetSpreadCount() const { return m_spreadTable.GetNumSpreads(); }
    virtual unsigned GetPageTotal() const { return unsigned(m_numPages); }
    virtual unsigned GetCoverTotal() const { return unsigned(m_numCoverPages); }
    virtual ViewFrame& GetViewFrame() { return m_viewFrame; }
    virtual FreeNavController& GetFreeNavController() { return *m_pFreeNav; }
    int GetFirstPage() const { return m_firstPage; }
    TileCache* GetTileCache() const { return m_pTileCache; }
    BasePrefetcher* GetPrefetcher() const { return m_pPrefetcher; }
    bool IsWaitingForSpread() const { return m_waitForSpread; }
    bool IsTurning() const { return m_turning; }
    int GetPrimaryMip() const { return m_primaryMip; }
    int GetSecondaryMip() const { return m_secondaryMip; }

    // Drawing from tiles.
    void CalcClosestTwoMips();
    void CacheAndRenderTiles();
    bool MipCacheAndRenderTiles(int primary, int secondary, ViewFrame::Edges frame,
                                ViewFrame::Edges const& bounds, bool render, bool waitForAll);
    // Gives a ready tile's padding the colour of the page's edge, once, before it is drawn.
    void ExtendTilePageEdges(Tile* tile, Mip const& mip, int x, int y) const;
    // One tile's sub-image cells, placed by the frame and drawn only within `clip` (the frame
    // and the spread's own area).
    void RenderTile(float left, float right, float top, float bottom, float frameLeft,
                    float frameRight, float frameTop, float frameBottom, float inverseWidth,
                    float inverseHeight, ViewFrame::Edges const& clip, Tile* secondary,
                    Tile* primary, bool oddColumn, bool oddRow);
    void Render();
    void ClearBackground();
    void ClearWithBackgroundTex();
    Mip const* GetMip(Spread const* spread, int index) const;
    char* GetMipImage(char* buffer, int size, Mip const* mip, unsigned mipIndex, unsigned x,
                      unsigned y) const;
    static int CalcNumTilesToCover(float tileWidth, float tileHeight);
    int CalcMaxTilesRequired() const;

    // The page-curl turn.
    virtual void TurnPage(ComicDirection direction, bool instant, TurnEndCb done, uintptr_t value);
    void UpdatePageTurn(float frameMilliseconds);
    bool PageTurnDataAvailable();
    // The shown spread's background over its own screen rectangle: mode 0 the turning page's,
    // cut by the layer's fold; mode 1 the page below's, whole.
    void DrawPageTurnBackground(int mode);
    // The page-turn cut of one cell given as its two corner vertices: true when the layer hides
    // it; otherwise `limited` tells whether `area` replaces it, its corners textured as the
    // cell's vertices are.
    bool HandlePageTurn(Graphics::Vertex const* vertices, ComicPageTurner::PageArea& area,
                        bool& limited);
    int HandleTrim(int index, int count) const;

    // The comic view is made in the reader's pool (its memory returns there after the
    // destructor): this class unless another maker is installed (tests record).
    using Maker = Comic* (*)(ReaderHelper* helper, Memory::MemoryPool* pool);
    static void SetMaker(Maker maker) { ms_maker = maker; }
    static Comic* Make(ReaderHelper* helper, Memory::MemoryPool* pool);

private:
    static int GetTileContainerSize(unsigned tileFormat);
    void CalcMaxTilesAndMipsPerSpread(int& maxTiles, int& maxMips) const;
    int PagesBefore(int index) const;
    // The texture of the spread's background block, made again only when the block differs from
    // `source`, the words it was last made of (making it rewrites `block`).
    void MakeBackgroundTexture(unsigned* block, uint32_t* source, TexturePtr& texture);
    // Switches the spread drawn inside a turn (no cache reset, no notice).
    void ShowSpreadForTurn(int index) { SetSpread(unsigned(index), false, false, false); }
    // Switches to that spread and draws it through the limiter over its background.
    void DrawSpreadForTurn(int index, int backgroundMode);
    // The screen rectangle (pixels, y upwards) a spread fills in its whole-page view, the view
    // every spread of a turn is drawn in: the turning page's is the sheet that curls.
    struct ScreenRect {
        float x, y, width, height;
    };
    static ScreenRect WholePageOnScreen(Spread const* spread);
    // The part of a page's screen rectangle that the limiter's layer shows, added to `area`;
    // false when it shows none.
    bool LimitPage(ScreenRect const& page, ComicPageTurner::PageArea& area);
    static void AddCorners(ScreenRect const& page, ComicPageTurner::PageArea& area);

    ReaderHelper* m_pHelper;
    bool m_initialised = false;
    ComicMode m_mode = kFreeNavigation;
    bool m_mediaPresent = true;
    ComicHeader const* m_pHeader = nullptr;
    TileCache* m_pTileCache = nullptr;
    BasePrefetcher* m_pPrefetcher = nullptr;
    AnimationController* m_pAnimController = nullptr;
    FreeNavController* m_pFreeNav = nullptr;
    ViewFrame m_viewFrame;
    SpreadTableHandler m_spreadTable;
    Spread const* m_pSpread = nullptr;
    int m_spreadIndex = -1;
    bool m_waitForSpread = false;
    int m_numCoverPages = 0;
    int m_numPages = 0;
    int m_firstPage = 0;
    int m_readMode = 0;
    int m_secondaryMip = -1;
    int m_primaryMip = 0;
    unsigned* m_pViewBgBlock = nullptr;
    unsigned* m_pTurnBgBlock = nullptr;
    unsigned* m_pNextBgBlock = nullptr;
    TexturePtr m_pViewBgTexture;
    TexturePtr m_pTurnBgTexture;
    TexturePtr m_pNextBgTexture;
    uint32_t m_viewBgSource[2] = {}, m_turnBgSource[2] = {}, m_nextBgSource[2] = {};
    bool m_mirror = false;
    ComicPageTurner::Page m_page;
    ComicPageTurner::PageLimiter m_pageLimiter;
    bool m_turning = false;
    bool m_inTurnPage = false;
    bool m_turnInProgress = false;
    int m_turnFrom = 0;
    int m_turnTo = 0;
    bool m_fromReady = false;
    bool m_toReady = false;
    bool m_drawingTurningPage = false;
    // The page below is drawn first, but for what the front of the turning page covers whole.
    bool m_drawingPageBelow = false;
    ComicPageTurner::PageArea m_turningPageCover;
    bool m_wasTurning = false;
    bool m_backCover = false;
    bool m_leaveBackCoverAfterTurn = false;
    int m_turnStartSpread = 0;
    TurnEndCb m_pTurnDoneCb = nullptr;
    ComicDirection m_turnDoneDir = kComicForward;
    uintptr_t m_turnDoneValue = 0;
    bool m_headerValid = false;

    static inline Maker ms_maker = nullptr;
};
