// The block-compressed file textures: DXT1, DXT3 and SDX1 tiles, decoded to pixels at creation.
#pragma once

#include "Textures/Texture.h"

class BlockTexture : public Texture {
public:
    static constexpr unsigned kHeaderSize = 16;
    // A file's bytes for these sides: the header and the blocks of `blockBytes` each.
    static unsigned long long FileSize(int width, int height, int blockBytes) {
        return kHeaderSize + (unsigned long long)(BlockCount(width, height)) * blockBytes;
    }
    // The bytes the texture keeps once decoded: the header and four bytes a pixel.
    static unsigned long long PixelSize(int width, int height) {
        return kHeaderSize + 4ull * (unsigned long long)(width) * (unsigned long long)(height);
    }

protected:
    using Texture::Texture;

    // Width and height from a 16-byte header with the magic; false (ok cleared) for another
    // magic, sides outside 1 to 4096, or fewer block bytes than the sides need.
    bool ReadHeader(char const* magic, int blockBytes, int& width, int& height);
    // Decodes the blocks the metadata describes into pixels behind a copy of the header.
    void Decompress(int flags);
    static long long BlockCount(int width, int height) {
        return (long long)((width + 3) / 4) * ((height + 3) / 4);
    }
};

class Dxt1Texture : public BlockTexture {
public:
    static Dxt1Texture* Create(Allocator* allocator);
    // Over a caller's header-less blocks, whose words are exchanged in the caller's buffer;
    // the texture is created when it returns.
    void Create(unsigned int* blocks, int width, int height);
    int FinishCreate() override;

    explicit Dxt1Texture(Allocator* allocator) : BlockTexture(kDxt1, allocator) {}
};

class Dxt3Texture : public BlockTexture {
public:
    static Dxt3Texture* Create(Allocator* allocator);
    // Over a caller's header-less blocks in the standard word order; created on return.
    void Create(unsigned int* blocks, int width, int height);
    int FinishCreate() override;
    // The opaque part of a cover, measured on the blocks as the file held them.
    void GetCoverSize(unsigned int& width, unsigned int& height) override;
    bool AdoptFinishedState(Texture const& source) override;

    explicit Dxt3Texture(Allocator* allocator) : BlockTexture(kDxt3, allocator) {}

private:
    void MeasureCover(unsigned char const* blocks, int width, int height);
    unsigned m_coverWidth = 0;
    unsigned m_coverHeight = 0;
};

class Sdx1Texture : public BlockTexture {
public:
    static Sdx1Texture* Create(Allocator* allocator);
    int FinishCreate() override;
    TextureMetaData GetSubImageMetaData(int x, int y) const;
    bool AdoptFinishedState(Texture const& source) override;

    int GetSubImageWidth() const { return m_subImageWidth; }
    int GetSubImageHeight() const { return m_subImageHeight; }

    explicit Sdx1Texture(Allocator* allocator) : BlockTexture(kSdx1, allocator) {}

private:
    // False when the sub-image grid does not fit the data.
    bool Detile();
    int m_subImageWidth = 0;
    int m_subImageHeight = 0;
    unsigned m_subImageSize = 0;
};
