// Writes CXML documents: a tree of named elements with typed attributes, laid out with the
// side tables the framework's reader expects. Also damages written documents on request, so
// that tests can check how the reader treats broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource/cxml/library/cxml_types.h"

namespace kiv::rcc {

using Bytes = std::vector<uint8_t>;

struct CxmlAttr {
    std::string name;
    quv::cxml::AttributeType type = quv::cxml::AttributeType_None;
    int32_t i = 0;
    float f = 0;
    uint32_t hash = 0;     // Hash, IDHash, IDHashRef
    std::string text;      // String, ID, IDRef
    std::u16string wtext;  // WString
    std::vector<int32_t> ints;
    std::vector<float> floats;
    Bytes file;

    static CxmlAttr Int(std::string name, int32_t v);
    static CxmlAttr Float(std::string name, float v);
    static CxmlAttr String(std::string name, std::string v);
    static CxmlAttr WString(std::string name, std::u16string v);
    static CxmlAttr Hash(std::string name, uint32_t v);
    static CxmlAttr IntArray(std::string name, std::vector<int32_t> v);
    static CxmlAttr FloatArray(std::string name, std::vector<float> v);
    static CxmlAttr File(std::string name, Bytes v);
    static CxmlAttr ID(std::string name, std::string v);
    static CxmlAttr IDRef(std::string name, std::string v);
    static CxmlAttr IDHash(std::string name, uint32_t v);
    static CxmlAttr IDHashRef(std::string name, uint32_t v);
};

struct CxmlNode {
    explicit CxmlNode(std::string n = "") : name(std::move(n)) {}

    std::string name;
    std::vector<CxmlAttr> attrs;
    std::vector<CxmlNode> children;

    CxmlNode& Add(CxmlNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// The whole document with root at tree offset 0; every table starts on a 16-byte boundary and
// every embedded file on a 16-byte boundary of the file table.
Bytes WriteCxml(const CxmlNode& root);

// Ways to damage a written document.
enum class Damage {
    None,
    Version,           // version 0x111
    Truncate,          // only 79 bytes of the header are left
    StringTerminator,  // the string table's last byte is not 0
    SiblingCycle,      // the root's last child links back to its first child
    TreePastEnd,       // the tree table starts at the file's size
    TreeOneByteOver,   // the tree table ends one byte past the end of the file
    IntArrayOdd,       // the int-array table size is not a multiple of 4
};

// Parses a damage name ("version", "truncate", ...); false when unknown.
bool ParseDamage(const std::string& name, Damage* damage);
void ApplyDamage(Bytes& doc, Damage damage);

}  // namespace kiv::rcc
