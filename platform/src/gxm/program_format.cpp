/*
 * Turns a ProgramContent into the stored byte array and back. Encoding lays out fixed-size headers
 * and parameter entries first, then appends names and GLSL while writing each one's offset back
 * into the bytes already laid down. Decoding works from the header inwards: magic and size, then
 * the content's ranges, then each entry, so that every read is covered by a check made before it.
 * Numbers are put together byte by byte, low byte first, which makes the format independent of the
 * host's byte order and alignment.
 */
#include "gxm/program_format.h"

#include <algorithm>
#include <cstring>

namespace kivhost::gxm {
namespace {

constexpr uint8_t kMagic[4] = {'C', 'G', 'O', 0};
constexpr uint8_t kFixed1[3] = {0x00, 0x16, 0x00};
constexpr uint8_t kFixed2[4] = {0x07, 0x00, 0x71, 0x00};
constexpr uint8_t kContentMagic[4] = {'K', 'V', 'S', '1'};

// Overwrites two bytes that must already exist; it never grows the vector.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

uint16_t Get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Whether a uniform's words lie within the default uniform buffer reserved for the program
// (its uniform words, at least one vector), which writes to the uniform land in.
bool UniformFits(const ProgramParameter& p, uint16_t uniform_words) {
    // Size in words, where one word is one float. The types other than matrix and float take a
    // whole vector of 4.
    const uint32_t size = p.type == ParameterType::kMat4    ? 16
                          : p.type == ParameterType::kFloat ? 1
                                                            : 4;
    // Rounds up to whole vectors: 5 uniform words reserve 8, and 0 words still reserve 4.
    const uint32_t reserved = (std::max<uint32_t>(uniform_words, 4) + 3) & ~3u;
    // An array size of 0 means a single element. With 8 words reserved, a vec4 at index 4 ends at
    // 8 and fits; at index 5 it would end at 9 and is refused.
    return uint32_t(p.resource_index) + size * std::max<uint32_t>(p.array_size, 1) <= reserved;
}

}  // namespace

ProgramParameter MakeParameter(std::string name, uint8_t category, ParameterType type,
                               uint16_t resource_index, uint8_t semantic, uint8_t semantic_index) {
    ProgramParameter p;
    p.name = std::move(name);
    p.category = category;
    p.type = type;
    p.components = type == ParameterType::kMat4 ? 16 : type == ParameterType::kFloat ? 1 : 4;
    p.resource_index = resource_index;
    p.semantic = semantic;
    p.semantic_index = semantic_index;
    return p;
}

std::vector<uint8_t> EncodeProgram(const ProgramContent& content) {
    // Zero-filled, so the last two bytes of each parameter entry stay 0 without being written.
    std::vector<uint8_t> out(kProgramHeaderSize + kProgramContentHeaderSize +
                             content.parameters.size() * kProgramParameterSize);
    std::memcpy(&out[0], kMagic, 4);
    std::memcpy(&out[4], kFixed1, 3);
    out[7] = content.fragment ? 1 : 0;
    std::memcpy(&out[8], kFixed2, 4);
    const size_t base = kProgramHeaderSize;
    std::memcpy(&out[base], kContentMagic, 4);
    Put16(out, base + 4, uint16_t(content.parameters.size()));
    Put16(out, base + 6, content.uniform_words);
    for (size_t i = 0; i < content.parameters.size(); ++i) {
        const ProgramParameter& p = content.parameters[i];
        const size_t at = base + kProgramContentHeaderSize + i * kProgramParameterSize;
        out[at] = p.category;
        out[at + 1] = uint8_t(p.type);
        out[at + 2] = p.components;
        out[at + 3] = p.array_size;
        out[at + 4] = p.semantic;
        out[at + 5] = p.semantic_index;
        Put16(out, at + 6, p.resource_index);
        // The name goes at the current end, so its offset is taken before appending. With one
        // parameter the first name sits at 12 + 12 = 24 from the content's start.
        Put16(out, at + 8, uint16_t(out.size() - base));
        out.insert(out.end(), p.name.begin(), p.name.end());
        out.push_back(0);
    }
    Put16(out, base + 8, uint16_t(out.size() - base));
    Put16(out, base + 10, uint16_t(content.glsl.size()));
    out.insert(out.end(), content.glsl.begin(), content.glsl.end());
    out.push_back(0);
    // Taken before the padding: 54 bytes of program are stored as 56, but the header says 54.
    const uint32_t exact = uint32_t(out.size());
    out[12] = uint8_t(exact);
    out[13] = uint8_t(exact >> 8);
    out[14] = uint8_t(exact >> 16);
    out[15] = uint8_t(exact >> 24);
    out.resize((out.size() + 3) & ~size_t(3), 0);
    return out;
}

// Reads 16 bytes from a non-null pointer, so the caller must have at least a header there. A size
// field of 0 gives the same answer as a foreign header.
uint32_t ProgramExactSize(const void* binary) {
    const auto* p = static_cast<const uint8_t*>(binary);
    if (!p || std::memcmp(p, kMagic, 4) != 0 || std::memcmp(p + 4, kFixed1, 3) != 0 || p[7] > 1 ||
        std::memcmp(p + 8, kFixed2, 4) != 0) {
        return 0;
    }
    return Get32(p + 12);
}

// On failure the content may already be partly overwritten, so use it only when the result is
// true.
bool DecodeProgram(const void* binary, ProgramContent* content, std::string* error) {
    const uint32_t size = ProgramExactSize(binary);
    if (size == 0) {
        *error = "not a program binary";
        return false;
    }
    // The lower bound also keeps the subtraction below from wrapping and the content header
    // readable.
    if (size < kProgramHeaderSize + kProgramContentHeaderSize || size > kProgramMaxSize) {
        *error = "program size out of range";
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(binary);
    const uint8_t* c = p + kProgramHeaderSize;
    const size_t content_size = size - kProgramHeaderSize;
    if (std::memcmp(c, kContentMagic, 4) != 0) {
        *error = "unknown program content";
        return false;
    }
    const uint16_t count = Get16(c + 4);
    const uint16_t glsl_offset = Get16(c + 8);
    const uint16_t glsl_length = Get16(c + 10);
    // The sums are made in size_t so that 16-bit fields cannot wrap. The test for the closing NUL
    // comes last because its position is known to be in range only after the test before it.
    if (kProgramContentHeaderSize + size_t(count) * kProgramParameterSize > content_size ||
        size_t(glsl_offset) + glsl_length + 1 > content_size || c[glsl_offset + glsl_length] != 0) {
        *error = "program content truncated";
        return false;
    }
    content->fragment = p[7] == 1;
    content->uniform_words = Get16(c + 6);
    content->glsl.assign(reinterpret_cast<const char*>(c + glsl_offset), glsl_length);
    content->parameters.clear();
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* e = c + kProgramContentHeaderSize + size_t(i) * kProgramParameterSize;
        ProgramParameter param;
        param.category = e[0];
        // Checked before the cast to the enum. The bound is the highest enumerator, so a type
        // added after it needs this line changed too.
        if (e[1] > uint8_t(ParameterType::kFloat) || param.category > 2) {
            *error = "bad parameter entry";
            return false;
        }
        param.type = ParameterType(e[1]);
        param.components = e[2];
        param.array_size = e[3];
        param.semantic = e[4];
        param.semantic_index = e[5];
        param.resource_index = Get16(e + 6);
        if (param.category == 1 && !UniformFits(param, content->uniform_words)) {
            *error = "uniform outside the program's uniform words";
            return false;
        }
        const uint16_t name_offset = Get16(e + 8);
        // The offset is compared first, or the remaining length would wrap. Finding a NUL within
        // the content is what lets the assignment below read the name as a C string.
        const void* end = name_offset < content_size
                              ? std::memchr(c + name_offset, 0, content_size - name_offset)
                              : nullptr;
        if (!end) {
            *error = "parameter name out of range";
            return false;
        }
        param.name.assign(reinterpret_cast<const char*>(c + name_offset));
        content->parameters.push_back(std::move(param));
    }
    return true;
}

}  // namespace kivhost::gxm
