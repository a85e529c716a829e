// The text order of database fields: skipping a common prefix never changes an answer of the
// case-blind, number-aware comparison over the whole texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "App/DatabaseRecord.h"
#include "Fp/String.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The order over the whole padded texts, as the fields compared before any prefix was skipped.
int WholeOrder(const std::string& a, const std::string& b) {
    char paddedA[200] = {}, paddedB[200] = {};
    std::memcpy(paddedA, a.data(), a.size());
    std::memcpy(paddedB, b.data(), b.size());
    return Utf8StrNCaseCmp(paddedA, paddedB, int(std::max(a.size(), b.size()) + 1));
}

TEST(DatabaseCompareTest, PrefixSkipKeepsTheOrderOfWholeTexts) {
    // Pieces that meet the comparison's cases: case, digit runs, spaces, accented letters in
    // both cases, a byte that is no UTF-8.
    const char* const pieces[] = {"a", "A", "b",        "0",        "1",    "9",      "10",
                                  " ", "_", "\xC3\xA9", "\xC3\x89", "\xFF", "comic_", "Night "};
    std::mt19937 random(56);
    for (int round = 0; round < 20000; ++round) {
        std::string common, a, b;
        for (int i = int(random() % 4); i-- > 0;) common += pieces[random() % std::size(pieces)];
        a = b = common;
        for (int i = int(random() % 4); i-- > 0;) a += pieces[random() % std::size(pieces)];
        for (int i = int(random() % 4); i-- > 0;) b += pieces[random() % std::size(pieces)];
        a.resize(std::min<size_t>(a.size(), 160));
        b.resize(std::min<size_t>(b.size(), 160));
        SCOPED_TRACE("\"" + a + "\" / \"" + b + "\"");
        ASSERT_EQ(Sign(DatabaseRecord::CompareText(a.c_str(), b.c_str(), 164)),
                  Sign(WholeOrder(a, b)));
    }
}

TEST(DatabaseCompareTest, NumbersCompareWholeAfterACommonPrefix) {
    const struct Row {
        const char* a;
        const char* b;
        int order;
    } rows[] = {{"comic_019", "comic_0100", -1},
                {"comic_9", "comic_10", -1},
                {"Issue 12", "issue 12", 0},
                {"Night", "Night Harbour", -1},
                {"a19", "a12", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(Sign(DatabaseRecord::CompareText(row.a, row.b, 164)), row.order);
    }
}

}  // namespace
