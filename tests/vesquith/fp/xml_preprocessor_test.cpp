// XML preprocessor: the compact form, whitespace modes, entities, and every message with its line.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "Fp/FpXml/FpXmlPreprocessor.h"

namespace {

// The error function has no context argument, so its messages reach the tests through this global.
std::string g_messages;
// Formats like printf, cutting at 511 characters, and appends without a separator. Comparing the
// whole string with one expected message thus also proves that no second one was reported.
void CaptureError(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    g_messages += text;
}

class XmlPreprocessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FpXmlParser::SetErrorFunction(CaptureError);
        g_messages.clear();
    }
    void TearDown() override { FpXmlParser::SetErrorFunction(nullptr); }

    // The compact form of a document, or "" when it failed.
    std::string Compact(const std::string& text, bool keepWhitespace = false,
                        FpXmlParser::Encoding* encoding = nullptr) {
        // Preprocess writes its output over its input, so it gets a copy kept in the fixture. The
        // returned length cuts off the rest of the input; it is 0 on failure, which gives the
        // empty string. substr goes by length, so the NUL bytes of the compact form survive.
        buffer_ = text;
        FpXmlPreprocessor preprocessor;
        unsigned n = preprocessor.Preprocess(buffer_.data(), unsigned(buffer_.size()), encoding,
                                             keepWhitespace);
        return buffer_.substr(0, n);
    }
    std::string buffer_;
};

// A NUL opens every tag, followed by its name and a marker: 1 ends a tag without content, 2
// precedes content without tags (text or nothing), 3 precedes content that holds tags, and 4 a
// list of attributes. Each attribute is a name, a NUL, the value and a NUL; behind the list comes
// 1, 2 or 3. An end tag shrinks to NUL, slash, 1.
TEST_F(XmlPreprocessorTest, WritesTheCompactForm) {
    using namespace std::string_literals;
    // The s suffix keeps strings with NUL bytes at full length. An octal escape takes at most
    // three digits, so \0001 is a NUL followed by the digit 1.
    struct Row {
        std::string input, compact;
    } rows[] = {
        {"<a x=\"1\"><b/>hi</a>", "\0a\4x\0001\0\3\0b\1hi\0/\1"s},
        {"<?xml version=\"1.0\"?>", "\0?xml\4version\0001.0\0\1"s},
        {"<a><!-- c --></a>", "\0a\2\0/\1"s},
        {"<a>t<b/>u</a>", "\0a\3t\0b\1u\0/\1"s},
        {"<a y = 'p>\"q' ></a >", "\0a\4y\0p>\"q\0\2\0/\1"s},
        {"<a>&lt;&amp;&#65;&#x42;&bogus;&#256;</a>", "\0a\2<&AB&bogus;&#256;\0/\1"s},
        {"<a>&#o101;&#d65;&#b1000001;</a>", "\0a\2AA&#b1000001;\0/\1"s},
        {"<a>&#0;&#x4;&#5;</a>", "\0a\2&#0;&#x4;\5\0/\1"s},
        {"<a><![CDATA[<&amp;  x>]]></a>", "\0a\2<&amp;  x>\0/\1"s},
        {"<!DOCTYPE d [<!ENTITY e '>'> <!-- ] > -->]><a/>", "\0a\1"s},
        {"<a/><b/>", "\0a\1\0b\1"s},
        {"\xEF\xBB\xBF<a/>\x1A", "\0a\1"s},
        {"<a/>"s + '\0', "\0a\1"s},
        {"<a&amp;b/>", "\0a&b\1"s},
        {"<a/b c=\"&lt;&quot;'\"/>", "\0a/b\4c\0<\"'\0\1"s},
        {"<?p>q?><r\tt='1'\n/>", "\0?p>q\1\0r\4t\0001\0\1"s},
    };
    // A numeric reference decodes to a single byte: 65 becomes A, while 256, unknown names and the
    // b prefix stay as written. Codes 0 and 4 stay too, because the decoded byte would read as a
    // terminator or a marker; 5 has no such meaning and is decoded.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(Compact(row.input), row.compact);
        EXPECT_EQ(g_messages, "");
    }
}

// Names and values longer than the blocks the tag pass copies at once, with every byte that
// stops a copy placed inside, at and behind a block edge.
TEST_F(XmlPreprocessorTest, LongNamesAndValuesKeepEveryByte) {
    using namespace std::string_literals;
    const std::string name = "a_name_of_more_than_thirty_two_bytes_in_all";
    const std::string value = "a value of more than thirty two bytes, with spaces";
    // These 27 bytes of input become 20 of output, so from here on writing runs seven bytes behind
    // reading.
    const std::string open = "<r a=\"1\" b=\"2\" c=\"3\" d=\"4\">";  // output now trails input
    const std::string openCompact = "\0r\4a\0001\0b\0002\0c\0003\0d\0004\0\3"s;
    struct Row {
        // A row that fails expects an empty form and one message; the others expect no message.
        // The values of 15, 16 and 17 bytes end just before, at and just behind a length of 16.
        std::string input, compact, message;
    } rows[] = {
        {"<" + name + " " + name + "=\"" + value + "\" b='" + value + "&amp;" + value + "'/>",
         "\0"s + name + "\4" + name + "\0"s + value + "\0b\0"s + value + "&" + value + "\0\1"s, ""},
        {"<r x=\"0123456789abcde\" y=\"0123456789abcdef\" z=\"0123456789abcdef0\" w=\"" + value +
             "&lt;\"/>",
         "\0r\4x\0000123456789abcde\0y\0000123456789abcdef\0z\0000123456789abcdef0\0w\0"s + value +
             "<\0\1"s,
         ""},
        {open + "<x v=\"'single' inside &quot;double&quot;\" u='\"double\" " + value + "' /></r>",
         openCompact + "\0x\4v\0'single' inside \"double\"\0u\0\"double\" "s + value + "\0\1\0/\1"s,
         ""},
        {open + "<x n=\"x\x05y\x1Fz\" m\x7F=\"\x80\xFF\"><ab\x05" + name + "/></x></r>",
         openCompact + "\0x\4n\0x\x05y\x1Fz\0m\x7F\0\x80\xFF\0\3\0ab\x05"s + name + "\1\0/\1\0/\1"s,
         ""},
        {open + "<x  a =\t'1'\r\n  b\n=\n\"2\"   ></x ></r>",
         openCompact + "\0x\4a\0001\0b\0002\0\2\0/\1\0/\1"s, ""},
        {"<?" + name + " a>b=\"" + value + "\" ?>" + open + "<" + name + "/" + name + "/></r>",
         "\0?"s + name + "\4a>b\0"s + value + "\0\1"s + openCompact + "\0"s + name + "/" + name +
             "\1\0/\1"s,
         ""},
        {open + "<x v=\"&#65;&#x42;&#o103;&#d68;&bogus;&#0;&#x4;&" + value + "/>\"/></r>",
         openCompact + "\0x\4v\0ABCD&bogus;&#0;&#x4;&"s + value + "/>\0\1\0/\1"s, ""},
        {open + "<x&amp;" + name + "&lt;/></r>", openCompact + "\0x&"s + name + "<\1\0/\1"s, ""},
        {open + "<x v=\"" + value + "\n" + value + "\"\n/>\n<y v=\"1\" " + name + ">", "",
         "FpXml: Incorrect attribute format (line 3)"},
        {open + "\n<x\n" + name + "\n", "", "FpXml: Incorrect attribute format (line 4)"},
        {open + "<" + name, "", "FpXml: Parse error (line 1)"},
        {open + "<x v=\"" + value, "", "FpXml: Incorrect attribute format (line 1)"},
        {open + "<x " + name + "=" + value + "\"/></r>", "",
         "FpXml: Incorrect attribute format (line 1)"},
        {open + "<x " + name + " />", "", "FpXml: Incorrect attribute format (line 1)"},
        {"<" + name + "><" + name + "x/></" + name + "y>", "",
         "FpXml: End tag (line 1) does not match start tag (line 1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        g_messages.clear();
        EXPECT_EQ(Compact(row.input), row.compact);
        EXPECT_EQ(g_messages, row.message);
        // Leading spaces start the output behind the input by 1 to 40 bytes and, with trailing
        // ones (behind a whole document only), move every byte against the block edges; the
        // form and the message stay the same.
        for (int lead = 1; lead <= 40; lead += 3) {
            for (int trail : {0, 1, 7, 15, 16}) {
                // Failing rows get no trailing spaces: some break off inside a tag, and a space
                // behind the last byte would be read as part of that tag.
                if (trail && row.compact.empty()) continue;
                SCOPED_TRACE(testing::Message() << lead << " spaces before, " << trail << " after");
                g_messages.clear();
                // Spaces, not line breaks, go in front, so the line numbers in the messages don't
                // move.
                const std::string moved =
                    std::string(size_t(lead), ' ') + row.input + std::string(size_t(trail), ' ');
                EXPECT_EQ(Compact(moved), row.compact);
                EXPECT_EQ(g_messages, row.message);
            }
        }
    }
}

// Random documents written from a tree, each next to the compact form written from the same
// tree: names, values and text of up to 40 bytes mixing every kind of byte with references,
// and random whitespace around attributes, so that every byte that stops a copy falls at every
// place against the block edges and the output trails the input by every distance.
class RandomDocument {
public:
    // Everything derives from the seed through one generator, so a failing seed gives the same
    // document again. The spaces in front and the line breaks behind lie outside the root and add
    // nothing to compact_.
    explicit RandomDocument(unsigned seed) : random_(seed) {
        text_.append(Pick(4), ' ');
        Element(0);
        text_.append(Pick(4), '\n');
    }
    const std::string& Text() const { return text_; }
    const std::string& Compact() const { return compact_; }

private:
    // Gives 0 to count - 1; count must not be 0.
    size_t Pick(size_t count) { return random_() % count; }
    // A run of bytes: names take no whitespace, '=', quote, '&', '/', '>' or '<'.
    void Bytes(std::string& text, std::string& compact, bool inName, char quote) {
        // Control bytes start at 5, because 0 to 4 have a meaning in the compact form.
        static const char kWords[] = "abcXYZ09_.:-\x05\x08\x0B\x1F\x7F\x80\xC3\xA9\xFF";
        static const char kAnywhere[] = " \t\n/><=";
        // Each reference is paired with its output; the last two can't be decoded and must come
        // out unchanged.
        const struct {
            const char *reference, *decoded;
        } kReferences[] = {{"&amp;", "&"},  {"&lt;", "<"},   {"&quot;", "\""},
                           {"&#65;", "A"},  {"&#x42;", "B"}, {"&bogus;", "&bogus;"},
                           {"&#0;", "&#0;"}};
        // About half the strings stay below nine steps, the others may reach 41, so short and long
        // copies both occur. Names need at least one byte; a value may be empty. A reference
        // counts as one step but adds several bytes.
        const size_t length = (inName ? 1 : 0) + Pick(Pick(2) ? 8 : 41);
        for (size_t i = 0; i < length; ++i) {
            const size_t kind = Pick(10);
            if (!inName && kind == 0) {
                const auto& reference = kReferences[Pick(std::size(kReferences))];
                text += reference.reference;
                compact += reference.decoded;
                continue;
            }
            char c = kWords[Pick(sizeof kWords - 1)];
            if (!inName && kind == 1) c = kAnywhere[Pick(sizeof kAnywhere - 1)];
            // The other kind of quote is plain data here; the value's own kind would end it early.
            if (!inName && kind == 2) c = quote == '"' ? '\'' : '"';
            text += c;
            compact += c;
        }
    }
    void Space() {
        static const char* const kSpaces[] = {" ", "  ", "\t", "\n", "\r\n", " \n\t "};
        text_ += kSpaces[Pick(std::size(kSpaces))];
    }
    // Writes one element with its children, document and compact form in step. Depth 3 takes no
    // children, so a document nests at most four levels, far below the limit of 32.
    void Element(int depth) {
        std::string name;
        text_ += '<';
        compact_ += '\0';
        // The name is collected separately because the end tag repeats it. Names contain no
        // references, so one string serves both forms.
        Bytes(text_, name, true, 0);
        compact_ += name;
        const size_t attributes = Pick(5);
        for (size_t i = 0; i < attributes; ++i) {
            Space();
            compact_ += i == 0 ? "\4" : "";
            Bytes(text_, compact_, true, 0);
            if (Pick(4) == 0) Space();
            text_ += '=';
            compact_ += '\0';
            if (Pick(4) == 0) Space();
            const char quote = Pick(2) ? '"' : '\'';
            text_ += quote;
            Bytes(text_, compact_, false, quote);
            text_ += quote;
            compact_ += '\0';
        }
        if (Pick(3) == 0) Space();
        if (depth == 3 || Pick(3) == 0) {
            text_ += "/>";
            compact_ += '\1';
            return;
        }
        text_ += '>';
        // Whether the content holds tags is known only once the children are drawn, so 2 is
        // written first and changed to 3 when a child element comes. An index is kept, since
        // growing the string could move its bytes.
        const size_t marker = compact_.size();
        compact_ += '\2';
        bool afterText = false;  // two texts in a row would be one
        for (size_t children = Pick(4); children > 0; --children) {
            afterText = !afterText && Pick(2);
            if (afterText) {
                Text();
            } else {
                compact_[marker] = '\3';
                Element(depth + 1);
            }
        }
        text_ += "</" + name + (Pick(4) ? ">" : " >");
        // The length is passed because the string starts with a NUL, at which a plain literal
        // would end.
        compact_ += std::string("\0/\1", 3);
    }
    // Text starts with a byte other than whitespace and collapses each run of whitespace into
    // one space.
    void Text() {
        static const char kText[] = "xyz09!?\x05\x7F\x80\xFF/>=\"'";
        const size_t words = 1 + Pick(4);
        for (size_t i = 0; i < words; ++i) {
            // Whitespace before the first word is optional and dropped from the compact form;
            // between words it is required and becomes one space.
            if (i > 0 || Pick(2)) {
                Space();
                compact_ += i > 0 ? " " : "";
            }
            for (size_t n = 1 + Pick(Pick(2) ? 4 : 30); n > 0; --n) {
                if (Pick(8) == 0) {
                    text_ += "&gt;";
                    compact_ += '>';
                } else {
                    text_ += kText[Pick(sizeof kText - 1)];
                    compact_ += text_.back();
                }
            }
        }
        if (Pick(2)) {
            Space();
            compact_ += ' ';
        }
    }

    std::mt19937 random_;
    std::string text_, compact_;
};

TEST_F(XmlPreprocessorTest, WritesTheFormOfRandomDocuments) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        // The const matters: it selects the public Text, while a non-const object would select the
        // private overload that writes text, and the call wouldn't compile.
        const RandomDocument document(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << document.Text());
        g_messages.clear();
        ASSERT_EQ(Compact(document.Text()), document.Compact());
        ASSERT_EQ(g_messages, "");
    }
}

TEST_F(XmlPreprocessorTest, CollapsesOrKeepsWhitespace) {
    using namespace std::string_literals;
    EXPECT_EQ(Compact("<a>  b   c  </a>"), "\0a\2b c \0/\1"s);
    EXPECT_EQ(Compact("<a>  b   c  </a>", true), "\0a\2  b   c  \0/\1"s);
    // Even when whitespace is kept, a run of it alone between tags makes no text, so the marker is
    // followed directly by the tag b.
    EXPECT_EQ(Compact("<a>\n  <b/>\n</a>", true), "\0a\3\0b\1\0/\1"s);
}

TEST_F(XmlPreprocessorTest, DetectsEncodings) {
    struct Row {
        // Lengths are given because the inputs contain NULs. The marks of UTF-16 and UTF-32 little
        // endian share the bytes FF FE, so the two zero bytes behind them decide. The last two
        // rows have no mark: the bytes behind the space spell the opening of a declaration in big
        // endian UTF-16, and '<' followed by three zeros is little endian UTF-32.
        std::string input;
        FpXmlParser::Encoding encoding;
        const char* message;
    } rows[] = {
        {"<a/>", FpXmlParser::kEncodingNone, ""},
        {"\xEF\xBB\xBF<a/>", FpXmlParser::kEncodingUtf8, ""},
        {std::string("\xFF\xFE<\0a\0", 6), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-16 (little endian)\" is NOT supported"},
        {std::string("\xFE\xFF\0<", 4), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-16 (big endian)\" is NOT supported"},
        {std::string("\xFF\xFE\0\0", 4), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-32 (little endian)\" is NOT supported"},
        {std::string("\0\0\xFE\xFF", 4), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-32 (big endian)\" is NOT supported"},
        {std::string(" \0<\0?", 5), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-16 (big endian)\" is NOT supported"},
        {std::string("<\0\0\0", 4), FpXmlParser::kEncodingNone,
         "FpXml: Document character encoding \"UTF-32 (little endian)\" is NOT supported"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        g_messages.clear();
        // Preset to a value no row expects, so a call that stored nothing would show. Unsupported
        // encodings must store None.
        FpXmlParser::Encoding encoding = FpXmlParser::kEncodingOther;
        Compact(row.input, false, &encoding);
        EXPECT_EQ(encoding, row.encoding);
        EXPECT_EQ(g_messages, row.message);
    }
    EXPECT_STREQ(FpXmlParser::GetEncodingName(FpXmlParser::kEncodingShiftJis), "Shift JIS");
    EXPECT_STREQ(FpXmlParser::GetEncodingName(FpXmlParser::kEncodingNone), "Unknown");
}

std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<e>";
    for (int i = 0; i < levels; ++i) text += "</e>";
    return text;
}

TEST_F(XmlPreprocessorTest, ReportsEveryFailureWithItsLine) {
    using namespace std::string_literals;
    // One NUL behind the document is accepted, two are not, nor is one inside the content; byte 1
    // is refused in text because it is a marker. 33 levels are one more than the element stack
    // takes. A mismatch names both lines, so the line of the open start tag has to be remembered.
    struct Row {
        std::string input, message;
    } rows[] = {
        {"<a>\n</a>\nx", "FpXml: Unexpected characters (line 3)"},
        {"<a/>\n<b/>\0\0"s, "FpXml: Unexpected characters (line 2)"},
        {"<a>\nx\1y</a>", "FpXml: Unexpected characters (line 2)"},
        {"<a>"s + '\0' + "</a>", "FpXml: Unexpected characters (line 1)"},
        {"<![CDATA[x]]>", "FpXml: Unexpected characters (line 1)"},
        {"<a>\n<![CDATA[x", "FpXml: Parse error (line 2), \"]]>\" expected and not found"},
        {"<a><!-- x", "FpXml: Parse error (line 1), \"-->\" expected and not found"},
        {"<!DOCTYPE [>", "FpXml: Parse error (line 1), \">\" expected and not found"},
        {"<a>\n\ntext", "FpXml: Parse error (line 3), \"<\" expected and not found"},
        {"<abc", "FpXml: Parse error (line 1)"},
        {"<>", "FpXml: Parse error (line 1)"},
        {"<a\n b>", "FpXml: Incorrect attribute format (line 2)"},
        {"<a b='\n'\n c>", "FpXml: Incorrect attribute format (line 2)"},
        {"<a b=1>", "FpXml: Incorrect attribute format (line 1)"},
        {"<a b='1", "FpXml: Incorrect attribute format (line 1)"},
        {"<a>\n</b>", "FpXml: End tag (line 2) does not match start tag (line 1)"},
        {"<a></ab>", "FpXml: End tag (line 1) does not match start tag (line 1)"},
        {"</a>", "FpXml: Out of element stack boundaries (line 1) [pop]"},
        {Nested(33), "FpXml: Out of element stack boundaries (line 1) [push]"},
        {"<a>\n<b>\n</b>", "FpXml: Unexpected end of xml data (line 3)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        g_messages.clear();
        EXPECT_EQ(Compact(row.input), "");
        EXPECT_EQ(g_messages, row.message);
    }
}

TEST_F(XmlPreprocessorTest, UnsupportedDeclarationsAreReportedAndSkipped) {
    using namespace std::string_literals;
    // The '>' inside the comment doesn't end the declaration, and the x behind it is skipped as
    // well. The message doesn't mean failure here: the document still comes out, without the
    // declaration.
    EXPECT_EQ(Compact("<a>\n<!ELEMENT <!-- > --> x></a>"), "\0a\2\0/\1"s);
    EXPECT_EQ(g_messages, "FpXml: Unsupported XML tag (line 2)");
}

TEST_F(XmlPreprocessorTest, AcceptsThirtyTwoLevelsAndEmptyInput) {
    EXPECT_NE(Compact(Nested(32)), "");
    EXPECT_EQ(g_messages, "");
    FpXmlPreprocessor preprocessor;
    char byte = 0;
    // No input is no error: the result is 0 without a message, so only the message tells an empty
    // call from a failed one.
    EXPECT_EQ(preprocessor.Preprocess(&byte, 0, nullptr, false), 0u);
    EXPECT_EQ(preprocessor.Preprocess(nullptr, 4, nullptr, false), 0u);
    EXPECT_EQ(g_messages, "");
}

}  // namespace
