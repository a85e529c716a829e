// The UI archive the program carries: it holds every file the program opens, and every name the
// application, the screens and the renderers look up (gadgets, sockets, textures, fonts, texts,
// option tags, sounds) is declared in the archive's description, tables and bank.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "App/UiLodex.h"
#include "ui_archive_files.h"

namespace {

using Names = std::set<std::string>;

// Every capture of `pattern`'s first group in `text`.
Names Captures(const std::string& text, const std::regex& pattern, Names names = {}) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// What a kind of name is looked up with in the sources: each pattern's first group is a name.
struct LookupKind {
    const char* kind;
    std::vector<std::regex> patterns;
};

const std::vector<LookupKind>& SourceLookups() {
    static const std::vector<LookupKind> kinds = {
        {"gadget",
         {std::regex(R"#((?:FindGadget|HasId|Find|ShowOrHide|Focus|CreateContext)\(\s*"([^"]+)")#"),
          std::regex(R"#(Subscribe\(\*\w+,\s*"([^"]+)")#"),
          std::regex(R"#(CancelContextListener::Init\(\s*"([^"]+)")#")}},
        {"socket",
         {std::regex(R"#(CreateDataPlug\([^;]*?,\s*"([^"]+)")#"),
          std::regex(R"#(FindDataPlug\(\s*(?:UiSystem::)?HashedString\(\s*"([^"]+)")#"),
          std::regex(R"#((?:WriteSocket|PlugText::Create)\(\s*"([^"]+)")#")}},
        {"text",
         {std::regex(R"#((?:Lookup|LookupText|LookUpText|LookupInto)\(\s*"([^"]+)")#"),
          std::regex(R"#(WriteSocket\(\s*"[^"]+",\s*"([^"]+)")#"),
          std::regex(R"#(SetReaderMenuTexts\(\s*"([^"]+)")#"),
          std::regex(R"#(SetReaderMenuTexts\(\s*"[^"]+",\s*"([^"]+)")#"),
          std::regex(R"#(UpdateAlternativePlug\(\s*[^;]*?"([^"]+)")#"),
          // tables of texts: the tag names, the controls legend, the menus' entries
          std::regex(
              R"#("((?:metadata|legend|prompts|reading|instr|bookmark|kx|details|parental_control|delete|classify|goto_page|recently)_[A-Za-z0-9_+-]+)")#")}},
        {"option", {std::regex(R"#((?:GetOption|FindOption)\(\s*\w+,\s*"([^"]+)")#")}},
        {"resource", {std::regex(R"#(FindResource\(\s*"([^"]+)")#")}},
        {"sound", {std::regex(R"#(PlaySound\(\s*"([^"]+)")#")}},
    };
    return kinds;
}

// Names the code holds in tables and constants, where no call shows them.
const std::map<std::string, Names>& TabledNames() {
    static const std::map<std::string, Names> names = {
        {"gadget",
         {// the front-end manager, the save-data handler and the screens' tables
          "kxActivityIndicator", "dialogDbRebuild", "vwmenu1", "modalDialogSduH", "sduBlackout",
          "tapback_mediaType", "tapback_criteria", "tapback_tertiary", "tapback_carousel",
          "tapback_storecarousel", "tapback_options", "tapback_optionsB", "tap_tab1", "tap_tab2",
          "tap_tab3", "tap_tab4", "screenTop", "screenSelectMediaType", "screenSelectCriteria",
          "screenTertiaryCriteria", "screenOptions", "screenOptionsB", "screenViewerMenu1",
          "browserCarousel", "bmselector", "menu1", "menu2", "criteriagroup", "tertiarygroup",
          "menuOptions", "menuOptionsB", "alertInputhandlerLeave", "pagevalueadjust", "tabs",
          "extrasmenu", "chaptersmenu", "menu1opt4", "menu1opt5", "opts1opt1combo",
          "opts1opt1slider", "opts2opt5combo", "opts2opt5slider",
          // the program module: contexts, dialogs, notices, focus holders and wired gadgets
          "CoreView", "shtctmenu", "focusHolderEntryHelp", "dialogUnsupportedVersion",
          "dialogDbCorrupt", "dialogGeneric", "dialogDbMaxCapacity", "dialogDbCorruptedMedia",
          "emptyFocuser", "inputViewerFacilitator", "focusHolderReaderCtrls", "modalSearchKX",
          "thumbResume", "recentlyAddedCarousel", "browserStoreCarousel", "endOfComicHandler",
          "atstartTimed", "nospreadTimed", "comicpagejumpbar", "vwmenu1pagejumpbar"}},
        {"socket",
         {"text_kxHdg", "text_kx", "text_kxLegd", "updateDbProgress", "text_dialogGeneric_hdg",
          "text_dialogGeneric_body", "vwmenu1hdg", "textopts1opt1", "textopts2opt5", "textoptsver",
          "m1opt1numItems", "m1opt2numItems", "m1opt3numItems", "numbookmarks"}},
        {"text",
         {// the save data's titles and the save-data dialog's headings
          "main_title", "options_title", "bookmark_title_view", "database_sd_title",
          "database_sd_sdtitle", "database_sd_detail", "options_sd_title", "options_sd_sdtitle",
          "options_sd_detail", "online_sd_title", "online_sd_sdtitle", "online_sd_detail"}},
        {"resource", {"blackshade", "fadeband"}},
        {"sound", {"Popup", "PopupCancel", "Start"}},
    };
    return names;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The statements of a source (cut at ';') that hold a string literal: what the lookups are
// searched in, a small part of the code (so the scan stays quick under the sanitizers).
std::string StatementsWithText(const std::string& source) {
    std::string kept;
    for (size_t begin = 0; begin < source.size();) {
        size_t end = source.find(';', begin);
        end = end == std::string::npos ? source.size() : end + 1;
        if (source.find('"', begin) < end) kept.append(source, begin, end - begin);
        begin = end;
    }
    return kept;
}

class UiArchiveNamesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_archive.IsOpen()); }
    std::string Load(const char* name) { return m_archive.Load(name); }

    // Ids of the description's gadgets, sockets or resources.
    Names Declared(const char* element) {
        const std::regex id(std::string("<") + element + R"#(\s+id="([^"]+)")#");
        return Captures(Load("frontend/frontend.xml"), id);
    }

    // Keys of a locale table of the archive.
    Names Keys(const char* file) {
        return Captures(Load(file), std::regex(R"#(<entry\s+key="([^"]+)")#"));
    }

    // Names of the interface sound bank's sounds.
    Names Sounds() {
        const std::string bank = Load("audio/Vesquith_UI.bnk");
        Names names;
        if (bank.size() < 12 || bank.compare(0, 4, "VQBK") != 0) return names;
        uint32_t count = 0;
        std::memcpy(&count, bank.data() + 8, 4);
        for (uint32_t i = 0; i < count && 12 + 40 * (i + 1) <= bank.size(); ++i)
            names.insert(bank.c_str() + 12 + 40 * i);
        return names;
    }

    // What the archive declares for each kind of name.
    std::map<std::string, Names> DeclaredByKind() {
        return {{"gadget", Declared("gadget")},
                {"socket", Declared("socket")},
                {"text", Keys("locale_main.xml")},
                {"option", Captures(Load("options.xml"), std::regex(R"#(tag="([^"]+)")#"))},
                {"resource", Declared("resource")},
                {"sound", Sounds()}};
    }

    UiArchiveFiles m_archive;
};

TEST_F(UiArchiveNamesTest, HoldsEveryFileTheProgramOpensInWritableAlignedBytes) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(kUiLodex) % 16, 0u);
    // The program gives these bytes to its heap: a real write must not fault.
    volatile unsigned char* first = kUiLodex;
    *first = *first;
    const struct {
        const char* name;
        const char* start;  // the bytes the file begins with
    } files[] = {
        {"frontend/frontend.xml", "<?xml"},
        {"options.xml", "<?xml"},
        {"locale_main.xml", "<?xml"},
        {"locale_credits.xml", "<?xml"},
        {"simplemediaconfigs/credits.xml", "<?xml"},
        {"simplemediaconfigs/eula.xml", "<?xml"},
        {"simplemediaconfigs/changelog.xml", "<?xml"},
        {"audio/Vesquith_UI.bnk", "VQBK"},
        {"savedata/sdusysicon0_bkmk.png", "\x89PNG"},
        {"savedata/sdusysicon0_opts.png", "\x89PNG"},
        {"savedata/sdusysicon0_dtbs.png", "\x89PNG"},
        {"savedata/PIC1.PNG", "\x89PNG"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string bytes = Load(file.name);
        EXPECT_EQ(bytes.compare(0, std::strlen(file.start), file.start), 0);
    }
    EXPECT_TRUE(Load("savedata/missing.png").empty());
}

TEST_F(UiArchiveNamesTest, EveryResourceOfTheDescriptionIsAFileOfTheArchive) {
    const std::regex resource(
        R"#(<resource\s+id="[^"]+"\s+type="(?:texture|font)"\s+path="([^"]+)")#");
    const Names paths = Captures(Load("frontend/frontend.xml"), resource);
    EXPECT_GE(paths.size(), 37u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Load(path.c_str()).empty());
    }
}

TEST_F(UiArchiveNamesTest, EveryNameTheCodeLooksUpIsDeclared) {
    std::map<std::string, Names> wanted = TabledNames();
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(VESQUITH_VIEWER_SOURCE)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string source = StatementsWithText(ReadFile(entry.path()));
        for (const LookupKind& kind : SourceLookups())
            for (const std::regex& pattern : kind.patterns)
                wanted[kind.kind] = Captures(source, pattern, wanted[kind.kind]);
    }
    const std::map<std::string, Names> declared = DeclaredByKind();
    for (const auto& [kind, names] : wanted) {
        ASSERT_TRUE(declared.count(kind)) << kind;
        EXPECT_GT(names.size(), 1u) << kind << ": the source scan found nothing";
        for (const std::string& name : names) {
            if (name.find('%') != std::string::npos) continue;  // a format, filled elsewhere
            SCOPED_TRACE(kind + " " + name);
            EXPECT_TRUE(declared.at(kind).count(name));
        }
    }
}

TEST_F(UiArchiveNamesTest, EveryDialogListsItsTextPlugsInTheOrderItsRendererReads) {
    // The gadget makes its plugs from the attributes; its renderer takes the element's first
    // three plug children as heading, body and legend.
    const std::string description = Load("frontend/frontend.xml");
    const std::regex dialog(
        R"#(<gadget id="([^"]+)" type="(?:password)?dialog" hdgplug="([^"]+)" bodyplug="([^"]+)" legendplug="([^"]+)"[^>]*>((?:<plug [^>]*/>)*))#");
    const std::regex plug(R"#(<plug socket="([^"]+)")#");
    int dialogs = 0;
    for (std::sregex_iterator it(description.begin(), description.end(), dialog), end; it != end;
         ++it, ++dialogs) {
        SCOPED_TRACE((*it)[1].str());
        const std::string plugs = (*it)[5];
        std::vector<std::string> sockets;
        for (std::sregex_iterator p(plugs.begin(), plugs.end(), plug); p != end; ++p)
            sockets.push_back((*p)[1]);
        if (sockets.size() < 3) {
            ADD_FAILURE() << sockets.size() << " plugs";
            continue;
        }
        EXPECT_EQ(sockets[0], (*it)[2]);
        EXPECT_EQ(sockets[1], (*it)[3]);
        EXPECT_EQ(sockets[2], (*it)[4]);
    }
    // Every dialog gadget was read (none has another attribute order); renderers of the same
    // type names do not count.
    const std::regex anyDialog(R"#(<gadget id="[^"]+" type="(?:password)?dialog")#");
    EXPECT_EQ(dialogs,
              std::distance(std::sregex_iterator(description.begin(), description.end(), anyDialog),
                            std::sregex_iterator()));
    EXPECT_GT(dialogs, 0);
}

TEST_F(UiArchiveNamesTest, EveryTextTheDataNamesIsInTheMainTable) {
    const Names main = Keys("locale_main.xml");
    // Plug values and tab keys of the description that are text keys (lower-case word, '_').
    const std::regex key(R"#((?:value|key\d*)="([a-z][a-z0-9]*_[A-Za-z0-9_+-]+)")#");
    Names named = Captures(Load("frontend/frontend.xml"), key);
    // Option labels and their choices.
    named = Captures(Load("options.xml"), std::regex(R"#((?:tag|opt\d+)="([^"]+)")#"), named);
    // The prompts of the three pages (the licence and change-log pages bring no table).
    for (const char* page : {"simplemediaconfigs/credits.xml", "simplemediaconfigs/eula.xml",
                             "simplemediaconfigs/changelog.xml"})
        named = Captures(Load(page), std::regex(R"#(<prompt\s+key="([^"]+)")#"), named);
    EXPECT_GT(named.size(), 50u);
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(main.count(name));
    }
}

TEST_F(UiArchiveNamesTest, ThePagesNameOnlyFontsTexturesAndTextsTheyCanFind) {
    const Names resources = Declared("resource");
    const Names credits = Keys("locale_credits.xml");
    const struct {
        const char* page;
        bool ownTable;  // the credits bring their texts; the other pages have literal texts
    } pages[] = {{"simplemediaconfigs/credits.xml", true},
                 {"simplemediaconfigs/eula.xml", false},
                 {"simplemediaconfigs/changelog.xml", false}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        const std::string script = Load(page.page);
        ASSERT_FALSE(script.empty());
        const Names fonts = Captures(script, std::regex(R"#(names="([^"]+)")#"),
                                     Captures(script, std::regex(R"#(titles="([^"]+)")#")));
        EXPECT_EQ(fonts.size(), 2u);
        for (const Names& used : {fonts, Captures(script, std::regex(R"#(texture="([^"]+)")#"))})
            for (const std::string& name : used) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(resources.count(name));
            }
        const Names lookups = Captures(script, std::regex(R"#(lookup="([^"]+)")#"));
        EXPECT_EQ(!lookups.empty(), page.ownTable);
        for (const std::string& name : lookups) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(credits.count(name));
        }
    }
}

}  // namespace
