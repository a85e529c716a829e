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
// Usage: kivshaderc SOURCE.kvs -o OUT.cpp [--bin OUT.bin] [--function NAME] [--wrapper OUT.h]
// --wrapper writes the framework's shader wrapper class for the program: one parameter member
// a uniform or sampler, in directive order, named after the path (quv/cg/arl/clear.vp gives
// quv::quv_cg_arl_clear_vp_with_userbase).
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

// Compiles one shader source into up to three outputs that share a single parse. Parse separates
// the directives from the GLSL and fills a ProgramContent, EncodeProgram turns that into the
// binary, and main writes the bytes raw, as a C++ array, or both. WriteWrapper generates a class
// that reaches the same bytes through the data function, so the wrapper and the C++ source must
// agree on that function's name. Errors in the source go through Fail, whose false result Parse
// returns at once.
bool Fail(const std::string& source, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, message.c_str());
    return false;
}

// Returns -1 for an unknown name, which Parse relies on to refuse the directive. Names are matched
// with their case, so "position" is unknown.
int Semantic(const std::string& name) {
    static const std::map<std::string, int> kSemantics = {{"POSITION", 1}, {"NORMAL", 2},
                                                          {"COLOR", 3},    {"TEXCOORD", 4},
                                                          {"TANGENT", 5},  {"BINORMAL", 6}};
    auto it = kSemantics.find(name);
    return it == kSemantics.end() ? -1 : it->second;
}

// The path is kept beside the content because it does not go into the program: it only names the
// generated function and class and is returned by get_path.
struct Parsed {
    kivhost::gxm::ProgramContent content;
    std::string path;
};

bool Parse(const std::string& source, std::istream& in, Parsed* out) {
    std::string line, glsl;
    bool have_kind = false;
    // One past the highest word that a uniform uses, which becomes the size of the stage's uniform
    // buffer.
    unsigned max_word = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // Only a line that begins with "#kiv " in its first column is a directive. Every other
        // line, including an indented one, passes into the GLSL, so directives may stand between
        // shader lines but do not appear in the result.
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
        // The three remaining directives all start with a name, so it is read before the directive
        // word is checked. An unknown directive with nothing after it is therefore reported as a
        // parameter without a name.
        words >> p.name;
        if (p.name.empty()) return Fail(source, number, "parameter without a name");
        if (what == "attribute") {
            std::string semantic;
            // The numbers are read as long long and checked before they are narrowed to 8 and 16
            // bits; otherwise an index of 256 would silently become 0. The register must be a
            // multiple of 4, so 65,532 is the highest one accepted.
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
            // A vec4 or mat4 must start at a multiple of 4, while a float may take any word:
            // "float 5" is accepted and "vec4 5" refused.
            if (!(words >> type >> word) || (type != "vec4" && type != "mat4" && type != "float") ||
                word < 0 || (type != "float" && word % 4)) {
                return Fail(
                    source, number,
                    "expected: uniform NAME float|vec4|mat4 WORD (vectors at WORD % 4 == 0)");
            }
            const ParameterType kind = type == "mat4"    ? ParameterType::kMat4
                                       : type == "float" ? ParameterType::kFloat
                                                         : ParameterType::kVec4;
            // The cast may cut a large word number, but the check after it uses the uncut value,
            // so such a parameter is refused before it is stored. Four components at word 65,532
            // would end at 65,536 and fail.
            p = kivhost::gxm::MakeParameter(p.name, 1, kind, uint16_t(word));
            // The stage's word count is 16 bits: the uniform must end within it.
            if (word + p.components > 0xFFFF)
                return Fail(source, number, "uniform ends past word 65535");
            // Uniforms may be declared in any order, so the maximum is kept and not the last end:
            // 4 components at word 8 followed by one at word 2 still give 12.
            max_word = std::max(max_word, unsigned(word) + p.components);
        } else if (what == "sampler") {
            unsigned unit = 0;
            if (!(words >> unit) || unit > 15)
                return Fail(source, number, "expected: sampler NAME UNIT");
            // Categories decide what WriteWrapper does later: 0 is an attribute, 2 a sampler, and
            // what remains is treated as a uniform.
            p.category = 2;
            p.type = ParameterType::kSampler2D;
            p.resource_index = uint16_t(unit);
        } else {
            return Fail(source, number, "unknown directive '" + what + "'");
        }
        // Directive order is kept here, and it fixes both the member order and the sampler slots
        // of the wrapper.
        out->content.parameters.push_back(p);
    }
    if (!have_kind) return Fail(source, 0, "missing '#kiv kind'");
    if (out->path.empty()) return Fail(source, 0, "missing '#kiv path'");
    // The cast loses nothing, because each uniform was checked to end by word 65,535.
    out->content.uniform_words = uint16_t(max_word);
    out->content.glsl = glsl;
    return true;
}

// The path with '/' and '.' as '_'.
std::string FlatName(const std::string& path) {
    // Only '/' and '.' are replaced, so a path with another character that C++ names do not allow,
    // such as '-', gives code that does not compile. "a/b.vp" and "a_b.vp" both become "a_b_vp",
    // so two such programs would clash.
    std::string name;
    for (char c : path) name += (c == '/' || c == '.') ? '_' : c;
    return name;
}

// get_ + the flat path + _data.
std::string FunctionName(const std::string& path) {
    return "get_" + FlatName(path) + "_data";
}

// Collects the pieces of the class in one pass over the parameters and writes them out only
// afterwards, so a refused parameter leaves no partial class in the stream.
bool WriteWrapper(const Parsed& parsed, const std::string& function, std::ostream& out) {
    const std::string cls = FlatName(parsed.path) + "_with_userbase";
    std::string members, setters, init, setup, samplers;
    size_t sampler_count = 0;
    for (const ProgramParameter& p : parsed.content.parameters) {
        // Attributes get no member in the wrapper.
        if (p.category == 0) continue;
        std::string type;
        if (p.category == 2) {
            type = "graph::arl::TextureRef";
            init += "        _" + p.name + ".init_sampler(\"" + p.name + "\");\n";
            // Each generated store is guarded by its own slot number, so a caller with a smaller
            // array gets the first samplers only. For the first sampler, named tex, the line
            // reads: if (capacity > 0) out[0] = &_tex;
            samplers += "        if (capacity > " + std::to_string(sampler_count) + ") out[" +
                        std::to_string(sampler_count) + "] = &_" + p.name + ";\n";
            ++sampler_count;
        } else if (p.type == ParameterType::kMat4) {
            type = "math::matrix";
        } else if (p.type == ParameterType::kVec4) {
            // Plain float uniforms pass Parse and can be encoded, but a wrapper for such a program
            // is refused below.
            type = "math::v4";
        } else {
            std::fprintf(stderr, "kivshaderc: %s: wrappers take vec4, mat4 and sampler only\n",
                         p.name.c_str());
            return false;
        }
        if (p.category != 2) init += "        _" + p.name + ".init(\"" + p.name + "\", -2, 0);\n";
        // The parameter's name is pasted into the C++ unchanged, as the setter and, after an
        // underscore, as the member, so it must be a valid identifier.
        members += "    graph::arl::ShaderParameter<" + type + "> _" + p.name + "{m_setup_data};\n";
        setters +=
            "    void " + p.name + "(const " + type + "& value) { _" + p.name + ".set(value); }\n";
        setup += "        _" + p.name + ".setup();\n";
    }
    const bool fragment = parsed.content.fragment;
    // The data function is declared outside namespace quv because the C++ source defines it at
    // global scope. The generated get_samplers returns how many slots it filled: with two
    // samplers, "capacity < 2 ? capacity : 2". The alias after the class gives the flat path as a
    // name for the form with an empty user base.
    out << "// Made by kivshaderc from " << parsed.path << "; not to be edited.\n"
        << "#pragma once\n\n#include \"graphics/arl/gxm/shader_interface.h\"\n\n"
        << "void " << function << "(const unsigned char*& data_out, unsigned& size_out);\n\n"
        << "namespace quv {\n\ntemplate <class U>\nclass " << cls
        << " : public graph::arl::ShaderInterfaceBase, public U {\npublic:\n"
        << members << "\n"
        << "    static constexpr bool "
        << (fragment ? "is_a_fragment_shader_class" : "is_a_vertex_shader_class")
        << "() { return true; }\n"
        << setters << "    void init() override {\n"
        << init << "    }\n"
        << "    void setup() override {\n"
        << setup << "    }\n"
        << "    const char* get_path() const override { return \"" << parsed.path << "\"; }\n"
        << "    const unsigned char* get_embedded_data_start() const override {\n"
        << "        const unsigned char* data;\n        unsigned size;\n        " << function
        << "(data, size);\n        return data;\n    }\n"
        << "    unsigned get_embedded_data_size() const override {\n"
        << "        const unsigned char* data;\n        unsigned size;\n        " << function
        << "(data, size);\n        return size;\n    }\n"
        << "    size_t get_samplers(graph::arl::ShaderParameter<graph::arl::TextureRef>** out,\n"
        << "                        size_t capacity) override {\n"
        << (sampler_count ? samplers : "        (void)out;\n        (void)capacity;\n")
        << "        return "
        << (sampler_count ? "capacity < " + std::to_string(sampler_count) +
                                " ? capacity : " + std::to_string(sampler_count)
                          : "0")
        << ";\n    }\n"
        << "};\n\nusing " << FlatName(parsed.path) << " = " << cls
        << "<graph::arl::EmptyBaseClass>;\n\n}  // namespace quv\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, output, binary_output, function, wrapper_output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value, so it falls through to the error
        // branch instead of reading past argv.
        if ((arg == "-o" || arg == "--bin" || arg == "--function" || arg == "--wrapper") &&
            i + 1 < argc) {
            (arg == "-o"          ? output
             : arg == "--bin"     ? binary_output
             : arg == "--wrapper" ? wrapper_output
                                  : function) = argv[++i];
        } else if (source.empty() && arg[0] != '-') {
            source = arg;
        } else {
            std::fprintf(stderr, "kivshaderc: unexpected argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    // Any one of the three outputs is enough; -o may be left out when --bin or --wrapper is given.
    if (source.empty() || (output.empty() && binary_output.empty() && wrapper_output.empty())) {
        std::fprintf(stderr,
                     "usage: kivshaderc SOURCE.kvs -o OUT.cpp [--bin OUT.bin] [--function NAME] "
                     "[--wrapper OUT.h]\n");
        return 2;
    }
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "kivshaderc: cannot read %s\n", source.c_str());
        return 1;
    }
    Parsed parsed;
    if (!Parse(source, in, &parsed)) return 1;
    // Encoded once, so the raw file and the C++ array hold the same bytes.
    const std::vector<uint8_t> binary = kivhost::gxm::EncodeProgram(parsed.content);
    if (!binary_output.empty()) {
        std::ofstream bin(binary_output, std::ios::binary);
        bin.write(reinterpret_cast<const char*>(binary.data()), std::streamsize(binary.size()));
        if (!bin) return 1;
    }
    // The name must be settled before either text output is written, since the wrapper declares
    // and calls the function that the C++ source defines. When the two come from separate runs,
    // --function must be the same in both.
    if (function.empty()) function = FunctionName(parsed.path);
    if (!wrapper_output.empty()) {
        std::ofstream header(wrapper_output);
        // WriteWrapper can also fail on a parameter type; it then prints its own message before
        // this one. The header file has already been opened and emptied by that point, and any
        // --bin output is already written.
        if (!header || !WriteWrapper(parsed, function, header)) {
            std::fprintf(stderr, "kivshaderc: cannot write %s\n", wrapper_output.c_str());
            return 1;
        }
    }
    if (!output.empty()) {
        std::ofstream cpp(output);
        cpp << "// Made by kivshaderc from " << parsed.path << "; not to be edited.\n";
        cpp << "void " << function << "(const unsigned char*& data_out, unsigned& size_out) {\n";
        // The array is static inside the function, so the pointer handed out stays valid for the
        // whole run and callers do not free it.
        cpp << "    static const unsigned char data[] = {";
        for (size_t i = 0; i < binary.size(); ++i) {
            // Sixteen decimal values go on a row; C++ allows the comma after the last one.
            cpp << (i % 16 == 0 ? "\n        " : " ") << unsigned(binary[i]) << ",";
        }
        cpp << "\n    };\n    static const unsigned bytesize = " << binary.size() << ";\n";
        cpp << "    data_out = data;\n    size_out = bytesize;\n}\n";
        if (!cpp) return 1;
    }
    return 0;
}
