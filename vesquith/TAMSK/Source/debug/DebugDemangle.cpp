// The demanglers work in stack buffers and never read past the name's terminator nor write
// past the caller's size.
#include "debug/DebugDemangle.h"

#include <cstring>

namespace Debug {

int g_debugDemangleFormat = 4;

namespace {

constexpr unsigned kGnuBufferSize = 2048;
constexpr int kMaxSubstitutions = 64;

struct TypeName {
    char code;
    const char* name;
};
const TypeName s_typeNamesBRAX[] = {
    {'a', "signed char"}, {'b', "bool"},
    {'c', "char"},        {'d', "double"},
    {'e', "long double"}, {'f', "float"},
    {'g', "__float128"},  {'h', "unsigned char"},
    {'i', "int"},         {'j', "unsigned int"},
    {'l', "long"},        {'m', "unsigned long"},
    {'n', "__int128"},    {'o', "unsigned __int128"},
    {'r', "restrict "},   {'R', "&"},
    {'s', "short"},       {'t', "unsigned short"},
    {'u', "vendor type"}, {'v', "void"},
    {'w', "wchar_t"},     {'x', "long long"},
    {'X', "expression "}, {'y', "unsigned long long"},
    {'H', "complex"},     {0, nullptr},
};

struct SpecialFunction {
    const char* code;
    const char* text;  // null for constructor and destructor
};
const SpecialFunction s_debugSpecialFunctionTable[] = {
    {"ct", nullptr},
    {"dt", nullptr},
    {"as", "operator="},
    {"eq", "operator=="},
    {"ne", "operator!="},
    {"gt", "operator>"},
    {"ge", "operator>="},
    {"lt", "operator<"},
    {"le", "operator<="},
    {"ls", "operator<<"},
    {"rs", "operator>>"},
    {"nw", "operator new"},
    {"nwa", "operator new[]"},
    {"dl", "operator delete"},
    {"dla", "operator delete[]"},
    {"opb", "operator bool"},
    {"opc", "operator char"},
    {"opd", "operator double"},
    {"opD", "operator long double"},
    {"opf", "operator float"},
    {"opi", "operator int"},
    {"opl", "operator long"},
    {"opL", "operator long long"},
    {"ops", "operator short"},
    {"opUc", "operator unsigned char"},
    {"opUi", "operator unsigned int"},
    {"opUl", "operator unsigned long"},
    {"opUs", "operator unsigned short"},
    {"opSc", "operator signed char"},
    {"opSi", "operator signed int"},
    {"opSl", "operator signed long"},
    {"opSs", "operator signed short"},
    {nullptr, nullptr},
};

struct OperatorName {
    char code[3];
    const char* text;
};
const OperatorName kOperators[] = {
    {"aN", "operator&="},
    {"aS", "operator="},
    {"aa", "operator&&"},
    {"ad", "operator&"},
    {"an", "operator&"},
    {"cl", "operator()"},
    {"cm", "operator,"},
    {"co", "operator~"},
    {"dV", "operator/="},
    {"da", "operator delete[]"},
    {"de", "operator*"},
    {"dl", "operator delete"},
    {"dv", "operator/"},
    {"eO", "operator^="},
    {"eo", "operator^"},
    {"eq", "operator=="},
    {"ge", "operator>="},
    {"gt", "operator>"},
    {"ix", "operator[]"},
    {"lS", "operator<<="},
    {"le", "operator<="},
    {"ls", "operator<<"},
    {"lt", "operator<"},
    {"mI", "operator-="},
    {"mL", "operator*="},
    {"mi", "operator-"},
    {"ml", "operator*"},
    {"mm", "operator--"},
    {"na", "operator new[]"},
    {"ne", "operator!="},
    {"ng", "operator-"},
    {"nt", "operator!"},
    {"nw", "operator new"},
    {"oR", "operator|="},
    {"oo", "operator||"},
    {"or", "operator|"},
    {"pL", "operator+="},
    {"pl", "operator+"},
    {"ps", "operator+"},
    {"pm", "operator->"},
    {"pt", "operator->"},
    {"pp", "operator++"},
    {"qu", "operator?"},
    {"rM", "operator%="},
    {"rS", "operator>>="},
    {"rm", "operator%"},
    {"rs", "operator>>"},
    {"st", "operator sizeof(t)"},
    {"sz", "operator sizeof(exp)"},
};

const char* BuiltinType(char code) {
    for (const TypeName* row = s_typeNamesBRAX; row->code; ++row)
        if (row->code == code) return row->name;
    return nullptr;
}

// A bounded text under construction.
struct Output {
    char* text;
    unsigned size;
    unsigned length = 0;
    bool overflow = false;
    void Put(const char* s, unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            if (length + 1 >= size) {
                overflow = true;
                return;
            }
            text[length++] = s[i];
        }
        text[length] = '\0';
    }
    void Put(const char* s) { Put(s, unsigned(std::strlen(s))); }
};

// Copies as strncpy does, from a local result (out may alias the name).
void Deliver(char* out, unsigned size, const char* text) {
    const size_t length = std::strlen(text);
    for (unsigned i = 0; i < size; ++i) out[i] = i < length ? text[i] : '\0';
}

bool Unchanged(char* out, unsigned size, const char* name) {
    char local[kGnuBufferSize * 4];
    const char* from = name[0] == '.' ? name + 1 : name;
    std::strncpy(local, from, sizeof local - 1);
    local[sizeof local - 1] = '\0';
    Deliver(out, size, local);
    return false;
}

// ---- Itanium ABI ---------------------------------------------------------------------------

struct Gnu {
    const char* p;
    Output out;
    DebugSubstitution subs[kMaxSubstitutions];
    int count = 0;
    char qualifiers[32] = {};
    unsigned classStart = 0, classLength = 0;  // the current class name inside the output
};

void AddCandidate(Gnu& g, unsigned from) {
    if (g.out.length > from)
        AddSubstitutionCheck(g.out.text + from, g.out.length - from, g.subs, g.count);
}

bool Item(Gnu& g, unsigned nameStart);
bool TemplateArgs(Gnu& g, unsigned nameStart);

// A name as it stands alone (at the top or as a template argument): a name directly in std,
// or an item, with its template arguments.
bool NameWithArgs(Gnu& g, unsigned nameStart) {
    if (g.p[0] == 'S' && g.p[1] == 't') {
        g.p += 2;
        g.out.Put("std::");
    }
    if (!Item(g, nameStart)) return false;
    return *g.p != 'I' || TemplateArgs(g, nameStart);
}

bool TemplateArgs(Gnu& g, unsigned nameStart) {
    ++g.p;  // 'I'
    g.out.Put("<");
    // The class before the arguments stays the class of a following constructor.
    const unsigned classStart = g.classStart, classLength = g.classLength;
    for (bool first = true; *g.p != 'E'; first = false) {
        // Builtin types and other arguments that need a type decoder are not decoded.
        if (!*g.p || (*g.p >= 'a' && *g.p <= 'z')) return false;
        if (!first) g.out.Put(",");
        if (!NameWithArgs(g, g.out.length)) return false;
    }
    ++g.p;
    g.classStart = classStart;
    g.classLength = classLength;
    g.out.Put(">");
    AddCandidate(g, nameStart);
    return true;
}

bool SourceName(Gnu& g, unsigned nameStart) {
    unsigned n = 0;
    while (*g.p >= '0' && *g.p <= '9') {
        n = n * 10 + unsigned(*g.p++ - '0');
        if (n > 4096) return false;
    }
    for (unsigned i = 0; i < n; ++i)
        if (!g.p[i]) return false;
    const unsigned start = g.out.length;
    if (n >= 10 && std::strncmp(g.p, "_GLOBAL__N", 10) == 0)
        g.out.Put("(anonymous namespace)");
    else
        g.out.Put(g.p, n);
    g.p += n;
    g.classStart = start;
    g.classLength = g.out.length - start;
    AddCandidate(g, nameStart);
    return true;
}

bool Substitution(Gnu& g) {
    static const struct {
        char code;
        const char* text;
    } kSpecial[] = {
        {'t', "std"},
        {'a', "std::allocator"},
        {'b', "std::basic_string"},
        {'s', "std::basic_string<char,std::char_traits<char>,std::allocator<char>>"},
        {'i', "std::basic_istream<char,std::char_traits<char>>"},
        {'o', "std::basic_ostream<char,std::char_traits<char>>"},
        {'d', "std::basic_iostream<char,std::char_traits<char>>"},
    };
    const char c = g.p[1];
    for (const auto& row : kSpecial)
        if (c == row.code) {
            g.p += 2;
            g.out.Put(row.text);
            return true;
        }
    int index;
    if (c == '_') {
        index = 0;
        g.p += 2;
    } else if (((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) && g.p[2] == '_') {
        index = (c <= '9' ? c - '0' : c - 'A' + 10) + 1;
        g.p += 3;
    } else {
        return false;
    }
    if (index >= g.count) return false;
    const unsigned start = g.out.length;
    g.out.Put(g.subs[index].text, g.subs[index].length);
    // A repeated class name is the class of a following constructor.
    g.classStart = start;
    g.classLength = g.out.length - start;
    const char* last = nullptr;
    for (unsigned i = start; i + 1 < g.out.length; ++i)
        if (g.out.text[i] == ':' && g.out.text[i + 1] == ':') last = g.out.text + i + 2;
    if (last) {
        g.classStart = unsigned(last - g.out.text);
        g.classLength = g.out.length - g.classStart;
    }
    return true;
}

bool Operator(Gnu& g) {
    const char a = g.p[0], b = g.p[1];
    if (a == 'c' && b == 'v') {
        // Only a builtin target type can be named without decoding a whole type.
        const char t = g.p[2];
        const char* type =
            (t >= 'a' && t <= 'z' && t != 'r' && t != 'u') ? BuiltinType(t) : nullptr;
        if (!type || std::strlen(type) > 54) return false;
        g.out.Put("operator ");
        g.out.Put(type);
        g.p += 3;
        return true;
    }
    if (a == 'v' && b >= '0' && b <= '9') {
        g.out.Put("operator vender");
        g.p += 2;
        return true;
    }
    for (const OperatorName& op : kOperators)
        if (op.code[0] == a && op.code[1] == b) {
            g.out.Put(op.text);
            g.p += 2;
            return true;
        }
    return false;
}

bool Item(Gnu& g, unsigned nameStart) {
    const char c = *g.p;
    if (c >= '0' && c <= '9') return SourceName(g, nameStart);
    if (c == 'N') {
        ++g.p;
        const unsigned start = g.out.length;
        for (bool first = true; *g.p != 'E';) {
            if (!*g.p) return false;
            if (*g.p == 'K') {
                std::strncat(g.qualifiers, " const",
                             sizeof g.qualifiers - std::strlen(g.qualifiers) - 1);
                ++g.p;
                continue;
            }
            if (*g.p == 'I') {
                if (first || !TemplateArgs(g, start)) return false;
                continue;
            }
            if (!first) g.out.Put("::");
            if (!Item(g, start)) return false;
            first = false;
        }
        ++g.p;
        AddCandidate(g, start);
        return true;
    }
    if (c == 'I') return TemplateArgs(g, nameStart);
    if ((c == 'C' || c == 'D') && g.p[1] >= '0' && g.p[1] <= '9') {
        if (g.classLength == 0) return false;
        char name[kGnuBufferSize];
        std::memcpy(name, g.out.text + g.classStart, g.classLength);
        name[g.classLength] = '\0';
        if (c == 'D') g.out.Put("~");
        g.out.Put(name);
        g.p += 2;
        AddCandidate(g, nameStart);
        return true;
    }
    if (c == 'K') {
        std::strncat(g.qualifiers, " const", sizeof g.qualifiers - std::strlen(g.qualifiers) - 1);
        ++g.p;
        return Item(g, nameStart);
    }
    if (c == 'S') return Substitution(g);
    if (c >= 'a' && c <= 'z') return Operator(g);
    return false;
}

// ---- BRAX ----------------------------------------------------------------------------------

int BraxLength(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    return 0;
}

// A length letter and that many characters; false when the name ends first.
bool BraxField(const char*& p, const char*& text, int& length) {
    if (!*p) return false;
    length = BraxLength(*p++);
    for (int i = 0; i < length; ++i)
        if (!p[i]) return false;
    text = p;
    p += length;
    return true;
}

const SpecialFunction* BraxSpecial(const char* p) {
    for (const SpecialFunction* row = s_debugSpecialFunctionTable; row->code; ++row)
        if (std::strncmp(p, row->code, std::strlen(row->code)) == 0) return row;
    return nullptr;
}

}  // namespace

int AddSubstitutionCheck(const char* text, unsigned length, DebugSubstitution* table, int& count) {
    for (int i = 0; i < count; ++i)
        if (table[i].length == length && std::memcmp(table[i].text, text, length) == 0) return 0;
    if (count >= kMaxSubstitutions) return 0;
    table[count++] = {text, length};
    return count;
}

bool DebugDemangleGNU(char* out, unsigned size, char const* name) {
    if (name[0] == '.') ++name;
    if (name[0] != '_' || name[1] != 'Z') return Unchanged(out, size, name);
    char buffer[kGnuBufferSize];
    Gnu g{name + 2, Output{buffer, sizeof buffer}, {}};
    buffer[0] = '\0';
    const bool ok = NameWithArgs(g, 0);
    if (!ok || g.out.overflow || g.out.length == 0) return Unchanged(out, size, name);
    Deliver(out, size, buffer);
    return true;
}

bool DebugDemangleArgGNU(char* out, unsigned size, unsigned& position, char const*& name,
                         DebugSubstitution* table, int& count) {
    Output o{out, size, position};
    char suffix[32] = {};
    for (;; ++name) {
        const char c = *name;
        const char* prefix = c == 'K'   ? "const "
                             : c == 'V' ? "volatile "
                             : c == 'r' ? "restrict "
                             : c == 'X' ? "expression "
                             : c == 'Y' ? "extern \"C\" "
                             : c == 'Z' ? "local "
                                        : nullptr;
        if (prefix) {
            o.Put(prefix);
            continue;
        }
        const char* post = c == 'P'   ? "*"
                           : c == 'R' ? "&"
                           : c == 'M' ? "(*)()"
                           : c == 'U' ? "vendor qualifier"
                                      : nullptr;
        if (!post) break;
        std::strncat(suffix, post, sizeof suffix - std::strlen(suffix) - 1);
    }
    const unsigned typeStart = o.length;
    const char c = *name;
    if (c == 'z') {
        o.Put("...");
        ++name;
    } else if (c >= 'a' && c <= 'z' && BuiltinType(c)) {
        o.Put(BuiltinType(c));
        ++name;
    } else if ((c >= '0' && c <= '9') || c == 'N' || c == 'S') {
        char local[kGnuBufferSize];
        Gnu g{name, Output{local, sizeof local}, {}};
        local[0] = '\0';
        for (int i = 0; i < count; ++i) g.subs[i] = table[i];
        g.count = count;
        if (!Item(g, 0)) return false;
        name = g.p;
        o.Put(local, g.out.length);
    } else {
        return false;
    }
    o.Put(suffix);
    AddSubstitutionCheck(out + typeStart, o.length - typeStart, table, count);
    position = o.length;
    return !o.overflow;
}

bool DebugDemangleBRAX(char* out, unsigned size, char const* name) {
    if (std::strncmp(name, "__0", 3) != 0) return Unchanged(out, size, name);
    const char* p = name + 3;
    char kind = 0;
    if (*p == 'F' || *p == 'd' || *p == 'f' || *p == 'o' || *p == 'O') kind = *p++;
    struct Piece {
        const char* text;
        int length;
    };
    Piece spaces[64];
    int spaceCount = 0;
    while (*p == '5' && spaceCount < 64) {
        ++p;
        Piece& piece = spaces[spaceCount++];
        if (!BraxField(p, piece.text, piece.length)) return Unchanged(out, size, name);
    }
    char tail[4096];
    Output t{tail, sizeof tail};
    tail[0] = '\0';
    const char* text;
    int length;
    auto special = [&](const char* classText, int classLength) {
        const SpecialFunction* row = BraxSpecial(p);
        if (!row) {
            for (int i = 0; i < 2 && p[i]; ++i) t.Put(p + i, 1);
        } else if (row->text) {
            t.Put(row->text);
        } else {
            if (row->code[0] == 'd') t.Put("~");
            t.Put(classText, unsigned(classLength));
        }
    };
    switch (kind) {
        case 'F':
            if (!BraxField(p, text, length)) return Unchanged(out, size, name);
            t.Put(text, unsigned(length));
            break;
        case 'd':
        case 'f': {
            if (!BraxField(p, text, length)) return Unchanged(out, size, name);
            t.Put(text, unsigned(length));
            t.Put("::");
            if (!BraxField(p, text, length)) return Unchanged(out, size, name);
            t.Put(text, unsigned(length));
            break;
        }
        case 'o':
            if (!BraxField(p, text, length)) return Unchanged(out, size, name);
            t.Put(text, unsigned(length));
            t.Put("::");
            special(text, length);
            break;
        case 'O':
            special("", 0);
            break;
        default:
            break;
    }
    // Leading namespace levels are dropped until the rest fits.
    const unsigned limit = size < 4096 ? size : 4096;
    int firstSpace = 0;
    auto total = [&]() {
        unsigned n = t.length;
        for (int i = firstSpace; i < spaceCount; ++i) n += unsigned(spaces[i].length) + 2;
        return n;
    };
    while (firstSpace < spaceCount && total() > limit) ++firstSpace;
    char result[8192];
    Output r{result, sizeof result};
    result[0] = '\0';
    for (int i = firstSpace; i < spaceCount; ++i) {
        r.Put(spaces[i].text, unsigned(spaces[i].length));
        r.Put("::");
    }
    r.Put(tail, t.length);
    if (r.length > limit) result[limit] = '\0';
    Deliver(out, size, result);
    return true;
}

bool DebugDemangleQUELL(char* out, unsigned size, char const* name) {
    // The name runs to the first separator: two underscores before F, C, a digit, Q and a
    // digit, or '$'.
    const char* separator = nullptr;
    for (const char* p = name; *p; ++p) {
        if (p[0] != '_' || p[1] != '_') continue;
        const char c = p[2];
        if (c == 'F' || c == 'C' || (c >= '0' && c <= '9') || c == '$' ||
            (c == 'Q' && p[3] >= '0' && p[3] <= '9')) {
            separator = p;
            break;
        }
        return Unchanged(out, size, name);
    }
    if (!separator || separator == name) return Unchanged(out, size, name);
    char qualifiers[1024];
    Output q{qualifiers, sizeof qualifiers};
    qualifiers[0] = '\0';
    const char* p = separator + 2;
    const char* functionName = name;
    unsigned functionLength = unsigned(separator - name);
    bool destructor = false;
    if (*p == '$' && p[1] == '_') {  // a destructor mark before the qualifiers
        destructor = true;
        p += 2;
    }
    auto decimal = [&p]() {
        unsigned n = 0;
        while (*p >= '0' && *p <= '9') n = n * 10 + unsigned(*p++ - '0');
        return n;
    };
    auto component = [&](unsigned n, const char*& text) {
        for (unsigned i = 0; i < n; ++i)
            if (!p[i]) return false;
        text = p;
        p += n;
        return true;
    };
    const char* lastClass = nullptr;
    unsigned lastLength = 0;
    if (*p == 'C') ++p;
    if (*p == 'F') {
        // Only the parameter list follows.
    } else if (*p >= '0' && *p <= '9') {
        const unsigned n = decimal();
        const char* text;
        if (!component(n, text)) return Unchanged(out, size, name);
        q.Put(text, n);
        q.Put("::");
        lastClass = text, lastLength = n;
        if (*p == '$') {
            functionName = ++p;
            functionLength = unsigned(std::strlen(p) < 256 ? std::strlen(p) : 256);
        }
    } else if (*p == 'Q' && p[1] >= '0' && p[1] <= '9') {
        int k = p[1] - '0';
        p += 2;
        if (*p == '_') ++p;
        for (; k > 0; --k) {
            const bool isTemplate = *p == 't';
            if (isTemplate) ++p;
            const unsigned n = decimal();
            const char* text;
            if (n == 0 || !component(n, text)) return Unchanged(out, size, name);
            q.Put(text, n);
            if (isTemplate) q.Put("<>");
            q.Put("::");
            lastClass = text, lastLength = n;
        }
    } else {
        return Unchanged(out, size, name);
    }
    char result[2048];
    Output r{result, sizeof result};
    result[0] = '\0';
    r.Put(qualifiers, q.length);
    if (destructor && lastClass) {
        r.Put("~");
        r.Put(lastClass, lastLength);
    } else {
        r.Put(functionName, functionLength);
    }
    Deliver(out, size, result);
    return true;
}

bool DebugDemangle(char* out, unsigned size, char const* name) {
    switch (g_debugDemangleFormat) {
        case 0:
            return Unchanged(out, size, name);
        case 1:
            return DebugDemangleGNU(out, size, name);
        case 2:
            return DebugDemangleBRAX(out, size, name);
        case 3:
            return DebugDemangleQUELL(out, size, name);
        default:
            break;
    }
    if (std::strncmp(name, "__0", 3) == 0) return DebugDemangleBRAX(out, size, name);
    if (std::strncmp(name, "_Z", 2) == 0 || std::strncmp(name, "._Z", 3) == 0)
        return DebugDemangleGNU(out, size, name);
    if (name[0] == '.') return Unchanged(out, size, name);
    return DebugDemangleQUELL(out, size, name);
}

void LopNamespace(char* start, char*& end) {
    for (char* p = end - 1; p > start; --p)
        if (p[0] == ':' && p[-1] == ':') {
            end = p - 1;
            *end = '\0';
            return;
        }
}

}  // namespace Debug
