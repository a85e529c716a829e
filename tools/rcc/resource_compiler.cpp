/*
 * Turns an XML resource description into a binary document and its debug name text.
 * CompileResource walks the tables under the root and hands each child element to Locale, Entry or
 * Generic, which build CxmlNode trees; attribute values without a fixed type get one from Inferred
 * and Typed. One Context travels through the walk, collecting names by hash and carrying an error
 * back up. WriteCxml and RcdText produce the two results only after the walk ends without an
 * error, so a failed compile returns just its message.
 */
#include "resource_compiler.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "resource/io/id_hash.h"

namespace kiv::rcc {
namespace {

using quv::cxml::AttributeType;

// State of one compile, passed by reference through the walk. base_dir is empty or ends in '/', so
// a file path is made by plain concatenation. error stays empty until Entry fails, and
// CompileResource tests it after each element.
struct Context {
    std::string base_dir;
    std::map<uint32_t, std::string> names;  // debug names by hash
    std::string error;
};

// The whole text must be one decimal number, since strtol has to stop at the terminating null:
// "-12" passes, while "0x10" stops at the 'x' and "12px" at the 'p'.
bool IsInt(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && s.find_first_of("0123456789") != std::string::npos;
}

// Decimal integers pass here too, so Inferred asks IsInt first. The digit search turns away words
// that strtof reads as numbers, such as "inf" and "nan".
bool IsFloat(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtof(s.c_str(), &end);
    return *end == '\0' && s.find_first_of("0123456789") != std::string::npos;
}

// Parts lose their outer spaces and tabs, and an empty part in the middle is kept: "1, 2,,3" gives
// "1", "2", "" and "3". A comma at the very end adds no part, and an empty text gives an empty
// list.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t b = part.find_first_not_of(" \t");
        const size_t e = part.find_last_not_of(" \t");
        parts.push_back(b == std::string::npos ? "" : part.substr(b, e - b + 1));
    }
    return parts;
}

std::u16string Utf8To16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        // The high bits of the lead byte give the length of the sequence, and the mask keeps its
        // payload bits; each following byte adds six more.
        if (c < 0x80) {
            cp = c, n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F, n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F, n = 3;
        } else {
            cp = c & 0x07, n = 4;
        }
        // The second bound stops a sequence cut short by the end of the text from reading past it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Code points above 0xFFFF need a surrogate pair. U+1F600 leaves 0xF600 after the
        // subtraction; its upper ten bits are 0x3D and its lower ten 0x200, giving 0xD83D and
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The hash of an identifier written in resource text, remembered for the debug names.
uint32_t IdHash(const std::string& text, Context& ctx) {
    // "#0000001f" is the hash 0x1f itself. No debug name is recorded, as the text behind the hash
    // is not known here.
    if (text.size() == 9 && text[0] == '#') return std::strtoul(text.c_str() + 1, nullptr, 16);
    const uint32_t hash = quv::rsc_io::HashIdentifier(text.c_str());
    // The lookup creates an empty name for a new hash. The first text seen for a hash keeps the
    // name, so later uses leave alone whatever Entry has appended to it.
    std::string& name = ctx.names[hash];
    if (name.empty()) name = "id:" + text;
    return hash;
}

// An empty file counts as read and leaves out empty; false means that the file could not be
// opened.
bool ReadFile(const std::string& path, Bytes* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Builds the attribute for a kind already chosen by a prefix or by Inferred; "string" has no
// branch of its own and reaches the last line. Base 0 lets integers be written in hexadecimal, so
// "int:0x10" is 16. The hash kinds go through IdHash and so also record a debug name.
CxmlAttr Typed(const std::string& name, const std::string& kind, const std::string& v,
               Context& ctx) {
    if (kind == "int")
        return CxmlAttr::Int(name, static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 0)));
    if (kind == "float") return CxmlAttr::Float(name, std::strtof(v.c_str(), nullptr));
    if (kind == "wstring") return CxmlAttr::WString(name, Utf8To16(v));
    if (kind == "hash") return CxmlAttr::Hash(name, IdHash(v, ctx));
    if (kind == "ints") {
        std::vector<int32_t> ints;
        for (const auto& p : SplitList(v)) ints.push_back(std::strtol(p.c_str(), nullptr, 0));
        return CxmlAttr::IntArray(name, ints);
    }
    if (kind == "floats") {
        std::vector<float> floats;
        for (const auto& p : SplitList(v)) floats.push_back(std::strtof(p.c_str(), nullptr));
        return CxmlAttr::FloatArray(name, floats);
    }
    if (kind == "id") return CxmlAttr::ID(name, v);
    if (kind == "idref") return CxmlAttr::IDRef(name, v);
    if (kind == "idhash") return CxmlAttr::IDHash(name, IdHash(v, ctx));
    if (kind == "idhashref") return CxmlAttr::IDHashRef(name, IdHash(v, ctx));
    return CxmlAttr::String(name, v);
}

// The type a value names as its prefix, or empty.
std::string TypePrefix(const std::string& v) {
    static const char* kinds[] = {"int",    "float", "string", "wstring", "hash",     "ints",
                                  "floats", "id",    "idref",  "idhash",  "idhashref"};
    const size_t colon = v.find(':');
    if (colon == std::string::npos) return "";
    const std::string kind = v.substr(0, colon);
    for (const char* k : kinds)
        if (kind == k) return kind;
    return "";
}

// The tests run from most to least specific: a written prefix, then the attribute's name, then the
// look of the value. A prefix therefore overrides everything below it, so "string:12" stays the
// text "12".
CxmlAttr Inferred(const std::string& name, const std::string& v, Context& ctx) {
    if (const std::string kind = TypePrefix(v); !kind.empty())
        return Typed(name, kind, v.substr(kind.size() + 1), ctx);
    if (name == "id") return CxmlAttr::IDHash(name, IdHash(v, ctx));
    // Widget references, and vectors whose values may be written without a decimal point.
    static const std::set<std::string> references = {"style", "texture", "label"};
    static const std::set<std::string> vectors = {"pos", "size", "rot", "color"};
    if (references.count(name)) return Typed(name, "idhashref", v, ctx);
    // Without this rule a position of "10,20" would become an integer list, while "10.5,20" would
    // become floats.
    if (vectors.count(name)) return Typed(name, "floats", v, ctx);
    if (IsInt(v)) return Typed(name, "int", v, ctx);
    if (IsFloat(v)) return Typed(name, "float", v, ctx);
    if (v.find(',') != std::string::npos) {
        const auto parts = SplitList(v);
        // One part that fails both tests makes the whole value a string. "1,2" is an integer list,
        // "1,2.5" a float list, and "1,,2" a string, because an empty part is no number.
        bool ints = true, floats = true;
        for (const auto& p : parts) ints &= IsInt(p), floats &= IsFloat(p);
        if (ints) return Typed(name, "ints", v, ctx);
        if (floats) return Typed(name, "floats", v, ctx);
    }
    return CxmlAttr::String(name, v);
}

// Handles elements outside the string and entry tables, calling itself for nested ones and keeping
// their order.
CxmlNode Generic(const pugi::xml_node& x, Context& ctx) {
    CxmlNode n{x.name()};
    // A value naming the id of one of the element's children refers to that child by hash (the
    // draw-object sets of a style); the id of a resolution entry is the hash of the screen
    // resolution it holds values for.
    std::set<std::string> child_ids;
    // The ids are gathered before the attributes are typed, since a value can only be recognised
    // as a reference once the children are known.
    for (const auto& c : x.children())
        if (c.type() == pugi::node_element && c.attribute("id"))
            child_ids.insert(c.attribute("id").value());
    const bool resolution = std::string(x.name()) == "resolution";
    for (const auto& a : x.attributes()) {
        const std::string name = a.name();
        // This is decided before Inferred looks at the value: with a child whose id is "12", an
        // attribute value "12" becomes a hash and not an integer. A type prefix still wins.
        const bool hash = TypePrefix(a.value()).empty() &&
                          (name == "id" ? resolution : child_ids.count(a.value()) != 0);
        n.attrs.push_back(hash ? Typed(name, "hash", a.value(), ctx)
                               : Inferred(name, a.value(), ctx));
    }
    for (const auto& c : x.children())
        if (c.type() == pugi::node_element) n.Add(Generic(c, ctx));
    return n;
}

bool Compress(const Bytes& in, Bytes* out) {
    // compressBound gives the worst-case size, so the buffer is large enough for any outcome.
    // compress2 then replaces size with the length really written, and the second resize trims to
    // it.
    uLongf size = compressBound(in.size());
    out->resize(size);
    if (compress2(out->data(), &size, in.data(), in.size(), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out->resize(size);
    return true;
}

// A texture, sound, model, shader or file entry: its file attributes are embedded.
CxmlNode Entry(const pugi::xml_node& x, Context& ctx) {
    CxmlNode n{x.name()};
    const bool compress = std::string(x.attribute("compress").value()) == "on";
    const std::string type = x.attribute("type").value();
    uint32_t hash = 0;
    std::string src_path;
    for (const auto& a : x.attributes()) {
        const std::string name = a.name();
        // File names are taken literally, without looking for a type prefix. On a failure the
        // half-built node is returned, and the caller drops it because ctx.error is set.
        if (name == "src" || name == "left" || name == "right") {
            Bytes data;
            const std::string path = ctx.base_dir + a.value();
            if (!ReadFile(path, &data)) {
                ctx.error = "cannot read " + path;
                return n;
            }
            // Only "src" is ever packed; "left" and "right" are embedded as read. origsize must be
            // taken before the swap, while data still holds the unpacked bytes.
            if (compress && name == "src") {
                n.attrs.push_back(CxmlAttr::Int("origsize", static_cast<int32_t>(data.size())));
                Bytes packed;
                if (!Compress(data, &packed)) {
                    ctx.error = "cannot compress " + path;
                    return n;
                }
                data.swap(packed);
            }
            if (src_path.empty()) src_path = a.value();
            n.attrs.push_back(CxmlAttr::File(name, std::move(data)));
        } else if (name == "type" || name == "compress") {
            n.attrs.push_back(CxmlAttr::String(name, a.value()));
        } else {
            n.attrs.push_back(Inferred(name, a.value(), ctx));
            if (name == "id") hash = n.attrs.back().hash;
        }
    }
    // Done after the loop because the id may stand before or after the file attributes. An id
    // "logo" with src "a.dds" and no type gets the name "id:logo,src:a.dds"; the first file
    // attribute supplies the path.
    if (hash != 0 && !src_path.empty())
        ctx.names[hash] += ",src:" + src_path + (type.empty() ? "" : ",type:" + type);
    return n;
}

// A language of the string table: its strings become an embedded string document.
CxmlNode Locale(const pugi::xml_node& x, Context& ctx) {
    CxmlNode n{"locale"};
    // A plain string, where Inferred would have made the id a hash.
    n.attrs.push_back(CxmlAttr::String("id", x.attribute("id").value()));
    CxmlNode strings{"stringtable"};
    for (const auto& s : x.children("string")) {
        CxmlNode e{"string"};
        for (const auto& a : s.attributes()) {
            const std::string name = a.name();
            // The text bypasses Inferred, so a message such as "12" or "int:5" stays text.
            e.attrs.push_back(name == "src" ? CxmlAttr::WString("src", Utf8To16(a.value()))
                                            : Inferred(name, a.value(), ctx));
        }
        strings.Add(std::move(e));
    }
    n.attrs.push_back(CxmlAttr::File("src", WriteCxml(strings)));
    return n;
}

// The map keeps its keys sorted, so lines come out in ascending hash order whatever the order in
// the source. A hash of 0x1f is written as "key 0000001f".
std::string RcdText(const std::map<uint32_t, std::string>& names) {
    std::string out;
    char key[16];
    for (const auto& [hash, value] : names) {
        std::snprintf(key, sizeof(key), "%08x", hash);
        out += std::string("key ") + key + "    " + value + "\r\n";
    }
    return out;
}

}  // namespace

CompileResult CompileResource(const std::string& xml_path) {
    CompileResult result;
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_file(xml_path.c_str());
    if (!parsed) {
        result.error = xml_path + ": " + parsed.description();
        return result;
    }
    // Resource text as the framework writes pages back has a "body" root.
    pugi::xml_node root = xml.child("resource");
    if (!root) root = xml.child("body");
    if (!root) {
        result.error = xml_path + ": no resource or body root";
        return result;
    }
    Context ctx;
    const size_t slash = xml_path.find_last_of('/');
    // "ui/page.xml" gives "ui/", and a bare "page.xml" gives an empty base, which leaves file
    // paths relative to the working directory.
    ctx.base_dir = slash == std::string::npos ? "" : xml_path.substr(0, slash + 1);
    static const std::map<std::string, std::string> entry_tables = {{"texturetable", "texture"},
                                                                    {"modeltable", "model"},
                                                                    {"soundtable", "sound"},
                                                                    {"shadertable", "shader"},
                                                                    {"filetable", "file"}};
    // The written root is "resource" even when the source has a "body" root.
    CxmlNode doc{"resource"};
    for (const auto& table : root.children()) {
        if (table.type() != pugi::node_element) continue;
        const std::string name = table.name();
        CxmlNode t{name};
        for (const auto& c : table.children()) {
            if (c.type() != pugi::node_element) continue;
            if (name == "stringtable") {
                t.Add(Locale(c, ctx));
            } else if (entry_tables.count(name)) {
                t.Add(Entry(c, ctx));
            } else {
                t.Add(Generic(c, ctx));
            }
            // Stops at the first failed element, before anything is serialized.
            if (!ctx.error.empty()) {
                result.error = xml_path + ": " + ctx.error;
                return result;
            }
        }
        doc.Add(std::move(t));
    }
    result.rco = WriteCxml(doc);
    result.rcd = RcdText(ctx.names);
    return result;
}

}  // namespace kiv::rcc
