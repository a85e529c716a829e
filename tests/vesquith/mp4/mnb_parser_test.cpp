// The book container parser over books kivmnb wrote at build time and built here: extents per
// format and header form, every damage refused cleanly, and the metadata and sample views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Fs/Streamer.h"
#include "Mp4/MnbAtoms.h"
#include "Mp4/MnbParser.h"
#include "mnb_writer.h"

namespace {

using kivmnb::Bytes;

Bytes ReadBook(const std::string& name) {
    const char* root = std::getenv("KIV_ROOT");
    // A file that cannot be opened gives empty bytes and no error, so callers check for an empty
    // book before they trust a result.
    std::ifstream in(std::string(root ? root : ".") + "/host0/mnb/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A parser over bytes held in memory.
class Book {
public:
    explicit Book(Bytes bytes) : bytes(std::move(bytes)) {
        // The parameter has the same name as the member and has been moved from, so the streamer
        // must be opened on this->bytes.
        streamer.Open(reinterpret_cast<char*>(this->bytes.data()), unsigned(this->bytes.size()));
        parser.SetStreamer(&streamer);
    }
    // The payload of a box found by a walk: top-level types, then "" to enter the last one.
    bool Payload(std::initializer_list<const char*> path, std::string* payload) {
        // Every call starts again from the first box, so the result does not depend on where an
        // earlier walk stopped.
        parser.Reset();
        Mp4Atom atom;
        bool first = true;
        // Each type after the first is looked for inside the box found just before it. A step that
        // fails returns false and leaves the caller's string untouched.
        for (const char* type : path) {
            if (!first && !parser.IntoAtom(0)) return false;
            first = false;
            if (!parser.FindNextAtom(type, atom)) return false;
        }
        // The string is sized from the box before the read, so the whole payload fits.
        payload->assign(size_t(atom.GetDataSize()), '\0');
        bool truncated = false;
        return parser.GetAtomData(atom, payload->data(), unsigned(payload->size()), truncated, 0);
    }
    // The parser points to the streamer and the streamer to these bytes. Members are destroyed in
    // reverse order, so each goes before the one it depends on.
    Bytes bytes;
    MemoryStreamer streamer;
    MnbParser parser;
};

bool At(const Bytes& bytes, unsigned offset, const char* text) {
    const size_t length = std::strlen(text);
    // The length is tested first, so an offset past the end gives false and the comparison never
    // reads outside the book.
    return offset + length <= bytes.size() && std::memcmp(bytes.data() + offset, text, length) == 0;
}

TEST(MnbParserTest, ExtentsOfEveryFormatAndHeaderForm) {
    struct Case {
        const char* file;
        int format;
        unsigned header;  // of the top-level boxes
    } cases[] = {
        {"bksf.mnb", 0, 8}, {"qoma.mnb", 1, 8}, {"xmdf.mnb", 2, 8}, {"qoma-large.mp4", 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Book book(ReadBook(c.file));
        ASSERT_FALSE(book.bytes.empty());
        MnbFileInfo info;
        ASSERT_TRUE(book.parser.Parse(info));
        EXPECT_EQ(info.GetFormat(), c.format);
        // Content: the payload, a packed archive running to the end of the file.
        EXPECT_TRUE(At(book.bytes, info.GetOffsetToContent(), "LODX"));
        EXPECT_EQ(info.GetOffsetToContent() + info.GetSizeOfContent(), book.bytes.size());
        // In format 1 the private section stands in for the other extents: the metadata has its
        // size, and the covers start where it starts.
        if (c.format == 1) {
            EXPECT_EQ(info.GetSizeOfMetadata(), info.GetSizeOfPrivateSection());
            EXPECT_EQ(info.GetOffsetToCovers(), info.GetOffsetToPrivateSection());
            EXPECT_TRUE(At(book.bytes, info.GetOffsetToPrivateSection(), "LODX"));
            continue;
        }
        EXPECT_EQ(info.GetSizeOfPrivateSection(), 0u);
        // Metadata: its payload starts with the units' box; covers: the box's first byte.
        EXPECT_TRUE(At(book.bytes, info.GetOffsetToMetadata() + 4, "MTDT"));
        // Only books with 8-byte headers get here, so header - 4 is 4, the place of the type after
        // the size word. A uuid box continues with its 16-byte extended type, which begins with
        // MTSD.
        EXPECT_TRUE(At(book.bytes, info.GetOffsetToCovers() + c.header - 4, "uuidMTSD"));
        // The covers box is its header, the 16-byte extended type and its data. Together they
        // reach exactly to the header of the content box, so no other box lies between the two.
        EXPECT_EQ(info.GetSizeOfCovers() + c.header + 16,
                  info.GetOffsetToContent() - c.header - info.GetOffsetToCovers());
    }
}

TEST(MnbParserTest, DamagedBooksFailCleanly) {
    for (const std::string& damage : kivmnb::DamageKinds()) {
        SCOPED_TRACE(damage);
        Book book(ReadBook("damage-" + damage + ".mnb"));
        ASSERT_FALSE(book.bytes.empty());
        MnbFileInfo info;
        const bool parsed = book.parser.Parse(info);
        // The return value and the info object must agree on whether the book was accepted.
        EXPECT_EQ(info.IsValid(), parsed);
        // Broken units, sample tables and entries are the metadata reader's to refuse.
        const bool inMetadata = damage == "unit-size-0" || damage == "unit-size-9" ||
                                damage == "mdst-count" || damage == "depth-32";
        EXPECT_EQ(parsed, inMetadata);
        // A refused book leaves the extents at zero, so a caller cannot pick up half-filled
        // values.
        if (!parsed) {
            EXPECT_EQ(info.GetSizeOfContent() + info.GetOffsetToMetadata(), 0u);
        }
    }
}

TEST(MnbParserTest, ProfileRulesAndForwardSearch) {
    kivmnb::Book base;
    base.content = {'L', 'O', 'D', 'X'};
    struct Case {
        const char* what;
        const char* profile;
        bool withPrivate;
        // Every row leaves the private section out. The two e-book tags parse without it, the
        // comic tag does not, and an unknown tag is refused.
        bool parses;
    } cases[] = {{"e-book without private section", "BKSF", false, true},
                 {"second e-book format", "XMDF", false, true},
                 {"comic without private section", "QOMA", false, false},
                 {"unknown tag", "ABCD", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kivmnb::Book description = base;
        description.profile = c.profile;
        kivmnb::Options options;
        if (!c.withPrivate) options.damage = "no-private";
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(kivmnb::Write(description, options, &bytes, &error)) << error;
        Book book(bytes);
        MnbFileInfo info;
        EXPECT_EQ(book.parser.Parse(info), c.parses);
        // The content of the base book is the four letters LODX, hence 4.
        EXPECT_EQ(info.GetSizeOfContent(), c.parses ? 4u : 0u);
    }
    // A parser that was never given a streamer refuses to parse.
    MnbParser idle;
    MnbFileInfo info;
    EXPECT_FALSE(idle.Parse(info));
}

TEST(MnbAtomsTest, MetadataUnitsOfABuiltBook) {
    Book book(ReadBook("qoma.mnb"));
    std::string payload;
    ASSERT_TRUE(book.Payload({"moov", MnbBoxType::kMetadata}, &payload));
    // The metadata payload is itself a series of boxes, so wrapping it in a second Book lets the
    // same walk look inside it.
    Book section(Bytes(payload.begin(), payload.end()));
    std::string units;
    ASSERT_TRUE(section.Payload({"MTDT"}, &units));
    // The atom and its units are views into the units string. That string may be filled again only
    // when the walk over them is over, as happens further down.
    MnbMTDTAtom mtdt(units.data(), unsigned(units.size()));
    ASSERT_TRUE(mtdt.IsValid());
    ASSERT_EQ(mtdt.GetNumUnits(), 4u);
    char const* at = mtdt.GetUnitsData();
    unsigned left = mtdt.GetUnitsSize();
    const unsigned types[] = {1, 0x0A0B, 14, 0x0A04};
    const Bytes genres = kivmnb::Utf16Be("Action\tDrama");
    for (unsigned type : types) {
        SCOPED_TRACE(type);
        MnbMTDTAtom::MetadataUnit unit(at, left);
        ASSERT_TRUE(unit.IsValid());
        EXPECT_EQ(unit.GetType(), type);
        if (type == 0x0A0B) {
            // The value is stored big-endian, here the number 7 in four bytes.
            EXPECT_EQ(std::memcmp(unit.GetData(), "\0\0\0\x07", 4), 0);
        }
        if (type == 14) {
            EXPECT_TRUE(unit.IsReadOnly());
            EXPECT_EQ(unit.GetLanguage(), 9u * 256);
            EXPECT_EQ(unit.GetEncoding(), 1u);
            ASSERT_EQ(unit.GetDataSize(), genres.size());
            EXPECT_EQ(std::memcmp(unit.GetData(), genres.data(), genres.size()), 0);
        }
        if (type == 0x0A04) {
            EXPECT_EQ(unit.GetDataSize(), 0u);  // a 10-byte unit
        }
        // A valid unit is at least 10 bytes long and no longer than the bytes left, so each step
        // moves forward and left cannot wrap below zero.
        at += unit.GetSize();
        left -= unit.GetSize();
    }
    // The units fill the box exactly; any remainder would mean that a size was misread.
    EXPECT_EQ(left, 0u);

    // Damaged first units stop a walk at once instead of looping or reading past the box.
    for (const char* file : {"damage-unit-size-0.mnb", "damage-unit-size-9.mnb"}) {
        SCOPED_TRACE(file);
        Book damaged(ReadBook(file));
        ASSERT_TRUE(damaged.Payload({"moov", MnbBoxType::kMetadata}, &payload));
        Book damagedSection(Bytes(payload.begin(), payload.end()));
        ASSERT_TRUE(damagedSection.Payload({"MTDT"}, &units));
        MnbMTDTAtom view(units.data(), unsigned(units.size()));
        EXPECT_FALSE(MnbMTDTAtom::MetadataUnit(view.GetUnitsData(), view.GetUnitsSize()).IsValid());
    }
}

TEST(MnbAtomsTest, UnitSizesAreCheckedAgainstTheBytesLeft) {
    // size 16 with 6 payload bytes; the header alone; too small; past the bytes left.
    const char unit16[16] = {0, 16, 0, 0, 0, 1, 0, 0, 0, 2};
    const char unit10[10] = {0, 10, 0, 0, 0, 3};
    const char unit9[10] = {0, 9};
    const char unit0[10] = {0, 0};
    struct Case {
        const char* what;
        char const* data;
        unsigned left;
        bool valid;
        unsigned dataSize;
    } cases[] = {{"fits", unit16, 16, true, 6},          {"header only", unit10, 10, true, 0},
                 {"size 9", unit9, 10, false, 0},        {"size 0", unit0, 10, false, 0},
                 {"past the end", unit16, 15, false, 0}, {"no data", nullptr, 16, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MnbMTDTAtom::MetadataUnit unit(c.data, c.left);
        EXPECT_EQ(unit.IsValid(), c.valid);
        EXPECT_EQ(unit.GetDataSize(), c.dataSize);
        // An invalid unit gives harmless values, among them size 0. A loop that steps by GetSize
        // must therefore test IsValid first, or it would stay in place.
        if (!c.valid) {
            EXPECT_EQ(unit.GetSize(), 0u);
            EXPECT_TRUE(unit.IsReadOnly());
            EXPECT_EQ(unit.GetEncoding(), 65535u);
            EXPECT_EQ(unit.GetData(), nullptr);
        }
    }
    // For this two-byte payload the view is invalid, and its units pointer is null instead of
    // pointing past the data.
    EXPECT_FALSE(MnbMTDTAtom("\0\1", 2).IsValid());
    EXPECT_EQ(MnbMTDTAtom("\0\1", 2).GetUnitsData(), nullptr);
}

TEST(MnbAtomsTest, SampleTableAndProfileViews) {
    Book book(ReadBook("bksf.mnb"));
    MnbFileInfo info;
    ASSERT_TRUE(book.parser.Parse(info));
    std::string payload;
    ASSERT_TRUE(book.Payload({"moov", MnbBoxType::kMetadata}, &payload));
    Book section(Bytes(payload.begin(), payload.end()));
    std::string samples;
    ASSERT_TRUE(section.Payload({"MTSM", "MDST"}, &samples));
    MnbMDSTAtom mdst(samples.data(), unsigned(samples.size()));
    ASSERT_EQ(mdst.GetNumSamples(), 1u);
    // The offset counts from the covers box's first byte and names the PNG.
    const unsigned cover = info.GetOffsetToCovers() + mdst.GetSampleOffset(0);
    // A PNG file begins with one byte before the letters PNG, hence cover + 1.
    EXPECT_TRUE(At(book.bytes, cover + 1, "PNG"));
    // Sample offsets include the covers box's 8-byte header and 16-byte extended type, while
    // GetSizeOfCovers does not; that is the 24. The one sample ends where the box ends.
    EXPECT_EQ(mdst.GetSampleSize(0) + mdst.GetSampleOffset(0), info.GetSizeOfCovers() + 24);
    EXPECT_EQ(mdst.GetSampleOffset(1), 0u);  // index = count
    EXPECT_EQ(mdst.GetSampleSize(1), 0u);

    // A count past the payload: the stored count, and nothing read outside it.
    Book damaged(ReadBook("damage-mdst-count.mnb"));
    ASSERT_TRUE(damaged.Payload({"moov", MnbBoxType::kMetadata}, &payload));
    Book damagedSection(Bytes(payload.begin(), payload.end()));
    ASSERT_TRUE(damagedSection.Payload({"MTSM", "MDST"}, &samples));
    MnbMDSTAtom past(samples.data(), unsigned(samples.size()));
    // The table claims 7 samples but holds bytes for fewer. Index 6 passes the count yet lies
    // beyond the payload, so each access is checked against both and gives 0.
    EXPECT_EQ(past.GetNumSamples(), 7u);
    EXPECT_NE(past.GetSampleSize(1), 0u);
    EXPECT_EQ(past.GetSampleOffset(2), 0u);
    EXPECT_EQ(past.GetSampleSize(6), 0u);
    EXPECT_FALSE(MnbMDSTAtom(samples.data(), 8).IsValid());

    struct Case {
        const char* payload;
        unsigned size;
        int format;
    } profiles[] = {{"\0\0\0\0\0\0\0\0QOMA\0\0\0\0", 16, 1},
                    {"\0\0\0\0\0\0\0\0XMDF\0\0\0\0", 16, 2},
                    {"\0\0\0\0\0\0\0\0QOMA\0\0\0", 15, 3},
                    {"\0\0\0\0\0\0\0\0qoma\0\0\0\0", 16, 3}};
    for (const Case& c : profiles) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(MnbBPRFAtom(c.payload, c.size).GetBookFormat(), c.format);
    }
}

TEST(MnbAtomsTest, CoverEntriesOfADamagedDepth) {
    for (const char* file : {"qoma.mnb", "damage-depth-32.mnb"}) {
        SCOPED_TRACE(file);
        Book book(ReadBook(file));
        std::string payload;
        ASSERT_TRUE(book.Payload({"moov", MnbBoxType::kMetadata}, &payload));
        Book section(Bytes(payload.begin(), payload.end()));
        // The metadata reader's table: sample entries start 8 bytes into "stsd".
        Mp4AtomList::BoxTypeInfo const boxes[] = {{"MTSM", 4, 0}, {"stsd", 4, 8}};
        Mp4AtomList list(boxes, 2);
        // With this table the walk enters "stsd" 8 bytes in. Without that skip it would take the
        // version and the entry count for a box header.
        section.parser.SetUserAtomList(&list);
        std::string entry;
        ASSERT_TRUE(section.Payload({"MTSM", "stsd", "PNG "}, &entry));
        // A sample entry starts with 8 bytes common to all kinds, six reserved and two of
        // reference index; the visual fields the view reads come after them.
        Mp4StsdAtom::VisualSampleEntry view(entry.data() + 8, unsigned(entry.size() - 8));
        // Only the depth is damaged. The view turns invalid, yet width and height still read the
        // same in both files.
        EXPECT_EQ(view.IsValid(), std::strcmp(file, "qoma.mnb") == 0);
        EXPECT_EQ(view.GetWidth(), 60u);
        EXPECT_EQ(view.GetHeight(), 80u);
    }
}

// Trees from kivmnb's box builder walk as built: movie headers of both versions, "meta" entered
// after its version word, a 64-bit header, a sample entry, and a last box running to the end.
TEST(MnbBoxBuilderTest, BuiltTreesWalk) {
    using kivmnb::Box;
    Box large("free", Bytes(5, 0));
    large.header = kivmnb::Header::kLarge;
    Box last("mdat", Bytes(9, 1));
    // A box that runs to the end has no length of its own, so it can only be the last one in the
    // tree.
    last.header = kivmnb::Header::kToEnd;
    const std::vector<Box> tree = {
        kivmnb::Ftyp("isom", {"isom", "TYRV"}),
        Box("moov", {},
            {kivmnb::Mvhd(1, 600), Box("udta", {}, {kivmnb::Meta({Box("hdlr", Bytes(4, 0))})})}),
        large,
        Box("trak", {}, {kivmnb::Mvhd(0, 44100)}),
        kivmnb::Stsd({kivmnb::VisualSampleEntry("PNG ", 30, 40)}),
        last};
    Book book(kivmnb::Serialize(tree));
    struct Header {
        const char* parent;
        unsigned timeScale;
    } headers[] = {{"moov", 600}, {"trak", 44100}};
    for (const Header& header : headers) {
        SCOPED_TRACE(header.parent);
        std::string payload;
        ASSERT_TRUE(book.Payload({header.parent, "mvhd"}, &payload));
        EXPECT_EQ(Mp4MvhdAtom(payload.data(), unsigned(payload.size())).GetTimeScale(),
                  header.timeScale);
    }
    std::string payload;
    EXPECT_TRUE(book.Payload({"moov", "udta", "meta", "hdlr"}, &payload));
    ASSERT_TRUE(book.Payload({"stsd"}, &payload));
    EXPECT_EQ(Mp4StsdAtom(payload.data(), unsigned(payload.size())).GetNumEntries(), 1u);
    // Three parts are skipped: 8 bytes of version and entry count, the 8-byte box header of the
    // entry, and the 8 bytes common to sample entries. That makes the 24 taken off the size.
    Mp4StsdAtom::VisualSampleEntry entry(payload.data() + 8 + 8 + 8, unsigned(payload.size() - 24));
    EXPECT_TRUE(entry.IsValid());
    EXPECT_EQ(entry.GetHeight(), 40u);
    // The payload walks above left the parser inside other boxes, so it returns to the top level
    // here. The searches then run forward only, which is why "free" is asked for before "mdat".
    book.parser.Reset();
    Mp4Atom atom;
    ASSERT_TRUE(book.parser.FindNextAtom("free", atom));
    // A large header has the 32-bit size, the type and a 64-bit size: 4 + 4 + 8 = 16 bytes.
    EXPECT_EQ(atom.GetHeaderSize(), 16u);
    EXPECT_EQ(atom.GetDataSize(), 5u);
    ASSERT_TRUE(book.parser.FindNextAtom("mdat", atom));
    // The total size of the last box has to be worked out from the end of the stream, so its
    // position and size add up to the length of the book.
    EXPECT_EQ(atom.GetFilePos() + atom.GetTotalSize(), book.bytes.size());
}

}  // namespace
