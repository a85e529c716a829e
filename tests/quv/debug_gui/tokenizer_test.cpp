// Tokenizer: words between separators, listed tokens, quoted strings and the end of the text.
#include "common/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quv::common::Tokenizer;

// Every word up to the end, with "|" before each quoted string read after a word "q".
std::vector<std::string> Words(const std::string& text,
                               const std::vector<std::string>& tokens = {}) {
    Tokenizer tok(text);
    // The equals sign is a separator, so q="x" first yields the bare word q and leaves the quoted
    // part for nextString.
    tok.addSeparatorChars(" =\n");
    for (const auto& t : tokens) tok.addToken(t);
    std::vector<std::string> out;
    while (true) {
        // The first step is what loads the first word, so the end is tested after stepping, and
        // text made only of separators gives an empty list.
        ++tok;
        if (tok.isDone()) break;
        if (tok == "q") {
            tok.nextString();
            // The bar tells an empty quoted string, recorded as "|", from a missing or unclosed
            // one, which finishes the tokenizer and is recorded as "<done>".
            out.push_back(tok.isDone() ? "<done>" : "|" + tok.word());
            if (tok.isDone()) break;
            continue;
        }
        out.push_back(tok.word());
    }
    return out;
}

TEST(Tokenizer, SplitsWordsTokensAndStrings) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"   \n ", {}, {}},
        {"a bb  ccc", {}, {"a", "bb", "ccc"}},
        {"x=1", {}, {"x", "1"}},
        {"a/>b", {"/>"}, {"a", "/>", "b"}},
        {"/>/>", {"/>"}, {"/>", "/>"}},
        // The closing quote and what follows it form the next word.
        {"q=\"a b\" c", {}, {"|a b", "\"", "c"}},
        {"q=\"x\"/> c", {}, {"|x", "\"/>", "c"}},
        {"q=\"say \\\"hi\\\"\" z", {}, {"|say \\\"hi\\\"", "\"", "z"}},
        {"q=\"\"", {}, {"|", "\""}},
        {"q=\"open", {}, {"<done>"}},
        {"q no quote", {}, {"<done>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text, c.tokens), c.words);
    }
}

TEST(Tokenizer, ComparesWholeWordsAndStaysDone) {
    const std::string text = "group groups";
    Tokenizer tok(text);
    tok.addSeparatorChars(" ");
    ++tok;
    EXPECT_TRUE(tok == "group");
    // A prefix must not match in either direction: "grou" is shorter than the current word, and
    // below "group" is shorter than "groups".
    EXPECT_TRUE(tok != "grou");
    ++tok;
    EXPECT_TRUE(tok != "group");
    EXPECT_EQ(tok.location()._type, Tokenizer::OTHER);
    ++tok;
    EXPECT_TRUE(tok.isDone());
    // Once done, the tokenizer equals no text, not even an empty one, although word() then returns
    // an empty string.
    EXPECT_FALSE(tok == "");
    ++tok;
    EXPECT_TRUE(tok.isDone());
    EXPECT_EQ(tok.word(), "");
}

TEST(Tokenizer, WordStopsAtNulByte) {
    // The explicit length of 8 keeps the bytes after the NUL in the string. The word ends at the
    // NUL, and the next step passes over "cd" to reach "ef".
    const std::string text("ab\0cd ef", 8);
    Tokenizer tok(text);
    tok.addSeparatorChars(" ");
    ++tok;
    EXPECT_EQ(tok.word(), "ab");
    ++tok;
    EXPECT_EQ(tok.word(), "ef");
}

}  // namespace
