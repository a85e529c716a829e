// Where the engine reads "file:///" pages: one folder, the web root, and nothing outside it.
// The engine knows the root's pages by addresses of a scheme of their own ("kivweb:///a/b.htm"
// for the host's "file:///a/b.htm"), served only from inside the root.
#pragma once

#include <string>

namespace kivweb {

// The scheme of the web root's pages in the engine.
inline constexpr const char kRootScheme[] = "kivweb";

// The web root: KIV_WEB_ROOT, else the run root's "vs0/data/web", as an absolute path.
std::string WebRoot();

// The path below `root` that a "file:" address names, or false when it is not a "file:"
// address or leaves the root. The address's path is read with '\' as '/', percent escapes
// decoded, and any ".." segment refused; a path already inside `root` is kept, any other is
// taken as relative to `root`. `suffix` receives the query and fragment, unchanged.
bool MapFileUrl(const std::string& url, const std::string& root, std::string* path,
                std::string* suffix);

// The path below `root` that an engine address of the root's scheme names, read as
// MapFileUrl reads a path, or false for any other address.
bool MapRootUrl(const std::string& url, const std::string& root, std::string* path);

// The engine's address of `path` (inside `root`) with `suffix` after it.
std::string RootUrl(const std::string& path, const std::string& root, const std::string& suffix);

// The file `path` (below `root`) really is, symbolic links resolved, or false when that file
// is not a regular file inside the root's own real folder.
bool ResolveInRoot(const std::string& path, const std::string& root, std::string* real);

// The address a page of the root is known by to the host ("file:///" and its path below the
// root), or `uri` itself for any other address.
std::string HostFileUrl(const std::string& uri);

}  // namespace kivweb
