// Banner data source: filled once when the banner manager has its result.
#include "App/BannersDataSource.h"

#include "App/BannerManager.h"

// Fills a fixed number of rows from the banner manager once, then only keeps the manager updated.
// Init must run before Update, because rows are filled only in the kWaiting state that it sets.
void BannersDataSource::Init(int capacity) {
    m_capacity = capacity > 0 ? capacity : 0;
    m_rows.assign(size_t(m_capacity), BannerData());
    m_rowCount = 0;
    m_state = kWaiting;
}

void BannersDataSource::Update() {
    BannerManager* banners = BannerManager::ms_pSingleton;
    if (!banners) return;
    banners->Update();
    if (m_state != kWaiting) return;
    const int32_t state = banners->GetDataState();
    if (state >= 1 && state <= 3) {
        m_rowCount = int(banners->GetNumBanners());
        for (int i = 0; i < m_rowCount && i < m_capacity; ++i)
            m_rows[i].valid = banners->GetBanner(m_rows[i].banner, i);
        m_state = kFilled;
    } else if (state == 4) {
        m_rowCount = 0;
        m_state = kNoBanners;
    }
}

void BannersDataSource::Shutdown() {
    m_rows.clear();
    m_capacity = 0;
    m_rowCount = 0;
    m_state = kShutDown;
}

void* BannersDataSource::GetRowDataVoid(int row) {
    // A row the manager had no banner for stays invalid and reads as null, like a row outside the
    // capacity.
    if (row < 0 || row >= m_capacity || !m_rows[row].valid) return nullptr;
    return &m_rows[row];
}
