// XML reader: cursor walks, searches, attributes, tag-name lifetime, depth limits, typed getters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Fp/FpXml/FpXmlParser.h"

namespace {

// Swallows every message, so the loads and searches that are meant to fail below print nothing.
void Quiet(const char*, ...) {}

class XmlParserTest : public ::testing::Test {
protected:
    // The error function is static state shared by every parser, so each test sets it on entry and
    // TearDown clears it again; otherwise Quiet would stay installed for tests of other fixtures
    // in the same program.
    void SetUp() override { FpXmlParser::SetErrorFunction(Quiet); }
    void TearDown() override { FpXmlParser::SetErrorFunction(nullptr); }
    // The parser works inside the bytes it is given, so the text is copied into buffer_, which has
    // to live as long as the parser is used. A second Load reuses the buffer, and names or values
    // obtained before it must not be read afterwards. The vector holds exactly the text, with no
    // NUL behind it.
    bool Load(const std::string& text, bool keepWhitespace = false) {
        buffer_.assign(text.begin(), text.end());
        return parser_.SetXmlData(buffer_.data(), unsigned(buffer_.size()), keepWhitespace);
    }
    // Declared before parser_, so it is destroyed after it and the parser's data stays valid to
    // the end.
    std::vector<char> buffer_;
    FpXmlParser parser_;
};

// Children of ui in order: item 1, sep, the text, item 2, empty, item 3. The searches below depend
// on this order. Item 9 sits deeper, inside item 2, so a child search that lost track of depth
// would return it.
const char kMenu[] =
    "<?xml version=\"1.0\"?>\n"
    "<ui>\n"
    "  <item id=\"1\" x='10'/>\n"
    "  <sep/>\n"
    "  text\n"
    "  <item id=\"2\"><label>Two</label><deep><item id=\"9\"/></deep></item>\n"
    "  <empty></empty>\n"
    "  <item id=\"3\" v=\"\">Three</item>\n"
    "</ui>\n";

TEST_F(XmlParserTest, FindsTheRootAndWalksItsChildrenInOrder) {
    ASSERT_TRUE(Load(kMenu));
    EXPECT_EQ(parser_.GetTagName(), nullptr);
    EXPECT_TRUE(parser_.FindNextElement("ui"));
    EXPECT_STREQ(parser_.GetTagName(), "ui");
    ASSERT_TRUE(parser_.ResetPos());
    ASSERT_TRUE(parser_.FindElement("ui"));
    std::vector<std::string> ids;
    // Each call goes on from the last match; the one that fails ends the loop without moving the
    // child cursor, which is why item 3 can still be read below.
    while (parser_.FindNextChildElement("item")) {
        ASSERT_TRUE(parser_.FindChildAttribute("id"));
        ids.push_back(parser_.GetChildAttributeValue());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_STREQ(parser_.GetChildTagName(), "item");  // stays on the last one
    EXPECT_STREQ(parser_.GetChildDataText(), "Three");
}

TEST_F(XmlParserTest, IntoAndOutOfElementResumeAfterTheElementLeft) {
    ASSERT_TRUE(Load(kMenu));
    ASSERT_TRUE(parser_.FindElement("ui"));
    // ui is at the top level, so there is no enclosing element to return to.
    EXPECT_FALSE(parser_.OutOfElement());
    ASSERT_TRUE(parser_.FindNextChildElement("item"));
    ASSERT_TRUE(parser_.FindNextChildElement("item"));
    ASSERT_TRUE(parser_.IntoElement());
    EXPECT_EQ(parser_.GetDataText(), nullptr);  // content with tags
    ASSERT_TRUE(parser_.FindNextChildElement("label"));
    EXPECT_STREQ(parser_.GetChildDataText(), "Two");
    EXPECT_FALSE(parser_.FindNextChildElement("item"));  // the nested one is deeper
    // Makes ui current again with the child cursor still at item 2, so the next step yields empty
    // and not item 1.
    ASSERT_TRUE(parser_.OutOfElement());
    EXPECT_STREQ(parser_.GetTagName(), "ui");
    ASSERT_TRUE(parser_.FindNextChildElement(nullptr));
    EXPECT_STREQ(parser_.GetChildTagName(), "empty");
    // Going on from empty, the three calls yield items 3, 1 and 2: the first match lies ahead, the
    // second needs the wrap past the end, the third lies ahead again.
    ASSERT_TRUE(parser_.FindChildElement("item"));  // circular: wraps to the first item
    ASSERT_TRUE(parser_.FindChildAttribute("id"));
    EXPECT_STREQ(parser_.GetChildAttributeValue(), "3");
    ASSERT_TRUE(parser_.FindChildElement("item"));
    ASSERT_TRUE(parser_.FindChildAttribute("id"));
    EXPECT_STREQ(parser_.GetChildAttributeValue(), "1");
    ASSERT_TRUE(parser_.FindChildElement("item"));
    ASSERT_TRUE(parser_.FindChildAttribute("id"));
    EXPECT_STREQ(parser_.GetChildAttributeValue(), "2");
    ASSERT_TRUE(parser_.FindNextChildElement(nullptr));
    EXPECT_STREQ(parser_.GetChildTagName(), "empty");  // after the item that was left
    EXPECT_EQ(parser_.GetChildDataText(), nullptr);
    ASSERT_TRUE(parser_.IntoElement());
    EXPECT_FALSE(parser_.FindNextChildElement(nullptr));
    EXPECT_FALSE(parser_.FindNextChildNode(FpXmlParser::kNodeAny));
}

TEST_F(XmlParserTest, CircularChildSearchKeepsTheOnlyMatchAndFailsWithoutOne) {
    ASSERT_TRUE(Load(kMenu));
    ASSERT_TRUE(parser_.FindElement("ui"));
    ASSERT_TRUE(parser_.FindNextChildElement("sep"));
    // The search begins behind the current child and looks at that child last, so sep is found
    // from itself after a full circle. A name without a match fails after the same circle and
    // leaves the cursor where it was.
    EXPECT_TRUE(parser_.FindChildElement("sep"));
    EXPECT_STREQ(parser_.GetChildTagName(), "sep");
    EXPECT_FALSE(parser_.FindChildElement("none"));
    EXPECT_STREQ(parser_.GetChildTagName(), "sep");
    ASSERT_TRUE(parser_.FindChildElement("item"));  // wraps to the first item
    ASSERT_TRUE(parser_.FindChildAttribute("id"));
    EXPECT_STREQ(parser_.GetChildAttributeValue(), "2");
    // The second item holds tags: stepped over first, found last.
    EXPECT_TRUE(parser_.FindChildElement("item"));
    ASSERT_TRUE(parser_.FindChildAttribute("id"));
    EXPECT_STREQ(parser_.GetChildAttributeValue(), "3");
}

TEST_F(XmlParserTest, TextNodesAndTheDeclarationAreNodesToo) {
    ASSERT_TRUE(Load(kMenu));
    ASSERT_TRUE(parser_.FindNextNode(FpXmlParser::kNodeCommand));
    EXPECT_STREQ(parser_.GetTagName(), "xml");
    EXPECT_EQ(parser_.GetNodeBaseType(), FpXmlParser::kNodeCommand);
    ASSERT_TRUE(parser_.FindAttribute("version"));
    EXPECT_STREQ(parser_.GetAttributeValue(), "1.0");
    ASSERT_TRUE(parser_.ResetPos());
    // The searched name carries the question mark that GetTagName leaves out.
    EXPECT_TRUE(parser_.FindNode(FpXmlParser::kNodeAny, "?xml", false, false));
    EXPECT_STREQ(parser_.GetTagName(), "xml");
    ASSERT_TRUE(parser_.FindElement("ui"));
    ASSERT_TRUE(parser_.FindNextChildNode(FpXmlParser::kNodeData));
    // The source holds a line break and two spaces on both sides of the word. The leading run is
    // dropped and the trailing one shrinks to one space. Whitespace between the earlier tags made
    // no data node, or the search would have stopped there.
    EXPECT_STREQ(parser_.GetChildDataText(), "text ");
    EXPECT_EQ(parser_.GetChildNodeBaseType(), FpXmlParser::kNodeData);
    ASSERT_TRUE(parser_.FindNextChildElement("item"));
    ASSERT_TRUE(parser_.FindNextChildElement("item"));
    ASSERT_TRUE(parser_.IntoElement());
    ASSERT_TRUE(parser_.FindNextChildNode(FpXmlParser::kNodeData));
    EXPECT_STREQ(parser_.GetChildDataText(), "Three");
}

TEST_F(XmlParserTest, AttributesStepInOrderAndNamedSearchIsCircularAndCaseSensitive) {
    ASSERT_TRUE(Load("<a one='1' two=\"2\" three=''/>"));
    ASSERT_TRUE(parser_.FindElement("a"));
    std::vector<std::string> names;
    while (parser_.FindAttribute(nullptr)) names.push_back(parser_.GetAttributeName());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_STREQ(parser_.GetAttributeValue(), "");  // empty value, not null
    EXPECT_TRUE(parser_.FindAttribute("one"));
    EXPECT_FALSE(parser_.FindAttribute("TWO"));
    EXPECT_STREQ(parser_.GetAttributeName(), "one");  // a failed search keeps the current one
    EXPECT_EQ(parser_.GetAttributeValueS32(-1), 1);
    EXPECT_TRUE(parser_.FindAttribute("one"));  // the current one is compared last
}

// Repeated names are found one after another in circular order, in short lists and in lists
// longer than any index the reader keeps; long names that share their first bytes are still
// told apart.
TEST_F(XmlParserTest, NamedSearchVisitsRepeatedNamesInTurnAndComparesWholeNames) {
    for (int fillers : {1, 40}) {
        SCOPED_TRACE(fillers);
        // position_y and position_x share their first nine bytes, so comparing only a short prefix
        // would confuse them.
        std::string tag = "<a k='first' position_y='b'";
        for (int i = 0; i < fillers; ++i) tag += " f" + std::to_string(i) + "='x'";
        ASSERT_TRUE(Load(tag + " k='second' position_x='p' k='third'/>"));
        ASSERT_TRUE(parser_.FindElement("a"));
        std::vector<std::string> values;
        // Three attributes are named k; the fourth search wraps and returns the first.
        for (int i = 0; i < 4 && parser_.FindAttribute("k"); ++i)
            values.push_back(parser_.GetAttributeValue());
        EXPECT_EQ(values, (std::vector<std::string>{"first", "second", "third", "first"}));
        ASSERT_TRUE(parser_.FindAttribute("position_x"));
        EXPECT_STREQ(parser_.GetAttributeValue(), "p");
        ASSERT_TRUE(parser_.FindAttribute("position_y"));
        EXPECT_STREQ(parser_.GetAttributeValue(), "b");
        // Fillers end at f39, so this name is absent from both lists, though f4 is a prefix of it
        // in the long one.
        EXPECT_FALSE(parser_.FindAttribute("f40"));
        EXPECT_STREQ(parser_.GetAttributeName(), "position_y");
    }
}

TEST_F(XmlParserTest, NamesOfEveryLengthAreFoundByTheirWholeName) {
    const std::string full = "abcdefghij";
    std::string tag = "<a abcx='other' abcdefgx='other'";  // at most as many as one index holds
    // Gives ten names, each a prefix of the next, with the length as the value: a has 1, ab has 2,
    // up to abcdefghij with 10. A match on a prefix alone would show as a wrong number.
    for (size_t length = 1; length <= full.size(); ++length)
        tag += " " + full.substr(0, length) + "='" + std::to_string(length) + "'";
    ASSERT_TRUE(Load(tag + "/>"));
    ASSERT_TRUE(parser_.FindElement("a"));
    for (size_t length = 1; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        // The bytes behind the name's end are no part of it.
        const std::string name = full.substr(0, length) + '\0' + full.substr(length) + "zzzzzzzz";
        // For length 3 the pointer leads to abc, a NUL, then defghij and the z bytes; the
        // comparison has to stop at the NUL.
        ASSERT_TRUE(parser_.FindAttribute(name.c_str()));
        EXPECT_STREQ(parser_.GetAttributeValue(), std::to_string(length).c_str());
    }
    EXPECT_FALSE(parser_.FindAttribute((full + "k").c_str()));
    EXPECT_FALSE(parser_.FindAttribute("b"));
}

TEST_F(XmlParserTest, TagNamesAreTerminatedOnlyWhileTheirCursorStays) {
    ASSERT_TRUE(Load("<root><child a='1'>x</child></root><other/>"));
    ASSERT_TRUE(parser_.FindElement("root"));
    ASSERT_TRUE(parser_.FindNextChildElement("child"));
    // The pointer leads into buffer_. While the child cursor stands on this node, the marker byte
    // behind the name is replaced by a NUL, so the name reads as a C string. Moving away puts the
    // marker back, and the pointer no longer gives a terminated name.
    const char* childName = parser_.GetChildTagName();
    EXPECT_STREQ(childName, "child");
    ASSERT_TRUE(parser_.FindNextElement("other"));  // leaves the child cursor
    EXPECT_EQ(parser_.GetChildTagName(), nullptr);
    EXPECT_NE(std::strncmp(childName, "child", 6), 0);  // its marker came back
    EXPECT_EQ(childName[5], '\4');
}

std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<e" + std::to_string(i) + ">";
    text += "leaf";
    for (int i = levels - 1; i >= 0; --i) text += "</e" + std::to_string(i) + ">";
    return text;
}

TEST_F(XmlParserTest, ReachesTheTextInsideTheDeepestElement) {
    ASSERT_TRUE(Load(Nested(32)));
    ASSERT_TRUE(parser_.FindElement("e0"));
    // e0 is already current, so 31 steps down reach e31, the thirty-second level.
    for (int i = 1; i < 32; ++i) {
        ASSERT_TRUE(parser_.FindNextChildElement(nullptr)) << i;
        ASSERT_TRUE(parser_.IntoElement());
    }
    EXPECT_STREQ(parser_.GetTagName(), "e31");
    EXPECT_STREQ(parser_.GetDataText(), "leaf");
    ASSERT_TRUE(parser_.FindNextChildNode(FpXmlParser::kNodeData));
    EXPECT_STREQ(parser_.GetChildDataText(), "leaf");
    ASSERT_NE(parser_.GetChildContext(0), nullptr);
    EXPECT_EQ(parser_.GetChildContext(1), nullptr);
    // Entering works for a text node too and goes one level below the deepest element, where there
    // is nothing to find. The reset has to bring the cursor back from there.
    ASSERT_TRUE(parser_.IntoElement());
    EXPECT_FALSE(parser_.FindNextChildNode(FpXmlParser::kNodeAny));  // past the last record
    EXPECT_TRUE(parser_.ResetPos());
    EXPECT_TRUE(parser_.FindElement("e0"));
}

TEST_F(XmlParserTest, AFailedDocumentLeavesNoData) {
    // b is still open when a closes. After the failed load the searches and even ResetPos return
    // false, so a caller can't read leftovers of the text.
    EXPECT_FALSE(Load("<a><b></a>"));
    EXPECT_FALSE(parser_.FindElement(nullptr));
    EXPECT_FALSE(parser_.FindNextNode(FpXmlParser::kNodeAny));
    EXPECT_FALSE(parser_.ResetPos());
    EXPECT_FALSE(parser_.SetXmlData(nullptr, 3, false));
    EXPECT_TRUE(parser_.SetEncoding(nullptr));  // encoding 0 is supported
    EXPECT_TRUE(parser_.SetEncoding("UTF-8"));
}

TEST_F(XmlParserTest, WhitespaceModesReachTheText) {
    ASSERT_TRUE(Load("<a>  b   c  </a>", true));
    ASSERT_TRUE(parser_.FindElement("a"));
    EXPECT_STREQ(parser_.GetDataText(), "  b   c  ");
    ASSERT_TRUE(Load("<a>  b   c  </a>", false));
    ASSERT_TRUE(parser_.FindElement("a"));
    EXPECT_STREQ(parser_.GetDataText(), "b c ");
}

TEST_F(XmlParserTest, TypedGettersReadEachSourceOrFallBack) {
    ASSERT_TRUE(
        Load("<r n='-5' f='2.5e3' b='true' big='300'><c v='0x1F'>1, 2, 3</c>"
             "<t>  </t><k><x/></k></r>"));
    ASSERT_TRUE(parser_.FindElement("r"));
    ASSERT_TRUE(parser_.FindAttribute("n"));
    EXPECT_EQ(parser_.GetAttributeValueS32(0), -5);
    EXPECT_EQ(parser_.GetAttributeValueU32(77), 77u);
    EXPECT_EQ(parser_.GetAttributeValueS8(0), -5);
    ASSERT_TRUE(parser_.FindAttribute("f"));
    EXPECT_FLOAT_EQ(parser_.GetAttributeValueFloat(0), 2500.0f);
    ASSERT_TRUE(parser_.FindAttribute("b"));
    EXPECT_TRUE(parser_.GetAttributeValueBool(false));
    ASSERT_TRUE(parser_.FindAttribute("big"));
    // 300 exceeds 255 and yields the fallback, yet it fits in 16 bits.
    EXPECT_EQ(parser_.GetAttributeValueU8(9), 9);
    EXPECT_EQ(parser_.GetAttributeValueU16(9), 300);
    EXPECT_EQ(parser_.GetDataU32(4), 4u);  // content with tags
    ASSERT_TRUE(parser_.FindNextChildElement("c"));
    ASSERT_TRUE(parser_.FindChildAttribute("v"));
    EXPECT_EQ(parser_.GetChildAttributeValueS16(0), 31);
    EXPECT_EQ(parser_.GetChildAttributeValueU64(0), 31u);
    // Conversion stops at the first comma, so only the 1 of the list is read.
    EXPECT_EQ(parser_.GetChildDataS64(0), 1);
    // The last slot holds a sentinel: there is room for four, the text has three numbers, and the
    // 42 must survive.
    int values[4] = {0, 0, 0, 42};
    EXPECT_EQ(parser_.ReadChildData(values, 4, ','), 3);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], 42);
    float floats[2];
    EXPECT_EQ(parser_.ReadChildAttributeValue(floats, 2, ','), 1);
    ASSERT_TRUE(parser_.FindNextChildElement("t"));
    EXPECT_EQ(parser_.GetChildDataU8(6), 6);  // blank text
    ASSERT_TRUE(parser_.IntoElement());
    EXPECT_EQ(parser_.GetDataS32(-3), -3);
    EXPECT_EQ(parser_.GetAttributeValueS32(-4), -4);  // no current attribute
    ASSERT_TRUE(parser_.OutOfElement());
    ASSERT_TRUE(parser_.FindNextChildElement("k"));
    EXPECT_EQ(parser_.GetChildDataU16(8), 8);
    unsigned char bytes[1];
    EXPECT_EQ(parser_.ReadAttributeValue(bytes, 1, 0), 0);  // "300" does not fit
    EXPECT_EQ(parser_.ReadData(bytes, 1, 0), 0);
}

}  // namespace
