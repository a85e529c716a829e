// DdsTexture: a surface file that keeps its DXT1 or DXT3 blocks or its 32-bit pixels.
#pragma once

#include "Textures/Texture.h"

class DdsTexture : public Texture {
public:
    static DdsTexture* Create(Allocator* allocator);
    // Over a caller's data as it is; created on return.
    void Create(unsigned int* data, int width, int height, TextureMetaData::TextureFormat format);
    int FinishCreate() override;
    bool AdoptFinishedState(Texture const& source) override;

    TextureMetaData::TextureFormat GetFormat() const { return m_format; }
    int GetChannelCount() const { return m_channels; }

    explicit DdsTexture(Allocator* allocator) : Texture(kDds, allocator) {}

private:
    // Pads 32-bit rows to a multiple of 8 pixels wide and high.
    void PadPixels(int width, int height);
    TextureMetaData::TextureFormat m_format = TextureMetaData::kRgba8888;
    int m_channels = 0;
};
