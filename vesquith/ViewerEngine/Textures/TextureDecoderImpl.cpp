// JPEG decoding through the reserved buffers and PNG decoding into the texture's own memory.
#include "Textures/TextureDecoderImpl.h"

#include <cstdint>
#include <cstring>

#include <kiv/jpeg.h>
#include <kiv/png.h>

#include "Memory/Allocator.h"
#include "Resources/ResourceManager.h"
#include "Textures/PixelTextures.h"

namespace {

constexpr unsigned kCdramUnit = 256 * 1024;
constexpr char kBlockName[] = "jpegdec";

int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// The texture's data becomes the owned pixel block.
bool ReplaceTextureData(Texture* texture, char* pixels, unsigned size, Allocator* allocator) {
    ResourceManager* manager = ResourceManager::ms_pSingleton;
    if (!manager) return false;
    manager->ReplaceUnderlyingData(texture->Data(), pixels, size, true, allocator);
    return true;
}

}  // namespace

bool TextureDecoderImpl::Initialise() {
    m_streamSize = kStreamSize;
    m_outputSize = kOutputSize;
    m_tempSize = kTempSize;
    m_secondSize = kSecondSize;
    m_totalSize = kStreamSize + kOutputSize + kTempSize + kSecondSize;
    m_blockId = kivKernelAllocMemBlock(kBlockName, KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW,
                                       kBlockSize, nullptr);
    void* base = nullptr;
    if (m_blockId < 0 || kivKernelGetMemBlockBase(m_blockId, &base) != 0) {
        Terminate();
        return false;
    }
    m_base = static_cast<char*>(base);
    m_stream = m_base;
    m_output = m_stream + m_streamSize;
    m_temp = m_output + m_outputSize;
    m_second = m_temp + m_tempSize;
    return kivJpegInitMJpeg() == 0;
}

void TextureDecoderImpl::Terminate() {
    if (m_base) kivJpegFinishMJpeg();
    if (m_blockId >= 0) kivKernelFreeMemBlock(m_blockId);
    m_blockId = -1;
    m_base = m_stream = m_output = m_temp = m_second = nullptr;
}

void* TextureDecoderImpl::AllocCdram(unsigned int size, int& id) {
    unsigned rounded = (size + kCdramUnit - 1) / kCdramUnit * kCdramUnit;
    id = kivKernelAllocMemBlock(kBlockName, KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW, rounded,
                                nullptr);
    void* base = nullptr;
    if (id < 0 || kivKernelGetMemBlockBase(id, &base) != 0) return nullptr;
    return base;
}

void TextureDecoderImpl::FreeCdram(int& id) {
    if (id >= 0) kivKernelFreeMemBlock(id);
    id = -1;
}

bool TextureDecoderImpl::DecodeJpeg(JpegTexture* texture) {
    if (!m_base || !texture->Validate()) return false;
    JPEGSOFMarker const* sof = texture->GetSOF();
    int width = RoundUp(JpegTexture::GetImageWidth(sof), 16);
    int height = RoundUp(JpegTexture::GetImageHeight(sof), 16);
    int chroma = RoundUp(width / 2, 16);
    unsigned size = texture->GetSize();
    if (size > m_streamSize || uint64_t(width) * height * 4 > m_outputSize ||
        uint64_t(width) * height + uint64_t(chroma) * height > m_tempSize ||
        RoundUp(width, 64) > kMaxWidth || height > kMaxHeight)
        return false;
    Allocator* allocator = texture->Data()->GetDataAllocator();
    if (!allocator) return false;

    std::lock_guard<std::mutex> lock(m_jpegLock);
    std::memcpy(m_stream, texture->Data()->GetData(), size);
    KivJpegOutputInfo info;
    std::memset(&info, 0, sizeof info);
    if (kivJpegGetOutputInfo(m_stream, size, KIV_JPEG_FORMAT_JPEG, KIV_JPEG_MODE_RGBA, &info) !=
            0 ||
        info.outputBufferSize > m_outputSize || info.tempBufferSize > m_tempSize ||
        info.coefBufferSize > m_secondSize)
        return false;
    auto* pixels = static_cast<char*>(allocator->Alloc(int(info.outputBufferSize), 64));
    if (!pixels) return false;
    int written = kivJpegDecodeMJpeg(m_stream, size, m_output, info.outputBufferSize,
                                     KIV_JPEG_MODE_RGBA, m_temp, info.tempBufferSize,
                                     info.coefBufferSize ? m_second : nullptr, info.coefBufferSize);
    if (written <= 0 || !ReplaceTextureData(texture, pixels, info.outputBufferSize, allocator)) {
        allocator->Free(pixels);
        return false;
    }
    std::memcpy(pixels, m_output, info.outputBufferSize);
    texture->SetDecodedSize(width, height, RoundUp(width, 64));
    return true;
}

bool TextureDecoderImpl::DecodePng(PngTexture* texture) {
    if (!texture->Validate()) return false;
    auto const* bytes = reinterpret_cast<unsigned char const*>(texture->Data()->GetData());
    auto readBig = [](unsigned char const* at) {
        return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
    };
    uint32_t width = readBig(bytes + 16), height = readBig(bytes + 20);
    if (width > unsigned(kMaxPngSide) || height > unsigned(kMaxPngSide)) return false;
    Allocator* allocator = texture->Data()->GetDataAllocator();
    if (!allocator) return false;
    uint64_t size = uint64_t(height) * (uint64_t(width) * 4 + 1);
    auto* pixels = static_cast<char*>(allocator->Alloc(int(size), 64));
    if (!pixels) return false;
    KivUInt32 decodedWidth = 0, decodedHeight = 0, pitch = 0;
    int written = kivPngDec(pixels, size, texture->Data()->GetData(), texture->GetSize(),
                            &decodedWidth, &decodedHeight, &pitch);
    unsigned pixelBytes = unsigned(uint64_t(decodedHeight) * decodedWidth * 4);
    if (written <= 0 || !ReplaceTextureData(texture, pixels, pixelBytes, allocator)) {
        allocator->Free(pixels);
        return false;
    }
    texture->SetDecodedSize(int(decodedWidth), int(decodedHeight), 0);
    return true;
}
