// TextureMetaData: a texture's size, pixel format, data address and cache id.
#pragma once

class TextureMetaData {
public:
    enum TextureFormat { kRgba8888 = 3, kDxt1 = 8, kDxt3 = 9 };

    void Set(int width, int height, TextureFormat format, int user, char const* data);
    void Set(int width, int height, int rowLength, TextureFormat format, int user,
             char const* data);
    void Set(int width, int height, int visibleWidth, int visibleHeight, TextureFormat format,
             int user, char const* data);

    static int RoundUpToPowerOfTwo(int value);

    int width = 0;
    int height = 0;
    int paddedWidth = 0;  // next power of two
    int paddedHeight = 0;
    int rowLength = 0;
    int visibleWidth = 0;  // only for padded data, else 0
    int visibleHeight = 0;
    TextureFormat format = kRgba8888;
    int user = 0;
    char const* data = nullptr;
    unsigned cleared = 0;  // every Set writes 0
    unsigned kept = 0;     // no Set touches it
    unsigned cacheId = 0;  // 0: not registered
};
