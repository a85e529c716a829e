// Fuzz target: any bytes walked as boxes to the deepest level, every payload read and given to
// every payload view; parsed as a book container; and described by an archive handle in memory
// as a book and as a packed archive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Archive/ArchiveHandle.h"
#include "Fs/Streamer.h"
#include "Memory/MemManager.h"
#include "Mp4/MnbAtoms.h"
#include "Mp4/MnbParser.h"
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
    char const* bytes = reinterpret_cast<char const*>(payload.data());
    MnbBPRFAtom(bytes, size).GetBookFormat();
    MnbMDSTAtom samples(bytes, size);
    for (unsigned i = 0, count = samples.GetNumSamples(); i < count && i < 1024; ++i)
        samples.GetSampleOffset(i) + samples.GetSampleSize(i);
    samples.GetSampleSize(samples.GetNumSamples());
    // The unit walk a metadata reader makes: every step moves forward and stays inside.
    MnbMTDTAtom units(bytes, size);
    char const* at = units.GetUnitsData();
    unsigned left = units.GetUnitsSize();
    for (unsigned i = 0; i < units.GetNumUnits(); ++i) {
        MnbMTDTAtom::MetadataUnit unit(at, left);
        if (!unit.IsValid()) break;
        unit.GetType() + unit.GetLanguage() + unit.GetEncoding() + unit.IsReadOnly();
        if (unit.GetDataSize()) (void)unit.GetData()[unit.GetDataSize() - 1];
        at += unit.GetSize();
        left -= unit.GetSize();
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
    static MemManager memory;  // packed archives are mounted through it
    std::vector<char> bytes(data, data + size);
    MemoryStreamer streamer;
    streamer.Open(bytes.empty() ? nullptr : bytes.data(), unsigned(bytes.size()));
    // The metadata reader's boxes as well as the container's, so every kind is entered.
    static Mp4AtomList::BoxTypeInfo const kMetadataBoxes[] = {{"MTSM", 4, 0}, {"stsd", 4, 8}};
    static Mp4AtomList const metadataList(kMetadataBoxes, 2);
    Mp4Parser parser;
    parser.SetStreamer(&streamer);
    parser.SetUserAtomList(&metadataList);
    Walk(parser, 1);
    MnbParser book;
    book.SetStreamer(&streamer);
    Walk(book, 1);
    MnbFileInfo info;
    book.Parse(info);
    streamer.Close();
    if (!bytes.empty())
        for (char const* name : {"book.mnb", "media.lodex"}) {
            ArchiveHandle handle;
            handle.Initialise(name, bytes.data(), unsigned(bytes.size()), nullptr, true);
            handle.GetLodexHandle();
        }
    return 0;
}
