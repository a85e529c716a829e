// The embedded program binary: the "CGO\0" header, then our content ("KVS1"): the parameter
// table and the GLSL ES body of the program.
//
//   header, 16 bytes: "CGO\0", 00 16 00, kind (0 vertex, 1 fragment), 07 00 71 00,
//     u32 exact size (header included); the stored array is padded with zeros to 4 bytes
//   +16 "KVS1", u16 parameter count, u16 uniform words, u16 GLSL offset, u16 GLSL length
//   +28 per parameter 12 bytes: u8 category, u8 type, u8 components, u8 array size,
//     u8 semantic, u8 semantic index, u16 resource index, u16 name offset, u16 0
//   then the names (NUL-terminated), the GLSL body and a NUL. Offsets count from "KVS1".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kivhost::gxm {

constexpr size_t kProgramHeaderSize = 16;
constexpr size_t kProgramContentHeaderSize = 12;
constexpr size_t kProgramParameterSize = 12;
// Largest program this library accepts.
constexpr uint32_t kProgramMaxSize = 1u << 20;

enum class ParameterType : uint8_t { kVec4 = 0, kMat4 = 1, kSampler2D = 2, kFloat = 3 };

struct ProgramParameter {
    std::string name;
    uint8_t category = 0;
    ParameterType type = ParameterType::kVec4;
    uint8_t components = 4;
    uint8_t array_size = 0;
    uint8_t semantic = 0;
    uint8_t semantic_index = 0;
    uint16_t resource_index = 0;
};

struct ProgramContent {
    bool fragment = false;
    uint16_t uniform_words = 0;
    std::vector<ProgramParameter> parameters;
    std::string glsl;
};

// A parameter entry; the component count follows from the type.
ProgramParameter MakeParameter(std::string name, uint8_t category, ParameterType type,
                               uint16_t resource_index, uint8_t semantic = 0,
                               uint8_t semantic_index = 0);

// The whole stored array: header, content and zero padding to a multiple of 4.
std::vector<uint8_t> EncodeProgram(const ProgramContent& content);
// Exact size from the header of a binary, or 0 when the header is not ours.
uint32_t ProgramExactSize(const void* binary);
// Reads a binary; false with `error` set when it is malformed.
bool DecodeProgram(const void* binary, ProgramContent* content, std::string* error);

}  // namespace kivhost::gxm
