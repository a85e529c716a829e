// The carousels' cover rows: one shared row per request from the loaded set, and a fixed table
// of store cover rows.
#pragma once

#include "Frontend/FrontendManager.h"
#include "Ui/CoverDataRow.h"
#include "UiSystem/source/UiDataSource.h"
#include "UiSystem/source/UiMemory.h"

class MediaItemCoverDataSource : public UiData::IDataSource {
public:
    ~MediaItemCoverDataSource() override;
    // One empty row, reused for every request.
    void Init();
    void SetMode(UiSystem::HashedString) override {}
    int GetNumRows() override;
    // Fills the shared row for `row` and returns it; the next request overwrites it.
    void* GetRowDataVoid(int row) override;
    void* GetNullRowVoid() override { return &m_nullRow; }
    // Lets go of the rows and the cover the shared row holds. The application calls it at
    // shutdown while the allocator that holds the cover's data still exists.
    void ReleaseRows();

private:
    int m_rowCount = 0;
    CoverDataRow m_nullRow;
    UiSystem::Vector<CoverDataRow*> m_rows;
};

class StoreItemCoverDataSource : public UiData::IDataSource {
public:
    ~StoreItemCoverDataSource() override { Shutdown(); }
    void Init(int n);
    void Shutdown();
    void Update() {}
    void SetMode(UiSystem::HashedString) override {}
    int GetNumRows() override { return m_count; }
    void* GetRowDataVoid(int row) override;
    void* GetNullRowVoid() override { return &m_nullRow; }
    int GetState() const { return m_state; }
    CoverDataRow* GetRow(int row) { return row >= 0 && row < m_capacity ? &m_rows[row] : nullptr; }
    void SetCount(int count) { m_count = count; }

private:
    int m_capacity = 0;
    int m_count = 0;
    CoverDataRow* m_rows = nullptr;
    CoverDataRow m_nullRow;
    int m_state = 0;
};
