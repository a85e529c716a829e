// Word exchanges, SDX1 detiling and decompression of the block-compressed textures.
#include "Textures/BlockTextures.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Memory/Allocator.h"
#include "Textures/DxtDecompressor.h"

namespace {

// Copies the bytes because a pointer into file data promises no alignment for a direct read. The
// value is taken in the host's byte order.
uint32_t ReadU32(char const* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

int16_t ReadS16(char const* bytes) {
    int16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
}

// File blocks keep their 32-bit words in the reverse of the standard order.
void ReverseWords(unsigned char* blocks, long long count, int wordsPerBlock) {
    for (long long i = 0; i < count; ++i, blocks += 4 * wordsPerBlock) {
        // The whole block is copied first because the writes land on the words still to be read.
        // Two words A B become B A, and four words 0 1 2 3 become 3 2 1 0; a second pass would
        // restore them. wordsPerBlock may be at most 4.
        uint32_t words[4];
        std::memcpy(words, blocks, 4 * size_t(wordsPerBlock));
        for (int w = 0; w < wordsPerBlock; ++w)
            std::memcpy(blocks + 4 * w, &words[wordsPerBlock - 1 - w], 4);
    }
}

}  // namespace

// Failure is reported only through the result; each FinishCreate clears ok itself. The sides are
// already written when the last check, on the block bytes, fails.
bool BlockTexture::ReadHeader(char const* magic, int blockBytes, int& width, int& height) {
    char const* bytes = Bytes();
    unsigned size = GetSize();
    if (size < kHeaderSize || std::memcmp(bytes, magic, 4) != 0) return false;
    uint32_t w = ReadU32(bytes + 4), h = ReadU32(bytes + 8);
    // The sides are bounded before any size is computed from them, so the products below cannot
    // overflow.
    if (w < 1 || w > unsigned(kMaxSide) || h < 1 || h > unsigned(kMaxSide)) return false;
    width = int(w);
    height = int(h);
    // A 64 x 64 file with 8-byte blocks needs 16 * 16 * 8 = 2048 bytes after the header. Surplus
    // bytes are accepted.
    return BlockCount(width, height) * blockBytes <= (long long)(size - kHeaderSize);
}

// Expects the metadata to describe blocks already in standard word order. On success the texture
// owns a new block of header and RGBA pixels and the metadata points into it; on failure ok is
// cleared.
void BlockTexture::Decompress(int flags) {
    TextureMetaData& meta = MetaData();
    int width = meta.width, height = meta.height;
    size_t size = size_t(PixelSize(width, height));
    Allocator* allocator = PixelAllocator();
    auto* block = static_cast<char*>(AllocateTextureMemory(allocator, unsigned(size), 64));
    if (!block) {
        SetOk(false);
        return;
    }
    // Caller blocks without a file header leave the header zero.
    char const* header = Bytes();
    // Blocks lying directly behind this texture's own header came from a file, so that header is
    // carried over to the pixels.
    if (header && meta.data == header + kHeaderSize)
        std::memcpy(block, header, kHeaderSize);
    else
        std::memset(block, 0, kHeaderSize);
    // Decoding comes before ReplaceData because the source blocks may lie in the very buffer being
    // replaced.
    DxtDecompressor::Decompress(flags, reinterpret_cast<unsigned char const*>(meta.data), width,
                                height, reinterpret_cast<unsigned char*>(block + kHeaderSize));
    if (!ReplaceData(block, unsigned(size))) {
        // A refused block still belongs to this method, so it goes back to the allocator it came
        // from.
        FreeTextureMemory(allocator, block);
        SetOk(false);
        return;
    }
    meta.Set(width, height, TextureMetaData::kRgba8888, 0, block + kHeaderSize);
}

Dxt1Texture* Dxt1Texture::Create(Allocator* allocator) {
    return Make<Dxt1Texture>(allocator);
}

void Dxt1Texture::Create(unsigned int* blocks, int width, int height) {
    ReverseWords(reinterpret_cast<unsigned char*>(blocks), BlockCount(width, height), 2);
    MetaData().Set(width, height, TextureMetaData::kDxt1, 0, reinterpret_cast<char*>(blocks));
    // Set before decoding, so that a failure inside Decompress can still clear it.
    SetOk(true);
    Decompress(DxtDecompressor::kDxt1);
    SetCreated();
}

int Dxt1Texture::FinishCreate() {
    if (!Bytes()) return 0;
    int width, height;
    // A file that is not what it claims is not converted at all.
    if (!ReadHeader("DXT1", 8, width, height)) {
        SetOk(false);
        return 0;
    }
    char* blocks = Bytes() + kHeaderSize;
    // ReadHeader has proved that all these blocks lie inside the file, which the in-place exchange
    // relies on.
    ReverseWords(reinterpret_cast<unsigned char*>(blocks), BlockCount(width, height), 2);
    MetaData().Set(width, height, TextureMetaData::kDxt1, 0, blocks);
    Decompress(DxtDecompressor::kDxt1);
    return 0;
}

Dxt3Texture* Dxt3Texture::Create(Allocator* allocator) {
    return Make<Dxt3Texture>(allocator);
}

// Neither exchanges words nor measures a cover, so the cover size keeps the value it had, 0 on a
// new texture.
void Dxt3Texture::Create(unsigned int* blocks, int width, int height) {
    MetaData().Set(width, height, TextureMetaData::kDxt3, 0, reinterpret_cast<char*>(blocks));
    SetOk(true);
    Decompress(DxtDecompressor::kDxt3);
    SetCreated();
}

int Dxt3Texture::FinishCreate() {
    if (!Bytes()) return 0;
    int width, height;
    if (!ReadHeader("DXT3", 16, width, height)) {
        SetOk(false);
        return 0;
    }
    auto* blocks = reinterpret_cast<unsigned char*>(Bytes() + kHeaderSize);
    // Must run before ReverseWords: it reads the alpha at byte 8 of each block, where only the
    // file's word order has it.
    MeasureCover(blocks, width, height);
    ReverseWords(blocks, BlockCount(width, height), 4);
    MetaData().Set(width, height, TextureMetaData::kDxt3, 0, reinterpret_cast<char*>(blocks));
    Decompress(DxtDecompressor::kDxt3);
    return 0;
}

// A texture that is not ok reports 0 x 0, whatever was measured earlier.
void Dxt3Texture::GetCoverSize(unsigned int& width, unsigned int& height) {
    bool ok = IsOk();
    width = ok ? m_coverWidth : 0;
    height = ok ? m_coverHeight : 0;
}

// Counts the transparent units (alpha words zero) at the start and the end of the blocks and
// the transparent edges inside the first and the last opaque ones.
void Dxt3Texture::MeasureCover(unsigned char const* blocks, int width, int height) {
    long long count = BlockCount(width, height);
    auto group = [&](long long unit, int g) {
        unsigned char const* at = blocks + 16 * unit + 8 + 2 * g;
        return unsigned(at[0] | (at[1] << 8));
    };
    auto isZero = [&](long long unit) {
        return !group(unit, 0) && !group(unit, 1) && !group(unit, 2) && !group(unit, 3);
    };
    long long first = 0;
    while (first < count && isZero(first)) ++first;
    long long last = count - 1;
    while (last >= first && last >= 0 && isZero(last)) --last;
    // With no opaque unit, lead already counts every block, so trail stays 0 rather than counting
    // them twice.
    long long lead = first, trail = first < count ? count - 1 - last : 0;
    int top = 0, left = 0, right = 0, bottom = 0;
    if (first < count) {
        while (top < 4 && !group(first, top)) ++top;
        // The first unit is known to hold some alpha, so top stops below 4 and this value is not
        // zero; left therefore stops below 4 too.
        unsigned value = group(first, top);
        while (left < 4 && !((value >> (4 * left)) & 0xF)) ++left;
        for (long long unit = first + 1; unit <= last; ++unit) {
            if (isZero(unit)) continue;
            // Each later unit with alpha starts these again, so the values that remain are those
            // of the last one.
            right = bottom = 0;
            for (int g = 0; g < 4; ++g) {
                unsigned bits = group(unit, g);
                if (!bits) break;
                ++bottom;
                right = 0;
                if (bits & 0xF)
                    while (right < 4 && ((bits >> (4 * right)) & 0xF)) ++right;
                if (!(bits >> (4 * right))) break;
            }
        }
    }
    long long blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    // Whole transparent blocks are taken off first, then the columns inside the edge blocks. With
    // 16 blocks across, lead and trail 17, left 1 and right 3: 4 * (16 - 1 - 1) = 56, less 1 - 3 +
    // 4 = 2, gives 54.
    long long w = 4 * (blocksWide - lead % blocksWide - trail % blocksWide) - (left - right + 4);
    long long h = 4 * (blocksHigh - lead / blocksWide - trail / blocksWide) - (top - bottom + 4);
    // A picture with no opaque unit measures nothing rather than wrapping around.
    m_coverWidth = w > 0 ? unsigned(w) : 0;
    m_coverHeight = h > 0 ? unsigned(h) : 0;
}

Sdx1Texture* Sdx1Texture::Create(Allocator* allocator) {
    return Make<Sdx1Texture>(allocator);
}

int Sdx1Texture::FinishCreate() {
    if (!Bytes()) return 0;
    int width, height;
    if (!ReadHeader("SDX1", 8, width, height)) {
        SetOk(false);
        return 0;
    }
    m_subImageWidth = ReadS16(Bytes() + 12);
    m_subImageHeight = ReadS16(Bytes() + 14);
    char* blocks = Bytes() + kHeaderSize;
    // Detile reads its sides from this metadata, so it is set first.
    MetaData().Set(width, height, TextureMetaData::kDxt1, 0, blocks);
    // Detiling moves whole 8-byte blocks and leaves their words alone, so the exchange can follow
    // it, but both must precede decoding.
    if (!Detile()) {
        SetOk(false);
        return 0;
    }
    ReverseWords(reinterpret_cast<unsigned char*>(blocks), BlockCount(width, height), 2);
    Decompress(DxtDecompressor::kDxt1);
    return 0;
}

bool Sdx1Texture::Detile() {
    TextureMetaData const& meta = MetaData();
    // Four sub-images side by side per tile row, each a quarter of the width.
    if (m_subImageWidth <= 0 || m_subImageHeight <= 0 || meta.width % 16 || meta.height % 4 ||
        meta.paddedWidth % m_subImageWidth || meta.paddedHeight % m_subImageHeight)
        return false;
    int columns = meta.paddedWidth / m_subImageWidth;
    int rows = meta.paddedHeight / m_subImageHeight;
    int blockRows = meta.height / 4;
    if (blockRows % rows) return false;
    unsigned dataSize = GetSize() - kHeaderSize;
    // A 64 x 64 picture of 16 x 16 sub-images, with padded sides also 64, has 4 columns and 4
    // rows, so its 2048 bytes give 128 per sub-image.
    m_subImageSize = dataSize / unsigned(columns * rows);
    // A width that is a multiple of 16 makes each quarter a whole number of 8-byte blocks: 64
    // pixels give rows of 128 bytes and quarters of 32.
    size_t rowBytes = size_t(meta.width / 4) * 8, quarter = rowBytes / 4;
    int blockRowsPerTileRow = blockRows / rows;
    size_t tileRowBytes = size_t(blockRowsPerTileRow) * rowBytes;
    // The first test keeps a sub-image's rows within its own bytes, the second keeps the last read
    // of the last tile row inside the data. In the 64 x 64 case they compare 128 with 4 * 32, and
    // 1536 + 384 + 128 = 2048 with 2048.
    if (m_subImageSize < blockRowsPerTileRow * quarter ||
        (rows - 1) * tileRowBytes + 3 * size_t(m_subImageSize) + blockRowsPerTileRow * quarter >
            dataSize)
        return false;
    // A tile row is rebuilt aside because source and target are the same bytes. In the 64 x 64
    // case, block row 1 of sub-image 2 moves from offset 2 * 128 + 32 = 288 to 128 + 2 * 32 = 192.
    std::vector<char> staging(tileRowBytes);
    char* data = Bytes() + kHeaderSize;
    for (int tileRow = 0; tileRow < rows; ++tileRow) {
        char* tile = data + tileRow * tileRowBytes;
        for (int k = 0; k < blockRowsPerTileRow; ++k)
            for (int s = 0; s < 4; ++s)
                std::memcpy(staging.data() + k * rowBytes + s * quarter,
                            tile + s * size_t(m_subImageSize) + k * quarter, quarter);
        std::memcpy(tile, staging.data(), tileRowBytes);
    }
    m_subImageWidth = m_subImageHeight = meta.paddedWidth;
    m_subImageSize = dataSize;
    return true;
}

TextureMetaData Sdx1Texture::GetSubImageMetaData(int x, int y) const {
    TextureMetaData const& meta = GetMetaData();
    TextureMetaData sub;
    int columns = m_subImageWidth > 0 ? meta.paddedWidth / m_subImageWidth : 0;
    // Sub-images are numbered row by row: with 4 columns, x 1 and y 2 give 9. The number picks the
    // data offset and also sets the cache id apart from its neighbours'.
    unsigned index = unsigned(x + y * columns);
    sub.Set(m_subImageWidth, m_subImageHeight, meta.format, meta.user,
            meta.data + size_t(m_subImageSize) * index);
    sub.kept = meta.kept;
    sub.cacheId = meta.cacheId + index;
    return sub;
}

// The source must be a Dxt3Texture, as the static_cast does not check it. The cover size is copied
// because the blocks it was measured on are not kept after decoding.
bool Dxt3Texture::AdoptFinishedState(Texture const& source) {
    auto const& dxt3 = static_cast<Dxt3Texture const&>(source);
    m_coverWidth = dxt3.m_coverWidth;
    m_coverHeight = dxt3.m_coverHeight;
    return Texture::AdoptFinishedState(source);
}

// The source must be an Sdx1Texture. The fields are copied as Detile left them, so the grid is not
// worked out again.
bool Sdx1Texture::AdoptFinishedState(Texture const& source) {
    auto const& sdx1 = static_cast<Sdx1Texture const&>(source);
    m_subImageWidth = sdx1.m_subImageWidth;
    m_subImageHeight = sdx1.m_subImageHeight;
    m_subImageSize = sdx1.m_subImageSize;
    return Texture::AdoptFinishedState(source);
}
