// Emoji image font writer: zlib streams at fixed level, so the output is deterministic.
#include "emoji_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace emojigen {

namespace {

// Little-endian, like Put32. Higher bits are cut off, and the bytes at `at` must already exist.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The buffer starts at zlib's worst-case size. compress2 then sets `size` to the length really
// used, and the buffer is cut to it. A zlib error throws.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress an emoji");
    out.resize(size);
    return out;
}

}  // namespace

Written Write(const std::vector<Image>& images, int16_t version) {
    Written w;
    std::vector<uint8_t>& out = w.bytes;
    // The header and the whole table are reserved first, so appended data never move and their
    // offsets are final. With 3 images the data start at 8 + 48 = 56.
    out.assign(8 + 16 * images.size(), 0);
    Put16(out, 0, static_cast<uint16_t>(version));
    Put16(out, 2, static_cast<uint16_t>(images.size()));
    Put32(out, 4, 8);
    for (size_t n = 0; n < images.size(); ++n) {
        const Image& image = images[n];
        // The patterns' data come first, so the block can hold their offsets.
        std::vector<uint8_t> block(6 + 12 * image.patterns.size(), 0);
        // Every colour type but 3 is counted as four bytes an entry.
        const int entry = image.colorType == 3 ? 3 : 4;
        Put16(block, 0, static_cast<uint32_t>(image.palette.size() / entry));
        block[2] = static_cast<uint8_t>(image.colorType);
        block[3] = static_cast<uint8_t>(image.patterns.size());
        Put16(block, 4, static_cast<uint16_t>(image.totalDelay));
        for (size_t i = 0; i < image.patterns.size(); ++i) {
            std::vector<uint8_t> packed = Deflate(image.patterns[i].indices);
            // Pattern records are 12 bytes after a 6-byte head, so pattern 2 is at 30. Their last
            // two bytes stay zero.
            size_t r = 6 + 12 * i;
            // Read before the packed data are appended, so it is the offset where this pattern
            // will begin.
            Put32(block, r, static_cast<uint32_t>(out.size()));
            Put16(block, r + 4, static_cast<uint32_t>(packed.size()));
            Put16(block, r + 6, static_cast<uint16_t>(image.patterns[i].showDelay));
            block[r + 8] = image.patterns[i].transFlag;
            block[r + 9] = image.patterns[i].transIndex;
            out.insert(out.end(), packed.begin(), packed.end());
        }
        // The palette follows the last pattern record and must join before the block is
        // compressed.
        block.insert(block.end(), image.palette.begin(), image.palette.end());
        std::vector<uint8_t> packedBlock = Deflate(block);
        size_t record = 8 + 16 * n;
        w.tableOffsets.push_back(static_cast<uint32_t>(record));
        // The patterns are already in the output, so this offset points past them at the block
        // itself.
        Put32(out, record, static_cast<uint32_t>(out.size()));
        Put16(out, record + 4, static_cast<uint32_t>(packedBlock.size()));
        // The size before compression, next to the packed size above it. The record's last two
        // bytes stay zero.
        Put16(out, record + 6, static_cast<uint32_t>(block.size()));
        Put16(out, record + 8, image.code);
        Put16(out, record + 10, static_cast<uint16_t>(image.width));
        Put16(out, record + 12, static_cast<uint16_t>(image.height));
        out.insert(out.end(), packedBlock.begin(), packedBlock.end());
    }
    return w;
}

}  // namespace emojigen
