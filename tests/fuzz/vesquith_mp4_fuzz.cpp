// Fuzz target: any bytes walked as boxes to the deepest level, every payload read and given to
// every payload view.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fs/Streamer.h"
#include "Mp4/Mp4Atoms.h"
#include "Mp4/Mp4Parser.h"

namespace {

void Views(const std::vector<unsigned char>& payload) {
    const unsigned size = unsigned(payload.size());
    const unsigned brand = 0x6D6F7369;
    Mp4FtypAtom ftyp(payload.data(), size);
    ftyp.HasMajorBrand(&brand);
    ftyp.HasCompatibleBrand(&brand);
    Mp4MvhdAtom(payload.data(), size).GetTimeScale();
    Mp4StsdAtom(payload.data(), size).GetNumEntries();
    for (unsigned at = 0; at <= size; at += 8) {
        Mp4StsdAtom::VisualSampleEntry entry(payload.data() + at, size - at);
        entry.IsValid();
        entry.GetWidth();
        entry.GetHeight();
    }
}

void Walk(Mp4Parser& parser, int depth) {
    Mp4Atom atom;
    for (int boxes = 0; boxes < 256 && parser.GetNextAtom(atom); ++boxes) {
        std::vector<unsigned char> payload(atom.GetDataSize() < 4096 ? atom.GetDataSize() : 4096);
        bool truncated = false;
        if (!payload.empty() &&
            parser.GetAtomData(atom, payload.data(), unsigned(payload.size()), truncated, 0))
            Views(payload);
        parser.SetCurrentAtom(atom);
        if (depth < Mp4Parser::kLevels && parser.IntoAtom(0)) {
            Walk(parser, depth + 1);
            parser.OutOfAtom();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> bytes(data, data + size);
    MemoryStreamer streamer;
    streamer.Open(bytes.empty() ? nullptr : bytes.data(), unsigned(bytes.size()));
    Mp4Parser parser;
    parser.SetStreamer(&streamer);
    Walk(parser, 1);
    return 0;
}
