// TextureDecoder: the engine singleton that decodes JPEG and PNG texture data to pixels.
#pragma once

#include "Fp/FwSingleton.h"

class Texture;
class TextureDecoderImpl;

class TextureDecoder : public FwSingleton<TextureDecoder> {
public:
    TextureDecoder() = default;
    virtual ~TextureDecoder();

    bool Initialise();  // false when the buffers or the JPEG library cannot be had
    void Terminate();
    // By container type: the block and raw types need nothing; JPEG and PNG are decoded.
    bool Decode(Texture* texture);

    TextureDecoderImpl* GetImpl() const { return m_impl; }

private:
    TextureDecoderImpl* m_impl = nullptr;
};
