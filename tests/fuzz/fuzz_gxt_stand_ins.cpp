// A stand-in for the platform's texture container calls in the image fuzz target, which fuzzes
// the image layer's own decoders: the framework texture target links the real ones.
#include <kiv/gxt.h>

#include <cstdint>

extern "C" {
// No texture container passes the check, so the container calls below are never reached.
int kivGxtCheckDataSize(const void*, KivSize) {
    return -1;
}
uint32_t kivGxtGetTextureCount(const void*) {
    return 0;
}
uint32_t kivGxtGetHeaderSize(const void*) {
    return 0;
}
uint32_t kivGxtGetDataSize(const void*) {
    return 0;
}
const void* kivGxtGetDataAddress(const void*) {
    return nullptr;
}
int kivGxtInitTexture(KivGxmTexture*, const void*, const void*, uint32_t) {
    return -1;
}
KivGxmTextureFormat kivGxmTextureGetFormat(const KivGxmTexture*) {
    return KivGxmTextureFormat(0);
}
uint32_t kivGxmTextureGetType(const KivGxmTexture*) {
    return 0;
}
uint32_t kivGxmTextureGetWidth(const KivGxmTexture*) {
    return 0;
}
uint32_t kivGxmTextureGetHeight(const KivGxmTexture*) {
    return 0;
}
uint32_t kivGxmTextureGetMipmapCount(const KivGxmTexture*) {
    return 0;
}
}
