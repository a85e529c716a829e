// The page picture decoders behind ReadPage: PNG and JPEG from bytes in memory, each checking
// that the data can fill the size it claims before the pixels are allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "png_read.h"

namespace kivcomic {

// A page's side at most; a page's pixels at most (a GiB of RGBA).
constexpr uint32_t kMaxPageSide = 65535;
constexpr uint64_t kMaxPagePixels = uint64_t(1) << 28;

// RGBA of a PNG, turned upright by the EXIF orientation of an eXIf chunk before its data, its
// transparency left in the alpha; false with the reason.
bool DecodePng(const uint8_t* data, size_t size, texcodec::Image* image, std::string* error);
// Opaque RGBA of a JPEG (grey, colour, CMYK or YCCK), turned upright by its EXIF orientation;
// false with the reason.
bool DecodeJpeg(const uint8_t* data, size_t size, texcodec::Image* image, std::string* error);

// The EXIF orientation (1 to 8) in an APP1 "Exif" marker's body, or in a TIFF structure (a PNG's
// eXIf chunk); 1 when it holds none.
unsigned ExifOrientation(const uint8_t* body, size_t size);
unsigned TiffOrientation(const uint8_t* tiff, size_t length);
// Where the stored pixel (x, y) of a width x height picture goes when the picture is shown by
// its EXIF orientation; the shown picture is height x width for orientations 5 to 8.
struct Placement {
    uint32_t width, height;  // of the shown picture
    unsigned orientation;
    void Place(uint32_t x, uint32_t y, uint32_t storedWidth, uint32_t storedHeight,
               uint32_t* shownX, uint32_t* shownY) const;
};
Placement Oriented(uint32_t width, uint32_t height, unsigned orientation);
// The stored picture as shown by the orientation (a second picture for 2 to 8).
texcodec::Image Orient(texcodec::Image stored, unsigned orientation);

}  // namespace kivcomic
