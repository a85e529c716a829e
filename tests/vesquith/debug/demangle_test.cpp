// Symbol demangler: a table per scheme, in-place use, and agreement with the C++ runtime's
// demangler on every name of this program that it decodes.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/DebugDemangle.h"
#include "symbol_listing.h"

namespace {

// Runs mangled names through Debug::DebugDemangle and checks both the returned flag and the text
// left in the buffer. The scheme tests keep their cases in Row tables that ExpectRows walks, while
// the rest call the demangler or its helpers directly for in-place output, the format setting and
// substitutions. The last test takes the program's own names from ListSymbols and compares each
// decoded one with RuntimeNamePart, which cuts the runtime's answer down to the bare name. The
// format setting is a global, so the test that changes it has to put it back for the others.
struct Row {
    const char* name;
    const char* result;
    bool decoded;
};

// The text is compared for refused names too, because a false return still has to leave a usable
// string in the buffer. EXPECT rather than ASSERT lets the remaining rows run after a failure, and
// the trace names the row that failed.
void ExpectRows(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].name);
        char out[256];
        EXPECT_EQ(Debug::DebugDemangle(out, sizeof out, rows[i].name), rows[i].decoded);
        EXPECT_STREQ(out, rows[i].result);
    }
}

// Parameter lists and the const of a member function are dropped from the result. S_ stands for
// the first substitution, so in _ZN3FooIS_E3getEv it repeats Foo as the template argument. The
// refused rows come back unchanged: a built-in type as template argument, S0_ when only S_ exists,
// a vtable name, a name that ends too early, and a length of 99 that runs past the text.
TEST(DemangleTest, ItaniumNameParts) {
    const Row rows[] = {
        {"_ZN3foo3barEv", "foo::bar", true},
        {"_ZN3FooC1Ev", "Foo::Foo", true},
        {"_ZN3FooD1Ev", "Foo::~Foo", true},
        {"_ZN3fooplEv", "foo::operator+", true},
        {"_ZN3FooIS_E3getEv", "Foo<Foo>::get", true},
        {"_ZN3FooI3BarEC2Ev", "Foo<Bar>::Foo", true},
        {"_ZNK3Foo3getEv", "Foo::get", true},
        {"_ZNSt6vectorD2Ev", "std::vector::~vector", true},
        {"_ZSt9terminatev", "std::terminate", true},
        {"_ZNSs4sizeEv",
         "std::basic_string<char,std::char_traits<char>,std::allocator<char>>::size", true},
        {"_ZN12_GLOBAL__N_14TestEv", "(anonymous namespace)::Test", true},
        {"_ZNK3FoocvbEv", "Foo::operator bool", true},
        {"._ZN3foo3barEv", "foo::bar", true},
        {"_ZN1AIiE1fEv", "_ZN1AIiE1fEv", false},
        {"_ZN3FooS0_3getEv", "_ZN3FooS0_3getEv", false},
        {"_ZTV3Foo", "_ZTV3Foo", false},
        {"_ZN3Foo", "_ZN3Foo", false},
        {"_Z99short", "_Z99short", false},
    };
    ExpectRows(rows, std::size(rows));
}

// Lengths are letters counted from A as 0, so C announces two characters (ns) and D three (foo). A
// 5 before a name marks an enclosing scope and may repeat, as in ab::cd::xy.
TEST(DemangleTest, BraxScheme) {
    const Row rows[] = {
        {"__0FDfoo", "foo", true},
        {"__0F5Cns"
         "Dfoo",
         "ns::foo", true},
        {"__0oDFooct", "Foo::Foo", true},
        {"__0oDFoodt", "Foo::~Foo", true},
        {"__0oDFooas", "Foo::operator=", true},
        {"__0Oeq", "operator==", true},
        {"__0Onwa", "operator new", true},
        {"__0fDabcDdef", "abc::def", true},
        {"__0F5Cab5Ccd"
         "Cxy",
         "ab::cd::xy", true},
    };
    ExpectRows(rows, std::size(rows));
    // A length letter 'a' stands for 26 characters.
    std::string name = "__0Fa" + std::string(26, 'z');
    char out[64];
    EXPECT_TRUE(Debug::DebugDemangle(out, sizeof out, name.c_str()));
    EXPECT_EQ(std::string(out), std::string(26, 'z'));
}

// Here the function name comes first and the class follows a double underscore with a decimal
// length; Q2_ announces two nested names. A double underscore alone is not enough, so foo__bar
// stays as it is. The .main row shows that a false result may still differ from the input: the
// leading dot is gone.
TEST(DemangleTest, QuellSchemeAndPlainNames) {
    const Row rows[] = {
        {"print__6LoggerFv", "Logger::print", true},
        {"draw__Fi", "draw", true},
        {"get__CFv", "get", true},
        {"run__Q2_3App4MainFv", "App::Main::run", true},
        {"x__3Foo$alias", "Foo::alias", true},
        {"my_func", "my_func", false},
        {"main", "main", false},
        {".main", "main", false},
        {"foo__bar", "foo__bar", false},
        {"__libc_start", "__libc_start", false},
    };
    ExpectRows(rows, std::size(rows));
}

TEST(DemangleTest, InPlaceResultsAreCutToTheMangledLength) {
    char name[] = "_ZN3foo3barEv";
    // The size passed leaves out the terminator, so a result that fills the buffer is ended by the
    // zero already in the array. Here foo::bar needs 8 of the 13 characters and gets its own
    // terminator.
    EXPECT_TRUE(Debug::DebugDemangle(name, unsigned(std::strlen(name)), name));
    EXPECT_STREQ(name, "foo::bar");
    char grown[] = "_ZNSs4sizeEv";  // the expansion is longer than the name
    EXPECT_TRUE(Debug::DebugDemangle(grown, unsigned(std::strlen(grown)), grown));
    EXPECT_EQ(
        std::string(grown),
        std::string("std::basic_string<char,std::char_traits<char>,std::allocator<char>>::size")
            .substr(0, 12));
    // The x in the fourth byte would be overwritten by a terminator or by any write past the size
    // of 3.
    char out[4] = {'x', 'x', 'x', 'x'};
    Debug::DebugDemangle(out, 3, "abcdef");
    EXPECT_EQ(std::memcmp(out, "abcx", 4), 0);  // strncpy-like: no terminator, nothing past size
}

TEST(DemangleTest, FormatSettingPicksOneScheme) {
    char out[64];
    // With 0 no scheme is tried, with 2 this name belongs to the wrong scheme, and with 1 it is
    // decoded. A refused name is still copied to the output.
    Debug::g_debugDemangleFormat = 0;
    EXPECT_FALSE(Debug::DebugDemangle(out, sizeof out, "_ZN3foo3barEv"));
    EXPECT_STREQ(out, "_ZN3foo3barEv");
    Debug::g_debugDemangleFormat = 2;
    EXPECT_FALSE(Debug::DebugDemangle(out, sizeof out, "_ZN3foo3barEv"));
    Debug::g_debugDemangleFormat = 1;
    EXPECT_TRUE(Debug::DebugDemangle(out, sizeof out, "_ZN3foo3barEv"));
    // The setting outlives this test, and in a shuffled or repeated run the scheme tables may come
    // after it. They need more than one scheme accepted.
    Debug::g_debugDemangleFormat = 4;
}

TEST(DemangleTest, ParameterTypesAndSubstitutions) {
    Debug::DebugSubstitution table[64];
    int count = 0;
    // The result tells whether an entry was added: 1 for a new name, 0 for one already in the
    // table.
    EXPECT_EQ(Debug::AddSubstitutionCheck("Foo", 3, table, count), 1);
    EXPECT_EQ(Debug::AddSubstitutionCheck("Foo", 3, table, count), 0);
    char out[64] = "";
    unsigned position = 0;
    // The code reads from the outside in, pointer to const char, while the text is built the other
    // way round. The call moves the type pointer past what it consumed, so it must end on the
    // terminator.
    const char* type = "PKc";
    ASSERT_TRUE(Debug::DebugDemangleArgGNU(out, sizeof out, position, type, table, count));
    EXPECT_STREQ(out, "const char*");
    EXPECT_EQ(*type, '\0');
    char path[] = "a::b::c";
    char* end = path + std::strlen(path);
    Debug::LopNamespace(path, end);
    EXPECT_STREQ(path, "a::b");
}

// The runtime's text before the parameter list, without blanks, clone suffixes or a return type.
std::string RuntimeNamePart(const std::string& mangled) {
    int status = 0;
    // With a null buffer the runtime allocates the text with malloc, so it is copied into a string
    // and then freed. On failure there is nothing to free, and the empty result makes a name that
    // only our demangler accepts show up as a mismatch.
    char* text = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !text) return "";
    std::string s = text;
    std::free(text);
    // The runtime abbreviates the standard streams and string; we spell them out.
    const std::pair<const char*, const char*> kAbbreviations[] = {
        {"std::string", "std::basic_string<char,std::char_traits<char>,std::allocator<char>>"},
        {"std::istream", "std::basic_istream<char,std::char_traits<char>>"},
        {"std::ostream", "std::basic_ostream<char,std::char_traits<char>>"},
        {"std::iostream", "std::basic_iostream<char,std::char_traits<char>>"},
    };
    for (const auto& [shortForm, longForm] : kAbbreviations) {
        const size_t n = std::strlen(shortForm);
        for (size_t at = s.find(shortForm); at != std::string::npos;
             at = s.find(shortForm, at + 1)) {
            // A match counts only when the identifier ends there, so std::string_view is not taken
            // for std::string. No long form contains a short form, so searching on from at + 1
            // after a replacement cannot expand the same place again.
            const char next = at + n < s.size() ? s[at + n] : '\0';
            if (std::isalnum(static_cast<unsigned char>(next)) || next == '_') continue;
            s.replace(at, n, longForm);
        }
    }
    for (size_t clone; (clone = s.rfind(" [clone")) != std::string::npos;) s.erase(clone);
    // Qualifiers stand after the closing parenthesis, and the next step looks for a parameter list
    // only when the text ends in one.
    for (const char* qualifier : {" const", " volatile", " &&", " &"})
        if (s.size() > std::strlen(qualifier) &&
            s.compare(s.size() - std::strlen(qualifier), std::string::npos, qualifier) == 0)
            s.erase(s.size() - std::strlen(qualifier));
    if (!s.empty() && s.back() == ')') {
        int depth = 0;
        // Scanning from the right finds the parenthesis that opens the last list, even with nested
        // ones: f(void (*)(int)) is cut to f. An earlier pair, as in (anonymous namespace)::f(),
        // is kept.
        for (size_t i = s.size(); i-- > 0;) {
            if (s[i] == ')') ++depth;
            if (s[i] == '(' && --depth == 0) {
                s.erase(i);
                break;
            }
        }
    }
    // A function template's name carries its return type before a top-level blank.
    int depth = 0;
    size_t split = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<' || s[i] == '(') ++depth;
        if (s[i] == '>' || s[i] == ')') --depth;
        // The last blank outside brackets wins, so int foo<A, B> splits after int and not inside
        // the argument list. The blank in operator bool belongs to the name and is passed over;
        // testing i < 8 first keeps i - 8 from wrapping below zero.
        if (s[i] == ' ' && depth == 0 && (i < 8 || s.compare(i - 8, 8, "operator") != 0)) split = i;
    }
    if (split != std::string::npos) s.erase(0, split + 1);
    // Both sides of the comparison lose their blanks, so differences such as "A, B" against "A,B"
    // do not count.
    std::string packed;
    for (char c : s)
        if (c != ' ') packed += c;
    return packed;
}

TEST(DemangleTest, AgreesWithTheRuntimeOnEveryNameOfThisProgramThatItDecodes) {
    const std::vector<ListedSymbol> symbols = ListSymbols(SelfPath());
    // An empty listing would let the loop below pass without checking a name.
    ASSERT_FALSE(symbols.empty());
    int decoded = 0;
    for (const ListedSymbol& symbol : symbols) {
        if (symbol.name.compare(0, 2, "_Z") != 0) continue;
        // Without an '@' find returns npos, and substr then keeps the whole name.
        const std::string name = symbol.name.substr(0, symbol.name.find('@'));  // no version
        char out[4096];
        if (!Debug::DebugDemangle(out, sizeof out, name.c_str())) {
            EXPECT_EQ(name, out);  // unchanged
            continue;
        }
        ++decoded;
        std::string ours;
        for (const char* p = out; *p; ++p)
            if (*p != ' ') ours += *p;
        EXPECT_EQ(ours, RuntimeNamePart(name)) << name;
    }
    // Refusing a name is allowed above, so this lower bound is what catches a demangler that
    // refuses nearly everything.
    EXPECT_GT(decoded, 100);
}

}  // namespace
