// ComicPreviewer: what the bookmark screen asks of a low-resolution picture of one reading
// position of an archive, drawn without opening a reader on it.
#pragma once

#include "Archive/ArchiveManager.h"

class ComicPreviewer {
public:
    enum State : int32_t { None = 0, Invalid = 1, Loading = 2, Ready = 3 };

    virtual ~ComicPreviewer() {}
    virtual void SetPreviewPosition(int x, int y, int width, int height) = 0;
    virtual void SetScissorRegionOffset(int offset) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsInvalid() const = 0;
    virtual void Render() = 0;
    virtual void Reset(bool resetPool) = 0;
    virtual int GetPositionIndex() const = 0;
    virtual void Invalidate() = 0;
    virtual void Close() = 0;
    // The archive at `path`, its binary read where the reader reads it for `launchData`.
    virtual bool Initialize(int fileServerType, char const* path, char const* launchData,
                            unsigned value, ArchiveManager::Priority priority) = 0;
    virtual bool Load(int position, bool wait) = 0;
};
