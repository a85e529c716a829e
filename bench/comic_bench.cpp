// The comic view: opening "ltr.lodex" to its first shown spread, an instant turn from the
// warmed tile cache and one frame of a page curl, against the same pages decoded whole by
// libpng and drawn in raw GLES 3.2 (upload, one textured quad a page, the frame read back).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>
#include <png.h>
#include <stdlib.h>

#include <GLES3/gl32.h>

#include <memory>
#include <string>
#include <vector>

#include "Comic/Comic.h"
#include "Comic/Prefetcher.h"
#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "gles_scene.h"
#include "ratio_reporter.h"
#include "reader_engine.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

using kiv_bench::ReaderEngine;

constexpr float kFrameMs = 1000.0f / 60.0f;

struct VirtualDisplay {
    VirtualDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
        setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    }
} g_virtualDisplay;

struct BusyHelper : ReaderHelper {
    void ShowBusy() override { busy = true; }
    void HideBusy() override { busy = false; }
    bool busy = false;
};

Reader* OpenComic(BusyHelper& helper) {
    // The reader keeps a reference to the item for its whole life.
    static MediaItem item;
    item.Initialise("comics/ltr.lodex", nullptr);
    ArchiveInfo info;
    info.m_format = ArchiveInfo::kFormatComic;
    item.SetArchiveInfo(info);
    ArchiveResult::ErrorConstants error;
    Reader* reader =
        ReaderFactory::Create(item, MemManager::ms_pSingleton->GetMediaCachePool(), &helper, error);
    if (reader && reader->Initialise("", true, nullptr) != ArchiveResult::kAllOk)
        ReaderFactory::Delete(reader);
    return reader;
}

Comic* ComicOf(Reader* reader) {
    return static_cast<QOMAReader*>(reader)->GetComic();
}

void Frame(ReaderEngine& engine, Comic* comic) {
    engine.graphics.BeginFrame();
    comic->Update(kFrameMs);
    engine.graphics.EndFrame();
}

// Frames until the prefetcher has filled the cache (the neighbouring spreads first, then what
// fits of the others) and every load has arrived.
bool Warm(ReaderEngine& engine, Comic* comic) {
    auto* prefetcher = static_cast<Prefetcher*>(comic->GetPrefetcher());
    for (int i = 0; i < 5000; ++i) {
        Frame(engine, comic);
        if ((prefetcher->GetLevel() == Prefetcher::kFinished || prefetcher->IsCacheFull()) &&
            comic->GetTileCache()->CountPendingLoads() == 0)
            return true;
        Thread::Delay(200);
    }
    return false;
}

void BM_OpenOurs(benchmark::State& state) {
    ReaderEngine engine;
    if (!engine.ok) return state.SkipWithError("the graphics cannot start");
    BusyHelper helper;
    for (auto _ : state) {
        Reader* reader = OpenComic(helper);
        if (!reader) return state.SkipWithError("ltr.lodex does not open");
        Comic* comic = ComicOf(reader);
        do Frame(engine, comic);
        while (comic->IsWaitingForSpread());
        ReaderFactory::Delete(reader);
    }
}

// A reader over ltr.lodex whose cache the prefetcher has filled.
struct WarmedComic {
    explicit WarmedComic(benchmark::State& state) {
        if (!engine.ok) {
            state.SkipWithError("the graphics cannot start");
            return;
        }
        reader = OpenComic(helper);
        if (!reader) {
            state.SkipWithError("ltr.lodex does not open");
            return;
        }
        comic = ComicOf(reader);
        if (!Warm(engine, comic)) {
            comic = nullptr;
            state.SkipWithError("the prefetcher does not settle");
        }
    }
    ~WarmedComic() { ReaderFactory::Delete(reader); }
    ReaderEngine engine;
    BusyHelper helper;
    Reader* reader = nullptr;
    Comic* comic = nullptr;
};

void BM_TurnInstantOurs(benchmark::State& state) {
    WarmedComic warmed(state);
    if (!warmed.comic) return;
    int waiting = 0;
    unsigned spread = 1;
    for (auto _ : state) {
        warmed.comic->SetSpread(spread, true, false, false);
        spread = spread == 1 ? 2 : 1;
        Frame(warmed.engine, warmed.comic);
        waiting += warmed.comic->IsWaitingForSpread();
    }
    state.counters["frames_waiting"] = waiting;
}

void Done(ComicDirection, uintptr_t turning) {
    *reinterpret_cast<bool*>(turning) = false;
}

void BM_CurlFrameOurs(benchmark::State& state) {
    WarmedComic warmed(state);
    if (!warmed.comic) return;
    int waiting = 0;
    bool turning = false;
    ComicDirection direction = kComicForward;
    for (auto _ : state) {
        if (!turning) {
            state.PauseTiming();
            turning = true;
            warmed.comic->TurnPage(direction, false, Done, reinterpret_cast<uintptr_t>(&turning));
            direction = direction == kComicForward ? kComicBackward : kComicForward;
            state.ResumeTiming();
        }
        Frame(warmed.engine, warmed.comic);
        waiting += warmed.helper.busy;
    }
    state.counters["frames_waiting"] = waiting;
}

// The reference: a page decoded whole and drawn as one quad.
struct Page {
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    bool Decode(std::string const& path) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
        png.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(png));
        width = png.width;
        height = png.height;
        return png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) != 0;
    }
};

std::string PagePath(int spread) {
    char name[32];
    std::snprintf(name, sizeof name, "/spread%02d.png", spread);
    return std::string(KIV_BENCH_COMIC_PAGES) + name;
}

// The raw side: pages as textures, each drawn as one quad into the 480 x 272 target.
class RawScene {
public:
    RawScene()
        : m_scene(480, 272,
                  "layout(location = 0) in vec2 position;\nout vec2 st;\n"
                  "void main() { st = vec2(position.x, 1.0 - position.y);\n"
                  "  gl_Position = vec4(position * 2.0 - 1.0, 0, 1); }\n",
                  "uniform sampler2D page;\nin vec2 st;\nlayout(location = 0) out vec4 o;\n"
                  "void main() { o = texture(page, st); }\n") {
        glGenTextures(2, m_pages);
        for (GLuint page : m_pages) {
            glBindTexture(GL_TEXTURE_2D, page);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }
    ~RawScene() { glDeleteTextures(2, m_pages); }
    void Upload(int slot, Page const& page) {
        glBindTexture(GL_TEXTURE_2D, m_pages[slot]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(page.width), GLsizei(page.height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data());
    }
    // The page at the screen's height; a second page, when given, beside it.
    void Draw(int pages) {
        m_scene.BeginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int slot = 0; slot < pages; ++slot) {
            const float left = slot ? 0.5f : 0.3f, right = slot ? 0.7f : 0.5f;
            const float quad[8] = {left, 0, right, 0, left, 1, right, 1};
            glBindTexture(GL_TEXTURE_2D, m_pages[slot]);
            m_scene.DrawQuad(quad, 2 * sizeof(float), 2);
        }
        benchmark::DoNotOptimize(m_scene.ReadBack()[0]);
    }

private:
    kiv_bench::GlesScene m_scene;
    GLuint m_pages[2] = {};
};

// Decode, upload and draw `pages` pages each iteration (0: draw the two uploaded pages only).
void RawPages(benchmark::State& state, int decoded) {
    if (kivGxmInitialize(0x1000000) != 0) return state.SkipWithError("EGL cannot start");
    {
        RawScene scene;
        Page page;
        if (!page.Decode(PagePath(0))) return state.SkipWithError("no page picture");
        scene.Upload(0, page);
        scene.Upload(1, page);
        int spread = 0;
        for (auto _ : state) {
            for (int i = 0; i < decoded; ++i) {
                page.Decode(PagePath(spread = (spread + 1) % 8));
                scene.Upload(i, page);
            }
            scene.Draw(decoded ? decoded : 2);
        }
    }
    kivGxmTerminate();
}

BENCHMARK(BM_OpenOurs)->Name("comic_open_first_spread/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawPages, open, 1)
    ->Name("comic_open_first_spread/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnInstantOurs)->Name("comic_turn_instant/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawPages, instant, 1)
    ->Name("comic_turn_instant/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlFrameOurs)->Name("comic_curl_frame/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawPages, curl, 0)
    ->Name("comic_curl_frame/reference")
    ->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
