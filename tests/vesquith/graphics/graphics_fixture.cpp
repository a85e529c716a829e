// The recording platform table and the started-graphics fixture.
#include "graphics_fixture.h"

#include <stdlib.h>

#include <cstring>
#include <type_traits>

#include "Memory/MemManager.h"

// Puts a recording layer between the back end and the host's platform calls, and starts and stops
// the graphics object around a test. A call made through the table enters a generated wrapper,
// which may refuse it, otherwise forwards it to the host's entry, and then notes the result in the
// one shared Recorder. Some entries get a second wrapper that also keeps vertices, uniforms, flips
// or text flushes. The call list and the failure counter are guarded by the recorder's mutex,
// since the display thread goes through the same table.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;  // the engine heap of the test program

namespace graphics_test {
namespace {

// The GPU library refuses memory that was not mapped for it, as the back end must map all.
struct StrictGpuMemory {
    // Runs in a global's constructor, before main starts the tests; the last argument makes it
    // replace a value already in the environment.
    StrictGpuMemory() { setenv("KIV_GXM_CHECK", "1", 1); }
} g_strictGpuMemory;

// The memory manager behind FwMem and the GPU allocator, for the whole program.
class MemoryEnvironment : public ::testing::Environment {
public:
    // The environment object itself is built during static initialisation; the manager waits until
    // here, which the test framework runs before the first test.
    void SetUp() override { m_manager = new MemManager; }
    void TearDown() override { delete m_manager; }

private:
    MemManager* m_manager = nullptr;
};
::testing::Environment* const g_memory = ::testing::AddGlobalTestEnvironment(new MemoryEnvironment);

std::thread::id g_mainThread = std::this_thread::get_id();

// Results of other types, such as void or unsigned ones, are neither counted nor failed, so they
// do not shift the numbering used by failAt.
template <class R>
constexpr bool kFailable = std::is_same_v<R, int> || std::is_pointer_v<R>;

template <class R>
bool Succeeded(R result) {
    if constexpr (std::is_pointer_v<R>)
        return result != nullptr;
    else
        return result >= 0;
}

// Before the host's call: count it, and fail it when it is the chosen one.
template <class R>
bool Fails(const char* name) {
    Recorder& r = Recorder::Get();
    // Held just for the bookkeeping and released before the host's call, so a host call that waits
    // for the display thread cannot block that thread's own recording.
    std::lock_guard lock(r.mutex);
    if constexpr (kFailable<R>) {
        // Counting starts at 1, so a failAt of 0 matches nothing. With failAt at 4 the first three
        // calls that can fail go through, the fourth is refused, and later ones go through again.
        if (++r.failable == r.failAt) {
            r.failedName = name;
            r.calls.push_back({name, false, std::this_thread::get_id() == g_mainThread});
            return true;
        }
    }
    return false;
}

void Note(const char* name, bool ok) {
    Recorder& r = Recorder::Get();
    std::lock_guard lock(r.mutex);
    r.calls.push_back({name, ok, std::this_thread::get_id() == g_mainThread});
}

template <class T, T Member, const char* Name>
struct Recorded;

template <class R, class... A, R (*GraphicsPlatform::*Member)(A...), const char* Name>
struct Recorded<R (*GraphicsPlatform::*)(A...), Member, Name> {
    static R Call(A... args) {
        // A refused call does not reach the host, so nothing is made that would need releasing.
        // For void entries this branch is not taken but must still compile, which R(-1) does for
        // void too.
        if (Fails<R>(Name)) {
            if constexpr (std::is_pointer_v<R>)
                return nullptr;
            else
                return R(-1);
        }
        if constexpr (std::is_void_v<R>) {
            (GraphicsPlatform::kHost.*Member)(args...);
            Note(Name, true);
        } else {
            R result = (GraphicsPlatform::kHost.*Member)(args...);
            Note(Name, Succeeded(result));
            return result;
        }
    }
};

// A string literal cannot be a template argument, so each name gets an array with static storage
// whose address can be one.
#define RECORDED_NAME(name) constexpr char kName_##name[] = #name;
GRAPHICS_PLATFORM_CALLS(RECORDED_NAME)
#undef RECORDED_NAME

GraphicsPlatform MakeTable() {
    // The table is filled by position, so the call list has to follow the order of the struct's
    // members.
    GraphicsPlatform table = {
#define RECORDED_ENTRY(name) \
    &Recorded<decltype(&GraphicsPlatform::name), &GraphicsPlatform::name, kName_##name>::Call,
        GRAPHICS_PLATFORM_CALLS(RECORDED_ENTRY)
#undef RECORDED_ENTRY
    };
    // What the draw checks read, around the recorded calls.
    static auto stream = table.kivGxmSetVertexStream;
    // The recorded call is saved in a static before the entry is replaced; saved afterwards it
    // would be this lambda, calling itself without end.
    table.kivGxmSetVertexStream = [](KivGxmContext* c, uint32_t index, const void* data) {
        Recorder::Get().vertexStream = data;
        return stream(c, index, data);
    };
    static auto polygon = table.kivGxmSetFrontPolygonMode;
    table.kivGxmSetFrontPolygonMode = [](KivGxmContext* c, uint32_t mode) {
        Recorder::Get().polygonMode = mode;
        polygon(c, mode);
    };
    static auto uniform = table.kivGxmSetUniformDataF;
    table.kivGxmSetUniformDataF = [](void* buffer, const KivGxmProgramParameter* p, uint32_t offset,
                                     uint32_t count, const float* data) {
        Recorder::Get().uniforms.emplace_back(data, data + count);
        return uniform(buffer, p, offset, count, data);
    };
    static auto draw = table.kivGxmDraw;
    table.kivGxmDraw = [](KivGxmContext* c, uint32_t primitive, uint32_t format,
                          const void* indices, uint32_t count) {
        Recorder& r = Recorder::Get();
        const auto* v = static_cast<const Graphics::Vertex*>(r.vertexStream);
        // Takes count vertices from the start of the stream without following the indices, so at
        // least that many must be there. The copy stays readable after the vertex pool is emptied.
        r.draws.push_back({primitive, count, r.polygonMode,
                           std::vector<Graphics::Vertex>(v, v + count), std::move(r.uniforms)});
        // A moved-from vector has no specified contents; clearing it makes the next draw start
        // with an empty list.
        r.uniforms.clear();
        return draw(c, primitive, format, indices, count);
    };
    static auto entry = table.kivGxmDisplayQueueAddEntry;
    table.kivGxmDisplayQueueAddEntry = [](KivGxmDisplayQueue* q, KivGxmSyncObject* o,
                                          KivGxmSyncObject* n, const void* data) {
        Recorder::Get().flips.push_back({o, n});
        return entry(q, o, n, data);
    };
    static auto flush = table.kivDbgFontFlush;
    table.kivDbgFontFlush = [](const KivDbgFontFrameBuf* fb) {
        if (std::this_thread::get_id() == g_mainThread) {
            Recorder& r = Recorder::Get();
            // The lock ends with this block, since the recorded flush below takes the same
            // non-recursive mutex again.
            std::lock_guard lock(r.mutex);
            r.mainFlushes.push_back(fb->base);
        }
        return flush(fb);
    };
    return table;
}

}  // namespace

Recorder& Recorder::Get() {
    static Recorder recorder;
    return recorder;
}

void Recorder::Install() {
    static const GraphicsPlatform table = MakeTable();
    GraphicsPlatform::Set(&table);
}

void Recorder::Uninstall() {
    GraphicsPlatform::Set(nullptr);
}

// Also resets failAt, so a test must choose its failing call after this. The last vertex stream
// and polygon mode are kept.
void Recorder::Clear() {
    std::lock_guard lock(mutex);
    calls.clear();
    failAt = failable = 0;
    failedName.clear();
    draws.clear();
    flips.clear();
    mainFlushes.clear();
    uniforms.clear();
}

std::vector<Call> Recorder::Calls() {
    std::lock_guard lock(mutex);
    return calls;
}

// Includes calls that failed or were refused, unlike Succeeded: a refused create counts 1 here and
// 0 there.
int Recorder::Count(const std::string& name) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const Call& call : calls) n += call.name == name;
    return n;
}

int Recorder::Succeeded(const std::string& name) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const Call& call : calls) n += call.name == name && call.ok;
    return n;
}

void GraphicsTest::SetUp() {
    // Emptied before the start so that a failAt from an earlier test cannot break Initialise,
    // whose own calls stay recorded for the test.
    Recorder::Get().Clear();
    Recorder::Install();
    ASSERT_TRUE(m_graphics.Initialise());
}

void GraphicsTest::TearDown() {
    // Shut-down must still go through the recording table, so the table is removed after it.
    m_graphics.Terminate();
    Recorder::Uninstall();
}

std::vector<int> GraphicsTest::Pixel(int x, int y) {
    const auto* bytes = static_cast<const uint8_t*>(Impl().GetAddressToShow());
    // The pitch is in pixels and 4 is the bytes per pixel: at a pitch of 512, pixel (3, 2) starts
    // at byte (2 * 512 + 3) * 4 = 4108.
    const uint8_t* p = bytes + (size_t(y) * Impl().GetDisplayPitch() + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void GraphicsTest::ExpectPixel(int x, int y, std::vector<int> rgba) {
    const std::vector<int> seen = Pixel(x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(seen[c], rgba[c], 1) << "pixel (" << x << ", " << y << ") channel " << c;
}

void GraphicsTest::ExpectRectangle(int left, int top, int right, int bottom,
                                   std::vector<int> inside, std::vector<int> outside) {
    for (int x : {left, right})
        for (int y : {top, bottom}) ExpectPixel(x, y, inside);
    auto onScreen = [](int x, int y) { return x >= 0 && y >= 0 && x < 480 && y < 272; };
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    // For 10, 19, 109, 68 the middle is (59, 43) and the points are (9, 43), (110, 43), (59, 18)
    // and (59, 69). A rectangle at the screen's top left corner has its left and upper points
    // skipped.
    const int outsidePoints[4][2] = {
        {left - 1, middleY}, {right + 1, middleY}, {middleX, top - 1}, {middleX, bottom + 1}};
    for (const auto& point : outsidePoints)
        if (onScreen(point[0], point[1])) ExpectPixel(point[0], point[1], outside);
}

}  // namespace graphics_test
