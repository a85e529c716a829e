// The reader's texts in every language its options offer: each of the archive's locale files
// has a whole table for each language, every key of its English table with the same format
// placeholders, button tokens and button marks, and the tables are read whole.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ui_archive_files.h"

namespace {

using Table = std::map<std::string, std::string>;  // key, text

struct Locale {
    std::vector<std::string> supported;
    int num = 0, keys = 0;
    std::map<std::string, Table> tables;  // by language code
};

Locale Read(const std::string& xml) {
    Locale locale;
    std::smatch languages;
    if (std::regex_search(
            xml, languages,
            std::regex(R"#(<languages supported="([^"]*)" num="(\d+)" keys="(\d+)")#"))) {
        const std::string codes = languages[1];
        const std::regex code("[^;]+");
        for (std::sregex_iterator it(codes.begin(), codes.end(), code), end; it != end; ++it)
            locale.supported.push_back(it->str());
        locale.num = std::stoi(languages[2]);
        locale.keys = std::stoi(languages[3]);
    }
    // Tables are cut out by plain search: a pattern spanning a whole table recurses once a
    // character in the library's matcher and overflows the stack on a table of this size.
    const std::string open = "<table lang=\"", close = "</table>";
    const std::regex entry(R"#(<entry key="([^"]+)" value="([^"]*)"/>)#");
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        const size_t code = at + open.size(), code_end = xml.find('"', code);
        const size_t body = xml.find('>', code_end), body_end = xml.find(close, body);
        if (code_end == std::string::npos || body == std::string::npos ||
            body_end == std::string::npos)
            break;
        Table& rows = locale.tables[xml.substr(code, code_end - code)];
        const std::string text = xml.substr(body + 1, body_end - body - 1);
        for (std::sregex_iterator e(text.begin(), text.end(), entry), end; e != end; ++e)
            rows[(*e)[1]] = (*e)[2];
        at = body_end;
    }
    return locale;
}

// The parts of a text that code or the pad's pictures fill in: format placeholders, button
// tokens (":cr:" ...) and the written button marks ("[X]", "[O]"), in order.
std::vector<std::string> Marks(const std::string& text) {
    std::vector<std::string> marks;
    const std::regex mark(
        R"#(%[ds]|:(?:up|down|left|right|cl|cr|sq|tr|select|start|l|r):|\[[XO]\])#");
    for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it)
        marks.push_back(it->str());
    return marks;
}

TEST(LocaleTablesTest, EveryOfferedLanguageHasAWholeTableInEveryLocaleFile) {
    UiArchiveFiles archive;
    ASSERT_TRUE(archive.IsOpen());
    // The languages of the option: "options_fr" is French, whose table is "fr-…".
    const std::string options = archive.Load("options.xml");
    std::smatch language;
    ASSERT_TRUE(
        std::regex_search(options, language, std::regex(R"#(tag="options_applanguage"[^>]*)#")));
    std::vector<std::string> offered;
    const std::string option = language.str();
    const std::regex choice(R"#(opt\d+="options_([a-z]{2})")#");
    for (std::sregex_iterator it(option.begin(), option.end(), choice), end; it != end; ++it)
        offered.push_back((*it)[1]);
    ASSERT_EQ(offered.size(), 7u);

    for (const char* file : {"locale_main.xml", "locale_credits.xml"}) {
        SCOPED_TRACE(file);
        const Locale locale = Read(archive.Load(file));
        ASSERT_TRUE(locale.tables.count("en-GB"));
        const Table& english = locale.tables.at("en-GB");
        ASSERT_FALSE(english.empty());
        EXPECT_EQ(locale.num, int(locale.supported.size()));
        EXPECT_EQ(locale.supported.front(), "en-GB") << "English answers what no table has";
        for (const std::string& code : offered) {
            SCOPED_TRACE(code);
            std::string lang;
            for (const std::string& supported : locale.supported)
                if (supported.compare(0, 2, code) == 0) lang = supported;
            ASSERT_FALSE(lang.empty()) << "not a supported language";
            ASSERT_TRUE(locale.tables.count(lang)) << lang << " has no table";
            const Table& table = locale.tables.at(lang);
            EXPECT_LE(int(table.size()), locale.keys) << "entries past the count are not read";
            for (const auto& [key, text] : english) {
                SCOPED_TRACE(key);
                auto found = table.find(key);
                ASSERT_NE(found, table.end()) << "missing";
                EXPECT_FALSE(found->second.empty());
                EXPECT_EQ(Marks(found->second), Marks(text)) << found->second;
            }
            for (const auto& [key, text] : table)
                EXPECT_TRUE(english.count(key)) << key << " is not English's";
        }
    }
}

}  // namespace
