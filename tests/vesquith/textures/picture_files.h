// Picture files for the texture tests, and their fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/Texture.h"
#include "imggen.h"

namespace textest {

using Bytes = std::vector<uint8_t>;

// A picture file made by the test image generator from its one-line description.
inline Bytes Generate(const std::string& description, Bytes* rgba = nullptr) {
    imggen::Generated generated;
    std::string error;
    EXPECT_TRUE(imggen::Generate(description, &generated, &error)) << error;
    if (rgba) *rgba = generated.rgba;
    return generated.bytes;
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
