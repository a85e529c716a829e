// The online service client: on its worker "ServerComms" it fetches the country list, the
// banner list and two feeds from "host0:network/", serves a queue of file downloads with a
// cache of what it fetched, and writes all of it into the save-data cache on request.
#pragma once

#include <kiv/types.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "App/NetworkXmlParser.h"
#include "Fp/FwSingleton.h"
#include "Resources/Resource.h"

class ServerCommsSerialize;

class FileDownloadListener {
public:
    virtual ~FileDownloadListener() = default;
    // Null data and size 0 when the fetch failed.
    virtual void OnDownloadComplete(uintptr_t user, const uint8_t* data, unsigned size) = 0;
};

class ServerComms : public FwSingleton<ServerComms> {
public:
    enum ThreadState : int32_t {
        kStateInvalid = -1,
        kStateIdle = 0,
        kStateInit = 1,
        kStateSave = 2,
        kStateExit = 4,
    };
    enum FeedType : int32_t { kFeedWhatsNew = 0, kFeedTopSellers = 1, kNumFeeds = 2 };
    enum FileType : int32_t { kCountries = 0, kBanners, kRelated, kTopSellers, kWhatsNew };
    // Data states of a fetched text: 0 not fetched, 2 fetched now, 4 not available.
    enum DataState : int32_t {
        kDataNone = 0,
        kDataCached = 1,
        kDataFetched = 2,
        kDataUnavailable = 4
    };
    static constexpr const char* kFileNames[] = {"countries.xml", "banners.xml", "related.xml",
                                                 "topsellers.xml", "whatsnew.xml"};
    static constexpr const char* kFolder = "host0:network/";
    static constexpr unsigned kMaxFileSize = 0x200000;
    static constexpr unsigned kUrlPrefixOffset = 7;

    struct CacheXml {
        int32_t state = kDataNone;
        uint32_t size = 0;
        char* data = nullptr;  // owned, terminated
    };
    struct FileData {
        uint8_t* data = nullptr;
        uint8_t* copy = nullptr;
        uint32_t size = 0;
        uint32_t key = 0;  // the plain CRC-32 of the URL
        std::string url;
        FileDownloadListener* listener = nullptr;
        uintptr_t userData = 0;
    };

    ServerComms();
    ~ServerComms();
    ServerComms(const ServerComms&) = delete;
    ServerComms& operator=(const ServerComms&) = delete;

    void SetSduData(ResourcePtr icon, ResourcePtr picture, const char* title, const char* subtitle,
                    const char* detail, int flag);
    bool Init();
    // The worker's steps on the caller's thread, for a client without the worker (a check
    // that writes the network folder itself): the fetch Init starts, and the queued downloads.
    // Both do nothing once Init has started the worker.
    void FetchOnCallersThread();
    void ServeDownloadsOnCallersThread();
    int32_t GetBannerState() const;
    int32_t GetFeedState(FeedType feed) const;
    unsigned GetBannersXml(char* buffer, unsigned size) const;
    unsigned GetFeedXml(FeedType feed, char* buffer, unsigned size) const;
    void QueueDownload(const char* url, FileDownloadListener* listener, uintptr_t userData);
    const uint8_t* GetFile(const char* url, unsigned& size) const;
    bool SaveCache();
    bool IsSaveRequested() const { return m_saveRequested; }
    void DeSerialize() {}
    void Shutdown() {}
    static const char* GetStateName(int32_t state);
    static TwoCharCode GetSysCountryCode() { return TwoCharCode::From("gb"); }
    static TwoCharCode GetSysLangCode() { return TwoCharCode::From("en"); }

    int32_t GetState() const { return m_state; }
    const char* GetUrl() const { return ms_url; }
    const std::string& GetCountryName() const { return m_countryName; }
    const TwoCharCode& GetCountryCode() const { return m_countryCode; }
    ServerCommsSerialize* GetSerialize() const { return m_serialize.get(); }

    // The last component of a download URL, the only part ever read from the network folder;
    // empty when it has characters other than [A-Za-z0-9._-] or starts with '.'.
    static std::string DownloadName(const char* url);
    // Reads a file of the network folder whole (below 2 MiB); null on failure.
    static char* FetchFile(const char* name, unsigned& size);
    void UpdateCountryData(const CountryList& countries);

private:
    static int ThreadEntry(void* self);
    void ThreadRun();
    void SetState(int32_t state);
    // The fetch of the lists and feeds, then the idle state.
    void RunInit();
    void FetchFromServer();
    void FetchInto(FileType file, CacheXml& cache);
    void ProcessPendingDownloads();
    void Serialize();
    std::vector<FileData>::const_iterator FindFile(uint32_t key, const std::string& url) const;

    std::atomic<int32_t> m_state{kStateInvalid};
    std::atomic<int32_t> m_previousState{kStateInvalid};
    KivUID m_thread = -1;
    std::string m_countryName;
    std::string m_languageName;
    std::string m_subdomain;
    TwoCharCode m_countryCode;
    TwoCharCode m_languageCode;
    CacheXml m_countries;
    CacheXml m_banners;
    CacheXml m_feeds[kNumFeeds];
    std::unique_ptr<ServerCommsSerialize> m_serialize;
    std::list<FileData> m_pending;
    std::vector<FileData> m_files;  // sorted by key
    KivUID m_lock = -1;
    std::atomic<bool> m_saveRequested{false};
    static char ms_url[47];
};
