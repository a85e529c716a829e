// The pixel textures: raw RGBA data, and JPEG and PNG files decoded to it; and the GIM stub.
#pragma once

#include "Textures/Texture.h"

class RGBA8888Texture : public Texture {
public:
    static RGBA8888Texture* Create(Allocator* allocator);
    // The size the data must have, set before it arrives.
    void Create(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int FinishCreate() override;
    bool AdoptFinishedState(Texture const& source) override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetRowPitch() const { return m_rowPitch; }
    // Set by the decoder from what it produced.
    void SetDecodedSize(int width, int height, int rowPitch) {
        m_width = width;
        m_height = height;
        m_rowPitch = rowPitch;
    }

    explicit RGBA8888Texture(Allocator* allocator, ContainerType type = kRgba8888)
        : Texture(type, allocator) {}

private:
    int m_width = 0;
    int m_height = 0;
    int m_rowPitch = 0;  // only a JPEG decode sets it
};

struct JPEGHeader {
    unsigned char bytes[6];  // start of image, then the first segment's marker and length
};
struct JPEGMarkerHeader {
    unsigned char bytes[4];  // 0xFF, type, big-endian length
};
struct JPEGSOFMarker {
    unsigned char bytes[10];  // marker, length, precision, height, width, components
};

class JpegTexture : public RGBA8888Texture {
public:
    static JpegTexture* Create(Allocator* allocator);

    static bool ValidateHeader(JPEGHeader const* header, unsigned int size);
    static bool ValidateMarkerHeader(JPEGMarkerHeader const* marker) {
        return marker->bytes[0] == 0xFF;
    }
    static unsigned GetMarkerSize(JPEGMarkerHeader const* marker) {
        return ((marker->bytes[2] << 8) | marker->bytes[3]) + 2u;
    }
    static unsigned GetHeaderSize(JPEGHeader const* header) {
        return ((header->bytes[4] << 8) | header->bytes[5]) + 4u;
    }
    static bool ValidateSOFMarker(JPEGSOFMarker const* marker);
    static int GetImageWidth(JPEGSOFMarker const* sof) {
        return (sof->bytes[7] << 8) | sof->bytes[8];
    }
    static int GetImageHeight(JPEGSOFMarker const* sof) {
        return (sof->bytes[5] << 8) | sof->bytes[6];
    }
    static int GetImageNumComponents(JPEGSOFMarker const* sof) { return sof->bytes[9]; }
    static int GetImageNumBitsPerSample(JPEGSOFMarker const* sof) { return sof->bytes[4]; }

    // Finds the start-of-frame segment and keeps a copy of it.
    bool Validate();
    JPEGSOFMarker const* GetSOF() const { return &m_sof; }

    explicit JpegTexture(Allocator* allocator) : RGBA8888Texture(allocator, kJpeg) {}

private:
    JPEGSOFMarker m_sof{};
};

struct PNGHeader {
    unsigned char bytes[8];
};
struct PNGChunkHeader {
    unsigned char bytes[8];  // big-endian length, type
};
struct PNGIHDRChunk {
    unsigned char bytes[21];  // chunk header, width, height, depth, colour, methods
};

class PngTexture : public RGBA8888Texture {
public:
    static PngTexture* Create(Allocator* allocator);

    static bool ValidateHeader(PNGHeader const* header);
    static bool IsChunk(PNGChunkHeader const* chunk, char const* type);
    static bool ValidateIHDRChunk(PNGIHDRChunk const* chunk);
    bool Validate();

    explicit PngTexture(Allocator* allocator) : RGBA8888Texture(allocator, kPng) {}
};

// No GIM textures are made on this host: the manager gives none for ".gim" names.
class GimTexture : public Texture {
public:
    static GimTexture* Create(Allocator*) { return nullptr; }
    static void Initialise(void*, void*, void*, void*) {}
    int FinishCreate() override { return 0; }

private:
    GimTexture() : Texture(kGim, nullptr) {}
};
