// The comic previewer over a scripted archive: opening and its refusals, the tiles of a
// position, the sub-image layout, the prepared positions, waiting loads, drawing, and drawing
// while the loading thread completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "Comic/ComicPreviewerFactory.h"
#include "Comic/QOMAComicPreviewer.h"
#include "recording_canvas.h"
#include "tile_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Spreads whose smallest mip is one row of `columns` tiles of 256 over 384 x 256 pixels.
kivcomic::ComicDesc PreviewComic(std::vector<uint32_t> columns) {
    kivcomic::ComicDesc comic;
    for (uint32_t count : columns) {
        kivcomic::SpreadDesc spread;
        spread.aspect = 1.5f;
        spread.mips = {{768, 512, 3, 2}, {count == 1 ? 192u : 384u, 256, count, 1}};
        spread.anims = {{{0.75f, 0.5f, 1.0f}}};
        comic.spreads.push_back(spread);
    }
    return comic;
}

class ComicPreviewerTest : public comic_test::TileFixture {
protected:
    void SetUp() override {
        auto binary = kivcomic::WriteComic(PreviewComic({2, 1, 2, 2, 2}), false);
        loader->files["media1.bin"] = binary;
        previewer = std::make_unique<QOMAComicPreviewer>(3, nullptr, false);
        previewer->SetPreviewPosition(10, 20, 240, 136);
    }
    // The loads go first: their textures were made through the previewer's allocators.
    void TearDown() override {
        loader->Forget();
        previewer.reset();
        TileFixture::TearDown();
    }
    bool Init() {
        return previewer->Initialize(0, "comics/book.lodex", nullptr, 7,
                                     ArchiveManager::kPriority2);
    }
    // Loads a position with its tiles completing at once.
    bool LoadNow(int position) {
        loader->autoComplete = true;
        bool ok = previewer->Load(position, true);
        loader->autoComplete = false;
        return ok;
    }

    comic_test::RecordingCanvas canvas;
    std::unique_ptr<QOMAComicPreviewer> previewer;
};

TEST_F(ComicPreviewerTest, InitializeOpensTheArchiveAndReadsItsHeader) {
    EXPECT_TRUE(Init());
    EXPECT_TRUE(previewer->IsInvalid());
    EXPECT_EQ(previewer->GetPositionCount(), 5);
    EXPECT_EQ(loader->registered, (Names{"comics/book.lodex"}));
    struct Row {
        char const* name;
        int registerResult, contentResult;
        bool header;
        size_t pathLength;
        Names closed;  // after the reset closed the archive opened before
    };
    const Row rows[] = {
        {"no archive", -9, 12, true, 10, {"content", "archive"}},
        {"no content", 11, -1, true, 10, {"content", "archive", "archive"}},
        {"no header (the archive stays open)", 11, 12, false, 10, {"content", "archive"}},
        {"path too long", 11, 12, true, QOMAComicPreviewer::kMaxPath, {"content", "archive"}},
    };
    std::vector<uint8_t> header = loader->files["media1.bin"];
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        loader->registerResult = row.registerResult;
        loader->contentResult = row.contentResult;
        if (!row.header) loader->files.clear();
        loader->closed.clear();
        std::string path(row.pathLength, 'p');
        EXPECT_FALSE(
            previewer->Initialize(0, path.c_str(), nullptr, 0, ArchiveManager::kPriority2));
        EXPECT_EQ(previewer->GetState(), ComicPreviewer::None);
        EXPECT_FALSE(previewer->Load(0, true));
        EXPECT_EQ(loader->closed, row.closed);
        loader->files["media1.bin"] = header;
        loader->registerResult = 11;
        loader->contentResult = 12;
        ASSERT_TRUE(Init());
    }
    previewer->Invalidate();
    EXPECT_TRUE(previewer->IsInvalid());
    previewer->Reset(false);
    previewer->Invalidate();
    EXPECT_EQ(previewer->GetState(), ComicPreviewer::None);
}

// The binary is read where the reader reads it for the bookmark's launch text: the default one
// without a text, the fixed name in an inner archive, else the one the text names.
TEST_F(ComicPreviewerTest, TheBinaryIsReadWhereTheReaderReadsIt) {
    const std::vector<uint8_t> binary = loader->files["media1.bin"];
    const struct {
        char const* launchData;
        char const* file;  // the only file the content holds
        bool opens;
    } rows[] = {
        {nullptr, "media1.bin", true},
        {"", "media1.bin", true},
        {"comic:book.lodex/media1.bin?page=2", "media1.bin", true},
        {"comic:book.lodex/media.lodex", "Comic.bin", true},
        {"comic:book.lodex/media.lodex", "media1.bin", false},
        {"manga:book.lodex/other.bin", "other.bin", true},
        {"book.lodex", "media1.bin", false},  // no launch text: refused as the reader does
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.launchData ? row.launchData : "(none)") + " " + row.file);
        loader->files = {{row.file, binary}};
        EXPECT_EQ(previewer->Initialize(0, "comics/book.lodex", row.launchData, 0,
                                        ArchiveManager::kPriority2),
                  row.opens);
        EXPECT_EQ(previewer->GetPositionCount(), row.opens ? 5 : 0);
    }
}

TEST_F(ComicPreviewerTest, APositionAsksForOneOrTwoTilesOfItsSmallestMip) {
    ASSERT_TRUE(Init());
    EXPECT_FALSE(previewer->Load(5, false));
    EXPECT_FALSE(previewer->Load(-1, false));
    EXPECT_TRUE(previewer->Load(0, false));
    EXPECT_TRUE(previewer->IsLoading());
    EXPECT_EQ(loader->Names(), (Names{"S0M1X0Y0.sdx1", "S0M1X1Y0.sdx1"}));
    loader->CompleteAll();
    EXPECT_TRUE(previewer->IsReady());
    EXPECT_TRUE(LoadNow(1));
    EXPECT_EQ(loader->Names().back(), "S1M1X0Y0.sdx1");
    EXPECT_EQ(loader->issued.size(), 3u);
    EXPECT_TRUE(previewer->IsReady());
}

TEST_F(ComicPreviewerTest, SubImagesAreCutAtThePageAndThePictureIsCentred) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoadNow(0));
    ComicPreview const* preview = previewer->GetCurrent();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetNumSubTilesX(), 2);  // tile 1 continues right of tile 0
    EXPECT_EQ(preview->GetNumSubTilesY(), 1);
    // Page aspect 1.5 in a rectangle of aspect 1.765: the second sub-image is cut at the page.
    Graphics::Vertex const* v = preview->Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_NEAR(v[1].x, 240.0f / (240.0f / 136.0f), 1e-3f);
    EXPECT_NEAR(v[3].x, 1.5f / (240.0f / 136.0f) * 240.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v[3].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 136.0f);  // y counts upwards
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);
    int offset = 120 - int((v[3].x - v[0].x) * 0.5f);  // half of about 204 pixels drawn
    EXPECT_NEAR(offset, 18, 1);
    EXPECT_EQ(preview->GetOffsetX(), offset);

    canvas.Reset();
    previewer->SetScissorRegionOffset(4);
    previewer->Render();
    char position[64];
    std::snprintf(position, sizeof position, "SetPosition %g %g %g", float(10 + offset), 20.0f,
                  0.0f);
    EXPECT_EQ(canvas.calls, (Names{"Scissor 14 116 232 136", "ScissorTest 1", "StartPosition",
                                   position, "SetTexture", "Rect", "SetTexture", "Rect",
                                   "ClearPosition", "ScissorTest 0"}));
    EXPECT_EQ(canvas.draws[0].texture, loader->Pixels("S0M1X0Y0.sdx1"));
    EXPECT_EQ(canvas.draws[1].texture, loader->Pixels("S0M1X1Y0.sdx1"));
}

// The tiles of a page smaller than they are hold the page's edge colour past the page, so that
// the preview's filtering at the page's right and bottom edges reads none of their padding.
TEST_F(ComicPreviewerTest, TilesTakeThePagesEdgeColourPastThePage) {
    kivcomic::ComicDesc comic;
    comic.tileWidth = comic.tileHeight = 16;
    kivcomic::SpreadDesc spread;
    spread.aspect = 2.0f;
    spread.mips = {{40, 20, 3, 2}, {20, 10, 2, 1}};  // the smallest: 16 + 4 columns, 10 rows
    spread.anims = {{{1.0f, 0.5f, 1.0f}}};
    comic.spreads = {spread};
    loader->files["media1.bin"] = kivcomic::WriteComic(comic, false);
    loader->tileFile = comic_test::Sdx1File(true);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoadNow(0));
    struct Row {
        char const* tile;
        int columns, rows;  // of the page
    };
    for (Row row : {Row{"S0M1X0Y0.sdx1", 16, 10}, Row{"S0M1X1Y0.sdx1", 4, 10}}) {
        SCOPED_TRACE(row.tile);
        auto const* texels = reinterpret_cast<uint32_t const*>(loader->Pixels(row.tile));
        ASSERT_NE(texels, nullptr);
        auto page = [&](int x, int y) {
            return texels[std::min(y, row.rows - 1) * 16 + std::min(x, row.columns - 1)];
        };
        EXPECT_NE(page(0, 0), page(row.columns - 1, row.rows - 1)) << "blocks of their own colours";
        int unlike = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) unlike += texels[y * 16 + x] != page(x, y);
        EXPECT_EQ(unlike, 0);
    }
}

TEST_F(ComicPreviewerTest, PreparedPositionsAreReusedLeastRecentlyUsedFirst) {
    ASSERT_TRUE(Init());
    for (int position : {0, 2, 3}) ASSERT_TRUE(LoadNow(position));
    size_t requests = loader->issued.size();
    ASSERT_TRUE(LoadNow(0));  // prepared: no request, ready at once, most recent now
    EXPECT_EQ(loader->issued.size(), requests);
    EXPECT_TRUE(previewer->IsReady());
    ComicPreview const* zero = previewer->GetCurrent();
    ASSERT_TRUE(LoadNow(4));  // takes the least recently used, position 2
    EXPECT_EQ(previewer->GetPreviewCount(), 3);
    ASSERT_TRUE(LoadNow(0));
    EXPECT_EQ(previewer->GetCurrent(), zero);
    size_t before = loader->issued.size();
    ASSERT_TRUE(LoadNow(2));
    EXPECT_GT(loader->issued.size(), before);
}

TEST_F(ComicPreviewerTest, AFailedTileZeroLeavesNothingToDrawAndAWaitGivesUp) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(previewer->Load(1, false));
    loader->Complete("S1M1X0Y0.sdx1", false);
    EXPECT_TRUE(previewer->IsInvalid());
    canvas.Reset();
    previewer->Render();
    EXPECT_TRUE(canvas.calls.empty());

    previewer->SetLoadTimeoutMs(30);
    EXPECT_FALSE(previewer->Load(0, true));  // nothing completes
    EXPECT_TRUE(previewer->IsInvalid());
    loader->CompleteAll();
    EXPECT_TRUE(previewer->IsInvalid());  // a late completion of a load given up changes nothing
}

TEST_F(ComicPreviewerTest, AWaitingLoadReturnsAfterTheLoadingThreadCompleted) {
    ASSERT_TRUE(Init());
    std::atomic<bool> stop{false};
    std::thread loading([&] {
        while (!stop.load()) {
            loader->CompletePendingFromAnotherThread();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread drawing([&] {
        while (!stop.load()) previewer->Render();
    });
    bool ok = true;
    for (int round = 0; round < 3 && ok; ++round)
        for (int position : {0, 1, 2, 3, 4}) ok = ok && previewer->Load(position, true);
    stop.store(true);
    loading.join();
    drawing.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(previewer->IsReady());
}

TEST(ComicPreviewerFactoryTest, OnlyTheComicFormatHasAPreviewer) {
    FwMem::Initialise(nullptr, true);
    for (int format : {0, 2, 3})
        EXPECT_EQ(ComicPreviewerFactory::Create(format, 3, nullptr, false), nullptr);
    ComicPreviewer* previewer = ComicPreviewerFactory::Create(1, 3, nullptr, false);
    ASSERT_NE(previewer, nullptr);
    EXPECT_EQ(previewer->GetPositionIndex(), -1);
    ComicPreviewerFactory::Delete(previewer);
    ComicPreviewerFactory::Delete(nullptr);
}

}  // namespace
