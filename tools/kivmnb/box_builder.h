// Builder of ISO base media box trees: any box with a payload and children, every header form,
// and the payloads the reader interprets (ftyp, mvhd, stsd with visual sample entries).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivmnb {

using Bytes = std::vector<uint8_t>;

enum class Header {
    kPlain,  // 32-bit size
    kLarge,  // size 1 and a 64-bit size
    kToEnd,  // size 0: the box runs to the end of the stream
};

// A box is its header, its payload and then its children; so a container whose children start
// some bytes after its header (meta, stsd, a profile box) keeps those bytes as its payload.
struct Box {
    std::string type;      // four characters; "uuid" takes `extended`
    std::string extended;  // 16 bytes for "uuid" boxes
    Bytes payload;
    std::vector<Box> children;
    Header header = Header::kPlain;
    int64_t sizeDelta = 0;  // added to the written size (a box that claims more than it holds)

    Box() = default;
    Box(std::string boxType, Bytes bytes = {}, std::vector<Box> kids = {})
        : type(std::move(boxType)), payload(std::move(bytes)), children(std::move(kids)) {}
    static Box Uuid(const std::string& extendedType, Bytes bytes = {}, std::vector<Box> kids = {});
    uint64_t HeaderSize() const;
    uint64_t Size() const;
};

void PutBe16(Bytes& out, uint32_t value);
void PutBe32(Bytes& out, uint32_t value);
void PutBe64(Bytes& out, uint64_t value);
void Append(Bytes& out, const Bytes& more);
void AppendText(Bytes& out, const std::string& text);

// The box and its children as stored.
Bytes Serialize(const Box& box);
Bytes Serialize(const std::vector<Box>& boxes);

// ftyp: major brand, minor version 0, the compatible brands (each four characters).
Box Ftyp(const std::string& major, const std::vector<std::string>& compatible);
// mvhd of version 0 (100-byte payload) or 1 (112 bytes) with the given time scale.
Box Mvhd(int version, uint32_t timeScale);
// A visual sample entry box of the type: reserved bytes, data-reference index 1, then the
// 70 bytes the reader checks (resolutions 72 dpi, one frame, the depth, pre-defined -1).
Box VisualSampleEntry(const std::string& type, uint16_t width, uint16_t height,
                      uint16_t depth = 24);
// stsd: version and flags, the entry count, the entries.
Box Stsd(std::vector<Box> entries);
// meta: version and flags, then its children.
Box Meta(std::vector<Box> children);

}  // namespace kivmnb
