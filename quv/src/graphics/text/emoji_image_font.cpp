// The emoji image font: its little-endian records, the file and its table, and decoding an
// emoji's compressed header block and patterns with every field checked against the file.
#include "graphics/text/emoji_image_font.h"

#include <zlib.h>

#include <algorithm>

#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"

#include "graphics/text/text_result.h"

namespace quv::graph::emoji {

namespace {

// Reads an emoji font file and turns one character's compressed image into indexed pages with a
// shared colour table. LoadPicture drives it: CreateImageInfo opens the file and builds the code
// table on first use, Find picks the record, and ReadCompressData inflates first the header block
// and then each pattern. Offsets and lengths taken from the file pass InFile before they are used
// for reading. The parse functions assemble values byte by byte, so the result does not depend on
// the machine's byte order or on alignment.
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
int32_t S32(const uint8_t* p) {
    // The bytes are widened to unsigned first, because shifting a top byte of 0x80 or more by 24
    // would overflow a signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// Reads 8 bytes without a length check, so the caller must supply a full header.
FileHeader ParseFileHeader(const uint8_t* p) {
    return {S16(p), S16(p + 2), S32(p + 4)};
}

ImageInfo ParseImageInfo(const uint8_t* p) {
    return {S32(p), S16(p + 4), S16(p + 6), U16(p + 8), S16(p + 10), S16(p + 12), S16(p + 14)};
}

// The block holds a fixed header, then one record per pattern, then the palette. `out` may be
// partly filled when this fails.
int ParseImageHeader(const uint8_t* block, size_t size, ImageHeader* out) {
    if (size < kImageHeaderSize) return TextResult_Error;
    out->colorCount = S16(block);
    out->colorType = static_cast<int8_t>(block[2]);
    out->patternCount = static_cast<int8_t>(block[3]);
    out->totalDelay = S16(block + 4);
    // Counts below 1 are turned away here, before they enter the unsigned size arithmetic below,
    // where a negative one would become huge.
    if (out->patternCount < 1 || out->colorCount < 1 || out->colorCount > kMaxColors)
        return TextResult_Error;
    // Other colour types carry no palette this reader knows; their pictures stay empty.
    const size_t entry = out->colorType == 3 || out->colorType == 4 ? out->colorType : 0;
    const size_t paletteAt = kImageHeaderSize + kPatternInfoSize * out->patternCount;
    if (paletteAt + entry * out->colorCount > size) return TextResult_Error;
    out->patterns.clear();
    for (int i = 0; i < out->patternCount; ++i) {
        const uint8_t* p = block + kImageHeaderSize + kPatternInfoSize * i;
        out->patterns.push_back({S32(p), S16(p + 4), S16(p + 6), p[8], p[9]});
    }
    // An empty palette is how LoadPicture learns that the pages cannot be drawn.
    out->palette.assign(entry ? out->colorCount : 0, 0);
    for (size_t i = 0; i < out->palette.size(); ++i) {
        const uint8_t* c = block + paletteAt + entry * i;
        uint32_t alpha = entry == 4 ? c[3] : 255;
        // The first byte lands lowest: bytes 0x10, 0x20, 0x30 of a three-byte entry give
        // 0xFF302010, opaque because the entry has no alpha.
        out->palette[i] = c[0] | c[1] << 8 | c[2] << 16 | alpha << 24;
    }
    return 0;
}

ImageFont::~ImageFont() {
    DeleteImageInfo();
    Close();
}

// The pointer leads into m_imageInfos and is valid until DeleteImageInfo.
const ImageInfo* ImageFont::Find(char16_t code) const {
    auto found = m_imageInfoMap.find(code);
    return found == m_imageInfoMap.end() ? nullptr : found->second;
}

int ImageFont::ReadData(const FilePtr& pFile, int64_t offset, size_t len, void* pBuf) {
    int64_t at = pFile->Seek(offset, File::SEEK_FROM_START);
    if (at < 0 || at > 0xFFFFFFFFll) return TextResult_Error;
    int32_t got = pFile->Read(pBuf, len);
    if (got < 0) return got;
    // A short read counts as an error, so on success the whole buffer is filled.
    return static_cast<size_t>(got) == len ? 0 : TextResult_Error;
}

int ImageFont::ReadCompressData(const FilePtr& pFile, int64_t offset, size_t len,
                                unsigned long size, uint8_t* pBuf) {
    // The compressed bytes go through one scratch buffer per thread, reused between reads.
    static thread_local std::vector<uint8_t> packed;
    // The buffer only grows, so it may be longer than this read; `len`, not its size, bounds the
    // compressed data.
    if (packed.size() < len) packed.resize(len);
    int err = ReadData(pFile, offset, len, packed.data());
    if (err) return err;
    // uncompress takes the capacity in `out` and leaves the produced length there; data that
    // inflates to fewer bytes than expected is refused too.
    uLongf out = size;
    if (uncompress(pBuf, &out, packed.data(), static_cast<uLong>(len)) != Z_OK || out != size)
        return TextResult_Error;
    return 0;
}

// Does nothing when already open. Otherwise it keeps the local file for direct reading, or with
// m_onMemory loads it whole and reads from the buffer.
int ImageFont::Open() {
    if (m_pFile) return 0;
    int32_t error = 0;
    FilePtr local = LocalFile::Open(m_path.c_str(), 1, 0, &error);
    if (error || !local) return error ? error : TextResult_Error;
    if (!m_onMemory) {
        m_pFile = local;
        m_fileSize = m_pFile->GetFileSize();
        return 0;
    }
    int result = 0;
    int64_t size = local->GetFileSize();
    // An empty file or one of 4 GiB and more is not loaded into memory.
    if (size <= 0 || size >= (int64_t{1} << 32)) {
        result = TextResult_Error;
    } else {
        m_pBuf.assign(static_cast<size_t>(size), 0);
        result = ReadData(local, 0, m_pBuf.size(), m_pBuf.data());
    }
    local->Close();
    local.reset();
    if (result == 0) {
        m_pFile = MemFile::Open(m_pBuf.data(), m_pBuf.size(), &error);
        result = error;
        m_fileSize = size;
    }
    // Drops the buffer and any half-opened file, so a later Open starts afresh.
    if (result) Close();
    return result;
}

int ImageFont::Close() {
    // The file goes before the buffer, since in memory mode it was opened on that buffer.
    if (m_pFile) m_pFile->Close();
    m_pFile.reset();
    m_pBuf.clear();
    m_pBuf.shrink_to_fit();
    return 0;
}

bool ImageFont::InFile(int64_t offset, int64_t len) const {
    // Subtracting instead of adding offset and length avoids overflow. In a file of 100 bytes,
    // offset 90 allows a length of 10 but not 11; a length of 0 is refused.
    return offset >= 0 && len > 0 && offset <= m_fileSize && len <= m_fileSize - offset;
}

int ImageFont::CreateImageInfo() {
    // A filled table means the work is done; it is filled only after the checks and reads below
    // have succeeded.
    if (!m_imageInfos.empty()) return 0;
    int err = Open();
    if (err) return err;
    uint8_t head[kFileHeaderSize];
    err = ReadData(m_pFile, 0, sizeof head, head);
    if (err) return err;
    const FileHeader header = ParseFileHeader(head);
    if (header.version != c_formatVersion || header.count <= 0) return TextResult_Error;
    const size_t bytes = kImageInfoSize * static_cast<size_t>(header.count);
    if (!InFile(header.offset, static_cast<int64_t>(bytes))) return TextResult_Error;
    std::vector<uint8_t> table(bytes);
    err = ReadData(m_pFile, header.offset, bytes, table.data());
    if (err) return err;
    // Sized in one go before the map is built: the map stores addresses of these elements, and a
    // later reallocation would leave them dangling.
    m_imageInfos.resize(static_cast<size_t>(header.count));
    for (size_t i = 0; i < m_imageInfos.size(); ++i)
        m_imageInfos[i] = ParseImageInfo(&table[i * kImageInfoSize]);
    // If a code occurs twice, the later record wins.
    for (const ImageInfo& info : m_imageInfos) m_imageInfoMap[info.code] = &info;
    return 0;
}

int ImageFont::DeleteImageInfo() {
    // The map goes first because it points into the vector.
    m_imageInfoMap.clear();
    m_imageInfos.clear();
    return 0;
}

// The caller gives the picture's size; a smaller image is placed at its top left corner.
int ImageFont::LoadPicture(char16_t code, int width, int height, Picture* out) {
    int err = CreateImageInfo();
    if (err) return err;
    const ImageInfo* record = Find(code);
    if (!record) return TextResult_Error;
    const ImageInfo info = *record;
    // The image must fit the picture the cache makes for it, and its block lie in the file.
    if (info.size <= 0 || info.width <= 0 || info.height <= 0 || info.width > width ||
        info.height > height || !InFile(info.offset, info.len))
        return TextResult_Error;
    std::vector<uint8_t> block(static_cast<size_t>(info.size));
    err = ReadCompressData(m_pFile, info.offset, static_cast<size_t>(info.len), block.size(),
                           block.data());
    if (err) return err;
    ImageHeader header;
    err = ParseImageHeader(block.data(), block.size(), &header);
    if (err) return err;
    out->width = width;
    out->height = height;
    out->pages.assign(static_cast<size_t>(header.patternCount), Picture::Page());
    std::fill(std::begin(out->clut), std::end(out->clut), 0u);
    const size_t pixels = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    // One buffer serves the patterns in turn; each must inflate to exactly one byte per pixel of
    // the image.
    std::vector<uint8_t> indices(pixels);
    const bool animated = header.patternCount > 1;
    uint16_t sum = 0;
    int16_t firstDelay = 0;
    int result = 0;
    for (size_t i = 0; i < out->pages.size(); ++i) {
        const PatternInfo& pattern = header.patterns[i];
        result = InFile(pattern.offset, pattern.len)
                     ? ReadCompressData(m_pFile, pattern.offset, static_cast<size_t>(pattern.len),
                                        pixels, indices.data())
                     : TextResult_Error;
        if (result) continue;  // the page keeps nothing and no display time
        Picture::Page& page = out->pages[i];
        page.drawn = !header.palette.empty();
        page.fill = pattern.transIndex;
        if (page.drawn) {
            // Every page shares the table of the last drawn pattern.
            std::fill(std::begin(out->clut), std::end(out->clut), 0u);
            std::copy(header.palette.begin(), header.palette.end(), out->clut);
            // Clears only the alpha byte, so 0xFF302010 becomes 0x00302010.
            if (pattern.transFlag) out->clut[pattern.transIndex] &= 0x00FFFFFFu;
            // Filling with the transparent index first covers the margin around a smaller image.
            // With a picture 8 wide and an image 6 wide, the image's second row goes from index 6
            // to position 8.
            page.rows.assign(static_cast<size_t>(width) * height, pattern.transIndex);
            for (int y = 0; y < info.height; ++y)
                std::copy_n(&indices[static_cast<size_t>(y) * info.width], info.width,
                            &page.rows[static_cast<size_t>(y) * width]);
        }
        if (animated) {
            // Delays are stored in hundredths of a second, so 5 becomes 50 ms.
            page.timeMs = static_cast<uint32_t>(pattern.showDelay) * 10;
            sum = static_cast<uint16_t>(sum + pattern.showDelay);
            // Kept because `sum` includes it and the correction below must add it back. Delays 5,
            // 10, 10 with a total of 30 give the first page 30 - 25 + 5 = 10, or 100 ms, and the
            // cycle 300 ms.
            if (i == 0) firstDelay = pattern.showDelay;
        }
    }
    // A cycle lasts totalDelay: the first page takes what the others leave.
    if (animated && header.totalDelay > sum)
        out->pages[0].timeMs = static_cast<uint32_t>(header.totalDelay - sum + firstDelay) * 10;
    return result;
}

}  // namespace quv::graph::emoji
