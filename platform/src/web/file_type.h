// The type a file of the web root is served with: taken from its name, as a browser types a
// local file, never from its contents (an XHTML prologue in a ".html" page keeps it HTML).
#pragma once

#include <string>

namespace kivweb {

// The media type for the file name `name` by its extension (case ignored), or null when the
// extension is not one of the known ones.
const char* FileMediaType(const std::string& name);

}  // namespace kivweb
