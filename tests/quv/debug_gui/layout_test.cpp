// The layout file: exact text on save, loading with and without overwrite, the quoted-string
// rule, and malformed files rejected whole with one message.
#include "debug_gui/debug_gui_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../../common/device_folder.h"
#include "common/mem_to_file.h"
#include "debug_gui/debug_gui_session.h"

namespace {

using quv::graph::debug_gui::Session;

// These tests drive a Session's layout save and load through real files and compare the results
// byte for byte. Input text, from a fixture or built in place, is written to a device folder and
// loaded by path. Saved output is read back through the host's view of the same folder. Loaded
// groups are then looked up by name and their offset, collapsed flag and creation number checked.
// The last test covers the helper that writes a string to a file.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KIV_DEBUG_GUI_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opens the file through Host(), while the session is given Path(), so the check does not pass
// through the code under test. Binary mode keeps newlines and NUL bytes as written. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadHost(const kivtest::DeviceFolder& folder, const std::string& name) {
    std::ifstream in(folder.Host() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing name gives a static placeholder instead of dereferencing end(), so a test fails on a
// comparison and does not crash. Otherwise the reference points into the session's own group, so
// take it again after a load that may replace that group.
const Session::GroupData& Group(const Session& s, const std::string& name) {
    static const Session::GroupData none("<none>");
    auto it = s.groups().find(name);
    return it == s.groups().end() ? none : *it->second;
}

class LayoutFile : public testing::Test {
protected:
    kivtest::DeviceFolder folder_{"debug_gui_layout"};
    Session session_;

    // Leaves out.xml in the folder after returning; the round-trip test loads that same file
    // again. Each call writes to the same name, so compare or copy the text before saving again.
    std::string Saved() {
        session_.save_layout(folder_.Path("out.xml"));
        return ReadHost(folder_, "out.xml");
    }
    bool Load(const std::string& fixture, bool overwrite = true) {
        return session_.load_layout(folder_.Write("in.xml", Fixture(fixture)), overwrite);
    }
};

TEST_F(LayoutFile, SavesTheExactText) {
    EXPECT_EQ(Saved(), "<!-- local debug_gui:: settings -->\n\n<session>\n</session>\n");
    Session::GroupData lighting("Lighting");
    lighting.m_trans = quv::math::v2(120, -36);
    lighting.m_collapsed = false;
    session_.create_group("Lighting", lighting);
    // Nothing sets m_collapsed here, so the expected "true" pins the default of a new GroupData.
    // The label's quote is written unescaped, 1234567 is cut to six significant digits
    // (1.23457e+06), and negative zero keeps its sign.
    Session::GroupData big("a\"b");
    big.m_trans = quv::math::v2(1234567, -0.0f);
    session_.create_group("a\"b", big);
    EXPECT_EQ(Saved(),
              "<!-- local debug_gui:: settings -->\n\n<session>\n"
              "\t<group label=\"Lighting\" dx=\"120\" dy=\"-36\" collapsed=\"false\" />\n"
              "\t<group label=\"a\"b\" dx=\"1.23457e+06\" dy=\"-0\" collapsed=\"true\" />\n"
              "</session>\n");
}

TEST_F(LayoutFile, LoadsFixtures) {
    struct Row {
        const char* fixture;
        const char* name;
        float dx, dy;
        bool collapsed;
    };
    const Row rows[] = {
        {"two_windows.xml", "Lighting", 120, -36, false},
        {"two_windows.xml", "Camera", 0, 0, true},
        {"collapsed_values.xml", "Fog", 5, 7, false},  // "TRUE" is not "true"
        {"collapsed_values.xml", "Mist", 1234570, -2, false},
        {"quotes.xml", "say \\\"hi\\\"", 1, 2, true},  // backslashes stay
        {"quotes.xml", "cut", 3, 4, true},             // cut at the embedded quote
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.fixture) + " " + r.name);
        // A fresh session for each row keeps groups loaded for an earlier row from satisfying a
        // later one.
        Session session;
        ASSERT_TRUE(session.load_layout(folder_.Write("in.xml", Fixture(r.fixture)), true));
        const Session::GroupData& g = Group(session, r.name);
        EXPECT_EQ(g.m_name, r.name);
        EXPECT_FLOAT_EQ(g.m_trans.extract_x(), r.dx);
        EXPECT_FLOAT_EQ(g.m_trans.extract_y(), r.dy);
        EXPECT_EQ(g.m_collapsed, r.collapsed);
    }
}

// An offset is the value of its decimal text, and what is read writes back as a file that reads
// the same.
TEST_F(LayoutFile, OffsetsReadAsTheirDecimalValueAndWriteBackTheSame) {
    // A zero mantissa stays 0 however large its exponent, leading zeros do not mean octal (00042
    // is 42), and 2.37e6 is accepted despite its point because its value, 2370000, is whole.
    // Compare "1.5", which the malformed cases reject.
    const struct {
        const char* text;
        float value;
    } cases[] = {{"0.e7732", 0}, {"2.37e6", 2370000}, {"-0", 0}, {"1e3", 1000}, {"00042", 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Session session;
        // Only dx is given: a group line without dy and collapsed must still load.
        const std::string text =
            std::string("<session>\n<group label=\"x\" dx=\"") + c.text + "\" />\n</session>\n";
        ASSERT_TRUE(session.load_layout(folder_.Write("in.xml", text), true));
        EXPECT_FLOAT_EQ(Group(session, "x").m_trans.extract_x(), c.value);
        session.save_layout(folder_.Path("out.xml"));
        Session again;
        ASSERT_TRUE(again.load_layout(folder_.Path("out.xml"), true));
        EXPECT_FLOAT_EQ(Group(again, "x").m_trans.extract_x(), c.value);
    }
}

TEST_F(LayoutFile, MissingOrEmptyFileChangesNothing) {
    // Messages about a bad layout start with the path, then a colon and the line number, so
    // finding ".xml:" in the captured text would mean the layout had reported something.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Load("empty.xml"));
    EXPECT_FALSE(session_.load_layout(folder_.Path("absent.xml"), true));
    EXPECT_FALSE(session_.load_layout("", true));
    // The file layer may report the failed open; the layout itself prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find(".xml:"), std::string::npos);
    EXPECT_TRUE(session_.groups().empty());
}

TEST_F(LayoutFile, OverwriteReplacesOpenWindowsWholly) {
    Session::GroupData open("Lighting");
    open.m_trans = quv::math::v2(9, 9);
    // The bounds are 100 wide so that the later check for width 0 shows the whole group was
    // replaced, not just the fields stored in the file.
    open.m_prev_all_bounds = quv::math::Bounds2(quv::math::v2(0, -40), quv::math::v2(100, 0));
    session_.create_group("Zeroth", Session::GroupData("Zeroth"));
    session_.create_group("Lighting", open);
    // Zeroth and Lighting hold creation numbers 0 and 1. Without overwrite, Lighting keeps its
    // offset of 9 and its number, and only Camera is added, as number 2.
    ASSERT_TRUE(Load("two_windows.xml", false));
    EXPECT_FLOAT_EQ(Group(session_, "Lighting").m_trans.extract_x(), 9);
    EXPECT_EQ(Group(session_, "Lighting").m_create_id, 1u);
    EXPECT_EQ(Group(session_, "Camera").m_create_id, 2u);  // new windows take the next numbers

    // Created before the overwriting load, so it has a number above 0 and must sort after the
    // three groups that share 0 by then.
    session_.create_group("Later", Session::GroupData("Later"));
    ASSERT_TRUE(Load("two_windows.xml", true));
    const Session::GroupData& g = Group(session_, "Lighting");
    EXPECT_FLOAT_EQ(g.m_trans.extract_x(), 120);
    EXPECT_FALSE(g.m_collapsed);
    EXPECT_FLOAT_EQ(g.m_prev_all_bounds.size().extract_x(), 0);
    EXPECT_EQ(g.m_create_id, 0u);
    EXPECT_EQ(Group(session_, "Camera").m_create_id, 0u);
    // Replaced windows have creation number 0 and are listed with the first window, before
    // any window created later.
    const std::string saved = Saved();
    for (const char* name : {"Lighting", "Camera", "Zeroth"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(saved.find(name), saved.find("Later"));
    }
}

TEST_F(LayoutFile, RoundTripKeepsOrderOffsetsAndFlags) {
    ASSERT_TRUE(Load("two_windows.xml"));
    const std::string first = Saved();
    Session again;
    ASSERT_TRUE(again.load_layout(folder_.Path("out.xml"), true));
    again.save_layout(folder_.Path("again.xml"));
    EXPECT_EQ(ReadHost(folder_, "again.xml"), first);
    // Comparing with the fixture as well pins the format itself; a writer and reader that agreed
    // on a wrong format would pass the check above.
    EXPECT_EQ(first, Fixture("two_windows.xml"));
}

TEST_F(LayoutFile, MalformedFilesApplyNothingAndPrintOneLine) {
    const std::string head = "<session>\n";
    const std::string tail = "</session>\n";
    std::string many = head;
    for (int i = 0; i <= 1000; ++i) many += "<group label=\"g" + std::to_string(i) + "\" />\n";
    many += tail;
    // The message is what follows the path in the output. When a session tag is missing, the line
    // reported is the one after the last: both such texts have two lines and give 3. The NUL case
    // passes its length of 21 because a plain literal would end at the NUL.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"group without end", Fixture("group_without_end.xml"), ":2: <group without />\n"},
        {"unclosed quote", head + "<group label=\"x />\n", ":2: unclosed quote\n"},
        {"fraction", head + "<group label=\"x\" dx=\"1.5\" />\n" + tail,
         ":2: dx is not a whole number\n"},
        {"infinite", head + "<group label=\"x\" dy=\"+INF\" />\n" + tail,
         ":2: dy is not a whole number\n"},
        {"not a number", head + "<group label=\"x\" dy=\"NaN\" />\n" + tail,
         ":2: dy is not a whole number\n"},
        {"empty number", head + "<group label=\"x\" dx=\"\" />\n" + tail,
         ":2: dx is not a whole number\n"},
        {"letters", head + "<group label=\"x\" dx=\"12px\" />\n" + tail,
         ":2: dx is not a whole number\n"},
        {"NUL byte", head + std::string("<group label=\"x\0\" />\n", 21) + tail,
         ":2: NUL byte in the file\n"},
        {"long label", head + "<group label=\"" + std::string(256, 'a') + "\" />\n" + tail,
         ":2: label longer than 255 bytes\n"},
        {"too many groups", many, ":1002: more than 1000 groups\n"},
        {"no session", "<group label=\"x\" />\n" + tail, ":3: no <session>\n"},
        {"no session end", head + "<group label=\"x\" />\n", ":3: no </session>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        // The existing group has the same label as the one in most of the bad files, and loading
        // is done with overwrite, so a partly applied file could replace it. In the case with too
        // many groups, 1000 valid ones come before the error, and the count must still be 1.
        session.create_group("x", Session::GroupData("x"));
        const std::string path = folder_.Write("bad.xml", c.text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(session.load_layout(path, true));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), path + c.message);
        ASSERT_EQ(session.groups().size(), 1u);
        EXPECT_TRUE(Group(session, "x").m_collapsed);
    }
    // The limits themselves are fine.
    std::string at_limit = head + "<group label=\"" + std::string(255, 'a') + "\" />\n";
    // Starts at 1 because the 255-byte label is already the first group; 999 more make exactly
    // 1000. The labels all differ, so none merge in the map.
    for (int i = 1; i < 1000; ++i) at_limit += "<group label=\"g" + std::to_string(i) + "\" />\n";
    Session session;
    EXPECT_TRUE(session.load_layout(folder_.Write("limit.xml", at_limit + tail), true));
    EXPECT_EQ(session.groups().size(), 1000u);
}

// The explicit length of 5 carries the NUL in the middle, so a write that stopped there would
// leave only "abc". Writing one byte over those five then shows that no old tail remains. An empty
// string, an empty path and a missing directory must each return false.
TEST(MemToFile, WritesWholeStringsAndRefusesEmptyOnes) {
    kivtest::DeviceFolder folder("mem_to_file");
    EXPECT_TRUE(
        quv::common::MemToFile(std::string("abc\0d", 5), folder.Path("a.bin"), true, false));
    EXPECT_EQ(ReadHost(folder, "a.bin"), std::string("abc\0d", 5));
    EXPECT_TRUE(quv::common::MemToFile(std::string("x"), folder.Path("a.bin"), true, false));
    EXPECT_EQ(ReadHost(folder, "a.bin"), "x");  // truncated, not appended
    EXPECT_FALSE(quv::common::MemToFile(std::string(), folder.Path("b.bin"), true, false));
    EXPECT_FALSE(quv::common::MemToFile(std::string("x"), "", true, false));
    EXPECT_FALSE(
        quv::common::MemToFile(std::string("x"), folder.Path("no/such/dir/c.bin"), true, false));
}

}  // namespace
