// Online cache files: the write sequence, the metadata of downloaded files and reading back.
#include "App/ServerCommsSerialize.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "Os/Thread.h"
#include "SaveData/SaveDataMgr.h"

namespace {

constexpr unsigned kPollMicroseconds = 16667;
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

// The save-data manager hands back an int: the cache whose load it serves is found here.
std::atomic<ServerCommsSerialize*> g_reader{nullptr};

void PutWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}
uint32_t GetWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A URL takes its terminator padded to a multiple of 4 bytes.
unsigned PaddedUrl(size_t length) {
    return unsigned((length + 4) & ~size_t(3));
}

}  // namespace

ServerCommsSerialize::ServerCommsSerialize(ResourcePtr icon, ResourcePtr picture, const char* title,
                                           const char* subtitle, const char* detail, int flag)
    : m_icon(icon),
      m_picture(picture),
      m_title(title ? title : ""),
      m_subtitle(subtitle ? subtitle : ""),
      m_detail(detail ? detail : ""),
      m_paramFlag(flag) {}

ServerCommsSerialize::~ServerCommsSerialize() {
    Shutdown();
    ServerCommsSerialize* self = this;
    g_reader.compare_exchange_strong(self, nullptr);
}

void ServerCommsSerialize::Init() {
    std::memset(m_header, 0, sizeof m_header);
}

void ServerCommsSerialize::Shutdown() {
    for (FileData* file : {&m_country, &m_banners, &m_feeds[0], &m_feeds[1]}) *file = FileData();
}

void ServerCommsSerialize::AddCountryData(const void* data, unsigned size) {
    m_country = {data, size, ""};
}
void ServerCommsSerialize::AddBannerData(const void* data, unsigned size) {
    m_banners = {data, size, ""};
}
void ServerCommsSerialize::AddFeedData(ServerComms::FeedType feed, const void* data,
                                       unsigned size) {
    if (feed >= 0 && feed < ServerComms::kNumFeeds) m_feeds[feed] = {data, size, ""};
}
void ServerCommsSerialize::AddBinaryData(const char* url, const void* data, unsigned size) {
    m_binaryFiles.push_back({data, size, url ? url : ""});
}

uint32_t ServerCommsSerialize::GetFeedDataSize(ServerComms::FeedType feed) const {
    return feed >= 0 && feed < ServerComms::kNumFeeds ? m_header[int(kFeed0Size) + int(feed)] : 0;
}
uint32_t ServerCommsSerialize::GetBinaryFileSize(unsigned index) const {
    return index < m_binaryMeta.size() ? m_binaryMeta[index].size : 0;
}
const char* ServerCommsSerialize::GetBinaryFileUrl(unsigned index) const {
    return index < m_binaryMeta.size() ? m_binaryMeta[index].url.c_str() : nullptr;
}

bool ServerCommsSerialize::VerifyHeader(const uint32_t header[6], unsigned loadedSize) {
    return loadedSize >= kHeaderSize && header[kVersion] == kSaveFileVersion;
}

bool ServerCommsSerialize::WaitForSaveSys() const {
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!saveData) return false;
    const auto end = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (!saveData->IsReady() && std::chrono::steady_clock::now() < end)
        Thread::Delay(kPollMicroseconds);
    return true;
}

bool ServerCommsSerialize::WriteVariableSizeFile(const char* name, const void* data,
                                                 unsigned size) {
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!WaitForSaveSys()) return false;
    if (!saveData->RequestSave(3, kSduUser, name, data, int32_t(size), CbSaveComplete, 0))
        return false;
    WaitForSaveSys();
    return saveData->GetResult() == 0;
}

unsigned ServerCommsSerialize::BinaryMetadataSize() const {
    unsigned size = 8;
    for (const FileData& file : m_binaryFiles) size += 4 + PaddedUrl(file.name.size());
    return size;
}

unsigned ServerCommsSerialize::WriteBinaryFiles() {
    const unsigned size = BinaryMetadataSize();
    // Zeroed, so that the padding and the tail after failed files are defined.
    std::vector<uint8_t> meta(size, 0);
    unsigned at = 8, count = 0;
    for (const FileData& file : m_binaryFiles) {
        char name[32];
        std::snprintf(name, sizeof name, kBinaryFileName, int(count));
        if (!WriteVariableSizeFile(name, file.data, file.size)) continue;
        PutWord(&meta[at], file.size);
        std::memcpy(&meta[at + 4], file.name.data(), file.name.size());
        at += 4 + PaddedUrl(file.name.size());
        ++count;
    }
    PutWord(&meta[0], kSaveFileVersion);
    PutWord(&meta[4], count);
    WriteVariableSizeFile(kBinMetaFileName, meta.data(), size);
    return size;
}

int ServerCommsSerialize::Write() {
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!WaitForSaveSys()) return -1;
    saveData->SetSysFile(SaveDataMgr::kIcon0, m_icon);
    saveData->SetSysFile(SaveDataMgr::kPic1, m_picture);
    saveData->SetSysFileParamInfo(m_title.c_str(), m_subtitle.c_str(), m_detail.c_str(),
                                  m_paramFlag);
    // The first header says version 0: a sequence cut before its end leaves no valid cache.
    m_header[kVersion] = 0;
    uint8_t header[kHeaderSize];
    for (int i = 0; i < 6; ++i) PutWord(header + 4 * i, m_header[i]);
    if (!saveData->RequestSave(0, kSduUser, kHeaderFileName, header, kHeaderSize, CbSaveComplete,
                               0))
        return -1;
    WaitForSaveSys();

    const struct {
        FileData* file;
        const char* name;
        HeaderWord word;
    } texts[] = {{&m_country, kCountryFileName, kCountrySize},
                 {&m_banners, kBannerFileName, kBannerSize},
                 {&m_feeds[0], "FEED0", kFeed0Size},
                 {&m_feeds[1], "FEED1", kFeed1Size}};
    for (const auto& text : texts) {
        const bool present = text.file->data && text.file->size;
        if (present) WriteVariableSizeFile(text.name, text.file->data, text.file->size);
        m_header[text.word] = present ? text.file->size : 0;
    }
    m_header[kBinMetaSize] = WriteBinaryFiles();
    m_header[kVersion] = kSaveFileVersion;
    for (int i = 0; i < 6; ++i) PutWord(header + 4 * i, m_header[i]);
    WriteVariableSizeFile(kHeaderFileName, header, kHeaderSize);
    return saveData->GetResult();
}

void ServerCommsSerialize::CbReadComplete(int size, int) {
    if (ServerCommsSerialize* self = g_reader) self->m_lastReadSize = uint32_t(size > 0 ? size : 0);
}

bool ServerCommsSerialize::LoadFile(const char* name, void* buffer, unsigned size) {
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    m_lastReadSize = 0;
    if (!WaitForSaveSys()) return false;
    g_reader = this;
    if (!saveData->RequestLoad(3, kSduUser, name, buffer, int32_t(size), CbReadComplete, 0))
        return false;
    WaitForSaveSys();
    return saveData->GetResult() == 0 && m_lastReadSize == size;
}

bool ServerCommsSerialize::Read() {
    Init();
    uint8_t header[kHeaderSize];
    if (!LoadFile(kHeaderFileName, header, kHeaderSize)) return false;
    for (int i = 0; i < 6; ++i) m_header[i] = GetWord(header + 4 * i);
    if (!VerifyHeader(m_header, kHeaderSize)) {
        Init();
        return false;
    }
    if (m_header[kBinMetaSize] == 0) return true;
    std::vector<uint8_t> meta(m_header[kBinMetaSize]);
    if (!LoadFile(kBinMetaFileName, meta.data(), unsigned(meta.size()))) return false;
    ProcessBinaryMetadata(meta.data(), unsigned(meta.size()));
    return true;
}

void ServerCommsSerialize::ProcessBinaryMetadata(const uint8_t* data, unsigned size) {
    m_binaryMeta.clear();
    if (!data || size < 8 || GetWord(data) != kSaveFileVersion) return;
    const uint32_t count = GetWord(data + 4);
    for (unsigned at = 8; at + 4 <= size && m_binaryMeta.size() < count;) {
        const uint32_t fileSize = GetWord(data + at);
        const uint8_t* url = data + at + 4;
        // The URL must end inside the data.
        const void* end = std::memchr(url, 0, size - (at + 4));
        if (!end) break;
        const size_t length = static_cast<const uint8_t*>(end) - url;
        m_binaryMeta.push_back({fileSize, std::string(reinterpret_cast<const char*>(url), length)});
        at += 4 + PaddedUrl(length);
    }
    if (m_binaryMeta.size() != count) m_binaryMeta.clear();
}

bool ServerCommsSerialize::ReadCountryData(void* buffer, unsigned size) {
    return m_header[kCountrySize] != 0 && LoadFile(kCountryFileName, buffer, size);
}
bool ServerCommsSerialize::ReadBannerData(void* buffer, unsigned size) {
    return m_header[kBannerSize] != 0 && LoadFile(kBannerFileName, buffer, size);
}
bool ServerCommsSerialize::ReadFeedData(ServerComms::FeedType feed, void* buffer, unsigned size) {
    if (GetFeedDataSize(feed) == 0) return false;
    char name[32];
    std::snprintf(name, sizeof name, kFeedFileName, int(feed));
    return LoadFile(name, buffer, size);
}
bool ServerCommsSerialize::ReadBinaryData(unsigned index, void* buffer, unsigned size) {
    if (index >= m_binaryMeta.size()) return false;
    char name[32];
    std::snprintf(name, sizeof name, kBinaryFileName, int(index));
    return LoadFile(name, buffer, size);
}
