// The texture decoder singleton and the dispatch by container type.
#include "Textures/TextureDecoder.h"

#include <new>

#include "Fp/FwMem.h"
#include "Textures/PixelTextures.h"
#include "Textures/TextureDecoderImpl.h"

TextureDecoder::~TextureDecoder() {
    Terminate();
}

bool TextureDecoder::Initialise() {
    if (m_impl) return true;
    void* memory = FwMem::CallAllocCallback(sizeof(TextureDecoderImpl), 16, nullptr, 0);
    if (!memory) return false;
    m_impl = new (memory) TextureDecoderImpl();
    if (m_impl->Initialise()) return true;
    Terminate();
    return false;
}

void TextureDecoder::Terminate() {
    if (!m_impl) return;
    m_impl->Terminate();
    m_impl->~TextureDecoderImpl();
    FwMem::CallFreeCallback(m_impl);
    m_impl = nullptr;
}

bool TextureDecoder::Decode(Texture* texture) {
    switch (texture->GetContainerType()) {
        case Texture::kGim:
        case Texture::kDxt1:
        case Texture::kSdx1:
        case Texture::kDxt3:
        case Texture::kDds:
        case Texture::kRgba8888:
            return true;
        case Texture::kJpeg:
            return m_impl && m_impl->DecodeJpeg(static_cast<JpegTexture*>(texture));
        case Texture::kPng:
            return m_impl && m_impl->DecodePng(static_cast<PngTexture*>(texture));
        default:
            return false;
    }
}
