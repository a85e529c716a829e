// Box trees to bytes, and the standard payloads the box walker's views read.
#include "box_builder.h"

namespace kivmnb {

// Builds box trees in memory and flattens them into big-endian bytes. The Put and Append helpers
// add to the end of a buffer, the payload builders fill boxes with them, and Serialize walks a
// tree depth first, writing header, payload, then children. Sizes are computed from the tree as it
// is written, so a box may still change until then. PutBe16 keeps the low 16 bits of its value,
// which lets the wider helpers pass on halves.
void PutBe16(Bytes& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}
void PutBe32(Bytes& out, uint32_t value) {
    PutBe16(out, value >> 16);
    PutBe16(out, value & 0xFFFF);
}
void PutBe64(Bytes& out, uint64_t value) {
    PutBe32(out, uint32_t(value >> 32));
    PutBe32(out, uint32_t(value));
}
void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void AppendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

Box Box::Uuid(const std::string& extendedType, Bytes bytes, std::vector<Box> kids) {
    Box box("uuid", std::move(bytes), std::move(kids));
    box.extended = extendedType;
    return box;
}

// A plain header takes 8 bytes, a 64-bit size adds 8 and an extended type 16, so a large uuid box
// has 32. Serialize has to write exactly these fields.
uint64_t Box::HeaderSize() const {
    return (header == Header::kLarge ? 16 : 8) + (type == "uuid" ? 16 : 0);
}

// sizeDelta is left out, so a box that states a false size does not widen its parents.
uint64_t Box::Size() const {
    uint64_t size = HeaderSize() + payload.size();
    for (const Box& child : children) size += child.Size();
    return size;
}

Bytes Serialize(const Box& box) {
    Bytes out;
    const uint64_t size = box.Size() + box.sizeDelta;
    PutBe32(out, box.header == Header::kLarge   ? 1
                 : box.header == Header::kToEnd ? 0
                                                : uint32_t(size));
    // Padding and cutting hold the type at four bytes, so the fields after it stay where
    // HeaderSize counts them.
    AppendText(out, (box.type + "    ").substr(0, 4));
    if (box.header == Header::kLarge) PutBe64(out, size);
    if (box.type == "uuid") AppendText(out, (box.extended + std::string(16, '\0')).substr(0, 16));
    Append(out, box.payload);
    for (const Box& child : box.children) Append(out, Serialize(child));
    return out;
}

Bytes Serialize(const std::vector<Box>& boxes) {
    Bytes out;
    for (const Box& box : boxes) Append(out, Serialize(box));
    return out;
}

Box Ftyp(const std::string& major, const std::vector<std::string>& compatible) {
    Bytes payload;
    AppendText(payload, (major + "    ").substr(0, 4));
    PutBe32(payload, 0);
    for (const std::string& brand : compatible) AppendText(payload, (brand + "    ").substr(0, 4));
    return Box("ftyp", payload);
}

Box Mvhd(int version, uint32_t timeScale) {
    Bytes payload;
    payload.push_back(uint8_t(version));
    payload.insert(payload.end(), 3, 0);  // flags
    const int times = version == 1 ? 8 : 4;
    payload.insert(payload.end(), 2 * times, 0);  // creation and modification times
    PutBe32(payload, timeScale);
    payload.insert(payload.end(), times, 0);  // duration
    // Version 0 has filled 4 + 8 + 4 + 4 = 20 bytes and version 1 has filled 4 + 16 + 4 + 8 = 32,
    // so 80 zero bytes follow either way.
    payload.resize(version == 1 ? 112 : 100, 0);
    return Box("mvhd", payload);
}

Box VisualSampleEntry(const std::string& type, uint16_t width, uint16_t height, uint16_t depth) {
    Bytes payload(6, 0);                   // reserved
    PutBe16(payload, 1);                   // data-reference index
    payload.insert(payload.end(), 16, 0);  // pre-defined and reserved
    PutBe16(payload, width);
    PutBe16(payload, height);
    // 16.16 fixed point: 0x48 in the upper half is 72.
    PutBe32(payload, 0x00480000);
    PutBe32(payload, 0x00480000);
    PutBe32(payload, 0);                   // reserved
    PutBe16(payload, 1);                   // frame count
    payload.insert(payload.end(), 32, 0);  // compressor name
    PutBe16(payload, depth);
    PutBe16(payload, 0xFFFF);
    return Box(type, payload);
}

Box Stsd(std::vector<Box> entries) {
    Bytes payload(4, 0);
    // Counted before the entries are moved into the box.
    PutBe32(payload, uint32_t(entries.size()));
    return Box("stsd", payload, std::move(entries));
}

Box Meta(std::vector<Box> children) {
    return Box("meta", Bytes(4, 0), std::move(children));
}

}  // namespace kivmnb
