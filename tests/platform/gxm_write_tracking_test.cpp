// Textures and colour surfaces in memory mapped for the GPU: every way the memory is written after
// an upload or a read-back shows in the next scene, and a texture nobody wrote is not read again
// to find that out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/io.h>
#include <kiv/testing.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../common/device_folder.h"
#include "display/screen.h"
#include "display/vblank.h"
#include "gxm/display_queue.h"
#include "gxm/gl_device.h"
#include "gxm/write_tracker.h"
#include "gxm_test_fixture.h"

namespace {

using gxmtest::GxmFixture;
using gxmtest::kSize;

const size_t kPage = size_t(sysconf(_SC_PAGESIZE));

// Whether any of the pages over [data, data + size) holds memory.
bool AnyResident(const void* data, size_t size) {
    const uintptr_t first = uintptr_t(data) & ~(kPage - 1);
    const size_t pages = (uintptr_t(data) + size - first + kPage - 1) / kPage;
    std::vector<unsigned char> resident(pages);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(first), pages * kPage, resident.data()), 0);
    return std::any_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
}

// Reads the bytes as another thread.
std::vector<uint8_t> ReadElsewhere(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes;
    std::thread([&] { bytes.assign(data, data + size); }).join();
    return bytes;
}

// Anonymous pages, as the kernel's memory blocks are.
class Pages {
public:
    explicit Pages(size_t count) : size_(count * kPage) {
        void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    ~Pages() {
        if (base_) munmap(base_, size_);
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    uint8_t* base() const { return base_; }
    size_t size() const { return size_; }

private:
    size_t size_;
    uint8_t* base_;
};

// A 32 x 128 texture of 16 KiB that starts half a page into mapped memory, so that it covers
// parts of five pages; drawn over the whole 16 x 16 surface, each pixel shows a 2 x 8 texel cell.
constexpr uint32_t kWidth = 32, kHeight = 128;
constexpr size_t kRow = kWidth * 4;
constexpr size_t kTexels = kRow * kHeight;

class GxmMappedTexture : public GxmFixture {
public:
    void Set(uint32_t x, uint32_t y, uint32_t colour) {
        std::memcpy(texels_ + y * kRow + x * 4, &colour, 4);
    }

protected:
    void SetUp() override {
        GxmFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(pages_.base(), nullptr);
        ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_READ), 0);
        texels_ = pages_.base() + kPage / 2;
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x)
                Set(x, y, Rgba(uint8_t(x * 8), uint8_t(y * 2), 0, 255));
        }
        ASSERT_EQ(Init(&texture_, kHeight), 0);
    }
    void TearDown() override {
        kivGxmUnmapMemory(pages_.base());
        GxmFixture::TearDown();
    }

    int Init(KivGxmTexture* texture, uint32_t height) {
        return kivGxmTextureInitLinear(texture, texels_, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
                                       kWidth, height, 1);
    }
    std::vector<uint32_t> Frame(const KivGxmTexture& texture) {
        DrawTexturedScene(texture, 0, 0, kSize, kSize);
        return memory_;
    }
    // The frame of a texture uploaded for the first time from a copy of the texels.
    std::vector<uint32_t> FreshFrame(uint32_t height) {
        std::vector<uint8_t> copy(texels_, texels_ + kRow * height);
        KivGxmTexture texture{};
        EXPECT_EQ(kivGxmTextureInitLinear(&texture, copy.data(),
                                          KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, kWidth, height, 1),
                  0);
        return Frame(texture);
    }
    static uint32_t TexelHashes() {
        KivTestGxmCounters counters;
        kivTestGetGxmCounters(&counters);
        return counters.texelHashes;
    }

    Pages pages_{8};
    uint8_t* texels_ = nullptr;
    KivGxmTexture texture_{};
};

// Each writes new texels over part of the texture, in its own way.
struct Writer {
    const char* name;
    std::function<void(GxmMappedTexture&, uint8_t* texels)> write;
};

std::vector<uint8_t> Filled(size_t size, uint32_t colour) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i + 4 <= size; i += 4) std::memcpy(&bytes[i], &colour, 4);
    return bytes;
}

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"stores into the first rows",
         [](GxmMappedTexture&, uint8_t* texels) {
             auto* words = reinterpret_cast<volatile uint32_t*>(texels);
             for (size_t i = 0; i < kRow * 8 / 4; ++i) words[i] = 0xFFFF0000u;
         }},
        {"a host file read over a page boundary",
         [](GxmMappedTexture&, uint8_t* texels) {
             kivtest::DeviceFolder folder{"gxm_tracking"};
             const std::vector<uint8_t> bytes = Filled(kRow * 32, 0xFF00FF00u);
             const std::string path =
                 folder.Write("texels.bin", std::string(bytes.begin(), bytes.end()));
             const int fd = kivIoOpen(path.c_str(), KIV_O_RDONLY, 0);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(kivIoRead(fd, texels + kRow * 40, bytes.size()), int(bytes.size()));
             kivIoClose(fd);
         }},
        {"a copy across several pages",
         [](GxmMappedTexture&, uint8_t* texels) {
             const std::vector<uint8_t> bytes = Filled(kRow * 90, 0xFF808080u);
             std::memcpy(texels + kRow * 10, bytes.data(), bytes.size());
         }},
        {"one texel cell in the last page",
         [](GxmMappedTexture& test, uint8_t*) {
             for (uint32_t y : {123u, 124u}) {
                 for (uint32_t x : {2u, 3u}) test.Set(x, y, 0xFFFFFFFFu);
             }
         }},
    };
    return writers;
}

TEST_F(GxmMappedTexture, EveryWriteAfterTheUploadIsDrawn) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const std::vector<uint32_t> before = Frame(texture_);
        writer.write(*this, texels_);
        const std::vector<uint32_t> after = Frame(texture_);
        EXPECT_NE(after, before) << "the write shows in no pixel";
        EXPECT_EQ(after, FreshFrame(kHeight));
        // The next write starts from a texture that is up to date again.
        EXPECT_EQ(Frame(texture_), after);
    }
}

TEST_F(GxmMappedTexture, AWriteShowsInEveryTextureOverThoseTexels) {
    KivGxmTexture top{};
    ASSERT_EQ(Init(&top, kHeight / 2), 0);
    Frame(texture_);
    Frame(top);
    Writers()[0].write(*this, texels_);
    // The first texture's check in this scene sees the write; the other's, later, must too.
    const std::vector<uint32_t> whole = Frame(texture_);
    EXPECT_EQ(whole, FreshFrame(kHeight));
    EXPECT_EQ(Frame(top), FreshFrame(kHeight / 2));
}

TEST_F(GxmMappedTexture, AnUnwrittenTextureIsNotHashedAgain) {
    if (kivhost::gxm::WriteStamp(texels_, kTexels) == 0) {
        GTEST_SKIP() << "this kernel cannot track writes; textures are compared by their hash";
    }
    const std::vector<uint32_t> first = Frame(texture_);
    kivTestResetGxmCounters();
    for (int scene = 0; scene < 3; ++scene) EXPECT_EQ(Frame(texture_), first);
    EXPECT_EQ(TexelHashes(), 0u);
    // Writes to other pages of the mapped memory leave the texture alone too.
    pages_.base()[6 * kPage] = 1;
    pages_.base()[pages_.size() - 1] = 1;
    EXPECT_EQ(Frame(texture_), first);
    EXPECT_EQ(TexelHashes(), 0u);
    // Its own memory written, it is compared again.
    Set(0, 0, 0xFF000000u);
    Frame(texture_);
    EXPECT_EQ(TexelHashes(), 1u);
}

// A 16 x 16 colour surface of 1 KiB over the boundary of two mapped pages; each scene draws red
// over its top left quarter and leaves the other pixels as memory holds them, so a scene that
// started from a stale target would put back what the memory held before a write.
class GxmMappedSurface : public GxmFixture {
protected:
    void SetUp() override {
        GxmFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(pages_.base(), nullptr);
        ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW), 0);
        pixels_ = reinterpret_cast<uint32_t*>(pages_.base() + kPage - kSurfaceBytes / 2);
        std::fill_n(pixels_, kSize * kSize, Rgba(0, 0, 255, 255));
        ASSERT_EQ(kivGxmColorSurfaceInit(&surface_, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                                         KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, kSize, kSize, kSize,
                                         pixels_),
                  0);
    }
    void TearDown() override {
        kivGxmUnmapMemory(pages_.base());
        GxmFixture::TearDown();
    }

    std::vector<uint32_t> Scene() {
        Begin();
        UseColor(color_program_, 1, 0, 0, 1);
        SetRect(0, 0, kSize / 2, kSize / 2);
        DrawQuad();
        End();
        return {pixels_, pixels_ + kSize * kSize};
    }
    static constexpr size_t kSurfaceBytes = kSize * kSize * 4;
    Pages pages_{4};
    uint32_t* pixels_ = nullptr;
};

TEST_F(GxmMappedSurface, WritesBetweenScenesAreWhatTheNextSceneStartsFrom) {
    // Each writes green over the bottom half, in its own way.
    constexpr size_t kHalf = kSurfaceBytes / 2;
    const std::vector<uint8_t> green = Filled(kHalf, Rgba(0, 255, 0, 255));
    struct Case {
        const char* name;
        std::function<void(uint8_t* half)> write;
    };
    const Case cases[] = {
        {"stores",
         [&](uint8_t* half) {
             auto* words = reinterpret_cast<volatile uint32_t*>(half);
             for (size_t i = 0; i < kHalf / 4; ++i) words[i] = Rgba(0, 255, 0, 255);
         }},
        {"a host file read",
         [&](uint8_t* half) {
             kivtest::DeviceFolder folder{"gxm_surface"};
             const std::string path =
                 folder.Write("pixels.bin", std::string(green.begin(), green.end()));
             const int fd = kivIoOpen(path.c_str(), KIV_O_RDONLY, 0);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(kivIoRead(fd, half, kHalf), int(kHalf));
             kivIoClose(fd);
         }},
        {"a copy", [&](uint8_t* half) { std::memcpy(half, green.data(), kHalf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill_n(pixels_, kSize * kSize, Rgba(0, 0, 255, 255));
        std::vector<uint32_t> expected = Scene();
        c.write(reinterpret_cast<uint8_t*>(pixels_) + kHalf);
        std::fill(expected.begin() + kSize * kSize / 2, expected.end(), Rgba(0, 255, 0, 255));
        EXPECT_EQ(Scene(), expected);
    }
}

// A 32 x 32 colour surface of 4 KiB that starts half a page into memory mapped for the GPU (its
// writes tracked) or not mapped (untracked), so that its first and last page hold other data too.
// Each scene draws a colour over its top left quarter, the first quarter of its memory in every
// layout, and leaves the other pixels as memory holds them: a scene that started from a stale
// target would put back what the memory held before a write.
class GxmSurfaceMemory : public GxmFixture {
protected:
    static constexpr uint32_t kSide = 32;
    static constexpr size_t kBytes = kSide * kSide * 4;

    void SetUp() override {
        GxmFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(pages_.base(), nullptr);
        ASSERT_EQ(kivGxmCreateRenderTarget(kSide, kSide, 0, &wide_), 0);
    }
    void TearDown() override {
        if (wide_) kivGxmDestroyRenderTarget(wide_);
        GxmFixture::TearDown();
    }

    uint8_t* surface_bytes() const { return pages_.base() + kPage / 2; }
    std::vector<uint8_t> SurfaceMemory() const {
        return {surface_bytes(), surface_bytes() + kBytes};
    }
    static KivGxmColorSurface Surface(uint32_t type, uint8_t* data, uint32_t height) {
        KivGxmColorSurface surface{};
        EXPECT_EQ(kivGxmColorSurfaceInit(&surface, KIV_GXM_COLOR_FORMAT_A8B8G8R8, type, 0, 0, kSide,
                                         height, kSide, data),
                  0);
        return surface;
    }
    void Scene(const KivGxmColorSurface& surface, uint32_t colour) {
        KivGxmScene scene{0, wide_, nullptr, {}};
        ASSERT_EQ(kivGxmBeginScene(context_, &scene, &surface, nullptr), 0);
        const auto channel = [&](int shift) { return float((colour >> shift) & 0xFF) / 255; };
        UseColor(color_program_, channel(0), channel(8), channel(16), channel(24));
        SetRect(0, 0, kSize / 2, kSize / 2);
        DrawQuad();
        End();
    }
    // The frame of the fixture's surface with the texture of `width` x `height` texels at `texels`
    // drawn over it, uploaded afresh from a copy when `fresh`.
    std::vector<uint32_t> TextureFrame(const uint8_t* texels, uint32_t width, uint32_t height,
                                       bool fresh) {
        std::vector<uint8_t> copy(texels, texels + size_t(width) * height * 4);
        KivGxmTexture texture{};
        EXPECT_EQ(kivGxmTextureInitLinear(&texture, fresh ? copy.data() : texels,
                                          KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, width, height, 1),
                  0);
        DrawTexturedScene(texture, 0, 0, kSize, kSize);
        return memory_;
    }

    // The real-time blank while it lives (display entries then run on their own thread, as
    // with a window), the setting before it afterwards.
    struct RealTimeBlank {
        RealTimeBlank() {
            const char* vblank = std::getenv("KIV_VBLANK");
            kept = vblank ? vblank : "";
            setenv("KIV_VBLANK", "realtime", 1);
            kivhost::display::ResetVblank();
        }
        ~RealTimeBlank() {
            setenv("KIV_VBLANK", kept.c_str(), 1);
            kivhost::display::ResetVblank();
        }
        std::string kept;
    };
    // The surface's memory filled blue; its bytes once a red scene (Scene) has drawn over it.
    std::vector<uint8_t> BlueThenRedQuarter() {
        const uint32_t blue = Rgba(0, 0, 255, 255), red = Rgba(255, 0, 0, 255);
        std::fill_n(reinterpret_cast<uint32_t*>(surface_bytes()), kSide * kSide, blue);
        std::vector<uint32_t> expected(kSide * kSide, blue);
        for (uint32_t y = 0; y < kSide / 2; ++y) std::fill_n(&expected[y * kSide], kSide / 2, red);
        const auto* pixels = reinterpret_cast<const uint8_t*>(expected.data());
        return {pixels, pixels + kBytes};
    }
    // A green quarter drawn in a scene begun with `sync` as its fragment sync object.
    void BeginGreenScene(const KivGxmColorSurface& surface, KivGxmSyncObject* sync) {
        KivGxmScene next{0, wide_, sync, {}};
        ASSERT_EQ(kivGxmBeginScene(context_, &next, &surface, nullptr), 0);
        UseColor(color_program_, 0, 1, 0, 1);
        SetRect(0, 0, kSize / 2, kSize / 2);
        DrawQuad();
    }

    Pages pages_{4};
    KivGxmRenderTarget* wide_ = nullptr;
};

TEST_F(GxmSurfaceMemory, EveryWriteAfterAReadBackIsWhatTheNextSceneStartsFrom) {
    const uint32_t red = Rgba(255, 0, 0, 255);
    struct Layout {
        const char* name;
        uint32_t type;
    };
    const Layout layouts[] = {{"linear", KIV_GXM_COLOR_SURFACE_LINEAR},
                              {"tiled", KIV_GXM_COLOR_SURFACE_TILED},
                              {"swizzled", KIV_GXM_COLOR_SURFACE_SWIZZLED}};
    // Each writes outside the first quarter of the memory, which the scenes paint red anyway.
    struct Writer {
        const char* name;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {"one pixel",
         [&] {
             const uint32_t green = Rgba(0, 255, 0, 255);
             std::memcpy(surface_bytes() + 800 * 4, &green, 4);
         }},
        {"the range's last byte", [&] { surface_bytes()[kBytes - 1] = 0x80; }},
        {"a scene on a surface over the second half, which starts on a page of the first",
         [&] {
             Scene(Surface(KIV_GXM_COLOR_SURFACE_LINEAR, surface_bytes() + kBytes / 2, kSide / 2),
                   Rgba(0, 255, 0, 255));
         }},
    };
    for (bool tracked : {true, false}) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(tracked ? "tracked " : "untracked ") + layout.name);
            if (tracked) {
                ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW),
                          0);
            }
            std::fill_n(reinterpret_cast<uint32_t*>(surface_bytes()), kSide * kSide,
                        Rgba(0, 0, 255, 255));
            const KivGxmColorSurface surface = Surface(layout.type, surface_bytes(), kSide);
            Scene(surface, red);
            for (const Writer& writer : writers) {
                SCOPED_TRACE(writer.name);
                writer.write();
                const std::vector<uint8_t> written = SurfaceMemory();
                Scene(surface, red);
                EXPECT_EQ(SurfaceMemory(), written);
            }
            if (tracked) kivGxmUnmapMemory(pages_.base());
        }
    }
}

TEST_F(GxmSurfaceMemory, ReadBacksAndWritesBesideThemShowInTexturesOverTheMemory) {
    ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW), 0);
    const KivGxmColorSurface surface =
        Surface(KIV_GXM_COLOR_SURFACE_LINEAR, surface_bytes(), kSide);
    // Texels that fill the rest of the surface's first page.
    uint8_t* const beside = pages_.base();
    const uint32_t beside_width = 16, beside_height = uint32_t(kPage / 2 / (beside_width * 4));
    std::fill_n(reinterpret_cast<uint32_t*>(beside), beside_width * beside_height,
                Rgba(0, 0, 255, 255));
    // Each scene's read-back shows in a texture over the surface.
    for (uint32_t colour : {Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 255)}) {
        SCOPED_TRACE(colour);
        Scene(surface, colour);
        EXPECT_EQ(TextureFrame(surface_bytes(), kSide, kSide, false),
                  TextureFrame(surface_bytes(), kSide, kSide, true));
    }
    // A write beside the surface, which the next scene's look at the surface's pages takes in,
    // shows in a texture there.
    TextureFrame(beside, beside_width, beside_height, false);
    const uint32_t white = Rgba(255, 255, 255, 255);
    std::memcpy(beside + kPage / 2 - 4, &white, 4);
    Scene(surface, Rgba(255, 0, 0, 255));
    EXPECT_EQ(TextureFrame(beside, beside_width, beside_height, false),
              TextureFrame(beside, beside_width, beside_height, true));
    kivGxmUnmapMemory(pages_.base());
}

// A scene in a frame buffer that no window shows leaves the surface's pages empty; whoever looks
// first finds what reading back at the scene's end leaves, with the row padding and the data beside
// the surface, and a frame taken from the surface keeps its pixels whatever is drawn or written
// after.
TEST_F(GxmSurfaceMemory, AnUnshownScenesPixelsAreMadeWhenTheMemoryIsFirstLookedAt) {
    ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW), 0);
    constexpr uint32_t kStride = 40;  // of which the surface's rows use 32 pixels
    uint8_t* const data = surface_bytes();
    for (size_t i = 0; i < pages_.size(); ++i) pages_.base()[i] = uint8_t(i * 7);
    KivGxmColorSurface surface{};
    ASSERT_EQ(
        kivGxmColorSurfaceInit(&surface, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                               KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, kSide, kSide, kStride, data),
        0);
    // What each scene leaves: its colour over the top left quarter, the rest as it was.
    std::vector<uint8_t> memory(pages_.base(), pages_.base() + pages_.size());
    const auto paint = [&](uint32_t colour) {
        for (uint32_t y = 0; y < kSide / 2; ++y) {
            for (uint32_t x = 0; x < kSide / 2; ++x)
                std::memcpy(&memory[kPage / 2 + (y * kStride + x) * 4], &colour, 4);
        }
    };
    const uint32_t red = Rgba(255, 0, 0, 255), green = Rgba(0, 255, 0, 255);
    // A frame buffer: surfaces drawn to be textures are read back as their scenes end.
    kivhost::display::SetFrameBuffer(data, kStride, kSide, kSide, false);
    Scene(surface, red);
    paint(red);
    const std::vector<uint8_t> after_red = memory;
    if (kivhost::gxm::CanDropPages()) {
        EXPECT_FALSE(AnyResident(data, kStride * kSide * 4)) << "nothing was read back";
    }
    kivhost::display::SetFrameBuffer(data, kStride, kSide, kSide, false);
    Scene(surface, green);
    paint(green);
    EXPECT_EQ(ReadElsewhere(pages_.base(), pages_.size()), memory);
    data[0] = 0x55;  // written on screen
    const kivhost::display::Frame shown = kivhost::display::ShownFrame();
    ASSERT_EQ(shown.width, kSide);
    for (uint32_t y = 0; y < kSide; ++y) {
        SCOPED_TRACE(y);
        const uint8_t* row = &after_red[kPage / 2 + y * kStride * 4];
        EXPECT_TRUE(std::equal(row, row + kSide * 4, &shown.rgba[y * kSide * 4]));
    }
    kivhost::display::ResetScreen();
    kivGxmUnmapMemory(pages_.base());
}

// An entry of the display queue that runs while the next scene draws into its frame buffer (as
// it may with the real-time blank) finds the pixels of its own scene there.
TEST_F(GxmSurfaceMemory, AQueuedEntryFindsItsScenesPixelsWhateverIsDrawnAfter) {
    ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW), 0);
    const RealTimeBlank blank;
    static struct Held {
        std::mutex mutex;
        std::condition_variable released;
        bool go = false;
        const uint8_t* memory = nullptr;
        std::vector<uint8_t> seen;
    } held;
    held.go = false;
    held.memory = surface_bytes();
    const auto look = [](const void*) {
        std::unique_lock<std::mutex> lock(held.mutex);
        held.released.wait(lock, [] { return held.go; });
        held.seen.assign(held.memory, held.memory + kBytes);
    };
    const std::vector<uint8_t> expected = BlueThenRedQuarter();
    const KivGxmColorSurface surface =
        Surface(KIV_GXM_COLOR_SURFACE_LINEAR, surface_bytes(), kSide);
    kivhost::display::SetFrameBuffer(surface_bytes(), kSide, kSide, kSide, false);
    KivGxmDisplayQueue* queue = nullptr;
    ASSERT_EQ(kivGxmDisplayQueueCreate(2, look, 0, &queue), 0);
    KivGxmSyncObject *shown = nullptr, *other = nullptr;
    ASSERT_EQ(kivGxmSyncObjectCreate(&shown), 0);
    ASSERT_EQ(kivGxmSyncObjectCreate(&other), 0);
    Scene(surface, Rgba(255, 0, 0, 255));
    ASSERT_EQ(kivGxmDisplayQueueAddEntry(queue, other, shown, nullptr), 0);
    // A scene whose sync object the queue is not to show leaves the pages as they are.
    KivGxmScene elsewhere{0, wide_, other, {}};
    ASSERT_EQ(kivGxmBeginScene(context_, &elsewhere, &surface, nullptr), 0);
    if (kivhost::gxm::CanDropPages()) {
        EXPECT_FALSE(AnyResident(surface_bytes(), kBytes));
    }
    End();
    // The next scene into the queued buffer has drawn (and the driver has done its draws) when
    // the entry runs.
    BeginGreenScene(surface, shown);
    glFinish();
    {
        std::lock_guard<std::mutex> lock(held.mutex);
        held.go = true;
    }
    held.released.notify_all();
    ASSERT_EQ(kivGxmDisplayQueueFinish(queue), 0);
    End();
    ASSERT_EQ(kivGxmDisplayQueueDestroy(queue), 0);
    kivGxmSyncObjectDestroy(shown);
    kivGxmSyncObjectDestroy(other);
    EXPECT_EQ(held.seen, expected);
    kivhost::display::ResetScreen();
    kivGxmUnmapMemory(pages_.base());
}

// A scene ending into a frame buffer that a display entry still has to show (a frame may take
// several scenes, each written back as it ends) waits until the entry has run: the entry finds
// its own frame there, never a part of the next one.
TEST_F(GxmSurfaceMemory, ASceneIntoABufferStillToBeShownEndsOnceTheEntryHasRun) {
    ASSERT_EQ(kivGxmMapMemory(pages_.base(), pages_.size(), KIV_GXM_MEMORY_ATTRIB_RW), 0);
    const RealTimeBlank blank;
    // Not a frame buffer the screen was given: read back as each scene ends, as with a window.
    kivhost::display::ResetScreen();
    static struct Held {
        std::mutex mutex;
        bool ended = false;
        const uint8_t* memory = nullptr;
        std::vector<uint8_t> seen;
    } held;
    held.ended = false;
    held.memory = surface_bytes();
    // The entry looks once the next scene is held back for it, or (were it not) has ended.
    const auto look = [](const void*) {
        for (;;) {
            if (kivhost::gxm::ScenesHeldForDisplay() > 0) break;
            {
                std::lock_guard<std::mutex> lock(held.mutex);
                if (held.ended) break;
            }
            std::this_thread::yield();
        }
        held.seen.assign(held.memory, held.memory + kBytes);
    };
    const std::vector<uint8_t> expected = BlueThenRedQuarter();
    const KivGxmColorSurface surface =
        Surface(KIV_GXM_COLOR_SURFACE_LINEAR, surface_bytes(), kSide);
    KivGxmDisplayQueue* queue = nullptr;
    ASSERT_EQ(kivGxmDisplayQueueCreate(1, look, 0, &queue), 0);
    KivGxmSyncObject *shown = nullptr, *other = nullptr;
    ASSERT_EQ(kivGxmSyncObjectCreate(&shown), 0);
    ASSERT_EQ(kivGxmSyncObjectCreate(&other), 0);
    Scene(surface, Rgba(255, 0, 0, 255));
    ASSERT_EQ(kivGxmDisplayQueueAddEntry(queue, other, shown, nullptr), 0);
    BeginGreenScene(surface, shown);
    End();
    {
        std::lock_guard<std::mutex> lock(held.mutex);
        held.ended = true;
    }
    ASSERT_EQ(kivGxmDisplayQueueFinish(queue), 0);
    ASSERT_EQ(kivGxmDisplayQueueDestroy(queue), 0);
    kivGxmSyncObjectDestroy(shown);
    kivGxmSyncObjectDestroy(other);
    EXPECT_EQ(held.seen, expected);
    kivGxmUnmapMemory(pages_.base());
}

// The tracker on its own: a range's stamp changes exactly when its pages may have been written.
TEST(GxmWriteTracker, StampsChangeOnlyWithWritesToTheRange) {
    using kivhost::gxm::WriteStamp;
    Pages pages(4);
    ASSERT_NE(pages.base(), nullptr);
    uint8_t* const range = pages.base() + kPage + 100;
    const size_t size = kPage;  // parts of the second and third page
    EXPECT_EQ(WriteStamp(range, size), 0u) << "memory not mapped for the GPU is not tracked";
    kivhost::gxm::TrackWrites(pages.base(), pages.size());
    if (WriteStamp(range, size) == 0) GTEST_SKIP() << "this kernel cannot track writes";
    EXPECT_EQ(WriteStamp(pages.base() + pages.size() - 1, 2), 0u) << "past the block's end";

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    struct Case {
        const char* name;
        std::function<void()> write;
        bool changes;
    };
    const Case cases[] = {
        {"nothing written", [] {}, false},
        {"the first page", [&] { pages.base()[0] = 7; }, false},
        {"the last page", [&] { pages.base()[3 * kPage + 5] = 7; }, false},
        {"a store in the range's first page", [&] { range[0] = 7; }, true},
        {"a store in its second page", [&] { range[size - 1] = 7; }, true},
        {"the kernel (a read from a pipe)",
         [&] {
             ASSERT_EQ(write(pipe_ends[1], "texels", 6), 6);
             ASSERT_EQ(read(pipe_ends[0], range + 2000, 6), 6);
         },
         true},
    };
    uint64_t stamp = WriteStamp(range, size);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        const uint64_t next = WriteStamp(range, size);
        EXPECT_NE(next, 0u);
        EXPECT_EQ(next != stamp, c.changes);
        EXPECT_EQ(WriteStamp(range, size), next) << "a second look finds no new write";
        stamp = next;
    }
    close(pipe_ends[0]);
    close(pipe_ends[1]);

    kivhost::gxm::UntrackWrites(pages.base());
    EXPECT_EQ(WriteStamp(range, size), 0u);
    // Tracked again, the memory's earlier stamps say nothing about it.
    kivhost::gxm::TrackWrites(pages.base(), pages.size());
    EXPECT_NE(WriteStamp(range, size), stamp);
    kivhost::gxm::UntrackWrites(pages.base());
}

// Dropped pages: empty until first touched, by any thread or the kernel, then filled once with
// what the filler makes, and counted unwritten after the fill.
TEST(GxmWriteTracker, DroppedPagesAreFilledOnceAtTheFirstTouchOfAnyone) {
    using kivhost::gxm::WriteStamp;
    Pages pages(6);
    ASSERT_NE(pages.base(), nullptr);
    kivhost::gxm::TrackWrites(pages.base(), pages.size());
    if (!kivhost::gxm::CanDropPages()) {
        kivhost::gxm::UntrackWrites(pages.base());
        GTEST_SKIP() << "this kernel does not hand over faults on missing pages";
    }
    uint8_t* const range = pages.base() + kPage;
    const size_t size = 3 * kPage;
    struct Filler {
        std::atomic<int> fills{0};
        uint8_t value = 0;
        static void Fill(void* self, uint8_t* bytes) {
            auto& filler = *static_cast<Filler*>(self);
            ++filler.fills;
            std::memset(bytes, filler.value, 3 * kPage);
        }
    } filler;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> touch;  // what it saw of the range
    };
    const Case cases[] = {
        {"another thread's read", [&] { return ReadElsewhere(range, size); }},
        {"the kernel (a write from the memory into a pipe)",
         [&] {
             std::vector<uint8_t> seen(kPage);
             EXPECT_EQ(write(pipe_ends[1], range + kPage, kPage), ssize_t(kPage));
             EXPECT_EQ(read(pipe_ends[0], seen.data(), kPage), ssize_t(kPage));
             return seen;
         }},
        {"the host, before handing the memory to the driver",
         [&] {
             kivhost::gxm::FillDroppedPages(range + 2 * kPage, 1);
             return std::vector<uint8_t>(range + 2 * kPage, range + 3 * kPage);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filler.fills = 0;
        ++filler.value;
        const uint64_t before = WriteStamp(range, size);
        ASSERT_TRUE(kivhost::gxm::DropPages(range, size, Filler::Fill, &filler));
        EXPECT_FALSE(kivhost::gxm::DropPages(range + kPage, 1, Filler::Fill, &filler))
            << "pages dropped already are not dropped again";
        EXPECT_FALSE(AnyResident(range, size));
        const uint64_t dropped = WriteStamp(range, size);
        EXPECT_NE(dropped, before) << "dropping stands for a write";
        EXPECT_EQ(WriteStamp(range, size), dropped);
        const std::vector<uint8_t> seen = c.touch();
        EXPECT_EQ(seen, std::vector<uint8_t>(seen.size(), filler.value));
        EXPECT_EQ(std::count(range, range + size, filler.value), ptrdiff_t(size));
        EXPECT_EQ(filler.fills, 1);
        EXPECT_EQ(WriteStamp(range, size), dropped) << "a fill is no write";
        range[5] = 0;
        EXPECT_NE(WriteStamp(range, size), dropped) << "a store after the fill is";
    }
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    // Pages outside the range kept what they held; the block's end fills what it dropped.
    pages.base()[0] = 9;
    ASSERT_TRUE(kivhost::gxm::DropPages(range, size, Filler::Fill, &filler));
    EXPECT_EQ(pages.base()[0], 9);
    kivhost::gxm::UntrackWrites(pages.base());
    EXPECT_EQ(filler.fills, 2);
    EXPECT_EQ(range[size - 1], filler.value);
}

}  // namespace
