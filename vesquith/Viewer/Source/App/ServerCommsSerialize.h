// The online cache in save data under "NETW": "HEADER" with the sizes, the fetched texts, the
// downloaded files "BIN%i" and "BINMETA" that names them. Runs on the online client's worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "App/ServerComms.h"
#include "Resources/Resource.h"

// Carries a cache to and from save data, both ways around one header of six words. For a save, the
// Add calls hand in blocks that stay in the client's memory and Write stores them. For a load, the
// size getters answer from the header and the metadata list, so a caller can size its buffer
// before it asks the matching Read method to fill it. Until something fills the header its words
// are zero, so the getters that read it directly answer 0.
class ServerCommsSerialize {
public:
    static constexpr const char* kSduUser = "NETW";
    static constexpr uint32_t kSaveFileVersion = 1;
    static constexpr const char* kHeaderFileName = "HEADER";
    static constexpr const char* kCountryFileName = "COUNTRY";
    static constexpr const char* kBannerFileName = "BANNERS";
    static constexpr const char* kFeedFileName = "FEED%i";
    static constexpr const char* kBinMetaFileName = "BINMETA";
    static constexpr const char* kBinaryFileName = "BIN%i";
    // Six words of 4 bytes, 6 * 4 = 24. It has to change together with HeaderWord, m_header and
    // the array VerifyHeader takes.
    static constexpr unsigned kHeaderSize = 24;
    // Indexes into m_header, counted up from 0, so kBinMetaSize is word 5. A word inserted in the
    // middle would shift the meaning of the ones after it in data already saved.
    enum HeaderWord {
        kVersion = 0,
        kCountrySize,
        kBannerSize,
        kFeed0Size,
        kFeed1Size,
        kBinMetaSize
    };

    // Holds a pointer and not a copy, so the memory has to stay valid and unchanged for as long as
    // a save may still read it.
    struct FileData {
        const void* data = nullptr;  // owned by the client
        uint32_t size = 0;
        std::string name;
    };
    // The size has no initialiser; set it before the entry is read.
    struct BinaryFileMetaData {
        uint32_t size;
        std::string url;
    };

    ServerCommsSerialize(ResourcePtr icon, ResourcePtr picture, const char* title,
                         const char* subtitle, const char* detail, int flag);
    ~ServerCommsSerialize();
    ServerCommsSerialize(const ServerCommsSerialize&) = delete;
    ServerCommsSerialize& operator=(const ServerCommsSerialize&) = delete;

    void Init();
    void AddCountryData(const void* data, unsigned size);
    void AddBannerData(const void* data, unsigned size);
    void AddFeedData(ServerComms::FeedType feed, const void* data, unsigned size);
    void AddBinaryData(const char* url, const void* data, unsigned size);
    // 0 when the last save succeeded, another result code otherwise; -1 when the first
    // request was refused.
    int Write();
    bool Read();
    void ProcessBinaryMetadata(const uint8_t* data, unsigned size);
    bool ReadCountryData(void* buffer, unsigned size);
    bool ReadBannerData(void* buffer, unsigned size);
    bool ReadFeedData(ServerComms::FeedType feed, void* buffer, unsigned size);
    bool ReadBinaryData(unsigned index, void* buffer, unsigned size);

    uint32_t GetCountryDataSize() const { return m_header[kCountrySize]; }
    uint32_t GetBannerDataSize() const { return m_header[kBannerSize]; }
    uint32_t GetFeedDataSize(ServerComms::FeedType feed) const;
    // Counts the metadata entries; m_binaryFiles is not consulted here.
    unsigned GetNumBinaryFiles() const { return unsigned(m_binaryMeta.size()); }
    uint32_t GetBinaryDataSize(unsigned index) const { return GetBinaryFileSize(index); }
    uint32_t GetBinaryFileSize(unsigned index) const;
    const char* GetBinaryFileUrl(unsigned index) const;
    // The array parameter is a plain pointer to the compiler, so the caller must see to it that
    // six words are there.
    static bool VerifyHeader(const uint32_t header[6], unsigned loadedSize);
    void Shutdown();
    // The size "BINMETA" takes for the files handed in.
    unsigned BinaryMetadataSize() const;

private:
    bool WaitForSaveSys() const;
    bool WriteVariableSizeFile(const char* name, const void* data, unsigned size);
    bool LoadFile(const char* name, void* buffer, unsigned size);
    unsigned WriteBinaryFiles();
    static void CbReadComplete(int size, int);
    static void CbSaveComplete(bool, int) {}

    uint32_t m_header[6] = {};
    FileData m_country;
    FileData m_banners;
    FileData m_feeds[ServerComms::kNumFeeds];
    std::vector<BinaryFileMetaData> m_binaryMeta;
    std::vector<FileData> m_binaryFiles;
    // Atomic, so one thread can store the size while another polls it without a lock.
    std::atomic<uint32_t> m_lastReadSize{0};
    ResourcePtr m_icon;
    ResourcePtr m_picture;
    std::string m_title;
    std::string m_subtitle;
    std::string m_detail;
    int m_paramFlag;
};
