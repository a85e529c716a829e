// Stand-ins for the engine textures in the fuzz targets that are built without the engine: no
// texture is ever loaded or drawn, and none is freed through its count.
#include "Textures/Texture.h"

Texture::~Texture() = default;
void Texture::GetCoverSize(unsigned int& width, unsigned int& height) {
    width = height = 0;
}
bool Texture::AdoptFinishedState(Texture const&) {
    return false;
}
void Texture::Release() {}
void Texture::WaitForLoad() const {}
