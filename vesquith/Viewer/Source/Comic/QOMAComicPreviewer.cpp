// The comic previewer: archive and header, tile requests for a position, the sub-image layout,
// the prepared positions and drawing, under one lock shared by its three threads.
#include "Comic/QOMAComicPreviewer.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "Comic/CodedStringParser.h"
#include "Comic/ComicCanvas.h"
#include "Comic/ComicHeaderHelpers.h"
#include "Comic/PoolObject.h"
#include "Comic/QOMAReader.h"
#include "Comic/Sdx1SubImages.h"
#include "Comic/TileLoader.h"
#include "Comic/TilePageEdges.h"
#include "Fp/FwString.h"
#include "Fs/FileServerStack.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

namespace {

// The texture completion carries a 32-bit word, too small for a previewer's address: each load
// of a previewer is entered here under a token, and a completion reaches its previewer only
// while that load is still the previewer's own.
class CompletionTokens {
public:
    // A previewer keeps its slot from Load until its next Load or Reset, so up to 64 previewers
    // can hold one at the same time.
    static constexpr int kSlots = 64;

    unsigned Enter(QOMAComicPreviewer* previewer) {
        std::lock_guard<std::mutex> hold(m_lock);
        for (Slot& slot : m_slots)
            if (!slot.previewer) {
                // Token 0 means no load, so the counter skips it when it wraps: after 4294967295
                // the first increment gives 0 and the second gives 1.
                slot = {++m_next ? m_next : ++m_next, previewer};
                return slot.token;
            }
        return 0;
    }
    // Waits for a completion that is running, so none reaches the previewer under this token after
    // the return. Call it without the previewer's lock: Complete takes the token lock first and
    // the previewer's second, and the opposite order can deadlock.
    void Leave(unsigned token) {
        if (!token) return;
        std::lock_guard<std::mutex> hold(m_lock);
        for (Slot& slot : m_slots)
            if (slot.token == token) slot = {};
    }
    // The previewer's completion runs under the token lock, so a previewer that has left
    // cannot be reached any more.
    void Complete(unsigned token) {
        // This mutex is not recursive, so PreviewLoaded must not call anything that enters or
        // leaves a token.
        std::lock_guard<std::mutex> hold(m_lock);
        for (Slot& slot : m_slots)
            if (slot.token == token && slot.previewer) slot.previewer->PreviewLoaded();
    }

private:
    struct Slot {
        unsigned token = 0;
        QOMAComicPreviewer* previewer = nullptr;
    };
    std::mutex m_lock;
    Slot m_slots[kSlots];
    unsigned m_next = 0;
};

CompletionTokens& Tokens() {
    static CompletionTokens tokens;
    return tokens;
}

void TileLoadedCb(unsigned token) {
    Tokens().Complete(token);
}

// A null texture counts as finished, so a mip with a single tile column does not wait for a second
// tile.
bool Finished(TexturePtr const& texture) {
    return !texture || texture->IsCreated();
}

}  // namespace

// Adds at the tail, which makes the head the preview unused for longest. The preview must not be
// in a list, as its link is overwritten.
void QOMAComicPreviewer::PreviewList::PushBack(ComicPreview* preview) {
    preview->m_link = {nullptr, m_pTail, this};
    if (m_pTail)
        m_pTail->m_link.m_pNext = preview;
    else
        m_pHead = preview;
    m_pTail = preview;
    ++m_count;
}

// Each conditional picks the neighbour's link or, at an end of the list, the list's own head or
// tail. A preview that belongs to another list or to none is left alone.
void QOMAComicPreviewer::PreviewList::Remove(ComicPreview* preview) {
    ComicPreview::Link& link = preview->m_link;
    if (link.m_pList != this) return;
    (link.m_pPrev ? link.m_pPrev->m_link.m_pNext : m_pHead) = link.m_pNext;
    (link.m_pNext ? link.m_pNext->m_link.m_pPrev : m_pTail) = link.m_pPrev;
    link = {};
    --m_count;
}

// The allocators are built from m_pPool, so it has to be initialized before them. At least one
// preview is allowed because SetupPreview, once at the limit, reuses the head of the list, which
// must then exist.
QOMAComicPreviewer::QOMAComicPreviewer(int maxPreviews, Memory::MemoryPool* pool,
                                       bool resetPoolOnReset)
    : m_pPool(pool
                  ? pool
                  : (MemManager::ms_pSingleton ? MemManager::ms_pSingleton->GetUiPool() : nullptr)),
      m_resetPoolOnReset(resetPoolOnReset),
      m_headerAllocator("QOMAComicPreviewerHeaderAllocator", m_pPool),
      m_imageAllocator("QOMAComicPreviewerImageAllocator", m_pPool),
      m_resourceContainerAllocator("QOMAComicPreviewerResourceContainerAllocator", m_pPool),
      m_textureContainerAllocator("QOMAComicPreviewerTextureContainerAllocator", m_pPool),
      m_previewWidth(int(Platform::ms_screenWidth)),
      m_previewHeight(int(Platform::ms_screenHeight)),
      m_maxPreviews(maxPreviews < 1 ? 1 : maxPreviews) {}

QOMAComicPreviewer::~QOMAComicPreviewer() {
    Reset(true);
}

// The size goes into the vertices when a preview is built, so prepared previews keep their old
// geometry, while the position is read at each Render.
void QOMAComicPreviewer::SetPreviewPosition(int x, int y, int width, int height) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_previewX = x;
    m_previewY = y;
    m_previewWidth = width;
    m_previewHeight = height;
}

int QOMAComicPreviewer::GetPreviewCount() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_previews.m_count;
}

// Succeeds only with both the archive and its content open; when the content fails, the archive's
// registration is undone. The file server type is popped on either outcome, keeping the stack
// balanced.
bool QOMAComicPreviewer::Open() {
    FileServerStack* servers = FileServerStack::ms_pSingleton;
    if (servers) servers->PushFileServerType(m_fileServerType);
    TileLoader& loader = TileLoader::Get();
    m_archiveId = loader.Register(m_fileServerType, m_path, m_pPool);
    bool open = ArchiveManager::IsValidArchiveId(m_archiveId);
    if (open) {
        m_contentId = loader.OpenContent(m_archiveId, m_pPool);
        open = ArchiveManager::IsValidArchiveId(m_contentId);
        if (!open) loader.Unregister(m_archiveId);
    }
    if (servers) servers->PopFileServerType();
    m_archiveOpen = open;
    return open;
}

// Closes the content before the archive it was opened from. Path, server type and header stay, so
// a later Load can open the archive again.
void QOMAComicPreviewer::Close() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_archiveOpen) return;
    TileLoader& loader = TileLoader::Get();
    loader.CloseContent(m_contentId);
    loader.Unregister(m_archiveId);
    m_archiveOpen = false;
}

// Reset comes before the lock is taken because it waits for completions that need that lock. On
// success the state is Invalid, meaning a comic without a picture yet; on failure it stays None.
bool QOMAComicPreviewer::Initialize(int fileServerType, char const* path, char const* launchData,
                                    unsigned value, ArchiveManager::Priority priority) {
    Reset(false);
    // A path that does not fit is refused: a cut one could name another archive.
    if (!path || std::strlen(path) >= kMaxPath) return false;
    CodedStringParser parser;
    char const* binaryName = QOMAReader::ContentBinaryName(launchData, parser);
    if (!binaryName) return false;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_fileServerType = fileServerType;
    std::memcpy(m_path, path, std::strlen(path) + 1);
    m_ageRating = value;
    m_priority = priority;
    bool ok = Open() && RetrieveComicInfo(binaryName);
    m_state.store(ok ? Invalid : None);
    return ok;
}

// Loads the header and blocks until it is there. The caller holds m_lock, so other threads that
// need it wait as well.
bool QOMAComicPreviewer::RetrieveComicInfo(char const* binaryName) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (resources) resources->DataAllocators().Push(&m_headerAllocator);
    m_pHeaderResource = TileLoader::Get().RequestResource(
        m_contentId, binaryName, ArchiveManager::kPriority2, &m_headerAllocator);
    if (resources) resources->DataAllocators().Pop();
    if (!m_pHeaderResource) return false;
    m_pHeaderResource->WaitForLoad();
    if (m_pHeaderResource->GetState() != Resource::kLoaded) return false;
    auto const* header = reinterpret_cast<ComicHeader const*>(m_pHeaderResource->GetData());
    bool valid = false;
    if (!header || !ComicHeaderHelpers::Validate(header, m_pHeaderResource->GetSize(), valid))
        return false;
    // The header points into the resource's data, so m_pHeaderResource must be kept for as long as
    // m_pHeader is used.
    m_pHeader = header;
    m_positionCount = int(header->spreadCount);
    return true;
}

ComicPreview* QOMAComicPreviewer::FindPreview(int position) const {
    for (ComicPreview* preview = m_previews.m_pHead; preview; preview = preview->m_link.m_pNext)
        if (preview->GetPosition() == position) return preview;
    return nullptr;
}

// Copies the two pointers under the lock but waits without it: a completion needs the lock in
// PreviewLoaded and could not finish while this thread held it.
void QOMAComicPreviewer::WaitForLoad() const {
    TexturePtr tile0, tile1;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        tile0 = m_pendingTile0;
        tile1 = m_pendingTile1;
    }
    if (tile0) tile0->WaitForLoad();
    if (tile1) tile1->WaitForLoad();
}

// Shows a prepared preview at once or requests the tiles of the smallest mip. True does not
// promise a picture: without wait it can mean that the load has only started, and with wait that
// it has ended. The state tells the outcome.
bool QOMAComicPreviewer::Load(int position, bool wait) {
    if (position < 0 || position >= m_positionCount) return false;
    // PreviewLoaded builds a preview only in the Loading state, so an earlier load that completes
    // from here on just drops its tiles.
    m_state.store(Invalid);
    WaitForLoad();
    // A new load: completions of earlier ones no longer reach this previewer.
    Tokens().Leave(m_callbackToken);
    m_callbackToken = Tokens().Enter(this);
    int spreadIndex, mip;
    bool secondTile;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_position = position;
        m_pCurrent = FindPreview(position);
        if (m_pCurrent) {
            // Moving the preview to the tail marks it as the latest used, so it is the last to be
            // recycled.
            m_previews.Remove(m_pCurrent);
            m_previews.PushBack(m_pCurrent);
            m_state.store(Ready);
            return true;
        }
        if (!m_archiveOpen && !Open()) return false;
        // Without a token no completion could find its way back to this previewer.
        if (!m_pHeader || !m_callbackToken) return false;
        SpreadTableHandler table;
        table.Init(m_pHeader, (m_pHeader->flags & ComicHeader::kReversedTable) != 0);
        m_pSpread = table.InternalGetSpread(position);
        MipSet const* set = m_pSpread ? m_pSpread->GetMipSet() : nullptr;
        if (!set) return false;
        // Tile names carry the spread's own index, which the table derives from the position.
        spreadIndex = table.GetSpreadIndex(position);
        mip = int(set->mipCount) - 1;
        secondTile = set->GetMips()[mip].tilesX > 1;
        m_pendingTile0.Reset();
        m_pendingTile1.Reset();
        m_loadComplete.store(false);
        m_state.store(Loading);
        // Until both pointers are stored, a completion would find them null, take them for
        // finished and end the load as Invalid. This flag makes PreviewLoaded return early
        // instead.
        m_requesting = true;
    }
    // The requests are made without the lock: a completion may run at once, on this thread or
    // the loading thread, and it takes the lock after the completion tokens'.
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    if (resources) {
        resources->DataAllocators().Push(&m_imageAllocator);
        resources->RecordAllocators().Push(&m_resourceContainerAllocator);
    }
    if (textures) textures->Push(&m_textureContainerAllocator);
    TileLoader& loader = TileLoader::Get();
    char name[64];
    // Spread 12 with five mips gives S12M4X0Y0.sdx1, and S12M4X1Y0.sdx1 for the second column.
    FwStrFormat(name, sizeof name, "S%dM%dX0Y0.sdx1", spreadIndex, mip);
    TexturePtr tile0 = loader.RequestTexture(m_contentId, name, m_priority, &m_imageAllocator,
                                             TileLoadedCb, m_callbackToken);
    TexturePtr tile1;
    if (secondTile) {
        FwStrFormat(name, sizeof name, "S%dM%dX1Y0.sdx1", spreadIndex, mip);
        tile1 = loader.RequestTexture(m_contentId, name, m_priority, &m_imageAllocator,
                                      TileLoadedCb, m_callbackToken);
    }
    if (textures) textures->Pop();
    if (resources) {
        resources->RecordAllocators().Pop();
        resources->DataAllocators().Pop();
    }
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        // The tiles are stored and the flag cleared in one hold of the lock, so a completion sees
        // either the flag or both tiles. PreviewLoaded locks again, which the recursive mutex
        // allows.
        m_pendingTile0 = tile0;
        m_pendingTile1 = tile1;
        m_requesting = false;
        // Completions that came while the requests were being made are handled now.
        if (Finished(m_pendingTile0) && Finished(m_pendingTile1)) PreviewLoaded();
    }
    if (!wait || !tile0) return true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_loadTimeoutMs);
    while (!m_loadComplete.load()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A completion that arrives after the timeout finds Invalid and builds nothing.
            m_state.store(Invalid);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs for each tile's completion and once more from Load. The first call that finds both tiles
// finished does the work, and m_loadComplete turns the later ones away.
void QOMAComicPreviewer::PreviewLoaded() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_requesting || m_loadComplete.load() || !Finished(m_pendingTile0) ||
        !Finished(m_pendingTile1))
        return;
    // Only the first tile is essential; when the second one failed, SetupPreview goes on without
    // it.
    if (!m_pendingTile0 || m_pendingTile0->HasLoadFailed())
        m_state.store(Invalid);
    else if (m_state.load() == Loading) {
        SetupPreview();
        m_state.store(Ready);
    }
    m_pendingTile0.Reset();
    m_pendingTile1.Reset();
    // Set last, because Load polls it without the lock and may return as soon as it is true.
    m_loadComplete.store(true);
}

// Lengths are in units of the page height. A smallest mip of 300 x 200 with tiles of 256 x 256 has
// an aspect of 1.5 and tiles 1.28 wide and high. Two tiles of 4 x 4 sub-images make 8 columns over
// 2.56, so a sub-image measures 0.32 each way.
void QOMAComicPreviewer::SetupPreview() {
    m_pCurrent = nullptr;
    MipSet const* set = m_pSpread ? m_pSpread->GetMipSet() : nullptr;
    if (!set || !m_pHeader) return;
    Mip const& smallest = set->GetMips()[set->mipCount - 1];
    float height = float(smallest.height);
    m_pageAspect = float(smallest.width) / height;
    float tileWidth = float(m_pHeader->tileWidth) / height;
    float tileHeight = float(m_pHeader->tileHeight) / height;
    TexturePtr tile0 = m_pendingTile0;
    TexturePtr tile1 = m_pendingTile1 && m_pendingTile1->IsReady() ? m_pendingTile1 : TexturePtr();
    int pageWidth = int(smallest.width), pageHeight = int(smallest.height);
    ExtendPageEdges(tile0.Get(), pageWidth, pageHeight);
    // The second tile starts one tile width into the page, so its share is what remains: 300 - 256
    // = 44 pixels.
    ExtendPageEdges(tile1.Get(), pageWidth - int(m_pHeader->tileWidth), pageHeight);
    int columns, rows;
    Sdx1SubImageGrid(tile0.Get(), columns, rows);
    if (tile1) {
        int columns1, rows1;
        Sdx1SubImageGrid(tile1.Get(), columns1, rows1);
        columns += columns1;
        tileWidth *= 2.0f;
    }
    if (columns <= 0 || rows <= 0) return;
    m_subTileWidth = (1.0f / float(columns)) * tileWidth;
    m_subTileHeight = (1.0f / float(rows)) * tileHeight;

    ComicPreview* preview = nullptr;
    if (m_previews.m_count < m_maxPreviews) {
        preview = PoolNew<ComicPreview>(m_pPool, "ComicPreview", m_pPool);
        if (!preview) return;
    } else {
        // At the limit the preview unused for longest is recycled. It leaves the list before it is
        // refilled, so deleting it after a failed Initialize leaves no link to it.
        preview = m_previews.m_pHead;
        m_previews.Remove(preview);
    }
    if (!preview->Initialize(m_position, tile0, tile1)) {
        PoolDelete(m_pPool, preview);
        return;
    }
    Graphics::Vertex* next = preview->Vertices();
    int visibleColumns = 0, visibleRows = 0;
    float firstRowLeft = 0.0f, firstRowRight = 0.0f;
    for (int y = 0; y < rows; ++y) {
        bool rowVisible = false;
        for (int x = 0; x < columns; ++x) {
            // A hidden sub-image does not advance the pointer, so the visible pairs lie packed one
            // after another.
            if (!SetupVertices(next, x, y)) continue;
            // Only the first visible row is measured; its left and right ends give the drawn width
            // for centring.
            if (!visibleRows) {
                if (!rowVisible) firstRowLeft = next[0].x;
                firstRowRight = next[1].x;
            }
            rowVisible = true;
            if (x + 1 > visibleColumns) visibleColumns = x + 1;
            next += 2;
        }
        if (rowVisible) ++visibleRows;
    }
    preview->SetNumSubTiles(visibleColumns, visibleRows);
    // In a preview of 1000 x 500 a page of aspect 1.5 is 750 wide, which gives an offset of 500 -
    // 375 = 125.
    preview->SetOffsetX(m_previewWidth / 2 - int((firstRowRight - firstRowLeft) * 0.5f));
    m_previews.PushBack(preview);
    m_pCurrent = preview;
}

// Writes two opposite corners of a sub-image, cut to the preview and to the page's right edge,
// with the texture coordinates cut in proportion. Returns false and writes nothing when the
// sub-image lies outside.
bool QOMAComicPreviewer::SetupVertices(Graphics::Vertex* pair, int column, int row) const {
    float A = float(m_previewWidth) / float(m_previewHeight);
    float sw = m_subTileWidth, sh = m_subTileHeight, M = m_pageAspect;
    float x0 = sw * float(column), x1 = sw + sw * float(column);
    float y0 = sh * float(row), y1 = sh + sh * float(row);
    if (x1 < 0.0f || x0 > A || y1 < 0.0f || y0 > 1.0f || x0 > M) return false;
    float uLeft = 0.0f, uRight = 1.0f, vTop = 0.0f, vBottom = 1.0f;
    float p0 = x0 / A, p1 = x1 / A;
    if (p0 < 0.0f) p0 = 0.0f, uLeft = -x0 / sw;
    if (p1 > 1.0f) p1 = 1.0f, uRight = 1.0f - (x1 - A) / sw;
    // The texture coordinate has to be worked out before y0 is overwritten, since it needs the
    // part that is cut off.
    if (y0 < 0.0f) vTop = -y0 / sh, y0 = 0.0f;
    if (y1 > 1.0f) vBottom = 1.0f - (y1 - 1.0f) / sh, y1 = 1.0f;
    // With columns 0.32 wide and an aspect of 1.5, column 4 runs from 1.28 to 1.6, so uRight is 1
    // - 0.1 / 0.32 = 0.6875.
    if (x1 > M) p1 = M / A, uRight = 1.0f - (x1 - M) / sw;
    // Without m_flipFlag the rows run the other way: row 0 starts at the preview's full height and
    // later rows move towards 0.
    if (!m_flipFlag) y0 = 1.0f - y0, y1 = 1.0f - y1;
    pair[0] = {uLeft, vTop, 0xFFFFFFFF, p0 * float(m_previewWidth), y0 * float(m_previewHeight),
               0.0f};
    pair[1] = {uRight, vBottom, 0xFFFFFFFF, p1 * float(m_previewWidth), y1 * float(m_previewHeight),
               0.0f};
    return true;
}

void QOMAComicPreviewer::Render() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The state can be Ready without a current preview, as SetupPreview may return early, so both
    // are tested.
    if (!IsReady() || !m_pCurrent) return;
    m_pCurrent->GetTexture(m_renderTile0, m_renderTile1);
    ComicCanvas& canvas = ComicCanvas::Get();
    // A negative offset, from a page wider than the preview, is ignored, and drawing starts at the
    // left edge.
    int x = m_previewX + (m_pCurrent->GetOffsetX() > 0 ? m_pCurrent->GetOffsetX() : 0);
    // The scissor's vertical origin is the opposite screen edge: on a screen 1080 high, a preview
    // at 100 with height 500 gives 1080 - 600 = 480.
    canvas.SetScissorRegion(m_previewX + m_scissorOffset,
                            int(Platform::ms_screenHeight - float(m_previewY + m_previewHeight)),
                            m_previewWidth - 2 * m_scissorOffset, m_previewHeight);
    canvas.SetScissorTest(true);
    canvas.StartPosition();
    canvas.SetPosition(float(x), float(m_previewY), 0.0f);
    m_pCurrent->Render(m_flipFlag, m_showWireFrame);
    canvas.ClearPosition();
    canvas.SetScissorTest(false);
}

// Works without the lock. A failed exchange reloads the state, so the loop never replaces None,
// even when a Reset sets it meanwhile.
void QOMAComicPreviewer::Invalidate() {
    int state = m_state.load();
    while (state != None && !m_state.compare_exchange_weak(state, Invalid)) {
    }
}

void QOMAComicPreviewer::DropPreviews() {
    while (ComicPreview* preview = m_previews.m_pHead) {
        m_previews.Remove(preview);
        preview->Reset();
        PoolDelete(m_pPool, preview);
    }
    m_pCurrent = nullptr;
}

// The wait and the token's release come before the lock, since a completion may hold the token
// lock while it waits for this one. Close then locks again, which the recursive mutex allows.
void QOMAComicPreviewer::Reset(bool resetPool) {
    WaitForLoad();
    Tokens().Leave(m_callbackToken);
    m_callbackToken = 0;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_loadComplete.store(false);
    Close();
    m_pHeaderResource.Reset();
    m_pHeader = nullptr;
    m_pSpread = nullptr;
    m_pendingTile0.Reset();
    m_pendingTile1.Reset();
    m_renderTile0.Reset();
    m_renderTile1.Reset();
    m_position = -1;
    m_positionCount = 0;
    m_path[0] = '\0';
    m_archiveId = m_contentId = -1;
    m_fileServerType = -1;
    m_state.store(None);
    DropPreviews();
    // The pool is reset last, after the header, tiles and previews have been released. Initialize
    // passes false and so keeps the pool, while the destructor passes true.
    if (m_resetPoolOnReset && resetPool && m_pPool) m_pPool->Reset(false);
}
