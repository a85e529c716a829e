// Readable names of mangled symbols: the Itanium C++ ABI's name part and two compact schemes.
#pragma once

namespace Debug {

// 0 copy only, 1 Itanium ABI only, 2 BRAX only, 3 QUELL only, anything else: by the name.
extern int g_debugDemangleFormat;

struct DebugSubstitution {
    const char* text;
    unsigned length;
};

// Writes at most `size` characters as strncpy does (no terminator when the text fills size);
// true when a scheme decoded the name. `out` may be the name's own buffer.
bool DebugDemangle(char* out, unsigned size, char const* name);
bool DebugDemangleGNU(char* out, unsigned size, char const* name);
bool DebugDemangleBRAX(char* out, unsigned size, char const* name);
bool DebugDemangleQUELL(char* out, unsigned size, char const* name);
// One parameter type of the Itanium ABI, appended to out at `position`; false when undecodable.
bool DebugDemangleArgGNU(char* out, unsigned size, unsigned& position, char const*& name,
                         DebugSubstitution* table, int& count);
// Adds {text, length} unless present; the new count, or 0 when it was there already.
int AddSubstitutionCheck(const char* text, unsigned length, DebugSubstitution* table, int& count);
// Shortens a qualified name by its last "::" level, moving end back.
void LopNamespace(char* start, char*& end);

}  // namespace Debug
