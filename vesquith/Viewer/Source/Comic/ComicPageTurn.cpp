// The comic view's page turn: starting it, waiting for both spreads, drawing the page below,
// then the turning page and its back through the page limiter each frame, and ending it once.
#include <algorithm>
#include <cstring>

#include "Comic/Comic.h"
#include "Comic/ComicCanvas.h"
#include "Comic/FreeNavController.h"
#include "Comic/Prefetcher.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Textures/TextureManager.h"

using ComicPageTurner::Page;
using ComicPageTurner::PageArea;

void Comic::TurnPage(ComicDirection direction, bool instant, TurnEndCb done, uintptr_t value) {
    if (!m_initialised) return;
    m_wasTurning = m_turning;
    m_turnStartSpread = m_spreadIndex;
    m_turning = false;
    m_inTurnPage = true;
    m_pTurnDoneCb = done;
    m_turnDoneDir = direction;
    m_turnDoneValue = value;
    ChangeSpread(direction, instant);
    m_page.m_turnTime = 1000;
    m_page.m_speedVariation = 1.0f;
    int c = m_spreadIndex;
    if (direction != kComicForward) {
        m_turnFrom = c;
        m_turnTo = c + 1;
        if (m_backCover) {
            m_leaveBackCoverAfterTurn = true;
            m_turnTo = c;
        }
    } else {
        m_turnFrom = m_backCover ? c : c - 1;
        m_turnTo = c;
    }
    // The sheet that curls is the turning page where it lies on the screen, so that the fold
    // crosses the page itself from the turn's first frame and its back is the page's own.
    ScreenRect sheet = WholePageOnScreen(m_spreadTable.InternalGetSpread(m_turnFrom));
    m_page.m_x = sheet.x;
    m_page.m_y = sheet.y;
    m_page.m_width = sheet.width;
    m_page.m_height = sheet.height;
    m_page.SetTurnDirection(direction != kComicForward ? Page::TurnBackward : Page::TurnForward);
    m_page.SetReadMode(m_readMode == 1 ? ComicPageTurner::RightToLeft
                                       : ComicPageTurner::LeftToRight);
    m_fromReady = m_toReady = false;
    m_turning = true;
    m_page.Init();
    m_page.Turn();
    m_inTurnPage = false;
}

bool Comic::PageTurnDataAvailable() {
    if (m_fromReady && m_toReady) return true;
    int shown = m_spreadIndex;
    for (auto [spread, ready] : {std::pair{m_turnFrom, &m_fromReady}, {m_turnTo, &m_toReady}}) {
        if (*ready) continue;
        ShowSpreadForTurn(spread);
        CalcClosestTwoMips();
        ViewFrame::Edges frame, expanded;
        m_viewFrame.GetFrame(frame);
        m_viewFrame.GetExpandedFrame(expanded);
        *ready = MipCacheAndRenderTiles(m_primaryMip, m_secondaryMip, frame, expanded, false, true);
    }
    ShowSpreadForTurn(shown);
    bool both = m_fromReady && m_toReady;
    if (both)
        HideBusyIcon();
    else
        ShowBusyIcon();
    return both;
}

void Comic::UpdatePageTurn(float frameMilliseconds) {
    ComicCanvas& canvas = ComicCanvas::Get();
    int shown = m_spreadIndex;
    if (!PageTurnDataAvailable()) {
        canvas.Clear(0);
        if (m_wasTurning) return;
        // The spread that was on screen stays, clipped like a page, until the turn can start.
        if (m_turnFrom == m_turnStartSpread)
            m_page.GetCurrPageLimit(m_pageLimiter);
        else
            m_page.GetNextPageLimit(m_pageLimiter);
        DrawSpreadForTurn(m_turnStartSpread, 0);
        ShowSpreadForTurn(shown);
        return;
    }
    m_page.Turn(frameMilliseconds);

    // The page below as it lies, over black (the back cover is nothing but black); the turning
    // page then covers it where that lies and the fold has not yet passed, opaque over its
    // background: what it covers whole of the page below is not drawn.
    canvas.Clear(0);
    m_page.GetCurrPageLimit(m_pageLimiter);
    if (!m_backCover) {
        m_turningPageCover.Clear();
        LimitPage({m_page.m_x, m_page.m_y, m_page.m_width, m_page.m_height}, m_turningPageCover);
        m_drawingPageBelow = true;
        DrawSpreadForTurn(m_turnTo, 1);
        m_drawingPageBelow = false;
    }

    m_drawingTurningPage = true;
    DrawSpreadForTurn(m_turnFrom, 0);

    m_mirror = true;
    m_page.GetBackPageLimit(m_pageLimiter);
    m_page.ApplyBackpageTranslateAndRotate();
    DrawPageTurnBackground(0);
    CacheAndRenderTiles();
    m_page.ClearBackpageTranslateAndRotate();
    m_mirror = false;
    m_drawingTurningPage = false;
    ShowSpreadForTurn(shown);

    if (!m_page.m_finished) {
        m_turnInProgress = true;
        return;
    }
    if (TurnEndCb done = m_pTurnDoneCb) {
        m_pTurnDoneCb = nullptr;
        done(m_turnDoneDir, m_turnDoneValue);
    }
    m_page.Release();
    m_turnInProgress = false;
    m_turning = false;
    if (m_leaveBackCoverAfterTurn) {
        m_leaveBackCoverAfterTurn = false;
        m_backCover = false;
    }
    HideBusyIcon();
    m_pTileCache->SetSpread(shown);
    m_pPrefetcher->SetSpread(shown);
}

void Comic::DrawSpreadForTurn(int index, int backgroundMode) {
    ShowSpreadForTurn(index);
    DrawPageTurnBackground(backgroundMode);
    CalcClosestTwoMips();
    CacheAndRenderTiles();
}

Comic::ScreenRect Comic::WholePageOnScreen(Spread const* spread) {
    float w = Platform::ms_screenWidth, h = Platform::ms_screenHeight;
    float aspect = spread ? spread->aspect : 0.0f;
    if (!(aspect > 0.0f)) return {0.0f, 0.0f, w, h};
    // The whole-page view is centred on the spread, one view height over the screen's.
    float pixels = h / FreeNavController::WholePageHeight(aspect);
    float width = std::min(aspect * pixels, w), height = std::min(pixels, h);
    return {(w - width) * 0.5f, (h - height) * 0.5f, width, height};
}

void Comic::DrawPageTurnBackground(int mode) {
    PageArea area;
    if (!m_pSpread || !(m_pSpread->flags & Spread::kBackgroundOnTurn)) {
        area.m_colour = 0xFF000000;
        area.m_filled = true;
    } else {
        unsigned* block = mode == 1 ? m_pNextBgBlock : m_pTurnBgBlock;
        uint32_t* source = mode == 1 ? m_nextBgSource : m_turnBgSource;
        TexturePtr& texture = mode == 1 ? m_pNextBgTexture : m_pTurnBgTexture;
        MakeBackgroundTexture(block, source, texture);
        if (texture) ComicCanvas::Get().SetTexture(texture);
    }
    // The back of the turning page fades with its tiles: at the end of a turn it lies over the
    // page below.
    if (m_mirror) area.m_colour = (area.m_colour & 0x00FFFFFF) | (m_page.m_colour & 0xFF000000);
    ScreenRect page = WholePageOnScreen(m_pSpread);
    if (mode == 1) {
        if (m_drawingPageBelow &&
            m_turningPageCover.Covers(page.x, page.y, page.x + page.width, page.y + page.height))
            return;
        AddCorners(page, area);
    } else if (!LimitPage(page, area)) {
        return;
    }
    area.Draw();
}

void Comic::AddCorners(ScreenRect const& page, PageArea& area) {
    area.AddPoint(page.x, page.y, 0.0f, 0.0f);
    area.AddPoint(page.x, page.y + page.height, 0.0f, 1.0f);
    area.AddPoint(page.x + page.width, page.y + page.height, 1.0f, 1.0f);
    area.AddPoint(page.x + page.width, page.y, 1.0f, 0.0f);
}

bool Comic::LimitPage(ScreenRect const& page, PageArea& area) {
    float w = Platform::ms_screenWidth, h = Platform::ms_screenHeight;
    bool limited = false;
    if (m_pageLimiter.LimitSection(page.x / w, (page.y + page.height) / h,
                                   (page.x + page.width) / w, page.y / h, 1.0f, 1.0f, limited,
                                   area))
        return false;
    if (!limited) AddCorners(page, area);
    return true;
}

bool Comic::HandlePageTurn(Graphics::Vertex const* vertices, PageArea& area, bool& limited) {
    limited = false;
    if (!m_turning) return false;
    if (m_drawingPageBelow) {
        float w = Platform::ms_screenWidth, h = Platform::ms_screenHeight;
        return m_turningPageCover.Covers(vertices[0].x * w, vertices[1].y * h, vertices[1].x * w,
                                         vertices[0].y * h);
    }
    area.Clear();
    area.m_colour = m_page.m_colour;
    bool hidden = m_pageLimiter.LimitSection(vertices[0].x, vertices[0].y, vertices[1].x,
                                             vertices[1].y, 1.0f, 1.0f, limited, area);
    if (!limited) return hidden;
    // The limiter places each corner across the cell from 0 to 1 (on the back from its right
    // edge, the back being mirrored): the same places in the cell's own texture coordinates,
    // which a cell cut at the frame or the spread's edge does not span whole.
    Graphics::Vertex const& from = m_mirror ? vertices[1] : vertices[0];
    Graphics::Vertex const& to = m_mirror ? vertices[0] : vertices[1];
    for (unsigned i = 0; i < area.m_count; ++i) {
        Graphics::Vertex& corner = area.m_vertices[i];
        corner.u = from.u + corner.u * (to.u - from.u);
        corner.v = vertices[0].v + corner.v * (vertices[1].v - vertices[0].v);
    }
    return hidden;
}

int Comic::HandleTrim(int index, int count) const {
    if (!m_drawingTurningPage) return index;
    if (!m_mirror) return count;
    return index > count / 2 ? count : index;
}
