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

#include "Archive/ArchiveManager.h"
#include "Comic/Comic.h"
#include "Comic/Prefetcher.h"
#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Memory/MemManager.h"
#include "Os/Fs.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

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

// The engine services a reader stands on, in the kernel's order, with the graphics started.
struct Engine {
    Engine() {
        Thread::InitialiseEnvironment();
        Fs::InitialiseEnvironment();
        ok = graphics.Initialise() && decoder.Initialise();
        servers.PushFileServerType(0);  // host0:
    }
    ~Engine() { graphics.Terminate(); }
    MemManager memory;
    TextureCache cache;
    Graphics graphics;
    FileServerStack servers;
    FileManager files;
    SyncLoader sync;
    AsyncLoader async{&sync};
    ArchiveManager archives;
    ResourceManager resources;
    TextureDecoder decoder;
    TextureManager textures;
    bool ok = false;
};

Reader* OpenComic(BusyHelper& helper) {
    MediaItem item;
    std::snprintf(item.m_archivePath, sizeof item.m_archivePath, "comics/ltr.lodex");
    item.m_archiveInfo.m_format = ArchiveInfo::kFormatComic;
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

void Frame(Engine& engine, Comic* comic) {
    engine.graphics.BeginFrame();
    comic->Update(kFrameMs);
    engine.graphics.EndFrame();
}

// Frames until the prefetcher has filled the cache (the neighbouring spreads first, then what
// fits of the others) and every load has arrived.
bool Warm(Engine& engine, Comic* comic) {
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
    Engine engine;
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

void BM_TurnInstantOurs(benchmark::State& state) {
    Engine engine;
    if (!engine.ok) return state.SkipWithError("the graphics cannot start");
    BusyHelper helper;
    Reader* reader = OpenComic(helper);
    if (!reader) return state.SkipWithError("ltr.lodex does not open");
    Comic* comic = ComicOf(reader);
    if (!Warm(engine, comic)) return state.SkipWithError("the prefetcher does not settle");
    int waiting = 0;
    unsigned spread = 1;
    for (auto _ : state) {
        comic->SetSpread(spread, true, false, false);
        spread = spread == 1 ? 2 : 1;
        Frame(engine, comic);
        waiting += comic->IsWaitingForSpread();
    }
    state.counters["frames_waiting"] = waiting;
    ReaderFactory::Delete(reader);
}

void Done(ComicDirection, uintptr_t turning) {
    *reinterpret_cast<bool*>(turning) = false;
}

void BM_CurlFrameOurs(benchmark::State& state) {
    Engine engine;
    if (!engine.ok) return state.SkipWithError("the graphics cannot start");
    BusyHelper helper;
    Reader* reader = OpenComic(helper);
    if (!reader) return state.SkipWithError("ltr.lodex does not open");
    Comic* comic = ComicOf(reader);
    if (!Warm(engine, comic)) return state.SkipWithError("the prefetcher does not settle");
    int waiting = 0;
    bool turning = false;
    ComicDirection direction = kComicForward;
    for (auto _ : state) {
        if (!turning) {
            state.PauseTiming();
            turning = true;
            comic->TurnPage(direction, false, Done, reinterpret_cast<uintptr_t>(&turning));
            direction = direction == kComicForward ? kComicBackward : kComicForward;
            state.ResumeTiming();
        }
        Frame(engine, comic);
        waiting += helper.busy;
    }
    state.counters["frames_waiting"] = waiting;
    ReaderFactory::Delete(reader);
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

GLuint Compile(GLenum kind, const char* body) {
    const std::string source = std::string("#version 320 es\nprecision highp float;\n") + body;
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

class RawScene {
public:
    RawScene() {
        m_program = glCreateProgram();
        glAttachShader(m_program, Compile(GL_VERTEX_SHADER,
                                          "layout(location = 0) in vec2 position;\n"
                                          "out vec2 st;\nvoid main() {\n"
                                          "  st = vec2(position.x, 1.0 - position.y);\n"
                                          "  gl_Position = vec4(position * 2.0 - 1.0, 0, 1); }\n"));
        glAttachShader(m_program, Compile(GL_FRAGMENT_SHADER,
                                          "uniform sampler2D page;\nin vec2 st;\n"
                                          "layout(location = 0) out vec4 o;\n"
                                          "void main() { o = texture(page, st); }\n"));
        glLinkProgram(m_program);
        glGenTextures(1, &m_target);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 480, 272);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glEnableVertexAttribArray(0);
        glGenTextures(2, m_pages);
        for (GLuint page : m_pages) {
            glBindTexture(GL_TEXTURE_2D, page);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }
    ~RawScene() {
        glDeleteTextures(2, m_pages);
        glDeleteTextures(1, &m_target);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteBuffers(1, &m_vbo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
    }
    void Upload(int slot, Page const& page) {
        glBindTexture(GL_TEXTURE_2D, m_pages[slot]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(page.width), GLsizei(page.height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data());
    }
    // The page centred at the screen's height; a second page, when given, beside the fold.
    void Draw(int pages) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, 480, 272);
        glUseProgram(m_program);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int slot = 0; slot < pages; ++slot) {
            const float left = slot ? 0.5f : 0.3f, right = slot ? 0.7f : 0.5f;
            const float quad[8] = {left, 0, right, 0, left, 1, right, 1};
            glBindTexture(GL_TEXTURE_2D, m_pages[slot]);
            glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glReadPixels(0, 0, 480, 272, GL_RGBA, GL_UNSIGNED_BYTE, m_frame.data());
        benchmark::DoNotOptimize(m_frame[0]);
    }

private:
    GLuint m_program = 0, m_target = 0, m_framebuffer = 0, m_vao = 0, m_vbo = 0, m_pages[2] = {};
    std::vector<uint32_t> m_frame = std::vector<uint32_t>(480 * 272);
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
