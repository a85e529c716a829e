// kivshaderc: turns a GLSL program with its parameter declarations into the embedded program
// binary and a C++ source that defines the data function the system's code calls.
//
// Source (.kvs): directive lines, then the GLSL ES body (without #version; uniforms, inputs and
// samplers are declared by the patcher from the directives):
//   #kiv kind vertex|fragment
//   #kiv path quv/cg/drawobj/basic_rect.vp      names the data function get_quv_cg_..._vp_data
//   #kiv attribute NAME SEMANTIC INDEX REGISTER  SEMANTIC: POSITION NORMAL COLOR TEXCOORD ...
//   #kiv uniform NAME float|vec4|mat4 WORD       first word in the stage's uniform buffer
//   #kiv sampler NAME UNIT
// Usage: kivshaderc SOURCE.kvs -o OUT.cpp [--bin OUT.bin] [--function NAME]
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gxm/program_format.h"

namespace {

using kivhost::gxm::ParameterType;
using kivhost::gxm::ProgramParameter;

bool Fail(const std::string& source, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, message.c_str());
    return false;
}

int Semantic(const std::string& name) {
    static const std::map<std::string, int> kSemantics = {{"POSITION", 1}, {"NORMAL", 2},
                                                          {"COLOR", 3},    {"TEXCOORD", 4},
                                                          {"TANGENT", 5},  {"BINORMAL", 6}};
    auto it = kSemantics.find(name);
    return it == kSemantics.end() ? -1 : it->second;
}

struct Parsed {
    kivhost::gxm::ProgramContent content;
    std::string path;
};

bool Parse(const std::string& source, std::istream& in, Parsed* out) {
    std::string line, glsl;
    bool have_kind = false;
    unsigned max_word = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("#kiv ", 0) != 0) {
            glsl += line + "\n";
            continue;
        }
        std::istringstream words(line.substr(5));
        std::string what, name;
        words >> what;
        if (what == "kind") {
            words >> name;
            if (name != "vertex" && name != "fragment") return Fail(source, number, "bad kind");
            out->content.fragment = name == "fragment";
            have_kind = true;
            continue;
        }
        if (what == "path") {
            words >> out->path;
            if (out->path.empty()) return Fail(source, number, "empty path");
            continue;
        }
        ProgramParameter p;
        words >> p.name;
        if (p.name.empty()) return Fail(source, number, "parameter without a name");
        if (what == "attribute") {
            std::string semantic;
            long long index = -1, reg = -1;
            if (!(words >> semantic >> index >> reg) || Semantic(semantic) < 0 || index < 0 ||
                index > 0xFF || reg < 0 || reg > 0xFFFF || reg % 4) {
                return Fail(source, number, "expected: attribute NAME SEMANTIC INDEX REGISTER");
            }
            p.category = 0;
            p.semantic = uint8_t(Semantic(semantic));
            p.semantic_index = uint8_t(index);
            p.resource_index = uint16_t(reg);
        } else if (what == "uniform") {
            std::string type;
            long long word = -1;
            if (!(words >> type >> word) || (type != "vec4" && type != "mat4" && type != "float") ||
                word < 0 || (type != "float" && word % 4)) {
                return Fail(
                    source, number,
                    "expected: uniform NAME float|vec4|mat4 WORD (vectors at WORD % 4 == 0)");
            }
            const ParameterType kind = type == "mat4"    ? ParameterType::kMat4
                                       : type == "float" ? ParameterType::kFloat
                                                         : ParameterType::kVec4;
            p = kivhost::gxm::MakeParameter(p.name, 1, kind, uint16_t(word));
            // The stage's word count is 16 bits: the uniform must end within it.
            if (word + p.components > 0xFFFF)
                return Fail(source, number, "uniform ends past word 65535");
            max_word = std::max(max_word, unsigned(word) + p.components);
        } else if (what == "sampler") {
            unsigned unit = 0;
            if (!(words >> unit) || unit > 15)
                return Fail(source, number, "expected: sampler NAME UNIT");
            p.category = 2;
            p.type = ParameterType::kSampler2D;
            p.resource_index = uint16_t(unit);
        } else {
            return Fail(source, number, "unknown directive '" + what + "'");
        }
        out->content.parameters.push_back(p);
    }
    if (!have_kind) return Fail(source, 0, "missing '#kiv kind'");
    if (out->path.empty()) return Fail(source, 0, "missing '#kiv path'");
    out->content.uniform_words = uint16_t(max_word);
    out->content.glsl = glsl;
    return true;
}

// get_ + the path with '/' and '.' as '_' + _data.
std::string FunctionName(const std::string& path) {
    std::string name = "get_";
    for (char c : path) name += (c == '/' || c == '.') ? '_' : c;
    return name + "_data";
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, output, binary_output, function;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--bin" || arg == "--function") && i + 1 < argc) {
            (arg == "-o" ? output : arg == "--bin" ? binary_output : function) = argv[++i];
        } else if (source.empty() && arg[0] != '-') {
            source = arg;
        } else {
            std::fprintf(stderr, "kivshaderc: unexpected argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (source.empty() || (output.empty() && binary_output.empty())) {
        std::fprintf(stderr,
                     "usage: kivshaderc SOURCE.kvs -o OUT.cpp [--bin OUT.bin] [--function NAME]\n");
        return 2;
    }
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "kivshaderc: cannot read %s\n", source.c_str());
        return 1;
    }
    Parsed parsed;
    if (!Parse(source, in, &parsed)) return 1;
    const std::vector<uint8_t> binary = kivhost::gxm::EncodeProgram(parsed.content);
    if (!binary_output.empty()) {
        std::ofstream bin(binary_output, std::ios::binary);
        bin.write(reinterpret_cast<const char*>(binary.data()), std::streamsize(binary.size()));
        if (!bin) return 1;
    }
    if (!output.empty()) {
        if (function.empty()) function = FunctionName(parsed.path);
        std::ofstream cpp(output);
        cpp << "// Made by kivshaderc from " << parsed.path << "; not to be edited.\n";
        cpp << "void " << function << "(const unsigned char*& data_out, unsigned& size_out) {\n";
        cpp << "    static const unsigned char data[] = {";
        for (size_t i = 0; i < binary.size(); ++i) {
            cpp << (i % 16 == 0 ? "\n        " : " ") << unsigned(binary[i]) << ",";
        }
        cpp << "\n    };\n    static const unsigned bytesize = " << binary.size() << ";\n";
        cpp << "    data_out = data;\n    size_out = bytesize;\n}\n";
        if (!cpp) return 1;
    }
    return 0;
}
