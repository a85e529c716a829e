// Escaping of user texts on their way into a map page call: each layer the text passes
// through (a JSON string, then a script string between apostrophes, then a "javascript:"
// address) gets its own escapes, so that the page receives the text unchanged. Texts made of
// plain characters come out byte for byte as they went in.
#pragma once

#include <string>
#include <string_view>

namespace Map::core {

// For a JSON string inside the page's entity-encoded parameter text: `"` and `&` (so that no
// entity can form) as \u0022 and \u0026, `\` as `\\`, control characters as \u00XX.
std::string EscapeJsonText(std::string_view text);
// For a script string between apostrophes: `\` and `'` behind a backslash, control
// characters as \xXX, U+2028 and U+2029 as \u2028 and \u2029.
std::string EscapeScriptText(std::string_view text);
// For a "javascript:" address, which the browser percent-decodes: `%` as %25.
std::string EscapeUrlText(std::string_view text);

// A user text placed inside the parameter text (all three layers).
std::string EscapeParamText(std::string_view text);
// A user text placed directly between apostrophes of a call (script and address layers).
std::string EscapeCallText(std::string_view text);

}  // namespace Map::core
