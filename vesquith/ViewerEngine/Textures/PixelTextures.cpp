// The RGBA size check and the JPEG and PNG header validation.
#include "Textures/PixelTextures.h"

#include <cstring>

RGBA8888Texture* RGBA8888Texture::Create(Allocator* allocator) {
    return Make<RGBA8888Texture>(allocator);
}

int RGBA8888Texture::FinishCreate() {
    char* bytes = Bytes();
    if (!bytes) return 0;
    if (GetSize() != (unsigned long long)(unsigned(m_width)) * unsigned(m_height) * 4) SetOk(false);
    MetaData().Set(m_width, m_height, TextureMetaData::kRgba8888, 0, bytes);
    return 0;
}

bool RGBA8888Texture::AdoptFinishedState(Texture const& source) {
    auto const& rgba = static_cast<RGBA8888Texture const&>(source);
    SetDecodedSize(rgba.m_width, rgba.m_height, rgba.m_rowPitch);
    return Texture::AdoptFinishedState(source);
}

JpegTexture* JpegTexture::Create(Allocator* allocator) {
    return Make<JpegTexture>(allocator);
}

bool JpegTexture::ValidateHeader(JPEGHeader const* header, unsigned int size) {
    return size >= sizeof(JPEGHeader) && header->bytes[0] == 0xFF && header->bytes[1] == 0xD8 &&
           header->bytes[2] == 0xFF && GetHeaderSize(header) - 2 < size;
}

bool JpegTexture::ValidateSOFMarker(JPEGSOFMarker const* marker) {
    int type = marker->bytes[1];
    if (marker->bytes[0] != 0xFF || type < 0xC0 || type > 0xCF || type == 0xC4 || type == 0xC8 ||
        type == 0xCC)
        return false;
    unsigned length = GetMarkerSize(reinterpret_cast<JPEGMarkerHeader const*>(marker));
    return length == 10u + 3u * GetImageNumComponents(marker);
}

bool JpegTexture::Validate() {
    auto const* bytes = reinterpret_cast<unsigned char const*>(Bytes());
    unsigned size = GetSize();
    if (!bytes || !ValidateHeader(reinterpret_cast<JPEGHeader const*>(bytes), size)) return false;
    unsigned long long at = GetHeaderSize(reinterpret_cast<JPEGHeader const*>(bytes));
    while (at + sizeof(JPEGMarkerHeader) <= size) {
        auto const* marker = reinterpret_cast<JPEGMarkerHeader const*>(bytes + at);
        if (!ValidateMarkerHeader(marker)) return false;
        unsigned long long length = GetMarkerSize(marker);
        if (at + length > size) return false;
        if (length >= sizeof(JPEGSOFMarker) &&
            ValidateSOFMarker(reinterpret_cast<JPEGSOFMarker const*>(marker))) {
            std::memcpy(&m_sof, marker, sizeof m_sof);
            return true;
        }
        at += length;
    }
    return false;
}

PngTexture* PngTexture::Create(Allocator* allocator) {
    return Make<PngTexture>(allocator);
}

bool PngTexture::ValidateHeader(PNGHeader const* header) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return std::memcmp(header->bytes, kSignature, 8) == 0;
}

bool PngTexture::IsChunk(PNGChunkHeader const* chunk, char const* type) {
    return std::memcmp(chunk->bytes + 4, type, 4) == 0;
}

bool PngTexture::ValidateIHDRChunk(PNGIHDRChunk const* chunk) {
    unsigned char const* b = chunk->bytes;
    bool widthSet = b[8] | b[9] | b[10] | b[11], heightSet = b[12] | b[13] | b[14] | b[15];
    int depth = b[16], colour = b[17];
    bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    bool colourOk = colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
    return widthSet && heightSet && depthOk && colourOk && b[18] == 0 && b[19] == 0 && b[20] <= 1;
}

bool PngTexture::Validate() {
    auto const* bytes = reinterpret_cast<unsigned char const*>(Bytes());
    if (!bytes || GetSize() < sizeof(PNGHeader) + sizeof(PNGIHDRChunk)) return false;
    auto const* chunk = reinterpret_cast<PNGChunkHeader const*>(bytes + 8);
    return ValidateHeader(reinterpret_cast<PNGHeader const*>(bytes)) && IsChunk(chunk, "IHDR") &&
           ValidateIHDRChunk(reinterpret_cast<PNGIHDRChunk const*>(chunk));
}
