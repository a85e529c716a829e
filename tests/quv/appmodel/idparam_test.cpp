#include "toplevel/idparam.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(IDParam, ValuesOfTexts) {
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"", 0xDA39A3EEu},
        {"abc", 0xA9993E36u},
        // Text that looks like a value is still hashed.
        {"0x12345678", quv::IDParam::ID2IDHash("0x12345678")},
    };
    for (auto const& c : cases) {
        quv::IDParam id(c.text);
        EXPECT_EQ(id.m_idhash, c.value) << c.text;
        EXPECT_EQ(id.m_id, c.text);
    }
    EXPECT_NE(quv::IDParam("0x12345678").m_idhash, 0x12345678u);
    EXPECT_NE(quv::IDParam("Abc").m_idhash, quv::IDParam("abc").m_idhash);
    // Hashing stops at the first NUL byte.
    EXPECT_EQ(quv::IDParam::ID2IDHash(quv::string("abc\0def", 7)), 0xA9993E36u);
}

TEST(IDParam, AbsentIdentifiers) {
    EXPECT_EQ(quv::IDParam().m_idhash, 0u);
    EXPECT_EQ(quv::IDParam(static_cast<const char*>(nullptr)).m_idhash, 0u);
    quv::IDParam by_value(0x1234u);
    EXPECT_TRUE(by_value.m_id.empty());
    EXPECT_EQ(by_value.m_idhash, 0x1234u);
}

TEST(IDParam, ComparesByValueAlone) {
    quv::IDParam text("abc");
    quv::IDParam value(0xA9993E36u);
    EXPECT_TRUE(text == value);
    std::map<quv::IDParam, int> table;
    table[text] = 1;
    table[quv::IDParam(1u)] = 2;
    EXPECT_EQ(table.at(value), 1);
    EXPECT_EQ(table.begin()->first.m_idhash, 1u);  // ordered as unsigned values
    EXPECT_FALSE(quv::IDParam(0x80000000u) < quv::IDParam(1u));
}

}  // namespace
