// The emoji rasteriser: opening the image font, its image table, metrics, and decoding an
// emoji's compressed header block and patterns with every field checked against the file.
#include "graphics/text/emoji_rasterizer.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "graphics/text/text_result.h"
#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"

namespace quv::graph {

EmojiRasterizer::EmojiRasterizer(const string& name, const string& path, bool onMemory)
    : FontRasterizer(name), m_path(path), m_onMemory(onMemory) {}

EmojiRasterizer::~EmojiRasterizer() {
    DeleteImageInfo();
    Close();
}

int EmojiRasterizer::SetStyle(const common::SharedPtr<TextStyle>&) {
    return TextResult_NotSupported;
}
int EmojiRasterizer::ClearStyle() {
    return TextResult_NotSupported;
}
int EmojiRasterizer::GetInfo(FontInfo&) {
    return TextResult_NotSupported;
}

int EmojiRasterizer::ReadData(const FilePtr& pFile, int64_t offset, size_t len, void* pBuf) {
    int64_t at = pFile->Seek(offset, File::SEEK_FROM_START);
    if (at < 0 || at > 0xFFFFFFFFll) return TextResult_Error;
    int32_t got = pFile->Read(pBuf, len);
    if (got < 0) return got;
    return static_cast<size_t>(got) == len ? 0 : TextResult_Error;
}

int EmojiRasterizer::ReadCompressData(const FilePtr& pFile, int64_t offset, size_t len,
                                      unsigned long size, uint8_t* pBuf) {
    // The compressed bytes go through one scratch buffer per thread, reused between reads.
    static thread_local std::vector<uint8_t> packed;
    if (packed.size() < len) packed.resize(len);
    int err = ReadData(pFile, offset, len, packed.data());
    if (err) return err;
    uLongf out = size;
    if (uncompress(pBuf, &out, packed.data(), static_cast<uLong>(len)) != Z_OK || out != size)
        return TextResult_Error;
    return 0;
}

int EmojiRasterizer::Open() {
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
    if (result) Close();
    return result;
}

int EmojiRasterizer::Close() {
    if (m_pFile) m_pFile->Close();
    m_pFile.reset();
    m_pBuf.clear();
    m_pBuf.shrink_to_fit();
    return 0;
}

bool EmojiRasterizer::InFile(int64_t offset, int64_t len) const {
    return offset >= 0 && len > 0 && offset <= m_fileSize && len <= m_fileSize - offset;
}

int EmojiRasterizer::CreateImageInfo() {
    if (!m_imageInfos.empty()) return 0;
    int err = Open();
    if (err) return err;
    uint8_t head[emoji::kFileHeaderSize];
    err = ReadData(m_pFile, 0, sizeof head, head);
    if (err) return err;
    const emoji::FileHeader header = emoji::ParseFileHeader(head);
    if (header.version != c_formatVersion || header.count <= 0) return TextResult_Error;
    const size_t bytes = emoji::kImageInfoSize * static_cast<size_t>(header.count);
    if (!InFile(header.offset, static_cast<int64_t>(bytes))) return TextResult_Error;
    std::vector<uint8_t> table(bytes);
    err = ReadData(m_pFile, header.offset, bytes, table.data());
    if (err) return err;
    m_imageInfos.resize(static_cast<size_t>(header.count));
    for (size_t i = 0; i < m_imageInfos.size(); ++i)
        m_imageInfos[i] = emoji::ParseImageInfo(&table[i * emoji::kImageInfoSize]);
    for (const emoji::ImageInfo& info : m_imageInfos) m_imageInfoMap[info.code] = &info;
    return 0;
}

int EmojiRasterizer::DeleteImageInfo() {
    m_imageInfoMap.clear();
    m_imageInfos.clear();
    return 0;
}

int EmojiRasterizer::GetMetrics(char16_t code, FontMetrics& metricsOut) {
    int err = CreateImageInfo();
    if (err) return err;
    auto found = m_imageInfoMap.find(code);
    if (found == m_imageInfoMap.end()) return TextResult_Error;
    const float w = found->second->width, h = found->second->height;
    metricsOut.ascender = h;
    metricsOut.leftBearing = 0;
    metricsOut.rightBearing = w;
    metricsOut.advance = w;
    metricsOut.info = FontInfo(h, h, 1.0f);
    return 0;
}

int EmojiRasterizer::LoadPicture(char16_t code, int width, int height, EmojiPicture* out) {
    int err = CreateImageInfo();
    if (err) return err;
    auto found = m_imageInfoMap.find(code);
    if (found == m_imageInfoMap.end()) return TextResult_Error;
    const emoji::ImageInfo info = *found->second;
    // The image must fit the picture the cache makes for it, and its block lie in the file.
    if (info.size <= 0 || info.width <= 0 || info.height <= 0 || info.width > width ||
        info.height > height || !InFile(info.offset, info.len))
        return TextResult_Error;
    std::vector<uint8_t> block(static_cast<size_t>(info.size));
    err = ReadCompressData(m_pFile, info.offset, static_cast<size_t>(info.len), block.size(),
                           block.data());
    if (err) return err;
    emoji::ImageHeader header;
    err = emoji::ParseImageHeader(block.data(), block.size(), &header);
    if (err) return err;
    out->width = width;
    out->height = height;
    out->pages.assign(static_cast<size_t>(header.patternCount), EmojiPicture::Page());
    std::fill(std::begin(out->clut), std::end(out->clut), 0u);
    const size_t pixels = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    std::vector<uint8_t> indices(pixels);
    const bool animated = header.patternCount > 1;
    uint16_t sum = 0;
    int16_t firstDelay = 0;
    int result = 0;
    for (size_t i = 0; i < out->pages.size(); ++i) {
        const emoji::PatternInfo& pattern = header.patterns[i];
        result = InFile(pattern.offset, pattern.len)
                     ? ReadCompressData(m_pFile, pattern.offset, static_cast<size_t>(pattern.len),
                                        pixels, indices.data())
                     : TextResult_Error;
        if (result) continue;  // the page keeps nothing and no display time
        EmojiPicture::Page& page = out->pages[i];
        page.drawn = !header.palette.empty();
        page.fill = pattern.transIndex;
        if (page.drawn) {
            // Every page shares the table of the last drawn pattern.
            std::fill(std::begin(out->clut), std::end(out->clut), 0u);
            std::copy(header.palette.begin(), header.palette.end(), out->clut);
            if (pattern.transFlag) out->clut[pattern.transIndex] &= 0x00FFFFFFu;
            page.rows.assign(static_cast<size_t>(width) * height, pattern.transIndex);
            for (int y = 0; y < info.height; ++y)
                std::copy_n(&indices[static_cast<size_t>(y) * info.width], info.width,
                            &page.rows[static_cast<size_t>(y) * width]);
        }
        if (animated) {
            page.timeMs = static_cast<uint32_t>(pattern.showDelay) * 10;
            sum = static_cast<uint16_t>(sum + pattern.showDelay);
            if (i == 0) firstDelay = pattern.showDelay;
        }
    }
    // A cycle lasts totalDelay: the first page takes what the others leave.
    if (animated && header.totalDelay > sum)
        out->pages[0].timeMs = static_cast<uint32_t>(header.totalDelay - sum + firstDelay) * 10;
    return result;
}

}  // namespace quv::graph
