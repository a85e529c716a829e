// kivgxt: writes a texture container from a PNG image.
// Usage: kivgxt INPUT.png -o OUT.gxt [--format rgba|dxt1|dxt5|p8] [--layout linear|swizzled]
//        [--textures N] [--type-word W] [--format-word W] [--set OFFSET:BYTE ...]
// --textures writes the texture N times; --type-word and --format-word store other words in
// the texture records; --set overwrites bytes of the finished container (test damage).
// rgba keeps the pixels; dxt1/dxt5 compress 4x4 blocks between each block's extreme colours;
// p8 needs an image of at most 256 distinct colours.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gxm/memory_layout.h"
#include "gxm/texture_decode.h"
#include "gxt/gxt_layout.h"

namespace {

struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

bool ReadPng(const std::string& path, Image* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        std::fprintf(stderr, "kivgxt: %s: %s\n", path.c_str(), png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || png.width > 4096 || png.height > 4096) {
        std::fprintf(stderr, "kivgxt: %s: size out of range\n", path.c_str());
        png_image_free(&png);
        return false;
    }
    image->width = png.width;
    image->height = png.height;
    image->rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "kivgxt: %s: %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}

uint16_t To565(const uint8_t* p) {
    return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
}

// One colour block: end points are the brightest and darkest texels, each texel takes the
// nearest of the four decoded colours.
void EncodeColorBlock(const uint8_t texels[64], uint8_t out[8]) {
    int lo = 0, hi = 0;
    auto luma = [&](int i) {
        return texels[i * 4] * 3 + texels[i * 4 + 1] * 6 + texels[i * 4 + 2];
    };
    for (int i = 1; i < 16; ++i) {
        if (luma(i) < luma(lo)) lo = i;
        if (luma(i) > luma(hi)) hi = i;
    }
    uint16_t c0 = To565(&texels[hi * 4]), c1 = To565(&texels[lo * 4]);
    if (c0 < c1) std::swap(c0, c1);
    out[0] = uint8_t(c0), out[1] = uint8_t(c0 >> 8), out[2] = uint8_t(c1),
    out[3] = uint8_t(c1 >> 8);
    std::memset(out + 4, 0, 4);
    if (c0 == c1) return;
    uint8_t decoded[64];
    kivhost::gxm::DecodeDxtBlock(kivhost::gxm::TexelKind::kDxt1, out, decoded);
    // With all codes 0 the decoder gave colour 0; the palette needs each code once.
    uint8_t codes[4][4];
    uint8_t probe[8];
    std::memcpy(probe, out, 4);
    for (int code = 0; code < 4; ++code) {
        std::memset(probe + 4, code * 0x55, 4);
        kivhost::gxm::DecodeDxtBlock(kivhost::gxm::TexelKind::kDxt1, probe, decoded);
        std::memcpy(codes[code], decoded, 4);
    }
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, best_error = 1 << 30;
        for (int code = 0; code < 4; ++code) {
            int error = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = int(texels[i * 4 + k]) - codes[code][k];
                error += d * d;
            }
            if (error < best_error) best = code, best_error = error;
        }
        bits |= uint32_t(best) << (2 * i);
    }
    for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(bits >> (8 * k));
}

void EncodeAlphaBlock(const uint8_t texels[64], uint8_t out[8]) {
    int a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i)
        a0 = std::max<int>(a0, texels[i * 4 + 3]), a1 = std::min<int>(a1, texels[i * 4 + 3]);
    out[0] = uint8_t(a0), out[1] = uint8_t(a1);
    int palette[8] = {a0, a1};
    for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        for (int code = 1; code < 8; ++code) {
            if (std::abs(palette[code] - texels[i * 4 + 3]) <
                std::abs(palette[best] - texels[i * 4 + 3]))
                best = code;
        }
        if (a0 == a1) best = 0;
        bits |= uint64_t(best) << (3 * i);
    }
    for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(bits >> (8 * k));
}

std::vector<uint8_t> EncodeDxt(const Image& image, bool with_alpha) {
    const uint32_t bw = (image.width + 3) / 4, bh = (image.height + 3) / 4;
    std::vector<uint8_t> out;
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            uint8_t texels[64];
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = std::min(bx * 4 + i % 4, image.width - 1);
                const uint32_t y = std::min(by * 4 + i / 4, image.height - 1);
                std::memcpy(&texels[i * 4], &image.rgba[(size_t(y) * image.width + x) * 4], 4);
            }
            uint8_t block[16];
            if (with_alpha) EncodeAlphaBlock(texels, block);
            EncodeColorBlock(texels, with_alpha ? block + 8 : block);
            out.insert(out.end(), block, block + (with_alpha ? 16 : 8));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, format = "rgba", layout = "linear";
    unsigned long textures = 1;
    long long type_word = -1, format_word = -1;
    std::vector<std::pair<unsigned long, unsigned long>> damage;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--format" || arg == "--layout") && i + 1 < argc) {
            (arg == "-o" ? output : arg == "--format" ? format : layout) = argv[++i];
        } else if (arg == "--textures" && i + 1 < argc) {
            textures = std::strtoul(argv[++i], nullptr, 0);
        } else if ((arg == "--type-word" || arg == "--format-word") && i + 1 < argc) {
            (arg == "--type-word" ? type_word : format_word) = std::strtoll(argv[++i], nullptr, 0);
        } else if (arg == "--set" && i + 1 < argc) {
            char* end = nullptr;
            unsigned long at = std::strtoul(argv[++i], &end, 0);
            if (!end || *end != ':') {
                std::fprintf(stderr, "kivgxt: --set takes OFFSET:BYTE, not '%s'\n", argv[i]);
                return 2;
            }
            damage.emplace_back(at, std::strtoul(end + 1, nullptr, 0));
        } else if (input.empty() && arg[0] != '-') {
            input = arg;
        } else {
            std::fprintf(stderr, "kivgxt: unexpected argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    const bool known = format == "rgba" || format == "dxt1" || format == "dxt5" || format == "p8";
    if (input.empty() || output.empty() || !known || (layout != "linear" && layout != "swizzled")) {
        std::fprintf(stderr,
                     "usage: kivgxt INPUT.png -o OUT.gxt [--format rgba|dxt1|dxt5|p8] "
                     "[--layout linear|swizzled]\n");
        return 2;
    }
    Image image;
    if (!ReadPng(input, &image)) return 1;
    kivhost::gxt::TextureEntry entry;
    entry.width = uint16_t(image.width);
    entry.height = uint16_t(image.height);
    const bool swizzled = layout == "swizzled";
    entry.type = swizzled ? KIV_GXM_TEXTURE_SWIZZLED : KIV_GXM_TEXTURE_LINEAR;
    // Elements in plain rows first (pixels, indices or blocks), then into the chosen order with
    // linear rows padded to a multiple of 8 pixels.
    std::vector<uint8_t> rows;
    uint32_t element_bytes = 4, elems_w = image.width, elems_h = image.height;
    if (format == "rgba") {
        entry.format = KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR;
        rows = image.rgba;
    } else if (format == "p8") {
        entry.format = KIV_GXM_TEXTURE_FORMAT_P8_ABGR;
        element_bytes = 1;
        std::map<uint32_t, uint8_t> colours;
        for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
            uint32_t c;
            std::memcpy(&c, &image.rgba[i * 4], 4);
            auto it = colours.find(c);
            if (it == colours.end()) {
                if (colours.size() == 256) {
                    std::fprintf(stderr, "kivgxt: %s has more than 256 colours for p8\n",
                                 input.c_str());
                    return 1;
                }
                it = colours.emplace(c, uint8_t(colours.size())).first;
                entry.palette.insert(entry.palette.end(), &image.rgba[i * 4],
                                     &image.rgba[i * 4] + 4);
            }
            rows.push_back(it->second);
        }
    } else {
        const bool dxt5 = format == "dxt5";
        entry.format = dxt5 ? KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR : KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR;
        rows = EncodeDxt(image, dxt5);
        element_bytes = dxt5 ? 16 : 8;
        elems_w = (image.width + 3) / 4;
        elems_h = (image.height + 3) / 4;
    }
    const bool block = format == "dxt1" || format == "dxt5";
    if (swizzled) {
        const uint32_t gw = kivhost::gxm::NextPowerOfTwo(elems_w),
                       gh = kivhost::gxm::NextPowerOfTwo(elems_h);
        entry.texels.assign(size_t(gw) * gh * element_bytes, 0);
        kivhost::gxm::LinearToOrdered(kivhost::gxm::MemoryOrder::kSwizzled, rows.data(), elems_w,
                                      elems_h, entry.texels.data(), gw, gh, element_bytes);
    } else {
        const uint32_t stride_px = (image.width + 7) / 8 * 8;
        const uint32_t stride = block ? stride_px / 4 : stride_px;
        entry.texels.assign(size_t(stride) * elems_h * element_bytes, 0);
        kivhost::gxm::LinearToOrdered(kivhost::gxm::MemoryOrder::kLinear, rows.data(), elems_w,
                                      elems_h, entry.texels.data(), stride, elems_h, element_bytes);
    }
    if (type_word >= 0) entry.type = uint32_t(type_word);
    if (format_word >= 0) entry.format = KivGxmTextureFormat(format_word);
    std::vector<uint8_t> container =
        kivhost::gxt::WriteContainer(std::vector<kivhost::gxt::TextureEntry>(textures, entry));
    for (const auto& [at, byte] : damage) {
        if (at >= container.size()) {
            std::fprintf(stderr, "kivgxt: --set offset %lu is past the container's %zu bytes\n", at,
                         container.size());
            return 2;
        }
        container[at] = uint8_t(byte);
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(container.data()), std::streamsize(container.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "kivgxt: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
