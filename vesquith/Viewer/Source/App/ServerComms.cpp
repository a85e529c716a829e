// Online client: the worker's states, fetches from the network folder, the country choice,
// the download queue with its file cache, and the save of the cache.
#include "App/ServerComms.h"

#include <algorithm>
#include <cstring>

#include "App/ServerCommsSerialize.h"
#include "Fp/FwCrc.h"
#include "Fp/FwMem.h"
#include "Os/Fs.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"

// The service's reader path; "##" takes the chosen country's subdomain.
char ServerComms::ms_url[47] = "http://##.store.example/online/reader/";

namespace {

class Locked {
public:
    explicit Locked(KivUID mutex) : m_mutex(mutex) { Mutex::Lock(m_mutex); }
    ~Locked() { Mutex::Unlock(m_mutex); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    KivUID m_mutex;
};

constexpr unsigned kIdleSleepMicroseconds = 100000;

void FreeCache(ServerComms::CacheXml& cache) {
    if (cache.data) FwMem::CallFreeCallback(cache.data);
    cache.data = nullptr;
    cache.size = 0;
}

// Keeps the held text when the new one is the same; otherwise takes the new one.
void StoreFetched(ServerComms::CacheXml& cache, char* data, unsigned size) {
    if (!data) return;
    if (cache.data && cache.size == size && std::memcmp(cache.data, data, size) == 0) {
        FwMem::CallFreeCallback(data);
        return;
    }
    FreeCache(cache);
    cache.data = data;
    cache.size = size;
    cache.state = ServerComms::kDataFetched;
}

unsigned CopyText(const ServerComms::CacheXml& cache, char* buffer, unsigned size) {
    if (!cache.data) return 0;
    if (buffer) std::memcpy(buffer, cache.data, std::min(size, cache.size));
    return cache.size;
}

}  // namespace

ServerComms::ServerComms() {
    m_lock = Mutex::Create("ServerComms::PublicInterfaceLock", 2);
}

ServerComms::~ServerComms() {
    // The worker may be writing the cache: it ends before the cache goes.
    if (Thread::IsValidHandle(m_thread)) {
        SetState(kStateExit);
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    m_serialize.reset();
    for (CacheXml* cache : {&m_countries, &m_banners, &m_feeds[0], &m_feeds[1]}) FreeCache(*cache);
    for (FileData& file : m_files) {
        FwMem::CallFreeCallback(file.data);
        FwMem::CallFreeCallback(file.copy);
    }
    if (Mutex::IsValidHandle(m_lock)) Mutex::Delete(m_lock);
}

void ServerComms::SetState(int32_t state) {
    m_previousState = m_state.exchange(state);
}

void ServerComms::SetSduData(ResourcePtr icon, ResourcePtr picture, const char* title,
                             const char* subtitle, const char* detail, int flag) {
    m_serialize =
        std::make_unique<ServerCommsSerialize>(icon, picture, title, subtitle, detail, flag);
}

bool ServerComms::Init() {
    SetState(kStateInit);
    m_thread = Thread::Spawn("ServerComms", ThreadEntry, Thread::GetUserHighestPriority() + 32,
                             10240, this, 0);
    return Thread::IsValidHandle(m_thread);
}

int32_t ServerComms::GetBannerState() const {
    Locked lock(m_lock);
    return m_banners.state;
}

int32_t ServerComms::GetFeedState(FeedType feed) const {
    if (feed < 0 || feed >= kNumFeeds) return kDataNone;
    Locked lock(m_lock);
    return m_feeds[feed].state;
}

unsigned ServerComms::GetBannersXml(char* buffer, unsigned size) const {
    Locked lock(m_lock);
    return CopyText(m_banners, buffer, size);
}

unsigned ServerComms::GetFeedXml(FeedType feed, char* buffer, unsigned size) const {
    if (feed < 0 || feed >= kNumFeeds) return 0;
    Locked lock(m_lock);
    return CopyText(m_feeds[feed], buffer, size);
}

void ServerComms::QueueDownload(const char* url, FileDownloadListener* listener,
                                uintptr_t userData) {
    if (!url) return;
    FileData entry;
    entry.key = FwCrc32String(url);
    entry.url = url;
    entry.listener = listener;
    entry.userData = userData;
    Locked lock(m_lock);
    m_pending.push_back(std::move(entry));
}

std::vector<ServerComms::FileData>::const_iterator ServerComms::FindFile(
    uint32_t key, const std::string& url) const {
    auto it = std::lower_bound(m_files.begin(), m_files.end(), key,
                               [](const FileData& f, uint32_t k) { return f.key < k; });
    for (; it != m_files.end() && it->key == key; ++it)
        if (it->url == url) return it;
    return m_files.end();
}

const uint8_t* ServerComms::GetFile(const char* url, unsigned& size) const {
    size = 0;
    if (!url) return nullptr;
    Locked lock(m_lock);
    auto it = FindFile(FwCrc32String(url), url);
    if (it == m_files.end()) return nullptr;
    size = it->size;
    return it->data;
}

bool ServerComms::SaveCache() {
    int32_t idle = kStateIdle;
    if (!m_state.compare_exchange_strong(idle, kStateSave)) return false;
    m_previousState = kStateIdle;
    m_saveRequested = true;
    return true;
}

const char* ServerComms::GetStateName(int32_t state) {
    switch (state) {
        case kStateInvalid:
            return "kStateInvalid";
        case kStateIdle:
            return "kStateIdle";
        case kStateInit:
            return "kStateInit";
        case kStateSave:
            return "kStateSave";
        case kStateExit:
            return "kStateExit";
        default:
            return "<unknown>";
    }
}

std::string ServerComms::DownloadName(const char* url) {
    if (!url) return "";
    const char* slash = std::strrchr(url, '/');
    const std::string name = slash ? slash + 1 : url;
    if (name.empty() || name[0] == '.') return "";
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return "";
    return name;
}

char* ServerComms::FetchFile(const char* name, unsigned& size) {
    size = 0;
    const std::string path = std::string(kFolder) + name;
    Fs::FileStat stat{};
    if (!Fs::GetFileStat(path.c_str(), stat) || !(stat.mode & Fs::kModeRead) ||
        stat.size >= kMaxFileSize)
        return nullptr;
    int handle = Fs::Open(path.c_str(), Fs::kRead);
    if (!Fs::IsValidHandle(handle)) return nullptr;
    char* buffer =
        static_cast<char*>(FwMem::CallAllocCallback(stat.size + 1, 16, __FILE__, __LINE__));
    unsigned read = 0;
    const bool whole = buffer && Fs::Read(handle, buffer, stat.size, read) && read == stat.size;
    Fs::Close(handle);
    if (!whole) {
        if (buffer) FwMem::CallFreeCallback(buffer);
        return nullptr;
    }
    buffer[stat.size] = '\0';
    size = stat.size;
    return buffer;
}

void ServerComms::UpdateCountryData(const CountryList& countries) {
    m_countryCode = TwoCharCode::kNull;
    m_languageCode = TwoCharCode::kNull;
    const TwoCharCode country = GetSysCountryCode(), language = GetSysLangCode();
    if (country == TwoCharCode::kNull || language == TwoCharCode::kNull) return;
    for (const CountryData& entry : countries) {
        if (entry.code != country || entry.langCode != language) continue;
        m_countryName = entry.name;
        m_languageName = entry.langName;
        m_subdomain = entry.subdomain;
        m_countryCode = entry.code;
        m_languageCode = entry.langCode;
        for (size_t i = 0; i < 2 && i < m_subdomain.size(); ++i)
            ms_url[kUrlPrefixOffset + i] = m_subdomain[i];
        return;
    }
    ms_url[0] = '\0';
}

int ServerComms::ThreadEntry(void* self) {
    static_cast<ServerComms*>(self)->ThreadRun();
    return 0;
}

void ServerComms::ThreadRun() {
    for (;;) {
        switch (m_state.load()) {
            case kStateInit:
                RunInit();
                break;
            case kStateIdle:
                ProcessPendingDownloads();
                Thread::Delay(kIdleSleepMicroseconds);
                break;
            case kStateSave: {
                Serialize();
                int32_t save = kStateSave;
                if (m_state.compare_exchange_strong(save, kStateIdle)) m_previousState = kStateSave;
                m_saveRequested = false;
                break;
            }
            case kStateExit:
                m_saveRequested = false;
                return;
            default:
                Thread::Delay(kIdleSleepMicroseconds);
                break;
        }
    }
}

void ServerComms::RunInit() {
    if (m_serialize) m_serialize->Init();
    FetchFromServer();
    {
        Locked lock(m_lock);
        for (CacheXml* cache : {&m_countries, &m_banners, &m_feeds[0], &m_feeds[1]})
            if (!cache->data) cache->state = kDataUnavailable;
    }
    int32_t init = kStateInit;
    m_state.compare_exchange_strong(init, kStateIdle);
}

void ServerComms::FetchOnCallersThread() {
    if (Thread::IsValidHandle(m_thread)) return;
    SetState(kStateInit);
    RunInit();
}

void ServerComms::ServeDownloadsOnCallersThread() {
    if (!Thread::IsValidHandle(m_thread)) ProcessPendingDownloads();
}

void ServerComms::FetchInto(FileType file, CacheXml& cache) {
    unsigned size = 0;
    char* data = FetchFile(kFileNames[file], size);
    Locked lock(m_lock);
    StoreFetched(cache, data, size);
}

void ServerComms::FetchFromServer() {
    unsigned size = 0;
    if (char* data = FetchFile(kFileNames[kCountries], size)) {
        CountryList countries;
        if (NetworkXmlParser::ParseCountries(data, size, countries)) {
            UpdateCountryData(countries);
            Locked lock(m_lock);
            FreeCache(m_countries);
            m_countries.data = data;
            m_countries.size = size;
            m_countries.state = kDataFetched;
        } else {
            FwMem::CallFreeCallback(data);
        }
    }
    FetchInto(kBanners, m_banners);
    if (m_state == kStateExit) return;
    FetchInto(kWhatsNew, m_feeds[kFeedWhatsNew]);
    if (m_state == kStateExit) return;
    FetchInto(kTopSellers, m_feeds[kFeedTopSellers]);
}

void ServerComms::ProcessPendingDownloads() {
    while (m_state == kStateIdle) {
        FileData entry;
        bool found = false;
        {
            Locked lock(m_lock);
            if (m_pending.empty()) return;
            entry = std::move(m_pending.front());
            m_pending.pop_front();
            auto it = FindFile(entry.key, entry.url);
            if (it != m_files.end()) {
                auto& stored = m_files[size_t(it - m_files.begin())];
                entry.data = stored.data;
                entry.size = stored.size;
                stored.listener = entry.listener;
                stored.userData = entry.userData;
                found = true;
            }
        }
        if (!found) {
            // Only a plain file name of the URL is read, and only from the network folder.
            const std::string name = DownloadName(entry.url.c_str());
            unsigned size = 0;
            char* data = name.empty() ? nullptr : FetchFile(name.c_str(), size);
            if (data) {
                auto* copy = static_cast<uint8_t*>(
                    FwMem::CallAllocCallback(size + 1, 16, __FILE__, __LINE__));
                if (copy) std::memcpy(copy, data, size);
                FileData stored = entry;
                stored.data = reinterpret_cast<uint8_t*>(data);
                stored.copy = copy;
                stored.size = size;
                entry.data = stored.data;
                entry.size = size;
                Locked lock(m_lock);
                auto at = std::upper_bound(m_files.begin(), m_files.end(), stored.key,
                                           [](uint32_t k, const FileData& f) { return k < f.key; });
                m_files.insert(at, std::move(stored));
            }
        }
        if (entry.listener)
            entry.listener->OnDownloadComplete(entry.userData, entry.data, entry.size);
    }
}

void ServerComms::Serialize() {
    if (!m_serialize) return;
    uint64_t total = 0;
    {
        Locked lock(m_lock);
        // Only texts in the cached state are written; fetched ones are not.
        if (m_countries.data && m_countries.state == kDataCached) {
            m_serialize->AddCountryData(m_countries.data, m_countries.size);
            total += m_countries.size;
        }
        if (m_banners.data && m_banners.state == kDataCached) {
            m_serialize->AddBannerData(m_banners.data, m_banners.size);
            total += m_banners.size;
        }
        for (int feed = 0; feed < kNumFeeds; ++feed)
            if (m_feeds[feed].data && m_feeds[feed].state == kDataCached) {
                m_serialize->AddFeedData(FeedType(feed), m_feeds[feed].data, m_feeds[feed].size);
                total += m_feeds[feed].size;
            }
        for (const FileData& file : m_files)
            if (file.copy) {
                m_serialize->AddBinaryData(file.url.c_str(), file.copy, file.size);
                total += file.size;
            }
    }
    if (total > 0) m_serialize->Write();
}
