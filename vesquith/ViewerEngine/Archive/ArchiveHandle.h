// ArchiveInfo and ArchiveHandle: one registered archive (a packed archive file or image, or a
// book container), its description, its streamer and the packed archive mounted on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Archive/LodexHandle.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"

namespace Memory {
class MemoryPool;
}

// Copied whole into the reader's media database: the layout is fixed at 40 bytes.
struct ArchiveInfo {
    // RetrieveMnbInfo stores the book parser's format number unchanged, so these values must agree
    // with the parser's.
    enum ArchiveFormat {
        kFormatNone = -1,
        kFormatBookSurfing = 0,
        kFormatComic = 1,
        kFormatXmdf = 2
    };
    // RetrieveInfo moves a packed archive between the first two types, depending on whether it
    // finds the content file. kTypeUnknown is what makes a handle invalid.
    enum Type { kTypeLodex = 0, kTypeLodexWithContent = 1, kTypeBook = 2, kTypeUnknown = 3 };

    ArchiveInfo() { Reset(); }
    void Reset();

    uint32_t m_size;
    int32_t m_type;
    int32_t m_format;
    uint8_t m_hasContent;
    uint8_t m_reserved;
    // Spelled out so that the layout does not rest on hidden padding: three 4-byte fields, two
    // flags and these 2 bytes make 16, and six more 4-byte fields make 40.
    uint8_t m_padding[2];
    uint32_t m_metadataSize;
    uint32_t m_coversSize;
    uint32_t m_contentSize;
    uint32_t m_metadataOffset;
    uint32_t m_coversOffset;
    uint32_t m_contentOffset;
};
static_assert(sizeof(ArchiveInfo) == 40, "ArchiveInfo is stored");
static_assert(offsetof(ArchiveInfo, m_metadataSize) == 16, "ArchiveInfo is stored");
static_assert(offsetof(ArchiveInfo, m_contentOffset) == 36, "ArchiveInfo is stored");

// Passes through three states: initialised once it has a path or image, valid once the type is
// known, open while its streamer is. m_streamer points at one of the object's own two streamers,
// which a plain copy would leave pointing into the other object; hence no copying.
class ArchiveHandle {
public:
    // Counts the terminating zero, so 1,023 characters fit.
    static constexpr unsigned kPathSize = 1024;
    // The server type recorded for an image in memory; such a handle reads through the memory
    // streamer and not through a file server.
    static constexpr FileServerStack::FileServerType kMemoryServer = 3;

    ArchiveHandle() = default;
    ~ArchiveHandle() { Reset(); }
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;

    // Each resets first and returns an ArchiveResult code; a path over 1,023 characters is -7.
    int Initialise(FileServerStack::FileServerType type, char const* path, Memory::MemoryPool* pool,
                   bool open);
    int Initialise(char const* name, char* image, unsigned int size, Memory::MemoryPool* pool,
                   bool open);
    // A second handle on the same archive (nothing is read).
    int Initialise(ArchiveHandle const& other, Memory::MemoryPool* pool, bool open);
    // Replaces the description without reading the archive. The next Open takes its type, format
    // and offsets from it.
    void SetArchiveInfo(ArchiveInfo const& info) { m_info = info; }

    int Open(bool content);
    void Close();
    void CloseStreamer();
    void SetupStreamer(bool content);
    int OpenStreamer();
    int SetupLodexHandle(bool content);
    int SetPostInitState(bool open);
    void Reset();

    bool IsInitialised() const { return m_image || m_path[0]; }
    // m_streamer is never null: it starts at the file streamer, and Reset and SetupStreamer only
    // switch it between the two members.
    bool IsOpen() const { return m_streamer->IsOpen(); }
    bool IsValid() const { return m_info.m_type != ArchiveInfo::kTypeUnknown; }
    // Points into the handle, so a later Initialise, Reset or SetArchiveInfo changes what the
    // caller sees.
    ArchiveInfo const* GetArchiveInfo() const { return IsValid() ? &m_info : nullptr; }
    int GetType() const { return m_info.m_type; }
    int GetFormat() const { return IsValid() ? m_info.m_format : -1; }
    unsigned GetSize() const { return IsValid() ? m_info.m_size : 0; }
    bool HasContent() const { return IsValid() && m_info.m_hasContent; }
    unsigned GetMetadataSize() const { return IsValid() ? m_info.m_metadataSize : 0; }
    unsigned GetMetadataOffset() const { return IsValid() ? m_info.m_metadataOffset : 0; }
    unsigned GetCoverSize() const { return IsValid() ? m_info.m_coversSize : 0; }
    unsigned GetCoverOffset() const { return IsValid() ? m_info.m_coversOffset : 0; }
    unsigned GetContentSize() const { return IsValid() ? m_info.m_contentSize : 0; }
    unsigned GetContentOffset() const { return IsValid() ? m_info.m_contentOffset : 0; }
    IStreamer* GetStreamer() const { return IsOpen() ? m_streamer : nullptr; }
    // The mount can outlast the streamer it reads through, so it is given out only while that
    // streamer is open.
    LodexHandle GetLodexHandle() const { return IsOpen() ? m_lodex : LodexHandle(); }
    char const* GetPath() const { return m_path; }
    FileServerStack::FileServerType GetFileServerType() const { return m_serverType; }

private:
    int Finish(bool open);
    void RetrieveArchiveType();
    int RetrieveInfo();
    int RetrieveMnbInfo();

    char m_path[kPathSize] = {};
    FileServerStack::FileServerType m_serverType = -1;
    char* m_image = nullptr;
    ArchiveInfo m_info;
    FsStreamer m_fileStreamer;
    MemoryStreamer m_memoryStreamer;
    IStreamer* m_streamer = &m_fileStreamer;
    LodexHandle m_lodex;
    // Handed on with each mount request; the handle itself neither allocates from it nor frees it.
    Memory::MemoryPool* m_pool = nullptr;
};
