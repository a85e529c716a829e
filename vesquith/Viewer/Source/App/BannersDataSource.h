// The UI data source "dsBanners": the banners copied into rows for the banner renderers.
#pragma once

#include <cstdint>
#include <vector>

#include "App/NetworkXmlParser.h"
#include "UiSystem/source/UiDataSource.h"

// Holds its own copies of the banners, so the UI reads rows without going back to the manager. Row
// pointers stay usable until Init or Shutdown empties the vector; the destructor shuts down too.
class BannersDataSource : public UiData::IDataSource {
public:
    enum State : int32_t {
        kUninitialised = 0,
        kWaiting = 1,
        kFilled = 2,
        kNoBanners = 3,
        kShutDown = 4
    };
    struct BannerData {
        Banner banner;
        // True only for a row that received a banner; other rows are given out as null.
        bool valid = false;
    };

    BannersDataSource() = default;
    ~BannersDataSource() override { Shutdown(); }

    void Init(int capacity);
    void Update();
    void Shutdown();
    void SetMode(UiSystem::HashedString) override {}
    int GetNumRows() override { return m_rowCount; }
    void* GetRowDataVoid(int row) override;
    void* GetNullRowVoid() override { return nullptr; }
    int32_t GetState() const { return m_state; }

private:
    int m_capacity = 0;
    int m_rowCount = 0;
    std::vector<BannerData> m_rows;
    int32_t m_state = kUninitialised;
};
