// The comic view's page turn: starting it, waiting for both spreads, drawing the turning page,
// its back and the page below through the page limiter each frame, and ending it once.
#include <cstring>

#include "Comic/Comic.h"
#include "Comic/ComicCanvas.h"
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
    m_page.m_x = 0.0f;
    m_page.m_y = 0.0f;
    m_page.m_width = Platform::ms_screenWidth;
    m_page.m_height = Platform::ms_screenHeight;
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
        m_page.SetTurnDirection(Page::TurnBackward);
    } else {
        m_turnFrom = m_backCover ? c : c - 1;
        m_turnTo = c;
        m_page.SetTurnDirection(Page::TurnForward);
    }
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
        if (m_wasTurning) {
            canvas.Clear(0);
            return;
        }
        // The spread that was on screen stays, clipped like a page, until the turn can start.
        if (m_turnFrom == m_turnStartSpread)
            m_page.GetCurrPageLimit(m_pageLimiter);
        else
            m_page.GetNextPageLimit(m_pageLimiter);
        ShowSpreadForTurn(m_turnStartSpread);
        DrawPageTurnBackground(0);
        CalcClosestTwoMips();
        CacheAndRenderTiles();
        ShowSpreadForTurn(shown);
        return;
    }
    if (m_backCover) canvas.Clear(0);
    m_page.Turn(frameMilliseconds);

    m_page.GetCurrPageLimit(m_pageLimiter);
    m_drawingTurningPage = true;
    ShowSpreadForTurn(m_turnFrom);
    DrawPageTurnBackground(0);
    CalcClosestTwoMips();
    CacheAndRenderTiles();

    m_mirror = true;
    m_page.GetBackPageLimit(m_pageLimiter);
    m_page.ApplyBackpageTranslateAndRotate();
    DrawPageTurnBackground(0);
    CacheAndRenderTiles();
    m_page.ClearBackpageTranslateAndRotate();
    m_mirror = false;
    m_drawingTurningPage = false;

    m_page.GetNextPageLimit(m_pageLimiter);
    if (!m_backCover) {
        ShowSpreadForTurn(m_turnTo);
        DrawPageTurnBackground(1);
        CalcClosestTwoMips();
        CacheAndRenderTiles();
    } else {
        DrawPageTurnBackground(2);
    }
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

void Comic::DrawPageTurnBackground(int mode) {
    PageArea area;
    bool limited = false;
    if (mode == 2 || !m_pSpread || !(m_pSpread->flags & Spread::kBackgroundOnTurn)) {
        area.m_colour = 0xFF000000;
        area.m_filled = true;
    } else {
        unsigned* block = mode == 1 ? m_pNextBgBlock : m_pTurnBgBlock;
        uint32_t* source = mode == 1 ? m_nextBgSource : m_turnBgSource;
        TexturePtr& texture = mode == 1 ? m_pNextBgTexture : m_pTurnBgTexture;
        MakeBackgroundTexture(block, source, texture);
        if (texture) ComicCanvas::Get().SetTexture(texture);
    }
    m_pageLimiter.LimitSection(0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, limited, area);
    if (!limited) {
        float w = Platform::ms_screenWidth, h = Platform::ms_screenHeight;
        area.AddPoint(0.0f, 0.0f, 0.0f, 0.0f);
        area.AddPoint(0.0f, h, 0.0f, 1.0f);
        area.AddPoint(w, h, 1.0f, 1.0f);
        area.AddPoint(w, 0.0f, 1.0f, 0.0f);
    }
    area.Draw();
}

bool Comic::HandlePageTurn(Graphics::Vertex* vertices, float uScale, float vScale, PageArea& area,
                           bool& limited) {
    limited = false;
    if (!m_turning) return false;
    area.Clear();
    area.m_colour = m_page.m_colour;
    return m_pageLimiter.LimitSection(vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y,
                                      uScale, vScale, limited, area);
}

int Comic::HandleTrim(int index, int count) const {
    if (!m_drawingTurningPage) return index;
    if (!m_mirror) return count;
    return index > count / 2 ? count : index;
}
