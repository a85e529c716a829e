// Texture containers: a written container checks, sets up its textures with their palettes,
// and damaged containers are refused.
#include <kiv/gxt.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "gxm/texture_decode.h"
#include "gxt/gxt_layout.h"

namespace {

// Two entries that differ in format, layout and palette use, so one container covers both paths.
// The first leaves format and type at their defaults, which the tests below expect to read back as
// linear.
std::vector<uint8_t> SampleContainer() {
    kivhost::gxt::TextureEntry rgba;
    rgba.width = 8, rgba.height = 4;
    rgba.texels.assign(8 * 4 * 4, 0x11);
    kivhost::gxt::TextureEntry p8;
    p8.format = KIV_GXM_TEXTURE_FORMAT_P8_ABGR;
    p8.type = KIV_GXM_TEXTURE_SWIZZLED;
    p8.width = 4, p8.height = 4;
    p8.texels.assign(16, 3);
    // 1024 bytes is 256 colours of 4 bytes each. Every texel holds index 3, so the colour in use
    // starts at byte 3 * 4 = 12.
    p8.palette.assign(1024, 0);
    p8.palette[12] = 0xAB;  // colour 3, red
    return kivhost::gxt::WriteContainer({rgba, p8});
}

TEST(Gxt, WrittenContainerSetsUpEachTexture) {
    const auto gxt = SampleContainer();
    // The checks are ASSERTs because every later call reads sizes and offsets out of this same
    // header.
    ASSERT_EQ(kivGxtCheckData(gxt.data()), 0);
    ASSERT_EQ(kivGxtCheckDataSize(gxt.data(), gxt.size()), 0);
    EXPECT_EQ(kivGxtGetTextureCount(gxt.data()), 2u);
    // A 32-byte header is followed by one 32-byte entry per texture, giving 96 here. The raw
    // offsets in the damage test rely on this layout.
    EXPECT_EQ(kivGxtGetHeaderSize(gxt.data()), 32u + 2 * 32u);
    // Header and data together must account for the whole buffer, with no bytes left over.
    EXPECT_EQ(kivGxtGetHeaderSize(gxt.data()) + kivGxtGetDataSize(gxt.data()), gxt.size());
    const void* data = kivGxtGetDataAddress(gxt.data());
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxtInitTexture(&texture, gxt.data(), data, 0), 0);
    EXPECT_EQ(kivGxmTextureGetWidth(&texture), 8u);
    EXPECT_EQ(kivGxmTextureGetHeight(&texture), 4u);
    EXPECT_EQ(kivGxmTextureGetType(&texture), KIV_GXM_TEXTURE_LINEAR);
    EXPECT_EQ(*static_cast<const uint8_t*>(kivGxmTextureGetData(&texture)), 0x11);
    ASSERT_EQ(kivGxtInitTexture(&texture, gxt.data(), data, 1), 0);
    EXPECT_EQ(kivGxmTextureGetFormat(&texture), KIV_GXM_TEXTURE_FORMAT_P8_ABGR);
    EXPECT_EQ(kivGxmTextureGetType(&texture), KIV_GXM_TEXTURE_SWIZZLED);
    ASSERT_NE(texture.palette, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(texture.palette)[12], 0xAB);
    // Indices start at 0, so with two textures 2 is the first one out of range.
    EXPECT_LT(kivGxtInitTexture(&texture, gxt.data(), data, 2), 0);
}

TEST(Gxt, DamagedContainersAreRefused) {
    const auto good = SampleContainer();
    // One 32-bit field to overwrite at a byte offset from the start of the container; `what`
    // labels a failure.
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Offsets below 32 lie in the header, 32 starts the first entry and 64 the second. Data offset
    // 40 would fall inside the entry table, which ends at 96. Palette index 5 goes into the P8
    // entry, though the sample supplies a single palette.
    const Damage cases[] = {{"magic", 0, 0x00545848},
                            {"version", 4, 2},
                            {"no textures", 8, 0},
                            {"data offset", 12, 40},
                            {"data size", 16, 0x7FFFFFFF},
                            {"texture past data", 32, 0xFFFF0},
                            {"palette index", 32 + 32 + 8, 5},
                            {"zero width", 32 + 20, 0}};
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps exactly one field damaged, so a refusal can only come
        // from that field.
        auto bad = good;
        // Writes the value low byte first: 0x7FFFFFFF is stored as FF FF FF 7F.
        for (int k = 0; k < 4; ++k) bad[d.offset + k] = uint8_t(d.value >> (8 * k));
        EXPECT_LT(kivGxtCheckDataSize(bad.data(), bad.size()), 0) << d.what;
    }
    EXPECT_LT(kivGxtCheckDataSize(good.data(), 20), 0);  // truncated
    EXPECT_LT(kivGxtCheckData(nullptr), 0);

    // Dimensions larger than the stored texels: the container checks, the texture is refused.
    auto wide = good;
    // The two bytes make the first texture's width 0x0FFF, or 4095. At height 4 and 4 bytes a
    // texel that needs 65520 bytes, while the entry was written with 128.
    wide[32 + 20] = 0xFF;
    wide[32 + 21] = 0x0F;
    ASSERT_EQ(kivGxtCheckDataSize(wide.data(), wide.size()), 0);
    KivGxmTexture texture{};
    EXPECT_EQ(kivGxtInitTexture(&texture, wide.data(), kivGxtGetDataAddress(wide.data()), 0),
              KIV_GXT_ERROR_INVALID_DATA);
}

}  // namespace

namespace {

// The colours of blocks.png: each 4x4 block holds two colours, left and right half.
std::array<uint8_t, 4> BlocksColour(uint32_t x, uint32_t y) {
    static const std::array<uint8_t, 4> kPairs[4][2] = {{{255, 0, 0, 255}, {0, 0, 255, 255}},
                                                        {{0, 255, 0, 255}, {255, 255, 255, 0}},
                                                        {{255, 255, 0, 255}, {0, 0, 0, 255}},
                                                        {{0, 255, 255, 255}, {255, 0, 255, 0}}};
    // x and y must stay below 8. For x = 6, y = 1 the block is 1 + 0 * 2 = 1 and 6 % 4 = 2 picks
    // the right half: white with zero alpha.
    return kPairs[x / 4 + (y / 4) * 2][(x % 4) < 2 ? 0 : 1];
}

struct ToolCase {
    const char* file;
    uint32_t format;
    uint32_t type;
    bool alpha;  // DXT1 as written keeps no alpha
};

class GxtToolTest : public ::testing::TestWithParam<ToolCase> {};

// Exact equality is fair even for the DXT files: each 4x4 block has just two colours, and channels
// of 0 or 255 survive the 5:6:5 endpoints unchanged.
TEST_P(GxtToolTest, ContainerFromPngDecodesToItsPixels) {
    const ToolCase c = GetParam();
    std::ifstream in(std::string(KIV_GXM_TEST_OUTPUT) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> gxt((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    ASSERT_EQ(kivGxtCheckDataSize(gxt.data(), gxt.size()), 0);
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxtInitTexture(&texture, gxt.data(), kivGxtGetDataAddress(gxt.data()), 0), 0);
    EXPECT_EQ(kivGxmTextureGetFormat(&texture), c.format);
    EXPECT_EQ(kivGxmTextureGetType(&texture), c.type);
    kivhost::gxm::DecodedTexture decoded;
    kivhost::gxm::DecodeTexture(texture, &decoded);
    ASSERT_EQ(decoded.levels.size(), 1u);
    ASSERT_EQ(decoded.levels[0].width, 8u);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const auto expected = BlocksColour(x, y);
            // Rows are read as tightly packed, 4 bytes a pixel: x = 6, y = 1 starts at byte (8 +
            // 6) * 4 = 56.
            const uint8_t* got = &decoded.levels[0].texels[(y * 8 + x) * 4];
            // Without alpha, the colour of transparent pixels is still compared.
            for (int k = 0; k < (c.alpha ? 4 : 3); ++k) {
                ASSERT_EQ(got[k], expected[k])
                    << c.file << " " << x << "," << y << " channel " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GxtToolTest,
    ::testing::Values(ToolCase{"blocks_rgba_linear.gxt", KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
                               KIV_GXM_TEXTURE_LINEAR, true},
                      ToolCase{"blocks_dxt1_linear.gxt", KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR,
                               KIV_GXM_TEXTURE_LINEAR, false},
                      ToolCase{"blocks_dxt5_swizzled.gxt", KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR,
                               KIV_GXM_TEXTURE_SWIZZLED, true},
                      ToolCase{"blocks_p8_linear.gxt", KIV_GXM_TEXTURE_FORMAT_P8_ABGR,
                               KIV_GXM_TEXTURE_LINEAR, true}),
    [](const auto& info) {
        // Drops the 7 characters of "blocks_" and the 4 of ".gxt", hence 11:
        // "blocks_rgba_linear.gxt" becomes "rgba_linear". GoogleTest accepts only letters, digits
        // and underscores here, and names must be unique, so new files need the same prefix and
        // extension length.
        std::string name = info.param.file;
        return name.substr(7, name.size() - 11);
    });

}  // namespace
