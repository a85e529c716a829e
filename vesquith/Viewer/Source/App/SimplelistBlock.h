// SimplelistBlock: one 16,384-byte block file of the older library format's reading lists: a used
// byte count, then entries of a length, the name bytes and a terminator.
#pragma once

#include <cstdint>

// Names and sizes of the older list files.
struct RepositoryCommon {
    static constexpr const char* kListPathnameFormat = "%s%s/%08d.%s";
    static constexpr const char* kRepositoryIndexSubPath = "";
    static constexpr const char* kMotherlistFilenameFormat = "%08d.%s";
    static constexpr const char* kMotherlistName = "ML";
    static constexpr const char* kRecentlyAddedListName = "RA";
    static constexpr const char* kUnreadListName = "UN";
    static constexpr const char* kAllListName = "AL";
    static constexpr int ms_s32Size = 4;
    static constexpr int ms_u8Size = 1;
};

class alignas(64) SimplelistBlock {
public:
    static constexpr unsigned kBlockSize = 16384;
    static constexpr unsigned kHeaderSize = RepositoryCommon::ms_s32Size;
    static constexpr unsigned kMaxUsed = kBlockSize - kHeaderSize;
    static constexpr unsigned kPathSize = 1024;

    SimplelistBlock() { Clear(); }

    // The path of block `index` of list `kind`; false when it does not fit.
    static bool MakePath(char (&out)[kPathSize], const char* folder, const char* kind, int index);
    // Reads the whole block; 0 when the file is missing or cannot be read whole.
    unsigned Load(const char* folder, const char* kind, int index);
    // Writes the whole block on the current file server; the bytes written.
    unsigned Save(const char* folder, const char* kind, int index) const;
    void Append(const void* data, int length);

    void Clear();
    uint32_t GetUsed() const;
    void SetUsed(uint32_t used);
    const uint8_t* GetEntries() const { return m_bytes + kHeaderSize; }
    uint8_t* Bytes() { return m_bytes; }
    const uint8_t* Bytes() const { return m_bytes; }

private:
    uint8_t m_bytes[kBlockSize];
};
