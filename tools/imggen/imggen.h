// Test images from one-line descriptions: "<format> <W>x<H> key=value ...", pixels from a
// pattern of (x, y, seed), written as PNG, JPEG or BMP with optional damage.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace imggen {

struct Generated {
    std::vector<uint8_t> bytes;  // the file
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;     // each pixel as the file stores it, as R, G, B, A
    std::vector<uint8_t> indices;  // palette images: the index of each pixel
    std::vector<uint8_t> palette;  // palette images: R, G, B, A per entry (alpha from tRNS)
    size_t offset = 0;             // where the image starts inside `bytes` (pad=N)
};

// The pattern's value of one channel (0 red .. 3 alpha) at (x, y).
uint8_t Pattern(int x, int y, int seed, int channel);

// Keys shared by every format:
//   seed=N         pattern seed (default 1)
//   alpha=1        a varying alpha channel (else 255)
//   cut=N          keep only the first N bytes of the image
//   set=OFF:BYTE   overwrite one byte (repeatable, comma-separated list)
//   pad=N          N bytes before the image (a file holding it at an offset)
// PNG:  color=gray|rgb|palette|graya|rgba depth=1|2|4|8|16 interlace=1 entries=N trns=N
//       orientation=N (an eXIf chunk, big-endian or with exifle=1 little-endian)
//       badcrc=1 (the IDAT chunk's CRC is wrong)
// JPEG: color=gray|rgb|cmyk|ycck (four components with the Adobe marker, the pattern's first
//       three channels and a fourth as the ink) quality=N progressive=1
//       orientation=N (an EXIF orientation, big-endian or with exifle=1 little-endian)
// BMP:  bits=1|4|8|16|24|32 compression=N masks=R,G,B topdown=1 header=40|52|56|108|124
//       clrused=N gap=N (bytes between the headers or palette and the pixels) and any header
//       field by its name (biWidth=..., bfOffbits=..., biPlanes=...) written after the rest
// GIF:  colors=N left=X top=Y iw=W ih=H bg=N transparent=N gce=before|after|none
//       interlace=1 frames=N (indices and palette expected; no rgba)
// DDS:  fourcc=DXT1|DXT3|DXT5|... flags=N bits=N rmask=N mips=N caps2=N depth=N
// GIM:  format=code levels=N frames=N pitchalign=N heightalign=N entries=N pictures=N
// GXT:  textures=N type=word format=word mips=N bpp=N
// TIFF: photometric=N samples=N bits=1|2|4|8 rowsperstrip=N tile=W tileh=H map16=1
bool Generate(const std::string& description, Generated* out, std::string* error);

// Internal writers, one a format; `keys` holds the parsed options.
using Keys = std::map<std::string, std::string>;
bool WritePng(const Keys& keys, Generated* out, std::string* error);
bool WriteJpeg(const Keys& keys, Generated* out, std::string* error);
bool WriteBmp(const Keys& keys, Generated* out, std::string* error);
bool WriteGif(const Keys& keys, Generated* out, std::string* error);
bool WriteDds(const Keys& keys, Generated* out, std::string* error);
bool WriteGim(const Keys& keys, Generated* out, std::string* error);
bool WriteGxt(const Keys& keys, Generated* out, std::string* error);
bool WriteTiff(const Keys& keys, Generated* out, std::string* error);
long KeyNumber(const Keys& keys, const std::string& key, long fallback);
// A TIFF structure holding one IFD0 entry, the EXIF orientation tag (0x0112, a SHORT).
std::vector<uint8_t> TiffOrientation(unsigned orientation, bool littleEndian);

}  // namespace imggen
