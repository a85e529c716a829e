// ReaderFactory: the reader for an archive's content format, made in and returned to the
// reader's pool; BKSFReader and XMDFReader, the two formats without a working reader.
#pragma once

#include "Archive/ArchiveResult.h"
#include "Comic/Reader.h"

class ReaderFactory {
public:
    // -7 without a pool or helper; -4 for a format without a reader or a full pool.
    static Reader* Create(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper,
                          ArchiveResult::ErrorConstants& error);
    // Terminates, destroys and frees the reader; the caller's pointer becomes null.
    static void Delete(Reader*& reader);
};

// A reader that shows nothing: the formats known by name only.
class PlaceholderReader : public Reader {
public:
    PlaceholderReader(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper)
        : Reader(0, item, pool, helper) {}

protected:
    int DoInitialise(char const*, MediaPosition const*) override { return 0; }
    bool DoTerminate() override { return true; }
    int DoUpdate() override { return 0; }
    int DoHandleInput() override { return 0; }
    int DoRender() override { return 0; }
    unsigned DoGetMaxPositionIndex() const override { return 0; }
    unsigned DoGetNumPages() const override { return 0; }
    void DoGetCurrentPositionPageInfo(bool&, unsigned&, unsigned&) const override {}
    unsigned DoGetNumCovers() const override { return 0; }
    int DoCountCurrentCoverIndex() const override { return -1; }
};

class BKSFReader : public PlaceholderReader {
public:
    using PlaceholderReader::PlaceholderReader;
};

class XMDFReader : public PlaceholderReader {
public:
    using PlaceholderReader::PlaceholderReader;

protected:
    bool DoGetCurrentPosition(MediaPosition&) const override { return false; }
    bool DoSetCurrentPosition(MediaPosition const&) override { return false; }
};
