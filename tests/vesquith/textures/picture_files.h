// Small JPEG and PNG files written by the image libraries, and the texture test fixture.
#pragma once

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/Texture.h"

namespace textest {

using Bytes = std::vector<uint8_t>;

// A gradient colour picture; quality 100 with noise makes files large when asked.
inline Bytes WriteJpeg(int width, int height, bool progressive = false, int quality = 90,
                       bool noisy = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    uint32_t seed = 1;
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int i = 0; i < width * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            row[size_t(i)] = noisy ? uint8_t(seed >> 24) : uint8_t(i * 3 + cinfo.next_scanline);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

inline Bytes WritePng(int width, int height, const Bytes& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes bytes(size);
    png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

inline void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, 4);
}

// A resource manager, a data allocator, and the creation of textures from file bytes.
class TextureFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }

    ResourcePtr MakeResource(const Bytes& bytes) {
        char* data = static_cast<char*>(m_allocator.Alloc(int(bytes.size()), 64));
        std::memcpy(data, bytes.data(), bytes.size());
        return m_resources.Request(data, unsigned(bytes.size()), true, &m_allocator);
    }
    // Runs the creation steps over the bytes and hands back the texture.
    template <class T>
    FwStd::IntrusivePtr<T> Load(T* texture, const Bytes& bytes) {
        FwStd::IntrusivePtr<T> held(texture, false);
        texture->CompleteCreation(MakeResource(bytes));
        EXPECT_TRUE(texture->IsCreated());
        return held;
    }
    const uint8_t* Pixels(Texture& texture) {
        return reinterpret_cast<const uint8_t*>(texture.GetMetaData().data);
    }

    ResourceManager m_resources;
    Allocator m_allocator{"TextureTest"};
};

}  // namespace textest
