// Banner manager: states, the online banner list and copies of its banners.
#include "App/BannerManager.h"

#include <algorithm>
#include <vector>

#include "App/NetworkImageLoader.h"
#include "App/ServerComms.h"
#include "Os/Mutex.h"

// Turns the online client's banner state into a state of its own and its banner XML into a
// rating-filtered list. Update has to be called repeatedly: it polls while waiting or without
// banners and stops once a list is ready. The mutex guards the list, from which readers get
// copies.
BannerManager::BannerManager() {
    m_mutex = Mutex::Create("BannerMutex", 2);
}

BannerManager::~BannerManager() {
    if (Mutex::IsValidHandle(m_mutex)) Mutex::Delete(m_mutex);
}

void BannerManager::Update() {
    if (m_state == kStateWaiting || m_state == kStateNoBanners) CheckBanners();
}

void BannerManager::CheckBanners() {
    ServerComms* comms = ServerComms::ms_pSingleton;
    // Without a client the state reads as no data, so the manager goes on waiting.
    const int32_t state = comms ? comms->GetBannerState() : ServerComms::kDataNone;
    if (state == ServerComms::kDataNone)
        m_state = kStateWaiting;
    else if (state >= 1 && state <= 3)
        m_state = PreprocessOnlineData() > 0 ? kStateReady : kStateNoBanners;
    else
        m_state = kStateNoBanners;
}

int BannerManager::PreprocessOnlineData() {
    ServerComms* comms = ServerComms::ms_pSingleton;
    if (!comms) return 0;
    std::vector<char> text(comms->GetBannersXml(nullptr, 0));
    const unsigned size = comms->GetBannersXml(text.data(), unsigned(text.size()));
    BannerList banners;
    // The text may have grown between the two calls, so the length is capped at what the buffer
    // holds.
    NetworkXmlParser::ParseBanners(text.data(), std::min<unsigned>(size, unsigned(text.size())),
                                   banners);
    // With the limit at 0 a banner rated 0 stays and one rated 1 goes.
    banners.erase(std::remove_if(banners.begin(), banners.end(),
                                 [this](const Banner& b) { return b.rating > m_ratingLimit; }),
                  banners.end());
    Mutex::Lock(m_mutex);
    m_banners.swap(banners);
    // The copy lets the downloads be queued after the mutex is released.
    const BannerList kept = m_banners;
    Mutex::Unlock(m_mutex);
    if (NetworkImageLoader* images = NetworkImageLoader::ms_pSingleton)
        for (const Banner& banner : kept) images->QueueDownload(banner.imageId);
    return int(kept.size());
}

int32_t BannerManager::GetDataState() const {
    if (m_state == kStateInvalid || m_state == kStateWaiting) return 0;
    // Once ready, the client's current state is passed on, so the answer can still change later.
    if (m_state == kStateReady) {
        ServerComms* comms = ServerComms::ms_pSingleton;
        return comms ? comms->GetBannerState() : 0;
    }
    return ServerComms::kDataUnavailable;
}

unsigned BannerManager::GetNumBanners() const {
    Mutex::Lock(m_mutex);
    const unsigned count = unsigned(m_banners.size());
    Mutex::Unlock(m_mutex);
    return count;
}

// The location is ignored. out is written only when the index is in the list, for example 0 to 2
// of three banners.
bool BannerManager::GetOnlineBanner(Banner& out, int, int index) const {
    if (index < 0) return false;
    Mutex::Lock(m_mutex);
    const bool exists = unsigned(index) < m_banners.size();
    if (exists) out = m_banners[index];
    Mutex::Unlock(m_mutex);
    return exists;
}

bool BannerManager::GetBanner(Banner& out, int index) const {
    return m_state == kStateReady && GetOnlineBanner(out, 0, index);
}

const char* BannerManager::GetStateName(int32_t state) {
    switch (state) {
        case kStateInvalid:
            return "kStateInvalid";
        case kStateWaiting:
            return "kStateWaiting";
        case kStateReady:
            return "kStateReady";
        case kStateNoBanners:
            return "kStateNoBanners";
        default:
            return "<unknown>";
    }
}
