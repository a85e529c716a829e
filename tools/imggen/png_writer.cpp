// PNG test images through the PNG library, and by hand (chunk writer with zlib) for what the
// library refuses to write: palettes longer than the bit depth allows.
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "imggen.h"

namespace imggen {

namespace {

// Builds the rows of a PNG together with the RGBA pixels, indices and palette expected from it,
// then writes them by one of two routes. A palette longer than the bit depth allows is assembled
// chunk by chunk with PutChunk and zlib; anything else goes through the PNG library, whose output
// reaches the byte vector through Sink and WriteData. Both routes share the same packed rows,
// filled sample by sample by PackSample, so pixel and expectation are made in the same step.
struct Sink {
    std::vector<uint8_t>* bytes;
};

void WriteData(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

// Nothing to do: WriteData appends straight to the vector and buffers nothing.
void Flush(png_structp) {}

void PutBe32(std::vector<uint8_t>* out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(uint8_t(v >> s));
}

// The CRC covers the type and the data but not the length, hence `start` is taken after the length
// is written. `type` must have four characters.
void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    uLong crc = crc32(0, out->data() + start, uInt(out->size() - start));
    PutBe32(out, uint32_t(crc));
}

int ColorType(const std::string& name) {
    if (name == "gray") return PNG_COLOR_TYPE_GRAY;
    if (name == "palette") return PNG_COLOR_TYPE_PALETTE;
    if (name == "graya") return PNG_COLOR_TYPE_GRAY_ALPHA;
    if (name == "rgba") return PNG_COLOR_TYPE_RGB_ALPHA;
    // No name and any unknown name end up as RGB.
    return PNG_COLOR_TYPE_RGB;
}

// Packs samples of `depth` bits, most significant first, into the row.
void PackSample(std::vector<uint8_t>* row, int index, int depth, unsigned value) {
    if (depth == 8) {
        (*row)[size_t(index)] = uint8_t(value);
    } else if (depth == 16) {
        (*row)[size_t(index) * 2] = uint8_t(value >> 8);
        (*row)[size_t(index) * 2 + 1] = uint8_t(value);
    } else {
        // With depth 2 and index 5 there are 4 samples a byte, so the sample lands in byte 1 with
        // shift 8 - 2 * 2 = 4, which is bits 5 and 4. The value is ORed in, so the row must start
        // zeroed and each sample be written once.
        int per_byte = 8 / depth;
        int shift = 8 - depth * (index % per_byte + 1);
        (*row)[size_t(index / per_byte)] |= uint8_t(value << shift);
    }
}

}  // namespace

bool WritePng(const Keys& keys, Generated* out, std::string* error) {
    int w = out->width, h = out->height;
    int seed = int(KeyNumber(keys, "seed", 1));
    int type = ColorType(keys.count("color") ? keys.at("color") : "rgb");
    int depth = int(KeyNumber(keys, "depth", 8));
    bool interlace = KeyNumber(keys, "interlace", 0) != 0;
    bool alpha = type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA;
    // By default a palette has as many entries as the depth can address, 16 for depth=4; a larger
    // number selects the hand-written route below.
    int entries =
        int(KeyNumber(keys, "entries", type == PNG_COLOR_TYPE_PALETTE ? (1 << depth) : 0));
    int trns = int(KeyNumber(keys, "trns", 0));
    int channels = type == PNG_COLOR_TYPE_GRAY         ? 1
                   : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                   : type == PNG_COLOR_TYPE_RGB        ? 3
                   : type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                       : 1;
    // Rows are padded to whole bytes: 5 pixels of one 2-bit channel are 10 bits and take 2 bytes.
    size_t rowbytes = (size_t(w) * channels * depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(rowbytes, 0));
    out->rgba.assign(size_t(w) * h * 4, 0);
    std::vector<png_color> plte;
    std::vector<uint8_t> alphas;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < entries; ++i) {
            plte.push_back({uint8_t(i * 37 + seed), uint8_t(i * 91), uint8_t(255 - i * 13)});
            // Only the first `trns` entries get an alpha of their own: trns=2 gives 7 and 57, then
            // 255. `alphas` stops there because a tRNS chunk may be shorter than the palette, and
            // the entries it leaves out are opaque.
            uint8_t a = i < trns ? uint8_t(i * 50 + 7) : 255;
            if (i < trns) alphas.push_back(a);
            out->palette.insert(out->palette.end(),
                                {plte.back().red, plte.back().green, plte.back().blue, a});
        }
        out->indices.assign(size_t(w) * h, 0);
    }
    unsigned maxv = (1u << depth) - 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
            if (type == PNG_COLOR_TYPE_PALETTE) {
                // For x=2, y=1, seed=1 and 4 entries this is 6 % 4 = 2. The fallback to 1 avoids a
                // division by zero when there are no entries.
                int index = (x + 3 * y + seed) % (entries > 0 ? entries : 1);
                out->indices[size_t(y) * w + x] = uint8_t(index);
                PackSample(&rows[size_t(y)], x, depth, unsigned(index));
                if (entries > 0) std::memcpy(px, &out->palette[size_t(index) * 4], 4);
                continue;
            }
            uint8_t r = Pattern(x, y, seed, 0), g = Pattern(x, y, seed, 1),
                    b = Pattern(x, y, seed, 2);
            uint8_t a = alpha ? Pattern(x, y, seed, 3) : 255;
            if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
                // Multiplying by 257 repeats the byte, 0xAB to 0xABAB, so the top half of a 16-bit
                // sample is the expected 8-bit value. Below 8 bits the top bits are kept.
                unsigned v = depth == 16 ? r * 257u : (depth == 8 ? r : unsigned(r) >> (8 - depth));
                PackSample(&rows[size_t(y)], x * channels, depth, v);
                // The expectation is the reduced sample scaled back to 0..255, not the original:
                // at depth 2, 100 is stored as 1 and expected as 85.
                uint8_t v8 = depth >= 8 ? r : uint8_t(v * 255 / maxv);
                px[0] = px[1] = px[2] = v8;
            } else {
                unsigned scale = depth == 16 ? 257u : 1u;
                PackSample(&rows[size_t(y)], x * channels, depth, r * scale);
                PackSample(&rows[size_t(y)], x * channels + 1, depth, g * scale);
                PackSample(&rows[size_t(y)], x * channels + 2, depth, b * scale);
                px[0] = r, px[1] = g, px[2] = b;
            }
            // Alpha is the last channel of a pixel, sample 1 of gray with alpha and sample 3 of
            // RGBA.
            if (alpha)
                PackSample(&rows[size_t(y)], x * channels + channels - 1, depth,
                           depth == 16 ? a * 257u : a);
            px[3] = a;
        }
    }
    std::vector<uint8_t>& bytes = out->bytes;
    bytes.clear();
    if (type == PNG_COLOR_TYPE_PALETTE && entries > (1 << depth)) {
        // The library will not write this palette: the chunks are written here.
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        bytes.assign(kSignature, kSignature + 8);
        std::vector<uint8_t> ihdr;
        PutBe32(&ihdr, uint32_t(w));
        PutBe32(&ihdr, uint32_t(h));
        // After depth and colour type come compression, filter and interlace method, all 0. This
        // route therefore writes no interlacing, and it returns before orientation and badcrc are
        // looked at.
        ihdr.insert(ihdr.end(), {uint8_t(depth), uint8_t(type), 0, 0, 0});
        PutChunk(&bytes, "IHDR", ihdr);
        std::vector<uint8_t> p;
        for (auto& c : plte) p.insert(p.end(), {c.red, c.green, c.blue});
        PutChunk(&bytes, "PLTE", p);
        std::vector<uint8_t> raw;
        for (auto& row : rows) {
            // Each row of the compressed stream is led by its filter type; 0 means the bytes are
            // stored unfiltered.
            raw.push_back(0);
            raw.insert(raw.end(), row.begin(), row.end());
        }
        // `size` goes into compress as the room available and comes back as the length used, so
        // the buffer is trimmed afterwards.
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<uint8_t> z(size);
        compress(z.data(), &size, raw.data(), uLong(raw.size()));
        z.resize(size);
        PutChunk(&bytes, "IDAT", z);
        PutChunk(&bytes, "IEND", {});
        return true;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Errors in the library jump back to this point and take the failure branch. `info` is also
    // null when `png` is, so the jump buffer is not touched without a write struct.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "the PNG library refused the image";
        return false;
    }
    Sink sink{&bytes};
    png_set_write_fn(png, &sink, WriteData, Flush);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, type,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!plte.empty()) png_set_PLTE(png, info, plte.data(), int(plte.size()));
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    std::vector<uint8_t> exif;
    if (long orientation = KeyNumber(keys, "orientation", 0)) {
        exif = TiffOrientation(unsigned(orientation), KeyNumber(keys, "exifle", 0) != 0);
        // The orientation has to be set before png_write_info, which writes the chunks that go
        // ahead of the pixels.
        png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes the whole image at once, so the library can make the Adam7 passes from full rows
    // itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (KeyNumber(keys, "badcrc", 0)) {
        // Walks the chunks from behind the 8-byte signature. Each takes 12 bytes besides its data:
        // length, type and CRC.
        for (size_t i = 8; i + 12 <= bytes.size();) {
            uint32_t len = (uint32_t(bytes[i]) << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) |
                           bytes[i + 3];
            if (std::memcmp(&bytes[i + 4], "IDAT", 4) == 0) {
                // The CRC follows 8 bytes of length and type and `len` bytes of data. Flipping its
                // first byte leaves the compressed data intact; only the first IDAT is changed.
                bytes[i + 8 + len] ^= 0xFF;
                break;
            }
            i += 12 + len;
        }
    }
    return true;
}

}  // namespace imggen
