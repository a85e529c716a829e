// kivgxt: writes a texture container from a PNG image.
// Usage: kivgxt INPUT.png -o OUT.gxt [--format rgba|dxt1|dxt5|p8] [--layout linear|swizzled]
//        [--textures N] [--type-word W] [--format-word W] [--set OFFSET:BYTE ...]
// --textures writes the texture N times; --type-word and --format-word store other words in
// the texture records; --set overwrites bytes of the finished container (test damage).
// rgba keeps the pixels; dxt1/dxt5 compress 4x4 blocks between each block's extreme colours;
// p8 needs an image of at most 256 distinct colours.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dxt_encode.h"
#include "gxm/memory_layout.h"
#include "gxt/gxt_layout.h"
#include "png_read.h"

// Arguments are parsed, the PNG is decoded and its elements are built in plain rows, which are
// then reordered into the texels of one entry. Copies of that entry become the container, whose
// bytes --set may still change before it goes to disk. The output file is opened last, so an
// earlier failure leaves an existing file untouched. Exit code 2 means bad arguments, including a
// --set offset outside the container; 1 means the image could not be read or converted, or the
// output not written.
int main(int argc, char** argv) {
    std::string input, output, format = "rgba", layout = "linear";
    unsigned long textures = 1;
    // -1 marks an option that was not given. The type is wider than the 32-bit word it ends up in,
    // so 0xFFFFFFFF stays distinct from -1.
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
            // Base 0 accepts decimal, 0x and octal. For "0x10:255" parsing stops at the colon with
            // at = 16, and the byte is read from just behind it.
            unsigned long at = std::strtoul(argv[++i], &end, 0);
            if (!end || *end != ':') {
                std::fprintf(stderr, "kivgxt: --set takes OFFSET:BYTE, not '%s'\n", argv[i]);
                return 2;
            }
            damage.emplace_back(at, std::strtoul(end + 1, nullptr, 0));
        } else if (input.empty() && arg[0] != '-') {
            // The first bare argument is the input; a second one is refused below, as is an option
            // whose value is missing.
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
    texcodec::Image image;
    std::string error;
    if (!texcodec::ReadPng(input, &image, &error)) {
        std::fprintf(stderr, "kivgxt: %s\n", error.c_str());
        return 1;
    }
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
        // Colours are compared as their four raw bytes, alpha included. Host byte order affects
        // just the map's key, since the palette is copied from the image bytes.
        std::map<uint32_t, uint8_t> colours;
        for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
            uint32_t c;
            std::memcpy(&c, &image.rgba[i * 4], 4);
            auto it = colours.find(c);
            if (it == colours.end()) {
                // Checked before adding: 256 colours use up the indices 0 to 255, and one more
                // would wrap to 0 in a uint8_t.
                if (colours.size() == 256) {
                    std::fprintf(stderr, "kivgxt: %s has more than 256 colours for p8\n",
                                 input.c_str());
                    return 1;
                }
                // The size before insertion is the new index, so the first colour gets 0 and index
                // n matches palette bytes 4n to 4n+3.
                it = colours.emplace(c, uint8_t(colours.size())).first;
                entry.palette.insert(entry.palette.end(), &image.rgba[i * 4],
                                     &image.rgba[i * 4] + 4);
            }
            rows.push_back(it->second);
        }
    } else {
        const bool dxt5 = format == "dxt5";
        entry.format = dxt5 ? KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR : KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR;
        rows =
            texcodec::EncodeDxt(image, dxt5 ? texcodec::DxtKind::kDxt5 : texcodec::DxtKind::kDxt1);
        element_bytes = dxt5 ? 16 : 8;
        // Rounded up so that a partial block at the edge counts: 10 pixels make (10 + 3) / 4 = 3
        // blocks.
        elems_w = (image.width + 3) / 4;
        elems_h = (image.height + 3) / 4;
    }
    const bool block = format == "dxt1" || format == "dxt5";
    if (swizzled) {
        // The grid is sized from elements, not pixels, so a 20x12 dxt image asks for the sides of
        // 5x3 blocks. Cells without an element keep the zero fill.
        const uint32_t gw = kivhost::gxm::NextPowerOfTwo(elems_w),
                       gh = kivhost::gxm::NextPowerOfTwo(elems_h);
        entry.texels.assign(size_t(gw) * gh * element_bytes, 0);
        kivhost::gxm::LinearToOrdered(kivhost::gxm::MemoryOrder::kSwizzled, rows.data(), elems_w,
                                      elems_h, entry.texels.data(), gw, gh, element_bytes);
    } else {
        // A width of 10 gives 16 pixels, or 4 blocks where the image has 3. Padding is done in
        // pixels first, and a multiple of 8 divides by 4 without remainder. Rows are not added,
        // only lengthened.
        const uint32_t stride_px = (image.width + 7) / 8 * 8;
        const uint32_t stride = block ? stride_px / 4 : stride_px;
        entry.texels.assign(size_t(stride) * elems_h * element_bytes, 0);
        kivhost::gxm::LinearToOrdered(kivhost::gxm::MemoryOrder::kLinear, rows.data(), elems_w,
                                      elems_h, entry.texels.data(), stride, elems_h, element_bytes);
    }
    // Replaced after the texels are laid out, so the record's words change while texels and
    // palette still follow --format and --layout.
    if (type_word >= 0) entry.type = uint32_t(type_word);
    if (format_word >= 0) entry.format = KivGxmTextureFormat(format_word);
    std::vector<uint8_t> container =
        kivhost::gxt::WriteContainer(std::vector<kivhost::gxt::TextureEntry>(textures, entry));
    // Applied in command-line order, so the last of two settings for one offset wins. The value is
    // cut to its low 8 bits: 256 stores 0.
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
    // Closing first flushes the buffer, so a write that fails only then, as on a full disk, is
    // still seen by the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kivgxt: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
