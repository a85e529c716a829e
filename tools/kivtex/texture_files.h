// Texture files from RGBA pictures: the reader's block containers, DDS surfaces and raw
// pixels, with damaged variants for tests, and the built-in default texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_read.h"

namespace kivtex {

using Bytes = std::vector<uint8_t>;

enum class Container { kDxt1, kDxt3, kSdx1, kDds, kRaw };
enum class DdsPixels { kDxt1, kDxt3, kDxt5, kArgb32, kXrgb32, kRgb24 };
enum class Damage { kNone, kMagic, kZeroWidth, kHugeWidth, kTruncated, kZeroSubImage };

struct Options {
    Container container = Container::kDxt1;
    DdsPixels dds = DdsPixels::kArgb32;
    int sdx1Rows = 1;    // sub-image rows; four sub-images side by side in each
    uint32_t caps2 = 0;  // the DDS header's second caps word
    Damage damage = Damage::kNone;
};

// False with a message when the picture does not fit the container.
bool Write(texcodec::Image const& image, Options const& options, Bytes* out, std::string* error);

// A 32-bit DDS surface of BGRA pixels, pixel-format flags 0x41 (alpha) or 0x40.
Bytes Dds32(int width, int height, Bytes const& bgra, bool alpha = true);

// The 64 x 64 DXT1 file of green and blue 8 x 8 squares the engine keeps built in.
Bytes DefaultTexture();

// Parses "dxt1", "sdx1", "dds-argb32" ... and damage names; false for an unknown name.
bool ParseContainer(std::string const& name, Options* options);
bool ParseDamage(std::string const& name, Damage* damage);

// C++ source of `namespace ns { extern unsigned char const name[]; ... Size }`.
std::string CSource(std::string const& ns, std::vector<std::pair<std::string, Bytes>> const& arrays,
                    std::string const& origin);

}  // namespace kivtex
