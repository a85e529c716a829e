// The cover data sources: the one shared row of the media source, covers that are still
// loading, Init twice, and the store table.
#include <kiv/types.h>

#include "Frontend/CoverDataSources.h"
#include "frontend_fakes.h"

// The engine's heap size that the program sets; textures bring in the engine's memory manager.
extern "C" KivUInt32 kivLibcHeapSize;
// 128 MiB. The definition takes its C linkage from the declaration above.
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

using ui_fakes::FakeMetadata;
using ui_fakes::FakeTexture;
using ui_fakes::FrontendFixture;

// Three rows for three cases: a finished cover with the widths left alone, a finished one with its
// own SD width, and a cover still loading.
class CoverSourcesTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        for (int i = 0; i < 3; ++i) loadedSet.items.emplace(i, FakeMetadata());
        loadedSet.items[0].cover = FakeTexture::Make(true);
        loadedSet.items[1].cover = FakeTexture::Make(true);
        loadedSet.items[1].sdWidth = 100;
        loadedSet.items[2].cover = FakeTexture::Make(false);
    }
    void TearDown() override {
        // The items let go of their textures while the base fixture is still set up.
        loadedSet.items.clear();
        FrontendFixture::TearDown();
    }
};

TEST_F(CoverSourcesTest, MediaSourceRefillsItsOneRow) {
    {
        MediaItemCoverDataSource source;
        source.Init();
        EXPECT_EQ(source.GetNumRows(), 3);
        // Each call refills the same row, so a pointer from an earlier call shows the newest data.
        // The widths of row 0 are therefore checked before row 1 is fetched.
        auto* first = static_cast<CoverDataRow*>(source.GetRowDataVoid(0));
        EXPECT_EQ(first->sdWidth, 180);
        EXPECT_EQ(first->hdWidth, 512);
        auto* second = static_cast<CoverDataRow*>(source.GetRowDataVoid(1));
        EXPECT_EQ(first, second) << "one shared row";
        EXPECT_EQ(second->sdWidth, 100);
        EXPECT_EQ(second->texture.Get(), loadedSet.items[1].cover.Get());
        auto* loading = static_cast<CoverDataRow*>(source.GetRowDataVoid(2));
        EXPECT_FALSE(loading->texture);
        // The 100 of row 1 must not linger in the shared row while this cover loads.
        EXPECT_EQ(loading->sdWidth, 0);
        static_cast<FakeTexture*>(loadedSet.items[2].cover.Get())->Finish();
        EXPECT_TRUE(static_cast<CoverDataRow*>(source.GetRowDataVoid(2))->texture);
        // Row 7 is past the end, which gives an emptied row and not null.
        auto* outside = static_cast<CoverDataRow*>(source.GetRowDataVoid(7));
        EXPECT_FALSE(outside->texture);
        // Fills the row with a real cover first, so that the empty one after Init is not just left
        // from before.
        source.GetRowDataVoid(0);
        source.Init();
        EXPECT_FALSE(static_cast<CoverDataRow*>(source.GetRowDataVoid(9))->texture)
            << "Init again keeps one empty row";
        EXPECT_NE(source.GetNullRowVoid(), nullptr);
    }
}

TEST_F(CoverSourcesTest, StoreSourceStartsEmpty) {
    StoreItemCoverDataSource store;
    store.Init(10);
    EXPECT_EQ(store.GetState(), 1);
    EXPECT_EQ(store.GetNumRows(), 0);
    // Rows are bounded by the count, not by the ten places of the table: with a count of 0 even
    // row 0 gives null.
    for (int row : {-1, 0, 9, 10}) EXPECT_EQ(store.GetRowDataVoid(row), nullptr) << row;
    // GetRow reaches a place that the count does not cover yet, so a row can be filled before
    // SetCount(4) makes row 3 visible.
    store.GetRow(3)->texture = FakeTexture::Make(true);
    store.SetCount(4);
    EXPECT_EQ(store.GetRowDataVoid(3), store.GetRow(3));
    store.Shutdown();
    EXPECT_EQ(store.GetState(), 4);
    EXPECT_EQ(store.GetRowDataVoid(3), nullptr);
}

}  // namespace
