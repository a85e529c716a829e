// The texture manager: classes by extension, the default texture, and every request form with
// its completion, on loads served by a loader thread from files held in memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Resources/AsyncLoader.h"
#include "Resources/SyncLoader.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "memory_loader.h"
#include "picture_files.h"

namespace {

using textest::Bytes;
using textest::PutU32;

// A DXT1 file whose every pixel has the 5:6:5 colour.
Bytes SolidDxt1(uint32_t width, uint32_t height, uint16_t colour) {
    // The header takes 16 bytes: the magic, the width, the height and the size of the block data.
    Bytes bytes(16);
    std::memcpy(bytes.data(), "DXT1", 4);
    PutU32(bytes, 4, width);
    PutU32(bytes, 8, height);
    // Partial blocks count as whole ones. An 8x4 picture needs 2 * 1 = 2 blocks, so its data is 16
    // bytes and the file 32.
    uint32_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
    PutU32(bytes, 12, blocks * 8);
    for (uint32_t i = 0; i < blocks; ++i) {
        // File order: index word (colour 1 everywhere), then colour 0 = 0, colour 1.
        const uint8_t block[8] = {
            0x55, 0x55, 0x55, 0x55, 0, 0, uint8_t(colour), uint8_t(colour >> 8)};
        bytes.insert(bytes.end(), block, block + 8);
    }
    return bytes;
}

// The manager takes a plain function and one unsigned, so the results have to be static. They are
// atomic because completions can run on the loader's thread while the test reads them.
struct Completions {
    static void Count(unsigned user) {
        ++calls;
        lastUser = user;
    }
    static inline std::atomic<int> calls{0};
    static inline std::atomic<unsigned> lastUser{0};
};

// The RGBA pixel at (x, y) of a decoded texture.
uint32_t PixelAt(Texture& texture, int x, int y) {
    // Only for textures kept as RGBA8888. The row step is meta.width, which can exceed the
    // picture's width.
    const TextureMetaData& meta = texture.GetMetaData();
    uint32_t pixel;
    std::memcpy(&pixel, meta.data + 4 * (size_t(y) * meta.width + x), 4);
    return pixel;
}
// Read as a little-endian word, so R is the lowest byte and alpha the highest.
constexpr uint32_t kOpaqueGreen = 0xFF00FF00u;  // bytes R, G, B, A
constexpr uint32_t kOpaqueBlue = 0xFFFF0000u;

class TextureManagerTest : public textest::TextureFixture {
protected:
    void SetUp() override {
        // The counters are static and would otherwise carry over from the test before.
        Completions::calls = 0;
        Completions::lastUser = 0;
        m_manager = std::make_unique<TextureManager>();
    }
    void TearDown() override {
        m_manager.reset();
        m_async.reset();
    }
    // Tests add their files before calling this, so the file set does not change while the loader
    // thread reads it. Tests that never call it work without a loader.
    void StartLoader() { m_async = std::make_unique<AsyncLoader>(&m_files); }

    // The manager is never handed this cache, yet finished textures get their ids from it. It is
    // declared first, so it is destroyed after the manager and the loader.
    TextureCache m_cache;
    // The loader is given a pointer to this object, so it must stay declared before m_async and
    // outlive it.
    testing_support::MemoryLoader m_files;
    std::unique_ptr<AsyncLoader> m_async;
    std::unique_ptr<TextureManager> m_manager;
};

// Matching ignores case and looks at the last dot only, so cover.dxt3.png is a PNG. GIM is the odd
// one: its type is recognised, but there is no class to create for it.
TEST_F(TextureManagerTest, TheLastExtensionChoosesTheClass) {
    const struct {
        const char* name;
        Texture::ContainerType type;
    } cases[] = {
        {"tile.sdx1", Texture::kSdx1},
        {"TILE.SDX1", Texture::kSdx1},
        {"a.dxt1", Texture::kDxt1},
        {"a.Dxt3", Texture::kDxt3},
        {"a.dds", Texture::kDds},
        {"a.raw", Texture::kRgba8888},
        {"a.jpg", Texture::kJpeg},
        {"a.JPEG", Texture::kJpeg},
        {"cover.dxt3.png", Texture::kPng},
        {"a.gim", Texture::kGim},
        {"a.bmp", Texture::kUnknown},
        {"nodot", Texture::kUnknown},
        {"dir.dxt1/file", Texture::kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_manager->GetContainerType(c.name), c.type);
        // The false takes over the reference CreateTexture returns instead of adding one; without
        // a class the pointer is null.
        TexturePtr texture(m_manager->CreateTexture(c.name), false);
        bool hasClass = c.type != Texture::kUnknown && c.type != Texture::kGim;
        ASSERT_EQ(bool(texture), hasClass);
        if (hasClass) {
            EXPECT_EQ(texture->GetContainerType(), c.type);
        }
        // This can fail only for a name without a class, where Request must return null. For the
        // other names any result passes, as no loader has been started.
        EXPECT_FALSE(m_manager->Request(c.name, 0, nullptr, 0) && !hasClass);
    }
    EXPECT_EQ(m_manager->CreateTexture(Texture::ContainerType(8)), nullptr);
}

TEST_F(TextureManagerTest, TheDefaultTextureIsAReadyCheckerboardEveryTime) {
    // The second round builds a new manager while the first still exists, so the picture must not
    // depend on being set up only once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round) m_manager = std::make_unique<TextureManager>();
        Texture& texture = *m_manager->GetDefaultTexture();
        ASSERT_TRUE(texture.IsReady());
        EXPECT_EQ(texture.GetMetaData().width, 64);
        EXPECT_EQ(texture.GetMetaData().height, 64);
        // The squares are 8 pixels wide, and a pixel is green when x / 8 + y / 8 is even: (7, 8)
        // gives 0 + 1, blue, and (63, 63) gives 7 + 7, green.
        EXPECT_EQ(PixelAt(texture, 0, 0), kOpaqueGreen);
        EXPECT_EQ(PixelAt(texture, 8, 0), kOpaqueBlue);
        EXPECT_EQ(PixelAt(texture, 7, 8), kOpaqueBlue);
        EXPECT_EQ(PixelAt(texture, 63, 63), kOpaqueGreen);
        // Cache ids start at 2, so this shows that the texture was registered; an unregistered one
        // has 0.
        EXPECT_GE(texture.GetMetaData().cacheId, 2u);
    }
    // A 16-byte header and 64 * 64 / 16 = 256 blocks of 8 bytes make 16 + 2048 = 2064.
    EXPECT_EQ(DefaultTexture::kFileImageSize, 2064u);
}

TEST_F(TextureManagerTest, AFileLoadEndsInItsCallbackOnceWhetherItLoadsOrFails) {
    m_files.Add("cover.dxt1", SolidDxt1(8, 4, 0x001F));
    StartLoader();
    const struct {
        const char* path;
        bool ok;
    } cases[] = {{"cover.dxt1", true}, {"missing.dxt1", false}, {"cover.dds", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Completions::calls = 0;
        TexturePtr texture = m_manager->Request(c.path, 1, Completions::Count, 77);
        // A texture comes back even for a missing file, since that failure is only known once the
        // load has run. Null is kept for names without a class, as checked after the loop.
        ASSERT_TRUE(texture);
        texture->WaitForLoad();
        EXPECT_EQ(texture->IsReady(), c.ok);
        EXPECT_EQ(texture->HasLoadFailed(), !c.ok);
        EXPECT_EQ(Completions::calls.load(), 1);
        EXPECT_EQ(Completions::lastUser.load(), 77u);
        if (c.ok) {
            // The last pixel of the second block, so both blocks of the 8x4 picture must have been
            // decoded.
            EXPECT_EQ(PixelAt(*texture, 7, 3), kOpaqueBlue);
            EXPECT_GE(texture->GetMetaData().cacheId, 2u);
        }
    }
    int served = m_files.Served();
    EXPECT_FALSE(m_manager->Request("picture.bmp", 1, Completions::Count, 1));
    EXPECT_FALSE(m_manager->Request("picture.gim", 1, Completions::Count, 1));
    EXPECT_EQ(m_files.Served(), served);  // nothing requested
}

TEST_F(TextureManagerTest, ADroppedTextureStillLoadingIsReleasedAfterItsCompletion) {
    m_files.Add("late.dxt1", SolidDxt1(4, 4, 0x07E0));
    StartLoader();
    // Each returned pointer is dropped at once, so the pending load itself has to keep its texture
    // alive until the callback has run.
    for (int i = 0; i < 20; ++i) m_manager->Request("late.dxt1", 1, Completions::Count, 0);
    m_async.reset();  // every queued load has completed
    EXPECT_EQ(Completions::calls.load(), 20);
}

TEST_F(TextureManagerTest, AnArchiveLoadFillsTheResourceItWasGiven) {
    const struct {
        const char* name;
        bool cancelled;
    } cases[] = {{"filled", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Completions::calls = 0;
        Resource** holder = nullptr;
        // CreateForLoad starts no load. It returns the texture and, through holder, the place
        // where the archive callback later delivers the data; until then the texture stays
        // uncreated.
        TexturePtr texture =
            m_manager->CreateForLoad(Texture::kDxt1, holder, Completions::Count, 5);
        ASSERT_TRUE(texture);
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(texture->IsCreated());
        Bytes file = SolidDxt1(4, 4, 0x07E0);
        // The block comes from the FwMem callback because the resource takes it over, so the test
        // does not free it. A cancelled load delivers a null pointer and size 0.
        char* data = c.cancelled ? nullptr
                                 : static_cast<char*>(FwMem::CallAllocCallback(
                                       unsigned(file.size()), 16, nullptr, 0));
        if (data) std::memcpy(data, file.data(), file.size());
        // Called directly on this thread, so the completion has run by the time it returns and no
        // wait is needed.
        ResourceManager::LoadArcMgrCallback(3, c.cancelled, data, data ? unsigned(file.size()) : 0,
                                            holder);
        EXPECT_EQ(texture->IsReady(), !c.cancelled);
        EXPECT_EQ(Completions::calls.load(), 1);
        if (!c.cancelled) {
            EXPECT_EQ(PixelAt(*texture, 3, 3), kOpaqueGreen);
        }
    }
    // Starts as a non-null value that is never dereferenced, so the null found afterwards must
    // have been written by the failed call.
    Resource** holder = reinterpret_cast<Resource**>(1);
    EXPECT_FALSE(m_manager->CreateForLoad(Texture::kGim, holder, nullptr, 0));
    EXPECT_EQ(holder, nullptr);
}

TEST_F(TextureManagerTest, LoadedDataAndDuplicatesAreCreatedAtOnce) {
    // The data is already in memory, so the texture is ready on return without a loader or a wait.
    TexturePtr texture = m_manager->Request(Texture::kDxt1, MakeResource(SolidDxt1(8, 8, 0x001F)));
    ASSERT_TRUE(texture->IsReady());
    TexturePtr copy = m_manager->DuplicateTexture(texture);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->IsReady());
    // The copy has pixels and a cache id of its own, so either texture can be released without the
    // other.
    EXPECT_NE(copy->GetMetaData().data, texture->GetMetaData().data);
    EXPECT_EQ(PixelAt(*copy, 5, 5), kOpaqueBlue);
    EXPECT_NE(copy->GetMetaData().cacheId, texture->GetMetaData().cacheId);

    // Three bytes are too short even for the magic. Bad data still gives a texture, marked as
    // failed, while a type without a class or an empty source gives null.
    TexturePtr failed = m_manager->Request(Texture::kDxt1, MakeResource(Bytes{'D', 'X', 'T'}));
    EXPECT_TRUE(failed->HasLoadFailed());
    EXPECT_FALSE(m_manager->Request(Texture::kGim, MakeResource(Bytes(4))));
    EXPECT_FALSE(m_manager->DuplicateTexture(TexturePtr()));
}

TEST_F(TextureManagerTest, CallerBlocksAreExchangedInPlaceAndNotCached) {
    // One block in file word order: the index word first.
    unsigned int blocks[2] = {0x55555555u, 0x07E0u << 16};
    TexturePtr texture = m_manager->RequestDxt1(blocks, 4, 4);
    ASSERT_TRUE(texture->IsReady());
    // The colour word now comes first. The call writes to the caller's array, so it needs writable
    // memory, and the words are no longer in file order afterwards.
    EXPECT_EQ(blocks[0], 0x07E0u << 16);  // the caller's words, exchanged
    EXPECT_EQ(PixelAt(*texture, 2, 2), kOpaqueGreen);
    EXPECT_EQ(texture->GetMetaData().cacheId, 0u);

    // The first pass gives no blocks with a valid 4x4 size, the second gives blocks with width 0.
    // Both must return a failed texture, not null.
    for (auto* missing : {static_cast<unsigned*>(nullptr), blocks}) {
        TexturePtr none = m_manager->RequestDxt1(missing, missing ? 0 : 4, 4);
        EXPECT_TRUE(none->HasLoadFailed());
    }
}

TEST_F(TextureManagerTest, FillingATextureFromMemoryNeedsData) {
    TexturePtr texture(m_manager->CreateTexture("banner.dxt1"), false);
    Bytes file = SolidDxt1(4, 4, 0x001F);
    // A size of 0 or a null pointer leaves the texture untouched: neither created nor failed, so
    // the same object can still be filled below.
    m_manager->Request(texture, file.data(), 0);
    m_manager->Request(texture, nullptr, int(file.size()));
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(texture->GetSize(), 0u);
    m_manager->Request(texture, file.data(), int(file.size()));
    ASSERT_TRUE(texture->IsReady());
    EXPECT_EQ(PixelAt(*texture, 1, 1), kOpaqueBlue);
    EXPECT_GE(texture->GetMetaData().cacheId, 2u);

    TexturePtr bad(m_manager->CreateTexture("banner.dxt1"), false);
    Bytes wrong = SolidDxt1(4, 4, 0x001F);
    wrong[0] = 'X';
    m_manager->Request(bad, wrong.data(), int(wrong.size()));
    EXPECT_TRUE(bad->HasLoadFailed());
    EXPECT_EQ(bad->GetSize(), 0u);  // its data dropped
}

TEST_F(TextureManagerTest, ATileACoverAJpegAndAPngLoadByName) {
    TextureDecoder decoder;
    // The decoder has to be running before the JPEG and the PNG are requested.
    ASSERT_TRUE(decoder.Initialise());
    const struct {
        const char* name;
        int width, height;
    } files[] = {{"tile.sdx1", 128, 64},
                 {"cover.dxt3", 128, 64},
                 {"cover.jpg", 160, 120},
                 {"cover.png", 96, 80}};
    for (const auto& f : files) {
        std::ifstream in(std::string(KIV_TEXTURE_FIXTURES) + "/" + f.name, std::ios::binary);
        m_files.Add(f.name, Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    StartLoader();
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TexturePtr texture = m_manager->Request(f.name, 0, nullptr, 0);
        ASSERT_TRUE(texture);
        texture->WaitForLoad();
        ASSERT_TRUE(texture->IsReady());
        int width = texture->GetMetaData().width;
        // The range allows for that rounding: a 160-pixel JPEG may report 160 to 175.
        EXPECT_GE(width, f.width);  // a JPEG is decoded in 16-pixel steps
        EXPECT_LT(width, f.width + 16);
        EXPECT_GE(texture->GetMetaData().height, f.height);
    }
    // The loader is stopped before the decoder, so no load can still be decoding when the decoder
    // terminates.
    m_async.reset();
    decoder.Terminate();
}

TEST_F(TextureManagerTest, TexturesComeFromTheTopOfItsAllocatorStack) {
    // Counts the blocks taken and passes each request on to the normal allocator. It is declared
    // before the textures, so it still exists when the one allocated from it is released.
    struct Counting : Allocator {
        void* Alloc(int size, int alignment) override {
            ++count;
            return Allocator::Alloc(size, alignment);
        }
        int count = 0;
    } counting;
    m_manager->Push(&counting);
    TexturePtr texture(m_manager->CreateTexture(Texture::kPng), false);
    m_manager->Pop();
    EXPECT_EQ(counting.count, 1);
    TexturePtr other(m_manager->CreateTexture(Texture::kPng), false);
    // After the Pop a new texture uses the allocator below, so the count stays at 1.
    EXPECT_EQ(counting.count, 1);
}

// A load completes on the loader's thread while the requesting thread has made its own
// allocators current for a request of its own: the completion's conversion must not take its
// blocks from them (they may be pools sized for that other request). A suite of its own, which
// the thread sanitizer's run takes.
class TextureLoaderThreadTest : public TextureManagerTest {};

TEST_F(TextureLoaderThreadTest, ACompletionDoesNotUseTheAllocatorsAnotherThreadMadeCurrent) {
    struct Counting : Allocator {
        void* Alloc(int size, int alignment) override {
            ++count;
            return Allocator::Alloc(size, alignment);
        }
        std::atomic<int> count{0};
    } counting;
    Resource** holder = nullptr;
    // The texture and the file data are allocated before the counting allocator is pushed, so only
    // what the completion takes could be counted.
    TexturePtr texture = m_manager->CreateForLoad(Texture::kDxt1, holder, nullptr, 0);
    ASSERT_TRUE(texture);
    Bytes file = SolidDxt1(4, 4, 0x07E0);
    auto* data =
        static_cast<char*>(FwMem::CallAllocCallback(unsigned(file.size()), 16, nullptr, 0));
    std::memcpy(data, file.data(), file.size());
    // Resource records, resource data and textures each have their own stack, so all three are
    // covered.
    m_resources.RecordAllocators().Push(&counting);
    m_resources.DataAllocators().Push(&counting);
    m_manager->Push(&counting);
    std::thread loader([&] {
        ResourceManager::LoadArcMgrCallback(1, false, data, unsigned(file.size()), holder);
    });
    // The join comes before the Pops, so the counting allocator is current on this thread for the
    // whole completion. The Pops are needed because it is a local object the stacks must not keep.
    loader.join();
    m_manager->Pop();
    m_resources.DataAllocators().Pop();
    m_resources.RecordAllocators().Pop();
    ASSERT_TRUE(texture->IsReady());
    EXPECT_EQ(PixelAt(*texture, 3, 3), kOpaqueGreen);
    EXPECT_EQ(counting.count.load(), 0);
}

// Whoever's wait has returned may bind the texture at once, so its cache id must be there by
// then. A completion callback that takes its time holds the loading thread right after the
// created flag, the moment a waiter wakes.
TEST_F(TextureLoaderThreadTest, TheCacheIdIsThereAsSoonAsTheWaitReturns) {
    m_files.Add("cover.dxt1", SolidDxt1(4, 4, 0x001F));
    StartLoader();
    auto slowCallback = [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    // The outcome depends on thread timing, so one pass would prove little; the load is repeated
    // 50 times.
    for (int load = 0; load < 50; ++load) {
        SCOPED_TRACE(load);
        TexturePtr texture = m_manager->Request("cover.dxt1", 1, slowCallback, 0);
        ASSERT_TRUE(texture);
        texture->WaitForLoad();
        ASSERT_TRUE(texture->IsReady());
        unsigned id = texture->GetMetaData().cacheId;
        ASSERT_GE(id, 2u);
        bool found = false;
        // No value was stored for this id, so the returned pointer says nothing; found alone shows
        // that the id is registered.
        m_cache.Lookup(id, found);
        EXPECT_TRUE(found);
        texture.Reset();
        m_cache.Update(nullptr, nullptr);  // the id is free again
    }
}

}  // namespace
