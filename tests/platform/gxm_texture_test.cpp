// Textures drawn one texel per pixel and compared with CPU references of each format and layout.
#include <kiv/gxm.h>

#include <functional>

#include "gxm_test_fixture.h"

namespace {

using gxmtest::GxmFixture;
using gxmtest::kSize;

// Checks texture decoding by filling texel memory with a known pattern, drawing it and comparing
// the pixels with a formula for the same pattern. Cases builds a table in which a case pairs a
// fill function with an expected colour function, and GxmTextureTest runs once per entry, chosen
// by index. An 8 x 8 texture is drawn over 8 x 8 pixels, so pixel (x, y) shows texel (x, y). Two
// separate tests cover texels changed between scenes and the checks made on texture records.
constexpr uint32_t kTex = 8;

// Expected channels from 0 to 255, as int so that comparing with a tolerance cannot wrap around.
struct Texel {
    int r, g, b, a;
};

// fill and expected state the same pattern twice, once as stored bytes and once as the decoded
// colour, so a change to one needs the matching change to the other.
struct FormatCase {
    const char* name;
    uint32_t format;
    uint32_t type;
    // Fills texels (and palette) and returns the expected colour of texel (x, y).
    std::function<void(std::vector<uint8_t>&, std::vector<uint8_t>&)> fill;
    std::function<Texel(uint32_t, uint32_t)> expected;
    // Largest difference allowed per channel: 0 where bytes pass straight through, 1 where
    // decoding involves rounding.
    int tolerance;
};

// Differs for all 64 texels, because y adds at most 21 while a step in x adds 30. Values run from
// 1 to 232, so the cast loses nothing.
uint8_t Value(uint32_t x, uint32_t y) {
    return uint8_t(x * 30 + y * 3 + 1);
}

// Index in texels. The 8 x 8 texture lies in the corner of a single 32 x 32 tile, so rows are 32
// texels apart and (7, 7) is at 231.
uint32_t TiledOffset(uint32_t x, uint32_t y) {
    return (y % 32) * 32 + x % 32;
}  // one tile

// Bits of y take the even places and bits of x the odd ones: (3, 5) gives 10 + 17 = 27. Three
// rounds are enough for sides of up to 8 texels.
uint32_t SwizzledOffset(uint32_t x, uint32_t y) {
    uint32_t index = 0;
    for (uint32_t k = 0; k < 3; ++k)
        index |= ((y >> k) & 1) << (2 * k) | ((x >> k) & 1) << (2 * k + 1);
    return index;
}

// One pattern stored through different offset functions, so the layout cases share the same
// expected colours.
FormatCase Rgba8In(const char* name, uint32_t type, uint32_t (*offset)(uint32_t, uint32_t)) {
    return {name,
            KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
            type,
            [offset](std::vector<uint8_t>& t, std::vector<uint8_t>&) {
                // Room for a whole 32 x 32 tile, which the tiled case needs; the other layouts use
                // the first 256 bytes only.
                t.assign(32 * 32 * 4, 0);
                for (uint32_t y = 0; y < kTex; ++y)
                    for (uint32_t x = 0; x < kTex; ++x) {
                        uint8_t* p = &t[offset(x, y) * 4];
                        // Green depends on x alone and blue on y alone, so swapped axes show up
                        // directly in the failing channel.
                        p[0] = Value(x, y), p[1] = uint8_t(x * 16), p[2] = uint8_t(y * 16),
                        p[3] = 255;
                    }
            },
            [](uint32_t x, uint32_t y) {
                return Texel{Value(x, y), int(x * 16), int(y * 16), 255};
            },
            0};
}

// Builds a new table on each call. The test, its name and the range of indices all come from here,
// so a case added to the table is run without further changes, and the order must not vary between
// calls.
std::vector<FormatCase> Cases() {
    std::vector<FormatCase> cases;
    cases.push_back(Rgba8In("rgba_linear", KIV_GXM_TEXTURE_LINEAR,
                            [](uint32_t x, uint32_t y) { return y * kTex + x; }));
    cases.push_back(Rgba8In("rgba_tiled", KIV_GXM_TEXTURE_TILED, TiledOffset));
    cases.push_back(Rgba8In("rgba_swizzled", KIV_GXM_TEXTURE_SWIZZLED, SwizzledOffset));
    cases.push_back({"bgra", KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto&) {
                         t.resize(kTex * kTex * 4);
                         for (uint32_t i = 0; i < kTex * kTex; ++i) {
                             // Stored as blue 10, green 20, red i, alpha 255. Red and blue differ
                             // in all texels but number 10, so swapped channels are noticed.
                             t[i * 4] = 10, t[i * 4 + 1] = 20, t[i * 4 + 2] = uint8_t(i),
                                   t[i * 4 + 3] = 255;
                         }
                     },
                     [](uint32_t x, uint32_t y) {
                         return Texel{int(y * kTex + x), 20, 10, 255};
                     },
                     0});
    // For formats of one byte per texel. map turns the stored byte into the four channels that the
    // format should give.
    auto one_channel = [](const char* name, uint32_t format, std::function<Texel(uint8_t)> map) {
        return FormatCase{name,
                          format,
                          KIV_GXM_TEXTURE_LINEAR,
                          [](auto& t, auto&) {
                              t.resize(kTex * kTex);
                              for (uint32_t y = 0; y < kTex; ++y)
                                  for (uint32_t x = 0; x < kTex; ++x) t[y * kTex + x] = Value(x, y);
                          },
                          [map](uint32_t x, uint32_t y) { return map(Value(x, y)); },
                          0};
    };
    // The byte goes to red, green and blue, with alpha fixed at 255.
    cases.push_back(one_channel("l8", KIV_GXM_TEXTURE_FORMAT_U8_1RRR, [](uint8_t v) {
        return Texel{v, v, v, 255};
    }));
    // The byte becomes alpha over white; the next case does the same over black.
    cases.push_back(one_channel("a8_white", KIV_GXM_TEXTURE_FORMAT_U8_R111, [](uint8_t v) {
        return Texel{255, 255, 255, v};
    }));
    cases.push_back(one_channel("a8_black", KIV_GXM_TEXTURE_FORMAT_U8_R000, [](uint8_t v) {
        return Texel{0, 0, 0, v};
    }));
    cases.push_back({"p8", KIV_GXM_TEXTURE_FORMAT_P8_ABGR, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto& palette) {
                         t.resize(kTex * kTex);
                         // Indices go up in threes to 189, so neighbouring texels use different
                         // palette entries.
                         for (uint32_t i = 0; i < kTex * kTex; ++i) t[i] = uint8_t(i * 3);
                         // 256 entries of four bytes.
                         palette.resize(1024);
                         for (uint32_t i = 0; i < 256; ++i) {
                             palette[i * 4] = uint8_t(i), palette[i * 4 + 1] = uint8_t(255 - i);
                             // Alpha 200 can only come from the palette, which shows that it is
                             // not replaced by 255.
                             palette[i * 4 + 2] = 7, palette[i * 4 + 3] = 200;
                         }
                     },
                     [](uint32_t x, uint32_t y) {
                         const int i = int((y * kTex + x) * 3) & 255;
                         return Texel{i, 255 - i, 7, 200};
                     },
                     0});
    cases.push_back({"p4_low_nibble_first", KIV_GXM_TEXTURE_FORMAT_P4_ABGR, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto& palette) {
                         t.resize(kTex * kTex / 2);
                         // The high nibble is fixed at 15 and the low one counts up, so taking the
                         // nibbles in the wrong order puts the constant in the even columns.
                         for (uint32_t i = 0; i < t.size(); ++i) t[i] = uint8_t((i % 16) | 0xF0);
                         palette.resize(64);
                         for (uint32_t i = 0; i < 16; ++i) {
                             palette[i * 4] = uint8_t(i * 16), palette[i * 4 + 3] = 255;
                         }
                     },
                     [](uint32_t x, uint32_t y) {
                         const uint32_t byte = (y * kTex + x) / 2;
                         // Texel (4, 1) is number 12, in byte 6, which holds 0xF6: the low nibble
                         // 6 gives red 96. Its neighbour (5, 1) takes the high nibble, 15, and
                         // gives 240.
                         const int index = (x & 1) ? 15 : int(byte % 16);
                         return Texel{index * 16, 0, 0, 255};
                     },
                     0});
    // DXT1: red and blue end points, texel i uses code i % 4.
    cases.push_back(
        {"dxt1", KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR, KIV_GXM_TEXTURE_LINEAR,
         [](auto& t, auto&) {
             t.clear();
             for (int block = 0; block < 4; ++block) {
                 // The end points are little-endian RGB565: 0xF800 is red and 0x001F blue. The
                 // first being larger selects the mode with four colours, where codes 2 and 3 are
                 // mixes by thirds, such as 255 * 2 / 3 = 170. The four blocks are equal, so x % 4
                 // alone decides the colour.
                 const uint8_t b[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
                 t.insert(t.end(), b, b + 8);
             }
         },
         [](uint32_t x, uint32_t y) {
             static const Texel kCodes[4] = {
                 {255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
             // 0xE4 = codes 0, 1, 2, 3 across each row of the block.
             return kCodes[x % 4];
         },
         1});
    cases.push_back({"dxt5_alpha", KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto&) {
                         t.clear();
                         for (int block = 0; block < 4; ++block) {
                             // Alpha 255..0 with every code 1 (= a1 = 0); white colour.
                             const uint8_t b[16] = {255,  0,    0x49, 0x92, 0x24, 0x49, 0x92, 0x24,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0};
                             // One block covers 4 x 4 texels, so four are needed. The expected
                             // white with alpha 0 shows that colour is not multiplied by alpha.
                             t.insert(t.end(), b, b + 16);
                         }
                     },
                     [](uint32_t, uint32_t) {
                         return Texel{255, 255, 255, 0};
                     },
                     1});
    cases.push_back({"f32_red", KIV_GXM_TEXTURE_FORMAT_F32M_000R, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto&) {
                         t.resize(kTex * kTex * 4);
                         for (uint32_t i = 0; i < kTex * kTex; ++i) {
                             // Dividing by 63 makes the 64 texels run from exactly 0 to exactly 1.
                             const float f = float(i) / 63.0f;
                             // Copied as bytes because the vector holds uint8_t, not floats.
                             std::memcpy(&t[i * 4], &f, 4);
                         }
                     },
                     [](uint32_t x, uint32_t y) {
                         // Adding 0.5 before the cast rounds to the nearest value: texel 1 is 4.05
                         // and becomes 4. The missing channels read as 0, alpha included.
                         return Texel{int(float(y * kTex + x) / 63.0f * 255.0f + 0.5f), 0, 0, 0};
                     },
                     1});
    cases.push_back({"yuv420p3_grey", KIV_GXM_TEXTURE_FORMAT_YUV420P3_CSC0, KIV_GXM_TEXTURE_LINEAR,
                     [](auto& t, auto&) {
                         // 64 luma bytes, then two chroma planes of 4 rows with 8 bytes each.
                         // Chroma 128 is neutral, so the picture is grey.
                         t.assign(kTex * kTex + 2 * 8 * (kTex / 2), 128);
                         // Luma starts at 16, which is black in video range, and reaches 205.
                         for (uint32_t i = 0; i < kTex * kTex; ++i) t[i] = 16 + uint8_t(i * 3);
                     },
                     [](uint32_t x, uint32_t y) {
                         // The 16 is already taken off here: texel 10 has luma 46, and 1.164 * 30
                         // = 34.9 gives 35. The last texel gives 220, so no clamping is needed.
                         const int v = int(1.164f * float((y * kTex + x) * 3) + 0.5f);
                         return Texel{v, v, v, 255};
                     },
                     1});
    return cases;
}

// The parameter is an index into Cases().
class GxmTextureTest : public GxmFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(GxmTextureTest, DecodesLikeTheCpuReference) {
    const FormatCase c = Cases()[GetParam()];
    // Declared here so that the memory the texture points at lives until the scene has ended.
    std::vector<uint8_t> texels, palette;
    c.fill(texels, palette);
    KivGxmTexture texture{};
    int result;
    if (c.type == KIV_GXM_TEXTURE_TILED) {
        result = kivGxmTextureInitTiled(&texture, texels.data(), c.format, kTex, kTex, 1);
    } else if (c.type == KIV_GXM_TEXTURE_SWIZZLED) {
        result = kivGxmTextureInitSwizzled(&texture, texels.data(), c.format, kTex, kTex, 1);
    } else {
        result = kivGxmTextureInitLinear(&texture, texels.data(), c.format, kTex, kTex, 1);
    }
    ASSERT_EQ(result, 0) << c.name;
    // Only the paletted cases fill the palette, so an empty one means the format has none.
    if (!palette.empty()) kivGxmTextureSetPalette(&texture, palette.data());
    // The rectangle matches the texture's size, which puts pixel centres on texel centres.
    DrawTexturedScene(texture, 0, 0, kTex, kTex);
    for (uint32_t y = 0; y < kTex; ++y) {
        for (uint32_t x = 0; x < kTex; ++x) {
            const auto p = Pixel(x, y);
            const Texel e = c.expected(x, y);
            ASSERT_NEAR(p[0], e.r, c.tolerance) << c.name << " " << x << "," << y;
            ASSERT_NEAR(p[1], e.g, c.tolerance) << c.name << " " << x << "," << y;
            ASSERT_NEAR(p[2], e.b, c.tolerance) << c.name << " " << x << "," << y;
            ASSERT_NEAR(p[3], e.a, c.tolerance) << c.name << " " << x << "," << y;
        }
    }
}

// The range excludes its end, so there is one test per case. Names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, GxmTextureTest, ::testing::Range(size_t(0), Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

TEST_F(GxmFixture, ChangedTexelsAreUploadedAgainInTheNextScene) {
    std::vector<uint32_t> texels(kTex * kTex, Rgba(255, 0, 0, 255));
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxmTextureInitLinear(&texture, texels.data(), KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
                                      kTex, kTex, 1),
              0);
    // The same record and address serve both rounds. The first uploads red, the second changes
    // only the bytes, so a texture cached by address alone would still draw red.
    for (uint32_t colour : {Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255)}) {
        std::fill(texels.begin(), texels.end(), colour);
        // Stretched over the whole surface, which is harmless as the texels have a single colour.
        DrawTexturedScene(texture, 0, 0, kSize, kSize);
        EXPECT_EQ(memory_[5 * kSize + 5], colour);
    }
}

// Needs no fixture, since only the record in texture is filled in and read; nothing is drawn.
TEST(GxmTextureRecord, RefusesUnknownAndUnsupportedFormats) {
    uint32_t texels[64] = {};
    KivGxmTexture texture{};
    EXPECT_LT(kivGxmTextureInitLinear(&texture, texels, 0xFFFFFFFFu, 8, 8, 1), 0);
    EXPECT_LT(
        kivGxmTextureInitLinear(&texture, texels, KIV_GXM_TEXTURE_FORMAT_PVRT4BPP_ABGR, 8, 8, 1),
        0);
    // The refused call still leaves its format in the record.
    EXPECT_EQ(kivGxmTextureGetFormat(&texture), KIV_GXM_TEXTURE_FORMAT_PVRT4BPP_ABGR);
    // With two levels the texture takes 32 + 8 texels, which fits the 64 provided. The getters
    // below read back what this call stored.
    ASSERT_EQ(
        kivGxmTextureInitSwizzled(&texture, texels, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, 8, 4, 2),
        0);
    EXPECT_EQ(kivGxmTextureGetType(&texture), KIV_GXM_TEXTURE_SWIZZLED);
    EXPECT_EQ(kivGxmTextureGetWidth(&texture), 8u);
    EXPECT_EQ(kivGxmTextureGetHeight(&texture), 4u);
    EXPECT_EQ(kivGxmTextureGetMipmapCount(&texture), 2u);
    EXPECT_LT(kivGxmTextureSetUAddrMode(&texture, 8), 0);
    EXPECT_LT(kivGxmTextureSetLodBias(&texture, 64), 0);
}

}  // namespace
