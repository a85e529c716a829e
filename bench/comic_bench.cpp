// The comic view: opening "ltr.lodex" to its first shown spread and an instant turn from the
// warmed tile cache, against the same pages decoded whole by libpng and drawn in raw GLES 3.2
// (upload, one textured quad a page, the frame handed to the driver); and one frame of a page
// curl, against the reader's own curl frames (their meshes and the tile textures they bind,
// recorded once) drawn in raw GLES 3.2 with those textures uploaded once. The reader's frames are
// shown by no window here, so their pixels are never read back, and neither are the references'.
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>
#include <png.h>
#include <stdlib.h>

#include <GLES3/gl32.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Comic/Comic.h"
#include "Comic/ComicCanvas.h"
#include "Comic/Prefetcher.h"
#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Graphics/DrawRecorder.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Textures/TextureMetaData.h"
#include "gles_scene.h"
#include "ratio_reporter.h"
#include "reader_engine.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

using kiv_bench::ReaderEngine;

constexpr float kFrameMs = 1000.0f / 60.0f;
// The S3TC extension's four-colour block format with one-bit alpha.
constexpr GLenum kCompressedRgbaDxt1 = 0x83F1;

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

// The reference of the curl frame: the reader's frames of a forward and a backward turn are
// recorded once (each draw's vertices, model position, blending and bound tile sub-image), their
// textures uploaded once, and every iteration draws the next recorded frame in raw GLES.

// The comic hands the graphics sub-image descriptions that live only for the draw; this canvas
// hands them on as copies that outlive the frame, so that the recorded bindings stay readable.
class KeptBindingsCanvas : public ComicCanvas {
public:
    void SetTexture(TextureMetaData const* metaData) override {
        ComicCanvas::SetTexture(Keep(metaData));
    }
    using ComicCanvas::SetTexture;
    void SetTextureMipsPortionDxt1(TextureMetaData const* first, TextureMetaData const* second,
                                   float u, float v) override {
        ComicCanvas::SetTextureMipsPortionDxt1(Keep(first), Keep(second), u, v);
    }

private:
    TextureMetaData const* Keep(TextureMetaData const* metaData) {
        if (!metaData) return nullptr;
        m_kept.push_back(*metaData);
        return &m_kept.back();
    }
    std::deque<TextureMetaData> m_kept;
};

struct RecordedCurl {
    KeptBindingsCanvas canvas;
    std::vector<std::unique_ptr<DrawRecorder>> frames;
};

// Records every frame of a turn forward and one back; false when a turn does not end.
bool RecordCurl(WarmedComic& warmed, RecordedCurl& curl) {
    ComicCanvas::Install(&curl.canvas);
    bool ended = true;
    for (ComicDirection direction : {kComicForward, kComicBackward}) {
        bool turning = true;
        warmed.comic->TurnPage(direction, false, Done, reinterpret_cast<uintptr_t>(&turning));
        for (int frame = 0; turning && frame < 1000; ++frame) {
            curl.frames.push_back(std::make_unique<DrawRecorder>());
            warmed.engine.graphics.SetDrawRecorder(curl.frames.back().get());
            Frame(warmed.engine, warmed.comic);
            warmed.engine.graphics.SetDrawRecorder(nullptr);
        }
        ended = ended && !turning;
    }
    ComicCanvas::Install(nullptr);
    return ended;
}

// The recorded frames in raw GLES: the reader's vertex layout (st, colour, position), its model
// turn and move and its screen projection, the vertex colour times the texel when textured.
class RawCurl {
public:
    RawCurl()
        : m_scene(
              480, 272,
              "layout(location = 0) in vec3 position;\n"
              "layout(location = 1) in vec2 st;\n"
              "layout(location = 2) in vec4 colour;\n"
              "uniform vec4 turn;\nuniform vec2 shift;\n"
              "out vec2 v_st;\nout vec4 v_colour;\n"
              "void main() {\n"
              "  vec2 p = vec2(position.x * turn.x - position.y * turn.y,\n"
              "                position.x * turn.y + position.y * turn.x) + turn.zw;\n"
              "  gl_Position = vec4(p / vec2(240.0, 136.0) - 1.0, 0, 1);\n"
              "  v_st = st + shift; v_colour = colour; }\n",
              "uniform sampler2D page;\nuniform float textured;\n"
              "in vec2 v_st;\nin vec4 v_colour;\nlayout(location = 0) out vec4 o;\n"
              "void main() { o = textured > 0.5 ? v_colour * texture(page, v_st) : v_colour; }\n"),
          m_turn(m_scene.Uniform("turn")),
          m_shift(m_scene.Uniform("shift")),
          m_textured(m_scene.Uniform("textured")) {
        glGenBuffers(1, &m_vertices);
    }
    ~RawCurl() {
        glDeleteBuffers(1, &m_vertices);
        for (auto const& [key, texture] : m_textures) glDeleteTextures(1, &texture);
    }
    RawCurl(RawCurl const&) = delete;
    RawCurl& operator=(RawCurl const&) = delete;

    // Uploads the textures of `frames` and builds each draw's vertices; empty when all of them
    // can be drawn, else what cannot.
    std::string Prepare(std::vector<std::unique_ptr<DrawRecorder>> const& frames) {
        while (glGetError() != GL_NO_ERROR) continue;  // what the reader's frames left
        ResetState();
        for (auto const& frame : frames) {
            std::vector<RawDraw>& draws = m_frames.emplace_back();
            for (DrawRecorder::Draw const& draw : frame->GetDraws()) {
                std::string refused = Build(*frame, draw, draws.emplace_back());
                if (!refused.empty()) return refused;
            }
        }
        return m_frames.empty() ? "no frame was recorded" : "";
    }

    void DrawNextFrame() {
        m_scene.BeginFrame();
        ResetState();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                            GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
        constexpr GLsizei kStride = sizeof(Graphics::Vertex);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        for (RawDraw const& draw : m_frames[m_next]) {
            draw.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            if (draw.scissor) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(draw.box[0], 272 - draw.box[1] - draw.box[3], draw.box[2], draw.box[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glUniform4fv(m_turn, 1, draw.turn);
            glUniform2fv(m_shift, 1, draw.shift);
            glUniform1f(m_textured, draw.texture ? 1.0f : 0.0f);
            if (draw.texture) glBindTexture(GL_TEXTURE_2D, draw.texture);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.vertices.size() * kStride),
                         draw.vertices.data(), GL_STREAM_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<void*>(offsetof(Graphics::Vertex, x)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<void*>(offsetof(Graphics::Vertex, u)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                                  reinterpret_cast<void*>(offsetof(Graphics::Vertex, colour)));
            glDrawArrays(draw.primitive, 0, GLsizei(draw.vertices.size()));
        }
        m_scene.Submit();
        m_next = (m_next + 1) % m_frames.size();
    }

private:
    struct RawDraw {
        GLenum primitive = GL_TRIANGLE_FAN;
        std::vector<Graphics::Vertex> vertices;
        GLuint texture = 0;  // 0: filled
        bool blend = false, scissor = false;
        int box[4] = {};               // x, y from the top, width, height
        float turn[4] = {1, 0, 0, 0};  // cosine, sine, move x, move y
        float shift[2] = {0, 0};       // texture translation
    };

    // The state the reader's frames may have left, as a fresh context has it.
    static void ResetState() {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }

    // A binding's texels: the first tile, and the second with the corner of its quarter.
    using TextureKey = std::tuple<char const*, int, int, int, char const*, float, float>;

    std::string Build(DrawRecorder const& frame, DrawRecorder::Draw const& draw, RawDraw& raw) {
        DrawRecorder::State const& state = draw.state;
        if (state.stencil) return "a stencilled draw";
        Graphics::Vertex const* v = frame.GetVertices(draw);
        switch (draw.kind) {
            case DrawRecorder::kTexturedRectangleVertices: {
                // The reader's two corners as a strip, drawn white.
                raw.primitive = GL_TRIANGLE_STRIP;
                Graphics::Vertex a = v[0], b = v[1];
                a.colour = b.colour = 0xFFFFFFFFu;
                Graphics::Vertex across = a, down = b;
                across.u = b.u, across.x = b.x;
                down.u = a.u, down.x = a.x;
                raw.vertices = {a, across, down, b};
                break;
            }
            case DrawRecorder::kTexturedFanVertices:
            case DrawRecorder::kFilledFanVertices:
                raw.vertices.assign(v, v + draw.vertexCount);
                break;
            default:
                return "a draw of kind " + std::to_string(int(draw.kind));
        }
        if (draw.flip)
            for (Graphics::Vertex& vertex : raw.vertices) vertex.y = 272.0f - vertex.y;
        if (draw.kind != DrawRecorder::kFilledFanVertices) {
            std::string refused = BindingTexture(state.texture, raw.texture);
            if (!refused.empty()) return refused;
        }
        raw.blend = state.alphaBlend;
        raw.scissor = state.scissorTest;
        std::copy(std::begin(state.scissor), std::end(state.scissor), raw.box);
        if (state.position.positioned) {
            const float angle = state.position.angleDegrees * 0.017453292f;
            raw.turn[0] = std::cos(angle), raw.turn[1] = std::sin(angle);
            raw.turn[2] = state.position.x, raw.turn[3] = state.position.y;
        }
        raw.shift[0] = state.textureU, raw.shift[1] = state.textureV;
        return "";
    }

    // The texture of a binding, uploaded at its first use. As the reader does, a two-level
    // binding of square power-of-two RGBA tiles of one size takes its second level from the
    // quarter of the second tile at (u, v); any other binding draws the first tile alone.
    std::string BindingTexture(DrawRecorder::TextureBinding const& binding, GLuint& texture) {
        TextureMetaData const* m = binding.first;
        if (!m || (binding.source != DrawRecorder::TextureBinding::kMetaData &&
                   binding.source != DrawRecorder::TextureBinding::kMipsPortion))
            return "a draw without a tile texture";
        TextureMetaData const* second =
            binding.source == DrawRecorder::TextureBinding::kMipsPortion ? binding.second : nullptr;
        const int side = m->width;
        if (second && !(m->format == TextureMetaData::kRgba8888 &&
                        second->format == TextureMetaData::kRgba8888 && side >= 8 &&
                        (side & (side - 1)) == 0 && m->height == side && second->width == side &&
                        second->height == side && binding.u >= 0 && binding.u <= 0.5f &&
                        binding.v >= 0 && binding.v <= 0.5f))
            second = nullptr;
        const TextureKey key{
            m->data,   m->width, m->height, int(m->format), second ? second->data : nullptr,
            binding.u, binding.v};
        if (auto found = m_textures.find(key); found != m_textures.end()) {
            texture = found->second;
            return "";
        }
        glGenTextures(1, &texture);
        m_textures.emplace(key, texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        second ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, second ? 1 : 0);
        if (m->format == TextureMetaData::kDxt1) {
            const GLsizei bytes = GLsizei((m->width + 3) / 4 * ((m->height + 3) / 4) * 8);
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, kCompressedRgbaDxt1, m->width, m->height, 0,
                                   bytes, m->data);
        } else if (m->format == TextureMetaData::kRgba8888) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m->width, m->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, m->data);
        } else {
            return "a texture of format " + std::to_string(int(m->format));
        }
        if (second) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, side);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, int(binding.u * float(side)));
            glPixelStorei(GL_UNPACK_SKIP_ROWS, int(binding.v * float(side)));
            glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, side / 2, side / 2, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, second->data);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        const GLenum error = glGetError();
        return error == GL_NO_ERROR ? "" : "a texture GLES refuses (" + std::to_string(error) + ")";
    }

    kiv_bench::GlesScene m_scene;
    GLint m_turn, m_shift, m_textured;
    GLuint m_vertices = 0;
    std::map<TextureKey, GLuint> m_textures;
    std::vector<std::vector<RawDraw>> m_frames;
    size_t m_next = 0;
};

void BM_CurlFrameReference(benchmark::State& state) {
    WarmedComic warmed(state);
    if (!warmed.comic) return;
    RecordedCurl curl;
    if (!RecordCurl(warmed, curl)) return state.SkipWithError("a turn does not end");
    RawCurl raw;
    if (std::string refused = raw.Prepare(curl.frames); !refused.empty())
        return state.SkipWithError(("the curl has " + refused).c_str());
    for (auto _ : state) raw.DrawNextFrame();
    // What each curl frame costs in draws, the same on both sides.
    size_t draws = 0;
    for (auto const& frame : curl.frames) draws += frame->GetDraws().size();
    state.counters["draws_per_frame"] = double(draws) / double(curl.frames.size());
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
        m_scene.Submit();
    }

private:
    kiv_bench::GlesScene m_scene;
    GLuint m_pages[2] = {};
};

// Decode, upload and draw `decoded` pages each iteration.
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
            scene.Draw(decoded);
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
BENCHMARK(BM_CurlFrameReference)->Name("comic_curl_frame/reference")->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
