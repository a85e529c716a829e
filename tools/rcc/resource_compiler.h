// Compiles resource text (XML with a "resource" root, or the "body" root of pages written back
// by the framework, and its tables) into a .rco resource and
// the text of its .rcd debug name file.
//
// Attribute types: a value may name its type as a prefix ("int:", "float:", "string:",
// "wstring:", "hash:", "ints:", "floats:", "id:", "idref:", "idhash:", "idhashref:"). Without
// a prefix, "id" is an identifier hash (the "id" of a locale is its language code), "src",
// "left" and "right" of table entries are files embedded from paths relative to the resource
// text, "src" of a string is its wide text, "style", "texture" and "label" are identifier-hash
// references, "pos", "size", "rot" and "color" are float lists, a value equal to the "id" of a
// child of its element and the "id" of a "resolution" element are hashes, and any other value is an
// integer, a float, a list of either separated by commas, or else a string. A hash value written
// "#" and 8 hexadecimal digits is taken as the hash itself rather than the hash of a text.
#pragma once

#include <string>

#include "cxml_writer.h"

namespace kiv::rcc {

struct CompileResult {
    Bytes rco;
    std::string rcd;
    std::string error;  // empty on success
};

CompileResult CompileResource(const std::string& xml_path);

}  // namespace kiv::rcc
