// Languages, card state and locales: code mapping, token replacement, table choice, lookup order
// across static and transient locales, and the data file's own texts.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "App/LanguageHandler.h"
#include "App/LocaleManager.h"
#include "App/MediaState.h"
#include "app_test_data.h"

namespace {

// The two parts are joined as given, so a test can pass a language list that disagrees with its
// tables.
std::string LocaleText(const std::string& languages, const std::string& tables) {
    return "<metadata><localisation>" + languages + tables + "</localisation></metadata>";
}

// Owns the manager under test and the texts given to it. Locales go in through Add, which records
// them for removal, and are read through Find.
class LocaleTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the manager and the texts are still alive
    // while the locales are removed.
    ~LocaleTest() override {
        for (Locale* locale : m_added) m_manager.Remove(locale);
    }
    Locale* Add(std::string text, LocaleManager::LocaleType type = LocaleManager::kStatic) {
        // The manager takes a writable buffer, so each text gets a copy that lives as long as the
        // fixture and not just for this call.
        m_texts.push_back(text);
        std::string& kept = m_texts.back();
        Locale* locale = m_manager.Add(type, kept.data(), int(kept.size()), nullptr);
        // A refused text gives null and is not recorded; the destructor then has only real locales
        // to remove.
        if (locale) m_added.push_back(locale);
        return locale;
    }
    std::string Find(const char* key, LanguageId language = kLanguageNone,
                     Locale* preferred = nullptr, bool* found = nullptr) {
        // The buffer starts with a marker so that a test can tell a lookup that wrote nothing
        // ("unchanged") from one that wrote its own failure text ("NOT FOUND").
        char buffer[256] = "unchanged";
        String out(buffer, sizeof buffer);
        const bool ok = m_manager.Lookup(FwHashedString(key), out, preferred, language);
        if (found) *found = ok;
        return buffer;
    }

    LocaleManager m_manager;
    std::vector<std::string> m_texts;
    std::vector<Locale*> m_added;
};

TEST(LanguageTableTest, CodesMapInTwoPasses) {
    // The region is not needed, as "ru" alone maps to Russian, and an unlisted region does no
    // harm. One letter, an empty code and languages outside the set give kLanguageNone.
    const struct {
        const char* code;
        LanguageId id;
    } rows[] = {
        {"en-GB", kLanguageEnglish}, {"fr-CA", kLanguageFrench}, {"jp-JP", kLanguageNone},
        {"zh-CN", kLanguageNone},    {"de-DE", kLanguageGerman}, {"ru", kLanguageRussian},
        {"e", kLanguageNone},        {"", kLanguageNone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(Locale::GetLanguageIdFromString(row.code), row.id);
    }
    EXPECT_EQ(LanguageHandler::GetDefaultLanguage().id, kLanguageEnglish);
    EXPECT_STREQ(LanguageHandler::GetDefaultLanguage().code, "en-XX");
}

TEST(LocaleTokensTest, TokensAreReplacedOnceAndOnlyWhole) {
    // The result of a replacement is not scanned again: "&amp;lt;" becomes "&lt;" and stops there.
    // A token needs both colons, and in "::up::" the outer two are ordinary text around the code
    // 0x10. The "b" after the no-break space is a separate literal because it would otherwise be
    // read as another hex digit of the escape.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Press :cr:&amp;go", "Press \x15&go"},
        {"&amp;lt;", "&lt;"},
        {":up", ":up"},
        {"up:", "up:"},
        {"::up::", ":\x10:"},
        {"a&nbsp;b",
         "a\xC2\xA0"
         "b"},
        {"&quot;:l::r::select::start:", "\"\x1A\x1B\x18\x19"},
        {"&lt;&gt;", "<>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        std::string text = row.in;
        // The text is rewritten in place, which works because each code is shorter than its token,
        // such as three characters of ":l:" for one byte. The std::string keeps its old size, so
        // the result has to be compared as a C string.
        Locale::ReplaceTokens(text.data());
        EXPECT_STREQ(text.c_str(), row.out);
    }
}

// Every named token between other text becomes its code; the pad's buttons are the bytes
// 0x10 to 0x1B in the order up, down, left, right, circle, cross, square, triangle, select,
// start, L, R.
TEST(LocaleTokensTest, EachNamedTokenBecomesItsCode) {
    const std::pair<const char*, const char*> entities[] = {{Locale::kTokenLt, "<"},
                                                            {Locale::kTokenGt, ">"},
                                                            {Locale::kTokenAmp, "&"},
                                                            {Locale::kTokenQuot, "\""},
                                                            {Locale::kTokenNbsp, "\xC2\xA0"}};
    // This list and the one of codes below run in parallel, and the position also gives the
    // expected byte. An entry added or moved in one must be added or moved in the other.
    const char* const buttons[] = {
        Locale::kTokenUp,     Locale::kTokenDown,  Locale::kTokenLeft,     Locale::kTokenRight,
        Locale::kTokenCircle, Locale::kTokenCross, Locale::kTokenSquare,   Locale::kTokenTriangle,
        Locale::kTokenSelect, Locale::kTokenStart, Locale::kTokenTriggerL, Locale::kTokenTriggerR};
    const char* const buttonCodes[] = {
        Locale::kTokenCodeUp,     Locale::kTokenCodeDown,     Locale::kTokenCodeLeft,
        Locale::kTokenCodeRight,  Locale::kTokenCodeCircle,   Locale::kTokenCodeCross,
        Locale::kTokenCodeSquare, Locale::kTokenCodeTriangle, Locale::kTokenCodeSelect,
        Locale::kTokenCodeStart,  Locale::kTokenCodeTriggerL, Locale::kTokenCodeTriggerR};
    const char* const entityCodes[] = {Locale::kTokenCodeLt, Locale::kTokenCodeGt,
                                       Locale::kTokenCodeAmp, Locale::kTokenCodeQuot,
                                       Locale::kTokenCodeNbsp};
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < std::size(entities); ++i) {
        EXPECT_STREQ(entityCodes[i], entities[i].second);
        rows.emplace_back(entities[i].first, entities[i].second);
    }
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // Cross is at index 5, so its code must be 0x10 + 5 = 0x15, the byte that stands for
        // ":cr:" in the test above.
        EXPECT_EQ(std::string(buttonCodes[i]), std::string(1, char(0x10 + i)));
        rows.emplace_back(buttons[i], buttonCodes[i]);
    }
    for (auto const& [token, code] : rows) {
        SCOPED_TRACE(token);
        // A letter on each side shows that the replacement takes the token's own characters and
        // closes the gap behind it.
        std::string text = "a" + token + "b";
        Locale::ReplaceTokens(text.data());
        EXPECT_STREQ(text.c_str(), ("a" + code + "b").c_str());
    }
}

TEST(MediaStateTest, ListenersHearInOrderAndEjectionComesFirst) {
    // Each call is logged as one number, ten times the listener's id plus the state: 21 is
    // listener 2 hearing state 1, and 20 is the same listener hearing state 0.
    struct Listener : IMediaStateAwareness {
        std::vector<int>* log;
        int id;
        void OnMediaStateChange(State state) override { log->push_back(id * 10 + state); }
    };
    std::vector<int> log;
    Listener a, b;
    a.log = b.log = &log;
    a.id = 1;
    b.id = 2;
    MediaState state;
    state.Initialise();
    state.RegisterMediaStateAwareness(&a);
    // A second registration of the same listener is ignored, and a new one is told the current
    // state at once. The log therefore holds one call for each listener, both with state 1.
    state.RegisterMediaStateAwareness(&a);
    state.RegisterMediaStateAwareness(&b);
    EXPECT_EQ(log, (std::vector<int>{11, 21}));

    log.clear();
    // The last argument carries the MediaState to the static callback. No flag is set, so nobody
    // is called.
    MediaState::TavrinCb(0, 0, &state);
    EXPECT_TRUE(log.empty());
    // Both events arrive in one call. Every listener hears the ejection before any hears the
    // insertion, and the card ends up inserted. The other order would leave the listeners
    // believing it was gone.
    MediaState::TavrinCb(3, 0, &state);
    EXPECT_EQ(log, (std::vector<int>{10, 20, 11, 21}));
    EXPECT_TRUE(state.CheckKxInserted());

    log.clear();
    state.UnregisterMediaStateAwareness(&a);
    // Removing a listener that is no longer registered does nothing, and the other one stays.
    state.UnregisterMediaStateAwareness(&a);
    MediaState::TavrinCb(MediaState::kFlagEjected, 0, &state);
    EXPECT_EQ(log, (std::vector<int>{20}));
    EXPECT_FALSE(state.CheckKxInserted());
}

TEST_F(LocaleTest, AnUntabledLanguageAddsOnlyNewKeysToTheFirstTable) {
    // The code "jp-JP" maps to no language, so its entries go to the first table, but just under
    // keys that table lacks. "only" is added, while "hello" keeps its English text. Within one
    // table the first of two equal keys wins, as "dup" shows.
    Locale* locale = Add(LocaleText(
        R"(<languages supported="en-GB;jp-JP;fr-FR" num="3" keys="5"/>)",
        R"(<table lang="en-GB"><entry key="hello" value="Hello"/><entry key="dup" value="first"/>)"
        R"(<entry key="dup" value="second"/></table>)"
        R"(<table lang="jp-JP"><entry key="hello" value="Konnichiwa"/><entry key="only" value="jp"/></table>)"
        R"(<table lang="fr-FR"><entry key="hello" value="Bonjour"/></table>)"));
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->GetCount(), 2);  // jp-JP gets no table
    EXPECT_EQ(Find("hello", kLanguageEnglish), "Hello");
    EXPECT_EQ(Find("only", kLanguageEnglish), "jp");
    EXPECT_EQ(Find("dup", kLanguageEnglish), "first");
    EXPECT_EQ(Find("hello", kLanguageFrench), "Bonjour");
    // A language without a table reads the first table.
    EXPECT_EQ(Find("hello", kLanguageGerman), "Hello");
}

TEST_F(LocaleTest, EachLanguageReadsItsFirstTableAndOthersTheFirstOfAll) {
    // French is listed first and also twice. Its first table serves French and is the fallback for
    // the rest, so "fr 2" must not turn up.
    ASSERT_NE(Add(LocaleText(R"(<languages supported="fr-FR;en-GB;fr-CA" num="3" keys="1"/>)",
                             R"(<table lang="fr-FR"><entry key="k" value="fr 1"/></table>)"
                             R"(<table lang="en-GB"><entry key="k" value="en"/></table>)"
                             R"(<table lang="fr-CA"><entry key="k" value="fr 2"/></table>)")),
              nullptr);
    // Ids without a table, even one below zero or past the named languages, must end at the first
    // table and not be used as an index unchecked.
    const struct {
        LanguageId language;
        const char* text;
    } rows[] = {
        {kLanguageEnglish, "en"},   {kLanguageFrench, "fr 1"}, {kLanguageGerman, "fr 1"},
        {kLanguageRussian, "fr 1"}, {LanguageId(7), "fr 1"},   {LanguageId(12), "fr 1"},
        {LanguageId(-1), "fr 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.language));
        EXPECT_EQ(Find("k", row.language), row.text);
    }
}

TEST_F(LocaleTest, LanguageEightUsesTheCurrentLanguage) {
    ASSERT_NE(Add(LocaleText(R"(<languages supported="en-GB;fr-FR" num="2" keys="2"/>)",
                             R"(<table lang="en-GB"><entry key="yes" value="Yes"/></table>)"
                             R"(<table lang="fr-FR"><entry key="yes" value="Oui"/></table>)")),
              nullptr);
    // No language has been set yet, and the answer is the first table's text.
    EXPECT_EQ(Find("yes"), "Yes");
    m_manager.SetCurrentLanguage(kLanguageFrench);
    EXPECT_EQ(Find("yes"), "Oui");
    EXPECT_EQ(Find("yes", kLanguageEnglish), "Yes");
    // Italian has no table here. The lookup goes back to the first table and not to French, the
    // language that was current before.
    m_manager.SetCurrentLanguage(kLanguageItalian);
    EXPECT_EQ(Find("yes"), "Yes");
}

TEST_F(LocaleTest, StaticLocalesAnswerBeforeTransientOnesAndThePreferredFirst) {
    const std::string languages = R"(<languages supported="en-GB" num="1" keys="4"/>)";
    // All three locales hold "k". Among the static ones the order of adding decides, and the
    // transient one answers for it when it is passed as the preferred locale. "t" is in the
    // transient locale alone, so a plain lookup has to go on past both static ones.
    Locale* first = Add(
        LocaleText(languages, R"(<table lang="en-GB"><entry key="k" value="static 1"/></table>)"));
    Add(LocaleText(languages, R"(<table lang="en-GB"><entry key="k" value="static 2"/></table>)"));
    Locale* transient = Add(
        LocaleText(
            languages,
            R"(<table lang="en-GB"><entry key="k" value="transient"/><entry key="t" value="only here"/></table>)"),
        LocaleManager::kTransient);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(transient, nullptr);
    EXPECT_EQ(Find("k"), "static 1");
    EXPECT_EQ(Find("k", kLanguageNone, transient), "transient");
    EXPECT_EQ(Find("t"), "only here");
    // Starts as true, so the false below must have come from the lookup.
    bool found = true;
    EXPECT_EQ(Find("missing", kLanguageNone, nullptr, &found), "NOT FOUND");
    EXPECT_FALSE(found);
}

TEST_F(LocaleTest, RemoveRefusesNullAndUnknownLocales) {
    EXPECT_FALSE(m_manager.Remove(nullptr));
    // Created but not added, so the manager doesn't own it. Remove leaves it alone and the test
    // has to destroy it.
    Locale* stray = LocaleManager::Create(LocaleManager::kStatic, nullptr);
    EXPECT_FALSE(m_manager.Remove(stray));
    LocaleManager::Destroy(stray);
    Locale* added = Add(LocaleText(R"(<languages supported="en-GB" num="1" keys="1"/>)",
                                   R"(<table lang="en-GB"><entry key="k" value="v"/></table>)"));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(m_manager.Remove(added));
    EXPECT_FALSE(m_manager.Remove(added));
    // Already removed, so the fixture's destructor must not pass it on again.
    m_added.clear();
    // With no locale left the lookup doesn't touch the buffer at all, unlike a missing key in a
    // manager that has locales, which gives "NOT FOUND".
    EXPECT_EQ(Find("k"), "unchanged");
}

TEST_F(LocaleTest, OtherThreadsLookUpWhileTheOwnerAddsAndRemovesButCannotChange) {
    const std::string languages = R"(<languages supported="en-GB" num="1" keys="1"/>)";
    // This static locale stays for the whole test and is searched before the transient ones. Every
    // lookup in the reader must give "kept", however the list changes meanwhile.
    ASSERT_NE(
        Add(LocaleText(languages, R"(<table lang="en-GB"><entry key="k" value="kept"/></table>)")),
        nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    // The reader counts its failures in an atomic and leaves the check to the main thread, which
    // reads the count after the join.
    std::thread reader([&] {
        char buffer[32];
        String out(buffer, sizeof buffer);
        while (!stop)
            if (!m_manager.Lookup(FwHashedString("k"), out, nullptr, kLanguageNone) ||
                std::string(buffer) != "kept")
                ++wrong;
        // Once told to stop, the reader tries an add of its own. It must be refused, because the
        // manager accepts changes from the owning thread alone; a locale here counts as a failure.
        std::string text = LocaleText(
            languages, R"(<table lang="en-GB"><entry key="k" value="foreign"/></table>)");
        if (m_manager.Add(LocaleManager::kStatic, text.data(), int(text.size()), nullptr)) ++wrong;
    });
    // Each round adds a locale and removes it again, so the list changes under the running lookups
    // 200 times over. The text is local to the round and outlives the locale made from it.
    for (int i = 0; i < 200; ++i) {
        std::string text =
            LocaleText(languages, R"(<table lang="en-GB"><entry key="k" value="late"/></table>)");
        Locale* transient =
            m_manager.Add(LocaleManager::kTransient, text.data(), int(text.size()), nullptr);
        ASSERT_NE(transient, nullptr);
        EXPECT_TRUE(m_manager.Remove(transient));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(LocaleTest, BrokenFilesGiveNoLocale) {
    // In order: an unclosed element, a wrong root, no localisation, no list of supported codes, a
    // count of zero languages, a count of zero keys and a table without a language.
    const char* rows[] = {
        "<metadata>",
        "<other/>",
        "<metadata><other/></metadata>",
        R"(<metadata><localisation><languages num="1" keys="1"/></localisation></metadata>)",
        R"(<metadata><localisation><languages supported="en-GB" num="0" keys="1"/></localisation></metadata>)",
        R"(<metadata><localisation><languages supported="en-GB" num="1" keys="0"/></localisation></metadata>)",
        R"(<metadata><localisation><languages supported="en-GB" num="1" keys="1"/><table/></localisation></metadata>)",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Add(row), nullptr);
    }
}

TEST_F(LocaleTest, AHugeNumAllocatesOnlyTheNamedCodes) {
    // Under the sanitizer a table array sized by "num" would be a 100-gigabyte request.
    Locale* locale =
        Add(LocaleText(R"(<languages supported="en-GB;fr-FR" num="2000000000" keys="1"/>)",
                       R"(<table lang="fr-FR"><entry key="k" value="v"/></table>)"));
    ASSERT_NE(locale, nullptr);
    // Counted from the two supported codes. Neither the "num" attribute nor the single table in
    // the text decides it.
    EXPECT_EQ(locale->GetCount(), 2);
    EXPECT_EQ(Find("k", kLanguageFrench), "v");
}

TEST_F(LocaleTest, TheMainFileHasEveryTextTheServicesLookUp) {
    Locale* locale = Add(apptest::ReadData("ui/locale_main.xml"));
    ASSERT_NE(locale, nullptr);
    for (const char* key : {"options_sd_title", "online_sd_detail", "kx_noSpace", "instr_yes_no",
                            "database_sd_sdtitle", "options_dateamerican", "options_+50"}) {
        SCOPED_TRACE(key);
        bool found = false;
        // The text itself is not compared here; what matters is that the key exists.
        Find(key, kLanguageEnglish, nullptr, &found);
        EXPECT_TRUE(found);
    }
    // The file's text has passed through the token replacement on its way in, so the cross button
    // is already the byte 0x15.
    EXPECT_EQ(Find("instr_confirm", kLanguageEnglish), "\x15 OK");
    EXPECT_EQ(Find("options_yes", kLanguageFrench), "Oui");
}

}  // namespace
