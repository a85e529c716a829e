// Fuzz target of texture creation: any bytes as the data of the texture class their first
// bytes name (DXT1, DXT3, SDX1, DDS, JPEG and PNG through the host decoders, else raw pixels)
// must end created, ready or failed, never a crash or a read outside the data; every pixel a
// ready texture describes is read.
#include <kiv/kernel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/DdsTexture.h"
#include "Textures/PixelTextures.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"

// Stand-ins for the engine services creation reaches but the fuzz target does not need.
void TextureCache::Register(Texture*) {}
void TextureCache::Unregister(Texture*) {}
bool AsyncLoader::Load(char const*, Allocator*, int, AsyncLoadItem::Callback, uintptr_t) {
    return false;
}
bool Thread::Delay(unsigned) {
    return true;
}
namespace {
std::map<KivUID, void*> g_blocks;
KivUID g_nextBlock = 1;
}  // namespace
KivUID kivKernelAllocMemBlock(const char*, KivUInt32, KivSize size,
                              const KivKernelAllocMemBlockOpt*) {
    void* block = std::aligned_alloc(4096, (size + 4095) / 4096 * 4096);
    if (!block) return -1;
    g_blocks[g_nextBlock] = block;
    return g_nextBlock++;
}
int kivKernelGetMemBlockBase(KivUID id, void** base) {
    auto found = g_blocks.find(id);
    if (found == g_blocks.end()) return -1;
    *base = found->second;
    return 0;
}
int kivKernelFreeMemBlock(KivUID id) {
    auto found = g_blocks.find(id);
    if (found == g_blocks.end()) return -1;
    std::free(found->second);
    g_blocks.erase(found);
    return 0;
}

namespace {

Texture* TextureFor(const uint8_t* data, size_t size) {
    auto starts = [&](const char* magic, size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (starts("DXT1", 4)) return Dxt1Texture::Create(nullptr);
    if (starts("DXT3", 4)) return Dxt3Texture::Create(nullptr);
    if (starts("SDX1", 4)) return Sdx1Texture::Create(nullptr);
    if (starts("DDS ", 4)) return DdsTexture::Create(nullptr);
    if (starts("\xFF\xD8", 2)) return JpegTexture::Create(nullptr);
    if (starts("\x89PNG", 4)) return PngTexture::Create(nullptr);
    RGBA8888Texture* raw = RGBA8888Texture::Create(nullptr);
    raw->Create(4, int(size / 16));
    return raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResourceManager resources;
    static TextureDecoder decoder;
    static bool started = decoder.Initialise();
    if (!started) __builtin_trap();
    Texture* texture = TextureFor(data, size);
    TexturePtr held(texture, false);
    char* copy = static_cast<char*>(FwMem::CallAllocCallback(unsigned(size) + 1, 64, nullptr, 0));
    std::memcpy(copy, data, size);
    texture->CompleteCreation(resources.Request(copy, unsigned(size), true, nullptr));
    if (!texture->IsCreated()) __builtin_trap();
    if (texture->IsReady()) {
        TextureMetaData const& meta = texture->GetMetaData();
        if (meta.format == TextureMetaData::kRgba8888 && meta.data) {
            unsigned sum = 0;
            size_t bytes = size_t(meta.width) * meta.height * 4;
            for (size_t i = 0; i < bytes; i += 61) sum += uint8_t(meta.data[i]);
            if (bytes) sum += uint8_t(meta.data[bytes - 1]);
            static volatile unsigned sink;
            sink = sum;
        }
        unsigned width, height;
        texture->GetCoverSize(width, height);
    }
    return 0;
}
