// Where the engine reads "file:///" pages: one folder, the web root, and nothing outside it.
#pragma once

#include <string>

namespace kivweb {

// The web root: KIV_WEB_ROOT, else the run root's "vs0/data/web", as an absolute path.
std::string WebRoot();

// The path below `root` that a "file:" address names, or false when it is not a "file:"
// address or leaves the root. The address's path is read with '\' as '/', percent escapes
// decoded, and any ".." segment refused; a path already inside `root` is kept, any other is
// taken as relative to `root`. `suffix` receives the query and fragment, unchanged.
bool MapFileUrl(const std::string& url, const std::string& root, std::string* path,
                std::string* suffix);

// The address a page inside `root` is known by to the host ("file:///" and its path below the
// root), or `uri` itself for any other address.
std::string HostFileUrl(const std::string& uri, const std::string& root);

}  // namespace kivweb
