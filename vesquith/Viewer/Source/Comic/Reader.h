// Reader: one opened comic archive shown and driven frame by frame; the public operations
// guard on the lifecycle flags and hand over to the concrete reader's virtual operations.
#pragma once

#include <cstdint>

#include "Archive/ArchiveResult.h"
#include "Comic/MediaItem.h"
#include "Comic/MediaPosition.h"
#include "Comic/ReaderInput.h"
#include "Input/Input.h"
#include "Input/TouchGestureSys.h"
#include "memory/memory_pool.h"

// Holds the lifecycle flags, input, gestures and archive id that the content formats share, and
// leaves the format's own work to virtuals that a subclass overrides. Callers stay on the
// non-virtual side: the inline queries test m_initialised and answer with a neutral value while it
// is false, so the hooks behind them run only while the flag is set. Subclasses reach the shared
// parts through the protected accessors. ReaderFactory builds a reader inside a pool and calls
// Terminate before the destructor.
class ReaderHelper;

class Reader {
public:
    // Bits of m_features, tested by masking: a reader made with features 3 supports both, one made
    // with 0, such as PlaceholderReader, supports neither.
    enum SupportedFeatures : uint32_t { kPositions = 0x1, kTableOfContents = 0x2 };
    static constexpr unsigned kLaunchDataSize = 80;
    static constexpr unsigned kGestureSlots = 10;

    Reader(unsigned features, MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper);
    // Does no shutdown of its own. When a base destructor runs, the subclass part is already gone
    // and DoTerminate could not be reached, so Terminate has to come first, as in
    // ReaderFactory::Delete.
    virtual ~Reader() {}
    Reader(Reader const&) = delete;
    Reader& operator=(Reader const&) = delete;

    int Initialise(char const* launchData, bool keepOpen, MediaPosition const* position);
    void Terminate();
    int Open();
    int Close();
    bool IsInitialised() const { return m_initialised; }
    // Needs both flags, so a leftover m_opened counts for nothing once m_initialised is false.
    bool IsOpened() const { return m_initialised && m_opened; }
    bool IsPaused() const { return m_initialised && m_paused; }
    // Does not look at m_initialised, so it can be asked before Initialise.
    bool IsFeatureSupported(SupportedFeatures feature) const { return (m_features & feature) != 0; }
    void Pause();
    void Resume();
    int Update(Input* input);
    int Render(bool clear);
    bool GetCurrentPosition(MediaPosition& position) const;
    bool SetCurrentPosition(MediaPosition const& position);
    bool GotoPositionIndex(unsigned index);
    unsigned GetMaxPositionIndex() const { return m_initialised ? DoGetMaxPositionIndex() : 0; }
    unsigned GetNumPages() const { return m_initialised ? DoGetNumPages() : 0; }
    void GetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage, unsigned& pageCount) const;
    unsigned GetNavigationMode() const { return m_initialised ? DoGetNavigationMode() : 0; }
    unsigned GetNumCovers() const { return m_initialised ? DoGetNumCovers() : 0; }
    // Falls back to -1 where the counts fall back to 0; test for a negative result before using it
    // as an index.
    int CountCurrentCoverIndex() const { return m_initialised ? DoCountCurrentCoverIndex() : -1; }
    unsigned GetTOCNumberOfItems() const;
    bool GetTOCItemName(unsigned item, char* text, unsigned size) const;
    bool GotoTOCItem(unsigned item);
    float GetZoom() const { return m_initialised ? DoGetZoom() : 1.0f; }
    void ShowDetails() const;
    uint32_t ConvertAction(unsigned gestureId) const;

    Memory::MemoryPool* GetPool() const { return m_pool; }
    ReaderHelper* GetHelper() const { return m_helper; }
    int GetArchiveId() const { return m_archiveId; }
    char const* GetLaunchData() const { return m_launchData; }
    // The slot is not range-checked and must be below kGestureSlots.
    int GetGestureId(unsigned slot) const { return m_gestureIds[slot]; }

protected:
    virtual int DoInitialise(char const* launchData, MediaPosition const* position) = 0;
    virtual bool DoTerminate() = 0;
    virtual int DoOpen() { return ArchiveResult::kAllOk; }
    virtual void DoClose() {}
    virtual bool DoPause() { return true; }
    virtual bool DoResume() { return true; }
    virtual int DoUpdate() = 0;
    virtual int DoUpdateAnimation() { return ArchiveResult::kAllOk; }
    virtual int DoHandleInput() = 0;
    virtual int DoRender() = 0;
    // The default returns false and leaves the position untouched, so a format without positions
    // need not override it.
    virtual bool DoGetCurrentPosition(MediaPosition&) const { return false; }
    virtual bool DoSetCurrentPosition(MediaPosition const&) { return false; }
    virtual unsigned DoGetMaxPositionIndex() const = 0;
    virtual unsigned DoGetNumPages() const = 0;
    // PlaceholderReader's override writes none of the three outputs, so they need values before
    // this hook is called.
    virtual void DoGetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                              unsigned& pageCount) const = 0;
    virtual unsigned DoGetTOCNumberOfItems() const { return 0; }
    virtual bool DoGetTOCItemName(unsigned, char*, unsigned) const { return false; }
    virtual bool DoGetTOCItemPosition(unsigned, MediaPosition&) const { return false; }
    virtual void DoShowDetails() const {}
    virtual float DoGetZoom() const { return 1.0f; }
    virtual unsigned DoGetNavigationMode() const { return 0; }
    virtual unsigned DoGetNumCovers() const = 0;
    virtual int DoCountCurrentCoverIndex() const = 0;

    // For the concrete reader's DoInitialise, which must pass the guards of the wrappers.
    void SetInitialised(bool initialised) { m_initialised = initialised; }
    ReaderInput& GetInput() { return m_input; }
    // The pad the running update reads; null outside an update or when it reads none.
    Input* GetFrameInput() const { return m_frameInput; }
    TouchGestureSys& GetGestures() { return m_gestures; }
    MediaItem& GetMediaItem() { return m_mediaItem; }

private:
    void CloseArchive();
    void RegisterGestures();

    uint32_t m_features;
    // Held by reference and not owned: the media item has to outlive the reader.
    MediaItem& m_mediaItem;
    char m_launchData[kLaunchDataSize] = {};
    int m_archiveId = -1;
    // For a reader from ReaderFactory this is also the memory it sits in, which is why Delete
    // fetches the pool before running the destructor.
    Memory::MemoryPool* m_pool;
    ReaderHelper* m_helper;
    // Can only be built from a helper. Members are constructed in declaration order, so m_helper,
    // declared above, is set before this one.
    ReaderInput m_input;
    TouchGestureSys m_gestures;
    int32_t m_gestureIds[kGestureSlots];
    bool m_initialised = false;
    bool m_opened = false;
    bool m_paused = false;
    Input* m_frameInput = nullptr;
};
