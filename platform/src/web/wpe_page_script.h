// The script the engine puts into every page: it reports the page's size, scroll position and
// field focus, and edits the focused field for the host.
#pragma once

#include <string>

namespace kivwpe {

// The isolated script world the engine's own script runs in, out of the page's reach.
extern const char kScriptWorld[];
// The name of the message handler the script posts its reports to.
extern const char kMessageHandler[];
// The script itself.
const char* PageScript();
// The message handler of the extension objects, in the page's own world.
extern const char kObjectHandler[];

// `text` (UTF-8) as a JavaScript string literal.
std::string JsString(const std::string& text);

}  // namespace kivwpe
