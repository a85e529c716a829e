// The store banners that may be shown: parsed from the online client's banner list, rated ones
// dropped, their pictures queued for download.
#pragma once

#include <kiv/types.h>

#include <cstdint>

#include "App/NetworkXmlParser.h"
#include "Fp/FwSingleton.h"

class BannerManager : public FwSingleton<BannerManager> {
public:
    enum State : int32_t {
        kStateInvalid = -1,
        kStateWaiting = 0,
        kStateReady = 1,
        kStateNoBanners = 2
    };
    enum Location : int32_t { kLocationOther = 0, kLocationHome = 1 };

    BannerManager();
    ~BannerManager();
    BannerManager(const BannerManager&) = delete;
    BannerManager& operator=(const BannerManager&) = delete;

    void Update();
    void CheckBanners();
    int PreprocessOnlineData();
    void PreprocessLocalData() {}
    bool GetOfflineBanner(Banner&, int, int) const { return false; }
    int32_t GetDataState() const;
    unsigned GetNumBanners() const;
    bool GetBanner(Banner& out, int index) const;
    bool GetOnlineBanner(Banner& out, int location, int index) const;
    static const char* GetStateName(int32_t state);
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state = kStateWaiting;
    BannerList m_banners;
    uint32_t m_ratingLimit = 0;  // banners rated above it are not shown
    KivUID m_mutex = -1;
};
