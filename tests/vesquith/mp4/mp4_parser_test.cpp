// The box walker over boxes built in memory: header forms, levels, children past their parent,
// the eight levels, "meta", SetCurrentAtom, payload reads; the payload views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Fs/Streamer.h"
#include "Mp4/Mp4Atoms.h"
#include "Mp4/Mp4Parser.h"

namespace {

using Bytes = std::string;

// The braces choose the initializer-list constructor, so the result is four bytes even where some
// are zero: Be32(24) gives 00 00 00 18, the big-endian order of box fields.
Bytes Be32(uint32_t v) {
    return Bytes{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// The size field counts its own 8 header bytes, so a payload of 12 bytes is written as size 20.
// The type is appended as a C string and must be four characters with no zero among them.
Bytes Box(const char* type, const Bytes& payload) {
    return Be32(uint32_t(8 + payload.size())) + type + payload;
}

// Keeps the box bytes and the streamer alive beside the parser, which is handed the streamer by
// pointer; a test can therefore pass a temporary string.
class Walk {
public:
    explicit Walk(Bytes bytes) : m_bytes(std::move(bytes)) {
        // Opened on the member, since the parameter has already been moved from.
        m_streamer.Open(&m_bytes[0], unsigned(m_bytes.size()));
        parser.SetStreamer(&m_streamer);
    }
    Mp4Parser parser;

private:
    Bytes m_bytes;
    MemoryStreamer m_streamer;
};

// A 64-bit size just short of 2^64 behind a box of 64 bytes: the end it names wraps around to
// before the box, so a walk that took it would cycle.
TEST(Mp4ParserTest, ASizeThatWrapsPastTheEndIsRefused) {
    // The wide size is 2^64 - 56 and its box starts at 64, so the sum wraps to 8, inside the first
    // box. A 32-bit size of 1 announces the 64-bit size after the type.
    Walk walk(Box("free", Bytes(56, 'f')) + Be32(1) + "wrap" + Be32(0xFFFFFFFF) + Be32(0xFFFFFFC8) +
              Bytes(8, 'w'));
    Mp4Atom atom;
    ASSERT_TRUE(walk.parser.GetNextAtom(atom));
    EXPECT_FALSE(walk.parser.GetNextAtom(atom));
}

TEST(Mp4ParserTest, HeaderForms) {
    // Sixteen bytes is the length of an extended type, which follows the size fields when the type
    // is "uuid".
    const Bytes uuid(16, 'U');
    struct Case {
        const char* what;
        Bytes bytes;
        bool found;
        unsigned header;
        // The size in bytes once the header form is resolved: size 0 with 30 bytes of data gives 8
        // + 30 = 38. A uuid box with a 64-bit size has a header of 4 + 4 + 8 + 16 = 32, so 40 in
        // total leaves 8 of data.
        unsigned long long total;
    } cases[] = {
        {"plain", Box("free", Bytes(12, 'x')), true, 8, 20},
        {"size 0 runs to the end", Be32(0) + "mdat" + Bytes(30, 'd'), true, 8, 38},
        {"64-bit size", Be32(1) + "wide" + Be32(0) + Be32(32) + Bytes(16, 'w'), true, 16, 32},
        {"uuid with 64-bit size", Be32(1) + "uuid" + Be32(0) + Be32(40) + uuid + Bytes(8, 'u'),
         true, 32, 40},
        {"smaller than its header", Be32(4) + "tiny" + Bytes(8, 't'), false, 0, 0},
        {"past the stream", Be32(100) + "long" + Bytes(8, 'l'), false, 0, 0},
        {"short header", Bytes("\0\0\0", 3), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walk walk(c.bytes);
        Mp4Atom atom;
        ASSERT_EQ(walk.parser.GetNextAtom(atom), c.found);
        if (!c.found) continue;
        EXPECT_EQ(atom.GetHeaderSize(), c.header);
        EXPECT_EQ(atom.GetTotalSize(), c.total);
        EXPECT_EQ(atom.GetDataSize(), c.total - c.header);
        // Each accepted row is a single box that fills the stream, so the walk must end here; a
        // wrong total would leave bytes behind.
        EXPECT_FALSE(walk.parser.GetNextAtom(atom));
    }
    Walk extended(Be32(24) + "uuid" + uuid);
    Mp4Atom atom;
    // A name of 16 characters is matched against the extended type, not against "uuid".
    EXPECT_TRUE(extended.parser.FindNextAtom(uuid.c_str(), atom));
    EXPECT_TRUE(atom.IsExtendedType());
    // A four-character name passes over extended boxes without being read past its end.
    Walk mixed(Be32(24) + "uuid" + uuid + Box("ftyp", "TYRV"));
    ASSERT_TRUE(mixed.parser.FindNextAtom("ftyp", atom));
    // The uuid box before it has a header and no data: 8 + 16 = 24 bytes.
    EXPECT_EQ(atom.GetFilePos(), 24u);
}

TEST(Mp4ParserTest, LevelsChildrenAndMeta) {
    const Bytes moov = Box("moov", Box("mvhd", Bytes(4, 'h')) + Box("trak", Box("tkhd", "")) +
                                       Box("udta", Box("meta", Be32(0) + Box("ilst", "L"))));
    Walk walk(Box("ftyp", "isom0000") + moov + Box("free", "z"));
    Mp4Parser& p = walk.parser;
    Mp4Atom atom;
    EXPECT_FALSE(p.IntoAtom(0));  // nothing read yet
    ASSERT_TRUE(p.FindNextAtom("moov", atom));
    // A copy, because atom is overwritten by the reads that follow and this box is needed again at
    // the end.
    const Mp4Atom moovAtom = atom;
    ASSERT_TRUE(p.IntoAtom(0));
    EXPECT_EQ(p.GetLevel(), 1);
    ASSERT_TRUE(p.GetNextAtom(atom));
    EXPECT_STREQ(atom.GetType(), "mvhd");
    EXPECT_FALSE(p.IntoAtom(0));  // not a container
    // The search passes over "trak" without entering it and stays among the children of "moov".
    ASSERT_TRUE(p.FindNextAtom("udta", atom));
    ASSERT_TRUE(p.IntoAtom(0));
    ASSERT_TRUE(p.FindNextAtom("meta", atom));
    ASSERT_TRUE(p.IntoAtom(0));  // 4 bytes of version and flags first
    ASSERT_TRUE(p.GetNextAtom(atom));
    EXPECT_STREQ(atom.GetType(), "ilst");
    char data[4];
    // Starts as true so that the call has to clear it: one byte of payload fits in a buffer of
    // four.
    bool truncated = true;
    EXPECT_TRUE(p.GetAtomData(atom, data, 4, truncated, 0));
    EXPECT_FALSE(truncated);
    EXPECT_EQ(data[0], 'L');
    EXPECT_FALSE(p.GetNextAtom(atom));  // the end of "meta"
    ASSERT_TRUE(p.OutOfAtom());
    ASSERT_TRUE(p.OutOfAtom());
    ASSERT_TRUE(p.OutOfAtom());
    // "meta", "udta" and "moov" have been left, so the walk is back at the top and has nothing
    // more to leave.
    EXPECT_FALSE(p.OutOfAtom());
    ASSERT_TRUE(p.GetNextAtom(atom));
    EXPECT_STREQ(atom.GetType(), "free");
    // A box read earlier becomes current again; reading goes on after it.
    ASSERT_TRUE(p.SetCurrentAtom(moovAtom));
    ASSERT_TRUE(p.GetNextAtom(atom));
    EXPECT_STREQ(atom.GetType(), "free");
    Mp4Atom empty;
    EXPECT_FALSE(p.SetCurrentAtom(empty));
}

TEST(Mp4ParserTest, ChildPastItsParentAndEightLevels) {
    // The child starts at 8 and claims 40 bytes, ending at 48. That is inside the stream of 60 but
    // past its parent's end at 20, so only the parent's bound can refuse it.
    Walk past(Box("moov", Be32(40) + "trak" + Bytes(4, 'x')) + Bytes(40, 'p'));
    Mp4Atom atom;
    ASSERT_TRUE(past.parser.GetNextAtom(atom));
    ASSERT_TRUE(past.parser.IntoAtom(0));
    EXPECT_FALSE(past.parser.GetNextAtom(atom));

    Bytes nested = Box("trak", "");
    // Eight wraps around the innermost box make nine in all, one deeper than the walk can follow.
    for (int i = 0; i < 8; ++i) nested = Box("trak", nested);
    Walk deep(nested);
    int entered = 0;
    while (deep.parser.GetNextAtom(atom) && deep.parser.IntoAtom(0)) ++entered;
    // Levels 0 to 7 are the eight. The eighth box is still read at level 7, but entering it is
    // refused although it has a child.
    EXPECT_EQ(entered, 7);
    EXPECT_EQ(deep.parser.GetLevel(), 7);
}

TEST(Mp4ParserTest, PayloadReads) {
    Walk walk(Box("data", "0123456789"));
    Mp4Atom atom;
    ASSERT_TRUE(walk.parser.GetNextAtom(atom));
    struct Case {
        const char* what;
        unsigned size;
        unsigned skip;
        bool truncated;
        Bytes got;
        bool read;
    } cases[] = {{"whole", 16, 0, false, "0123456789", true},
                 {"cut", 4, 0, true, "0123", true},
                 {"skipped", 4, 6, false, "6789", true},
                 {"skipped past the stream", 4, 20, false, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed and longer than the 10 bytes of payload, so whatever is read ends in a zero and
        // can be compared as a C string.
        char buffer[16] = {};
        // Starts as the opposite of what is expected, so the call must set it, even where the read
        // fails.
        bool truncated = !c.truncated;
        EXPECT_EQ(walk.parser.GetAtomData(atom, buffer, c.size, truncated, c.skip), c.read);
        EXPECT_EQ(truncated, c.truncated);
        EXPECT_EQ(Bytes(buffer), c.got);
    }
    bool truncated = false;
    EXPECT_FALSE(walk.parser.GetCurrentAtomData(nullptr, 4, truncated, 0));
}

TEST(Mp4AtomsTest, BrandsMovieHeadersAndVisualEntries) {
    const Bytes ftyp = Bytes("QOMA") + Be32(0) + "isomQOMA";
    unsigned int qoma, isom, mp42;
    // The brands are compared as four bytes in file order, so they are copied into the integers
    // without any byte swap.
    std::memcpy(&qoma, "QOMA", 4);
    std::memcpy(&isom, "isom", 4);
    std::memcpy(&mp42, "mp42", 4);
    Mp4FtypAtom brands(ftyp.data(), unsigned(ftyp.size()));
    EXPECT_TRUE(brands.HasMajorBrand(&qoma));
    EXPECT_FALSE(brands.HasMajorBrand(&isom));
    EXPECT_TRUE(brands.HasCompatibleBrand(&isom));
    EXPECT_FALSE(brands.HasCompatibleBrand(&mp42));
    // Seven bytes cut into the 8 that the major brand and the version after it take up.
    EXPECT_FALSE(Mp4FtypAtom(ftyp.data(), 7).IsValid());

    Bytes v0(100, 0), v1(112, 0);
    v0.replace(12, 4, Be32(600));
    v1[0] = 1;
    // Version 1 has 64-bit creation and modification times, which move the time scale from offset
    // 12 to 4 + 8 + 8 = 20.
    v1.replace(20, 4, Be32(90000));
    struct Mvhd {
        const char* what;
        Bytes bytes;
        unsigned scale;
    } movies[] = {{"version 0", v0, 600},
                  {"version 1", v1, 90000},
                  {"version 0 of 112 bytes", Bytes(112, 0), 0}};
    for (const Mvhd& m : movies) {
        SCOPED_TRACE(m.what);
        EXPECT_EQ(Mp4MvhdAtom(m.bytes.data(), unsigned(m.bytes.size())).GetTimeScale(), m.scale);
    }
    const Bytes stsd = Be32(0) + Be32(3);
    EXPECT_EQ(Mp4StsdAtom(stsd.data(), 8).GetNumEntries(), 3u);
    // One byte short of the entry count, so no entries are reported.
    EXPECT_EQ(Mp4StsdAtom(stsd.data(), 7).GetNumEntries(), 0u);

    auto entry = [](uint16_t depth) {
        Bytes e(70, 0);
        e[16] = 0x01, e[17] = 0x40;  // width 320
        e[18] = 0x00, e[19] = 0xF0;  // height 240
        // 72 dots per inch in 16.16 fixed point, for both directions.
        e.replace(20, 4, Be32(0x00480000));
        e.replace(24, 4, Be32(0x00480000));
        e[33] = 1;
        e[66] = char(depth >> 8), e[67] = char(depth);
        e[68] = e[69] = char(0xFF);
        return e;
    };
    struct Visual {
        const char* what;
        Bytes bytes;
        unsigned size;
        bool valid;
    } visuals[] = {{"depth 24", entry(24), 70, true},
                   {"depth 32", entry(32), 70, false},
                   {"short", entry(24), 69, false}};
    for (const Visual& v : visuals) {
        SCOPED_TRACE(v.what);
        Mp4StsdAtom::VisualSampleEntry view(v.bytes.data(), v.size);
        EXPECT_EQ(view.IsValid(), v.valid);
        // The width depends on the length alone: an entry refused for its depth of 32 still gives
        // 320, while one cut to 69 bytes gives 0.
        EXPECT_EQ(view.GetWidth(), v.size >= 70 ? 320u : 0u);
    }
}

}  // namespace
