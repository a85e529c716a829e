// Description parsing, the pixel pattern and the damage every format shares.
#include "imggen.h"

#include <cstdlib>
#include <sstream>

namespace imggen {

// Turns a description into an image in memory: format and size are read first, then the options,
// then the writer for the format fills `out`, and the damage is applied to its bytes last. The
// expected pixels, indices and palette are not touched by the damage, so they describe the image
// as it was encoded. Pattern makes samples repeatable, since it depends on its arguments alone and
// wraps at 256: x=40, y=2, seed=1, channel 0 gives 295, stored as 39.
uint8_t Pattern(int x, int y, int seed, int channel) {
    switch (channel) {
        case 0:
            return uint8_t(x * 7 + seed * 13 + y);
        case 1:
            return uint8_t(y * 5 + seed * 3 + (x >> 2));
        case 2:
            return uint8_t((x ^ y) * 3 + seed);
        default:
            return uint8_t(255 - (x + y * 2 + seed));
    }
}

std::vector<uint8_t> TiffOrientation(unsigned orientation, bool littleEndian) {
    std::vector<uint8_t> tiff;
    auto put16 = [&](unsigned v) {
        tiff.push_back(uint8_t(littleEndian ? v : v >> 8));
        tiff.push_back(uint8_t(littleEndian ? v >> 8 : v));
    };
    // The halves swap along with the bytes inside them: 8 becomes 08 00 00 00 in little-endian
    // order and 00 00 00 08 in big-endian order.
    auto put32 = [&](unsigned v) {
        put16(littleEndian ? v & 0xFFFF : v >> 16);
        put16(littleEndian ? v >> 16 : v & 0xFFFF);
    };
    put16(littleEndian ? 0x4949 : 0x4D4D);  // "II" or "MM"
    put16(42);
    put32(8);  // IFD0 right behind the header
    put16(1);  // one entry
    put16(0x0112);
    put16(3);  // SHORT
    put32(1);
    put16(orientation);
    put16(0);  // the value's unused half
    put32(0);  // no next IFD
    return tiff;
}

long KeyNumber(const Keys& keys, const std::string& key, long fallback) {
    auto it = keys.find(key);
    // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0, so "010" is 8. Text that
    // is no number gives 0, not the fallback.
    return it == keys.end() ? fallback : std::strtol(it->second.c_str(), nullptr, 0);
}

bool Generate(const std::string& description, Generated* out, std::string* error) {
    std::istringstream in(description);
    std::string format, size, word;
    in >> format >> size;
    size_t x = size.find('x');
    if (format.empty() || x == std::string::npos) {
        *error = "a description starts with a format and a size WxH: " + description;
        return false;
    }
    *out = Generated();
    out->width = std::atoi(size.substr(0, x).c_str());
    out->height = std::atoi(size.substr(x + 1).c_str());
    Keys keys;
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            *error = "an option is key=value: " + word;
            return false;
        }
        // A repeated key keeps its last value, which is why several bytes to overwrite go into one
        // set= list.
        keys[word.substr(0, eq)] = word.substr(eq + 1);
    }
    bool written;
    if (format == "png")
        written = WritePng(keys, out, error);
    else if (format == "jpeg" || format == "jpg")
        written = WriteJpeg(keys, out, error);
    else if (format == "bmp")
        written = WriteBmp(keys, out, error);
    else if (format == "gif")
        written = WriteGif(keys, out, error);
    else if (format == "dds")
        written = WriteDds(keys, out, error);
    else if (format == "gim")
        written = WriteGim(keys, out, error);
    else if (format == "tiff" || format == "tif")
        written = WriteTiff(keys, out, error);
    else if (format == "gxt")
        written = WriteGxt(keys, out, error);
    else {
        *error = "unknown format " + format;
        return false;
    }
    if (!written) return false;
    // The order is set, cut, pad: offsets in set= and the length in cut= count from the start of
    // the image, before any padding moves it.
    if (keys.count("set")) {
        std::istringstream sets(keys["set"]);
        std::string item;
        while (std::getline(sets, item, ',')) {
            size_t colon = item.find(':');
            size_t offset = std::strtoul(item.substr(0, colon).c_str(), nullptr, 0);
            if (colon == std::string::npos || offset >= out->bytes.size()) {
                *error = "set=OFFSET:BYTE inside the image: " + item;
                return false;
            }
            out->bytes[offset] = uint8_t(std::strtoul(item.substr(colon + 1).c_str(), nullptr, 0));
        }
    }
    long cut = KeyNumber(keys, "cut", -1);
    // A cut at or beyond the end changes nothing, and cut=0 leaves no image bytes.
    if (cut >= 0 && size_t(cut) < out->bytes.size()) out->bytes.resize(size_t(cut));
    long pad = KeyNumber(keys, "pad", 0);
    if (pad > 0) {
        std::vector<uint8_t> padded(size_t(pad), 0x5A);
        padded.insert(padded.end(), out->bytes.begin(), out->bytes.end());
        // Bytes behind the image too, with another value than those in front; `offset` tells the
        // caller where the image begins.
        padded.insert(padded.end(), 64, 0xA5);
        out->bytes.swap(padded);
        out->offset = size_t(pad);
    }
    return true;
}

}  // namespace imggen
