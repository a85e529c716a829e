// The comic view's drawing: the mip pair for the zoom, the tiles in and around the view, and
// each tile's sub-image cells trimmed to the frame, mirrored on the back of a turning page and
// blended between the two levels.
#include <algorithm>
#include <cmath>

#include "Comic/Comic.h"
#include "Comic/ComicCanvas.h"
#include "Comic/ReaderHelper.h"
#include "Comic/Sdx1SubImages.h"
#include "Comic/TileCache.h"
#include "Comic/TilePageEdges.h"

namespace {

// Draws the visible part of a spread from tiles of two neighbouring mip levels. Render picks the
// pair with CalcClosestTwoMips, then CacheAndRenderTiles passes it to MipCacheAndRenderTiles,
// which requests the tiles near the view and sends the visible ones to RenderTile to be cut into
// cells. Further passes with drawing turned off request the levels on either side of the pair.
// Positions are in units of the spread's height, so y runs from 0 to 1 and x from 0 to the aspect,
// until RenderTile turns them into screen fractions with y upwards.
bool TileReady(Tile const* tile) {
    return tile && tile->m_pTexture && tile->m_pTexture->IsReady();
}

}  // namespace

// An index outside the set gives null, which lets callers pass -1, or a level past the last, for
// no level.
Mip const* Comic::GetMip(Spread const* spread, int index) const {
    MipSet const* set = spread ? spread->GetMipSet() : nullptr;
    if (!set || index < 0 || unsigned(index) >= set->mipCount) return nullptr;
    return set->GetMips() + index;
}

char* Comic::GetMipImage(char* buffer, int size, Mip const* mip, unsigned mipIndex, unsigned x,
                         unsigned y) const {
    if (!mip || !m_pTileCache || x >= mip->tilesX || y >= mip->tilesY) return nullptr;
    m_pTileCache->GetImageName(buffer, unsigned(size), m_spreadIndex, int(mipIndex), int(x),
                               int(y));
    return buffer;
}

// The search relies on levels running from largest to smallest and stops at the first one too
// small for the view. With heights 4096, 2048 and 1024, half the spread visible and a threshold of
// 700, the products are 2048, 1024 and 512, so the pair is 1 and 2. When even level 0 is too
// small, it is used all the same.
void Comic::CalcClosestTwoMips() {
    ViewFrame::Edges frame;
    m_viewFrame.GetFrame(frame);
    float visible = frame.maxY - frame.minY;
    float threshold = Platform::ms_screenHeight * kMipThresholdFactor;
    MipSet const* set = m_pSpread ? m_pSpread->GetMipSet() : nullptr;
    int count = set ? int(set->mipCount) : 0;
    int i = 0;
    while (i < count && float(set->GetMips()[i].height) * visible >= threshold) ++i;
    if (count == 0 || i == 0) {
        m_primaryMip = 0;
        m_secondaryMip = 1;
    } else if (i == count) {
        m_primaryMip = count - 1;
        m_secondaryMip = -1;
    } else {
        m_primaryMip = i - 1;
        m_secondaryMip = i;
    }
}

void Comic::CacheAndRenderTiles() {
    ViewFrame::Edges frame, expanded;
    m_viewFrame.GetFrame(frame);
    m_viewFrame.GetExpandedFrame(expanded);
    int p = m_primaryMip, s = m_secondaryMip;
    if (m_waitForSpread) {
        // This pass requests tiles without drawing. The spread appears in one piece once its
        // visible tiles have settled, and is then drawn within the same call.
        if (!MipCacheAndRenderTiles(p, s, frame, expanded, false, true)) {
            ShowBusyIcon();
        } else {
            m_waitForSpread = false;
            if (!m_turning) HideBusyIcon();
            MipCacheAndRenderTiles(p, s, frame, expanded, true, false);
        }
    } else {
        MipCacheAndRenderTiles(p, s, frame, expanded, true, false);
    }
    if (m_turning) return;
    // Ask for the next sharper level around the centre and the next smaller one, so that
    // zooming finds them loaded.
    if (Mip const* primary = GetMip(m_pSpread, p); primary && GetMip(m_pSpread, p - 1)) {
        float x, y, height;
        m_viewFrame.GetAsPosAndHeight(x, y, height);
        ViewFrame sharper;
        // On a screen 720 high, a primary level 2048 high gives a view covering 0.42 of the
        // spread's height.
        sharper.SetFromPosAndHeight(x, y,
                                    Platform::ms_screenHeight * 1.2f / float(primary->height));
        ViewFrame::Edges around;
        sharper.GetFrame(around);
        MipCacheAndRenderTiles(p - 1, -1, around, around, false, false);
    }
    if (s >= 0 && GetMip(m_pSpread, s + 1))
        MipCacheAndRenderTiles(s + 1, -1, frame, expanded, false, false);
}

bool Comic::MipCacheAndRenderTiles(int primary, int secondary, ViewFrame::Edges frame,
                                   ViewFrame::Edges const& bounds, bool render, bool waitForAll) {
    Mip const* P = GetMip(m_pSpread, primary);
    Mip const* S = GetMip(m_pSpread, secondary);
    // Without a level, header or cache there is nothing to wait for; false would keep a waiting
    // spread waiting.
    if (!P || !m_pHeader || !m_pTileCache) return true;
    // Both sizes are divided by the height, which keeps the tile's shape: 256 pixels at a level
    // height of 1024 make 0.25 either way.
    float tw = float(m_pHeader->tileWidth) / float(P->height);
    float th = float(m_pHeader->tileHeight) / float(P->height);
    // Nothing is drawn beyond the spread: its tiles' padding would fringe the page's edges,
    // cover the page below or darken the back of the turning page.
    float gridWidth = float(P->tilesX) * tw;
    float aspect = m_pSpread ? m_pSpread->aspect : gridWidth;
    ViewFrame::Edges spread = {m_mirror ? gridWidth - aspect : 0.0f, m_mirror ? gridWidth : aspect,
                               0.0f, 1.0f};
    // Mirrored, the tile grid runs the other way and the spread lies at its far end, past the
    // padding of its last column: the frame follows the spread there.
    ViewFrame::Edges nearby = bounds;
    if (m_mirror) {
        // With three columns of 0.25 and an aspect of 0.7, the mirrored spread runs from 0.05 to
        // 0.75, so the frame moves by 0.05.
        float shift = spread.minX;
        frame.minX += shift, frame.maxX += shift;
        nearby.minX += shift, nearby.maxX += shift;
    }
    float const L = frame.minX, R = frame.maxX, T = frame.minY, B = frame.maxY;
    float iw = 1.0f / (R - L), ih = 1.0f / (B - T);
    bool allReady = true;
    auto get = [&](int mip, int x, int y, ArchiveManager::Priority priority) -> Tile* {
        // Outside a turn the request is repeated on every pass with the current priority; during a
        // turn it is made for tiles that Find does not return. Without media there is just the
        // lookup.
        if (!m_turnInProgress)
            return m_mediaPresent
                       ? m_pTileCache->RequestCritical(m_spreadIndex, mip, x, y, priority)
                       : m_pTileCache->Find(m_spreadIndex, mip, x, y);
        Tile* tile = m_pTileCache->Find(m_spreadIndex, mip, x, y);
        if (!tile && m_mediaPresent)
            tile = m_pTileCache->RequestCritical(m_spreadIndex, mip, x, y, priority);
        return tile;
    };
    for (int x = 0; x < int(P->tilesX); ++x) {
        int column = m_mirror ? int(P->tilesX) - x - 1 : x;
        float left = float(column) * tw, right = left + tw;
        if (!(right >= nearby.minX && left <= nearby.maxX)) continue;
        for (int y = 0; y < int(P->tilesY); ++y) {
            float top = float(y) * th, bottom = top + th;
            if (!(bottom >= nearby.minY && top <= nearby.maxY)) continue;
            bool visible = L <= right && R >= left && T <= bottom && B >= top;
            auto priority = waitForAll || (visible && render) ? ArchiveManager::kPriority1
                                                              : ArchiveManager::kPriority2;
            Tile* high = get(primary, x, y, priority);
            // One coarse tile spans two by two fine ones: fine tile (5, 2) lies on coarse tile (2,
            // 1).
            Tile* low = nullptr;
            if (S && unsigned(x / 2) < S->tilesX && unsigned(y / 2) < S->tilesY)
                low = get(secondary, x / 2, y / 2, priority);
            // Tiles around the view are requested above but do not count towards allReady, so they
            // cannot hold up the spread.
            if (!visible) continue;
            // A tile whose data cannot be used is shown as its coarser level or the background:
            // waiting for it would hold the view (and a page turn) for ever.
            bool highSettled = high && high->IsSettled();
            bool lowSettled = !low || low->IsSettled();
            // A missing fine tile counts as unsettled, a missing coarse one as settled, because
            // the picture can do without the blend.
            if (!highSettled || !lowSettled) allReady = false;
            ViewFrame::Edges clip = {std::max(L, spread.minX), std::min(R, spread.maxX),
                                     std::max(T, spread.minY), std::min(B, spread.maxY)};
            if (!render || !(high || low)) continue;
            ExtendTilePageEdges(high, *P, x, y);
            if (low) ExtendTilePageEdges(low, *S, x / 2, y / 2);
            RenderTile(left, right, top, bottom, L, R, T, B, iw, ih, clip, low, high, x & 1, y & 1);
        }
    }
    return allReady;
}

// Runs once per tile. The flag stays clear while the texture is not ready, so that a later frame
// can still do the work.
void Comic::ExtendTilePageEdges(Tile* tile, Mip const& mip, int x, int y) const {
    if (!TileReady(tile) || tile->m_pageEdgesExtended) return;
    tile->m_pageEdgesExtended = true;
    int width = int(m_pHeader->tileWidth), height = int(m_pHeader->tileHeight);
    // The sizes are what remains of the level from this tile's corner: a level 700 wide with
    // 256-pixel tiles leaves 188 in column 2.
    ExtendPageEdges(tile->m_pTexture.Get(), int(mip.width) - x * width,
                    int(mip.height) - y * height);
}

void Comic::RenderTile(float left, float right, float top, float bottom, float L, float R, float T,
                       float B, float iw, float ih, ViewFrame::Edges const& clip, Tile* secondary,
                       Tile* primary, bool oddColumn, bool oddRow) {
    bool lowReady = TileReady(secondary);
    bool highReady = TileReady(primary);
    if (!lowReady && !highReady) return;
    Texture const* high = highReady ? primary->m_pTexture.Get() : nullptr;
    Texture const* low = lowReady ? secondary->m_pTexture.Get() : nullptr;
    int columns, rows;
    Sdx1SubImageGrid(high ? high : low, columns, rows);
    // The cell sizes below divide by both counts.
    if (columns <= 0 || rows <= 0) return;
    int lowColumns = 0, lowRows = 0;
    Sdx1SubImageGrid(low, lowColumns, lowRows);
    ComicCanvas& canvas = ComicCanvas::Get();
    float w = right - left, h = bottom - top;
    float cw = w / float(columns), ch = h / float(rows);
    float ou = oddColumn ? 0.5f : 0.0f, ov = oddRow ? 0.5f : 0.0f;
    for (int r = 0; r < rows; ++r) {
        float cellTop = top + ch * float(r), cellBottom = cellTop + h / float(rows);
        for (int k = 0; k < columns; ++k) {
            // Mirrored, the cells are placed from the right while k goes on naming the sub-image.
            int position = m_mirror ? columns - k - 1 : k;
            float cellLeft = left + float(position) * cw, cellRight = cellLeft + w / float(columns);
            if (!(clip.minX <= cellRight && clip.maxX >= cellLeft && clip.minY <= cellBottom &&
                  clip.maxY >= cellTop))
                continue;
            float xL = (cellLeft - L) * iw, uL = 0.0f;
            // The texture coordinate moves along with the cut edge: a cell from 0.1 to 0.3 cut at
            // 0.15 starts at u 0.25.
            if (cellLeft < clip.minX) uL = (clip.minX - cellLeft) / cw, xL = (clip.minX - L) * iw;
            float xR = (cellRight - L) * iw, uR = 1.0f;
            if (cellRight > clip.maxX)
                uR = 1.0f - (cellRight - clip.maxX) / cw, xR = (clip.maxX - L) * iw;
            float yT = (cellTop - T) * ih, vT = 0.0f;
            if (cellTop < clip.minY) vT = (clip.minY - cellTop) / ch, yT = (clip.minY - T) * ih;
            float yB = (cellBottom - T) * ih, vB = 1.0f;
            if (cellBottom > clip.maxY)
                vB = 1.0f - (cellBottom - clip.maxY) / ch, yB = (clip.maxY - T) * ih;
            // The frame counts y downwards and the screen upwards. The flip has to follow the
            // trimming, which compares in the frame's direction.
            yT = 1.0f - yT;
            yB = 1.0f - yB;
            // A mirrored cell shows its texture from right to left, cut where it is cut.
            if (m_mirror) uL = 1.0f - uL, uR = 1.0f - uR;
            int sx = k / 2 + (oddColumn && k / 2 + 2 <= lowColumns ? 2 : 0);
            int sy = r / 2 + (oddRow && r / 2 + 2 <= lowRows ? 2 : 0);
            Graphics::Vertex vertices[2] = {{uL, vT, 0xFFFFFFFF, xL, yT, 0.0f},
                                            {uR, vB, 0xFFFFFFFF, xR, yB, 0.0f}};
            // Only the coarser level: this cell is a quarter of its sub-image.
            if (!high)
                for (Graphics::Vertex& vertex : vertices) {
                    vertex.u = ou + vertex.u * 0.5f;
                    vertex.v = ov + vertex.v * 0.5f;
                }
            // Fresh for each cell, because a PageArea adds new points to those it already holds.
            ComicPageTurner::PageArea area;
            bool limited = false;
            if (HandlePageTurn(vertices, area, limited)) {
                // The cell is left undrawn, k takes the column from HandleTrim, and the loop's own
                // step follows.
                k = HandleTrim(k, columns);
                continue;
            }
            if (!high) {
                TextureMetaData sub = Sdx1SubImage(low, sx, sy);
                canvas.SetTexture(&sub);
            } else if (!low) {
                TextureMetaData sub = Sdx1SubImage(high, k, r);
                canvas.SetTexture(&sub);
            } else {
                TextureMetaData first = Sdx1SubImage(high, k, r),
                                second = Sdx1SubImage(low, sx, sy);
                canvas.SetTextureMipsPortionDxt1(&first, &second, ou, ov);
            }
            // The polygon takes the rectangle's place but uses the texture set just above, so the
            // texture has to be chosen first.
            if (limited)
                area.Draw();
            else
                canvas.DrawTexturedRectangleScreenRelative(vertices, 2, false);
        }
    }
}

void Comic::Render() {
    ComicCanvas::Get().Clear(0);
    if (m_backCover) return;
    // Has to come first: CacheAndRenderTiles reads the two levels it stores.
    CalcClosestTwoMips();
    CacheAndRenderTiles();
}

void Comic::ClearBackground() {
    ComicCanvas::Get().Clear(0);
}

void Comic::ClearWithBackgroundTex() {
    if (!m_pViewBgTexture) return;
    ComicCanvas& canvas = ComicCanvas::Get();
    canvas.SetTexture(m_pViewBgTexture);
    TextureMetaData const& meta = m_pViewBgTexture->GetMetaData();
    // Here u and v run up to the texture's size and the last argument of the draw is true; the
    // cells above use 0 to 1 with false.
    Graphics::Vertex vertices[2] = {
        {0.0f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f},
        {float(meta.width), float(meta.height), 0xFFFFFFFF, 1.0f, 1.0f, 0.0f}};
    canvas.DrawTexturedRectangleScreenRelative(vertices, 2, true);
}

int Comic::CalcNumTilesToCover(float tileWidth, float tileHeight) {
    // A view that is not aligned with the grid cuts into one more column and row, hence the 1
    // added to each below. A screen of 1000 by 700 with 256-pixel tiles needs (5 + 1) * (4 + 1) =
    // 30.
    int nx = int(std::ceil(Platform::ms_screenWidth * 1.2f / tileWidth));
    int ny = int(std::ceil(Platform::ms_screenHeight * 1.2f / tileHeight));
    return (nx + 1) * (ny + 1);
}

int Comic::CalcMaxTilesRequired() const {
    if (!m_pHeader) return 0;
    float tw = float(m_pHeader->tileWidth), th = float(m_pHeader->tileHeight);
    int ix = int(Platform::ms_screenWidth / tw), iy = int(Platform::ms_screenHeight / th);
    // Halved tile sizes stand for a coarser level shown smaller and doubled ones for a level shown
    // larger, with one bare screen of tiles on top. For the same screen and tiles this is 2 * 88 +
    // 30 + 12 + 12 = 230.
    return 2 * CalcNumTilesToCover(tw / 2, th / 2) + CalcNumTilesToCover(tw, th) +
           CalcNumTilesToCover(2 * tw, 2 * th) + (ix + 1) * (iy + 1);
}
