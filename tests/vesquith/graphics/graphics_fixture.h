// Graphics tests' helpers: a platform table that records the back end's calls (and fails the
// n-th that can fail), a started Graphics with a texture cache, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Graphics/Graphics.h"
#include "Graphics/GraphicsImpl.h"
#include "Graphics/GraphicsPlatform.h"
#include "Textures/TextureCache.h"

namespace graphics_test {

struct Call {
    std::string name;
    bool ok;
    bool mainThread;
};

struct Draw {
    uint32_t primitive;
    uint32_t count;
    uint32_t polygonMode;
    std::vector<Graphics::Vertex> vertices;
    // The uniform writes before the draw: wvp, textureMat, mapping, function, environment.
    std::vector<std::vector<float>> uniforms;
};

struct Flip {
    KivGxmSyncObject* oldBuffer;
    KivGxmSyncObject* newBuffer;
};

class Recorder {
public:
    static Recorder& Get();
    // The recording table in place of the host's (and back).
    static void Install();
    static void Uninstall();
    void Clear();

    // Calls by name in order; the display thread's calls too.
    std::vector<Call> Calls();
    int Count(const std::string& name);
    // Successful calls of `name`.
    int Succeeded(const std::string& name);

    // The n-th call that can fail (int or pointer result) fails; 0: none.
    int failAt = 0;
    int failable = 0;
    std::string failedName;

    std::vector<Draw> draws;
    std::vector<Flip> flips;
    std::vector<void*> mainFlushes;  // frame buffers the main thread flushed debug text into

    // Used by the table's entries.
    std::mutex mutex;
    std::vector<Call> calls;
    const void* vertexStream = nullptr;
    uint32_t polygonMode = 0;
    std::vector<std::vector<float>> uniforms;
};

// A texture cache and a started Graphics, both ended by TearDown; frames and pixels.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GraphicsImpl& Impl() { return *m_graphics.GetImpl(); }
    // The pixel at column x, row y from the top of the buffer queued last, as R, G, B, A.
    std::vector<int> Pixel(int x, int y);
    void ExpectPixel(int x, int y, std::vector<int> rgba);
    // Columns left to right and rows top to bottom (inclusive) hold `inside` at their corners,
    // and the pixels just outside each edge (where on the screen) hold `outside`.
    void ExpectRectangle(int left, int top, int right, int bottom, std::vector<int> inside,
                         std::vector<int> outside);

    TextureCache m_cache;
    Graphics m_graphics;
};

constexpr unsigned kRed = 0xFF0000FF;
constexpr unsigned kGreen = 0xFF00FF00;
constexpr unsigned kBlue = 0xFFFF0000;
constexpr unsigned kWhite = 0xFFFFFFFF;
constexpr unsigned kBlack = 0xFF000000;

}  // namespace graphics_test
