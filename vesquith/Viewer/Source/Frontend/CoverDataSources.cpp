// Cover rows for the carousels' cover renderers.
#include "Frontend/CoverDataSources.h"

#include <new>

using namespace UiSystem;

MediaItemCoverDataSource::~MediaItemCoverDataSource() {
    ReleaseRows();
    m_rows.Free();
}

void MediaItemCoverDataSource::ReleaseRows() {
    for (unsigned i = 0; i < m_rows.Size(); ++i) PoolDelete(UiPoolFinder::GetPool(), m_rows[i]);
    m_rows.Clear();
    m_rowCount = 0;
}

void MediaItemCoverDataSource::Init() {
    ReleaseRows();
    if (CoverDataRow* row = PoolNew<CoverDataRow>(UiPoolFinder::GetPool())) {
        if (m_rows.PushBack(row))
            m_rowCount = 1;
        else
            PoolDelete(UiPoolFinder::GetPool(), row);
    }
}

int MediaItemCoverDataSource::GetNumRows() {
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    return set ? set->GetNumFilteredItems() : 0;
}

void* MediaItemCoverDataSource::GetRowDataVoid(int index) {
    if (m_rows.Empty()) return &m_nullRow;
    CoverDataRow& row = *m_rows[0];
    row = CoverDataRow();
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    const MetadataInfo* metadata = nullptr;
    TexturePtr cover;
    if (set && set->GetItem(index, &metadata, &cover) == 2 && cover && cover->IsReady() &&
        metadata) {
        row.texture = cover;
        row.hdWidth = metadata->GetThumbImageWidth("cover_hd");
        row.sdWidth = metadata->GetThumbImageWidth("cover_sd");
        row.hdHeight = metadata->GetThumbImageHeight("cover_hd");
        row.sdHeight = metadata->GetThumbImageHeight("cover_sd");
    }
    return &row;
}

void StoreItemCoverDataSource::Init(int n) {
    Shutdown();
    if (n > 0) {
        void* block = PoolAllocate(UiPoolFinder::GetPool(), sizeof(CoverDataRow) * n);
        if (block) {
            m_rows = static_cast<CoverDataRow*>(block);
            for (int i = 0; i < n; ++i) new (&m_rows[i]) CoverDataRow;
            m_capacity = n;
        }
    }
    m_count = 0;
    m_state = 1;
}

void StoreItemCoverDataSource::Shutdown() {
    if (m_rows) {
        for (int i = m_capacity; i-- > 0;) m_rows[i].~CoverDataRow();
        PoolFree(UiPoolFinder::GetPool(), m_rows);
        m_rows = nullptr;
    }
    m_capacity = m_count = 0;
    m_state = 4;
}

void* StoreItemCoverDataSource::GetRowDataVoid(int row) {
    if (row < 0 || row >= m_capacity || !m_rows[row].texture) return nullptr;
    return &m_rows[row];
}
