// QOMAComicPreviewer: the previewer of comic archives. It reads the comic header, loads the
// first one or two tiles of a spread's smallest mip, lays their sub-images out in the preview
// rectangle and keeps a few prepared positions, least recently used first. The bookmark
// worker loads, the archive manager's thread completes and the main thread draws: one mutex
// guards the prepared positions, the current one and the references taken for drawing.
#pragma once

#include <atomic>
#include <mutex>

#include "Comic/ComicHeader.h"
#include "Comic/ComicPreview.h"
#include "Comic/ComicPreviewer.h"
#include "Comic/SpreadTableHandler.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"

class QOMAComicPreviewer : public ComicPreviewer {
public:
    static constexpr unsigned kMaxPath = 1024;
    // How long a waiting Load polls for its tiles before it gives up, by default.
    static constexpr unsigned kLoadTimeoutMs = 5000;

    QOMAComicPreviewer(int maxPreviews, Memory::MemoryPool* pool, bool resetPoolOnReset);
    ~QOMAComicPreviewer() override;

    void SetPreviewPosition(int x, int y, int width, int height) override;
    void SetScissorRegionOffset(int offset) override { m_scissorOffset = offset; }
    bool IsReady() const override { return m_state.load() == Ready; }
    bool IsLoading() const override { return m_state.load() == Loading; }
    bool IsInvalid() const override { return m_state.load() == Invalid; }
    void Render() override;
    void Reset(bool resetPool) override;
    int GetPositionIndex() const override { return m_position; }
    void Invalidate() override;
    void Close() override;
    // False (state None) when the path does not fit, the launch text does not parse, the
    // archive cannot be opened or its header does not load or check.
    bool Initialize(int fileServerType, char const* path, char const* launchData, unsigned value,
                    ArchiveManager::Priority priority) override;
    // False for a position beyond the comic's; with `wait`, also when the tiles have not come
    // within the time-out (state Invalid).
    bool Load(int position, bool wait) override;

    // Reads and checks the header of the named binary.
    bool RetrieveComicInfo(char const* binaryName);
    bool Open();
    ComicPreview* FindPreview(int position) const;
    void WaitForLoad() const;
    void SetShowWireFrame(bool show) { m_showWireFrame = show; }
    void SetLoadTimeoutMs(unsigned milliseconds) { m_loadTimeoutMs = milliseconds; }
    void SetupPreview();
    bool SetupVertices(Graphics::Vertex* pair, int column, int row) const;
    // The completion of a tile request; runs on the archive manager's thread.
    void PreviewLoaded();

    int GetState() const { return m_state.load(); }
    int GetPositionCount() const { return m_positionCount; }
    int GetPreviewCount() const;
    // The prepared position shown (read under the lock by tests and drawing).
    ComicPreview const* GetCurrent() const { return m_pCurrent; }
    float GetSubTileWidth() const { return m_subTileWidth; }
    float GetPageAspect() const { return m_pageAspect; }

private:
    struct PreviewList {
        ComicPreview* m_pHead = nullptr;
        ComicPreview* m_pTail = nullptr;
        int m_count = 0;
        void PushBack(ComicPreview* preview);
        void Remove(ComicPreview* preview);
    };

    void DropPreviews();

    bool m_archiveOpen = false;
    std::atomic<int> m_state{None};
    Memory::MemoryPool* m_pPool;
    ArchiveManager::Priority m_priority = ArchiveManager::kPriority2;
    int m_archiveId = -1;
    int m_contentId = -1;
    bool m_resetPoolOnReset;
    Allocator m_headerAllocator;
    Allocator m_imageAllocator;
    Allocator m_resourceContainerAllocator;
    Allocator m_textureContainerAllocator;
    int m_fileServerType = -1;
    char m_path[kMaxPath] = {};
    unsigned m_ageRating = 0;
    int m_previewX = 0, m_previewY = 0, m_previewWidth, m_previewHeight;
    ResourcePtr m_pHeaderResource;
    ComicHeader const* m_pHeader = nullptr;
    Spread const* m_pSpread = nullptr;
    int m_position = -1;
    int m_positionCount = 0;
    TexturePtr m_pendingTile0;
    TexturePtr m_pendingTile1;
    std::atomic<bool> m_loadComplete{false};
    bool m_requesting = false;  // between the two requests of a load (under the lock)
    PreviewList m_previews;
    int m_maxPreviews;
    ComicPreview* m_pCurrent = nullptr;
    TexturePtr m_renderTile0;
    TexturePtr m_renderTile1;
    bool m_flipFlag = false;
    bool m_showWireFrame = false;
    float m_subTileWidth = 0.0f;
    float m_subTileHeight = 0.0f;
    float m_pageAspect = 0.0f;
    int m_scissorOffset = 0;
    unsigned m_callbackToken = 0;
    unsigned m_loadTimeoutMs = kLoadTimeoutMs;
    mutable std::recursive_mutex m_lock;
};
