// Where "file:" pages come from: one web root, backslashes read as slashes, escapes decoded,
// no way out of the root (by name or through a link), and files typed by their names.
#include "web/web_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "web/file_type.h"

#include "core/settings.h"

namespace {

TEST(WebRoot, FileAddressesMapIntoTheRootAndNeverOutOfIt) {
    struct Case {
        const char* url;
        const char* path;  // null: refused
        const char* suffix;
    };
    // An address that already starts with the root is not put below it again, but only if the
    // whole folder name matches: "/webx" is not "/web". Any ".." is refused, even in
    // "/a/../etc/passwd", which would stay inside. Escapes are decoded and backslashes turned
    // before that check, so "%2E%2E%5C" is caught as "../". An escaped NUL, a bad or cut-off
    // escape, a foreign host and another scheme are refused too.
    const Case cases[] = {
        {"file:///mapview\\loadmapview.htm", "/web/mapview/loadmapview.htm", ""},
        {"file:///a/b.htm?x=1#top", "/web/a/b.htm", "?x=1#top"},
        {"FILE:///./a//b%20c.htm", "/web/a/b c.htm", ""},
        {"file://localhost/a.htm", "/web/a.htm", ""},
        {"file:///web/x/page.htm", "/web/x/page.htm", ""},  // already inside the root
        {"file:///webx/page.htm", "/web/webx/page.htm", ""},
        {"file:a.htm", "/web/a.htm", ""},
        {"file:///a/../etc/passwd", nullptr, ""},
        {"file:///a\\..\\..\\etc", nullptr, ""},
        {"file:///a/%2e%2e/etc", nullptr, ""},
        {"file:///a/%2E%2E%5Cetc", nullptr, ""},
        {"file:///a%00b.htm", nullptr, ""},
        {"file:///a%zzb.htm", nullptr, ""},
        {"file:///a%2", nullptr, ""},
        {"file://elsewhere/a.htm", nullptr, ""},
        {"http://127.0.0.1/a.htm", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string path, suffix;
        const bool mapped = kivweb::MapFileUrl(c.url, "/web", &path, &suffix);
        // A wrong answer ends the test here, before a null path could be compared below.
        ASSERT_EQ(mapped, c.path != nullptr) << path;
        if (!mapped) continue;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(suffix, c.suffix);
    }
}

// The two mappings must undo each other: the address built from a path is mapped back and has to
// give the same path, with the query and fragment dropped.
TEST(WebRoot, TheEnginesAddressesOfTheRootsFilesNameThemBelowTheRoot) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* engine;
    };
    // A '#' in a file name becomes %23, or it would start the fragment and "c#d.htm" would be
    // served as "c". The slashes between folders stay as they are.
    const Case cases[] = {
        {"/web/mapview/loadmapview.htm", "", "kivweb:///mapview/loadmapview.htm"},
        {"/web/a b/c#d.htm", "?x=1#top", "kivweb:///a%20b/c%23d.htm?x=1#top"},
        {"/web", "", "kivweb:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kivweb::RootUrl(c.path, "/web", c.suffix), c.engine);
        std::string served;
        ASSERT_TRUE(kivweb::MapRootUrl(c.engine, "/web", &served));
        EXPECT_EQ(served, c.path);
    }
}

TEST(WebRoot, EngineAddressesAreServedFromInsideTheRootOnly) {
    struct Case {
        const char* url;
        const char* path;  // null: refused
    };
    // Stricter than the mapping of "file:" addresses: a path is put below the root even if it
    // starts with the root's own name, and no host is accepted, not even localhost.
    const Case cases[] = {
        {"kivweb:///a/b.htm?x#y", "/web/a/b.htm"},
        {"KIVWEB:///a%5Cb.htm", "/web/a/b.htm"},
        {"kivweb:///a\\b.htm", "/web/a/b.htm"},
        {"kivweb:///web/a.htm", "/web/web/a.htm"},  // always below the root
        {"kivweb:a.htm", "/web/a.htm"},
        {"kivweb:///a/%2e%2e/%2E%2E/etc/passwd", nullptr},
        {"kivweb:///a/..\\..\\etc", nullptr},
        {"kivweb://localhost/a.htm", nullptr},
        {"kivweb://elsewhere/a.htm", nullptr},
        {"kivweb:///a%00.htm", nullptr},
        {"file:///a.htm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string path;
        const bool mapped = kivweb::MapRootUrl(c.url, "/web", &path);
        ASSERT_EQ(mapped, c.path != nullptr) << path;
        if (mapped) {
            EXPECT_EQ(path, c.path);
        }
    }
}

TEST(WebRoot, PagesOfTheRootAreShownToTheHostAsFileAddresses) {
    struct Case {
        const char* uri;
        const char* shown;
    };
    // Only the engine's own scheme is rewritten; escapes, query and fragment pass through
    // untouched. Other addresses come back as they are, so a "file:" address is not mapped into
    // the root here.
    const Case cases[] = {
        {"kivweb:///mapview/loadmapview.htm", "file:///mapview/loadmapview.htm"},
        {"kivweb:///a%20b.htm?x#y", "file:///a%20b.htm?x#y"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"http://127.0.0.1/web/a.htm", "http://127.0.0.1/web/a.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(kivweb::HostFileUrl(c.uri), c.shown);
    }
}

// A root reached through a link of its own, with links inside it to files inside and outside.
TEST(WebRoot, FilesResolveThroughLinksAndOnlyFilesInsideTheRealRootAreServed) {
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's name over the X's, so this must be an array that can be changed
    // and not a pointer to a literal.
    char name[] = "/tmp/web_root_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path base = name;
    fs::create_directories(base / "real" / "sub");
    // The name begins with "real" on purpose: comparing paths as plain text, without the slash
    // after the root, would take this folder for part of the root.
    fs::create_directories(base / "real_other");
    std::ofstream(base / "real" / "page.html") << "inside";
    std::ofstream(base / "real" / "sub" / "deep.html") << "inside";
    std::ofstream(base / "real_other" / "secret.html") << "outside";
    std::ofstream(base / "secret.html") << "outside";
    fs::create_directory_symlink(base / "real", base / "root");
    fs::create_symlink(base / "secret.html", base / "real" / "link.html");
    // A relative target is read from the folder that holds the link, so this one leads from real/
    // to real_other/ beside it.
    fs::create_symlink("../real_other/secret.html", base / "real" / "sibling.html");
    fs::create_symlink("sub/deep.html", base / "real" / "inner.html");
    // Leads to the folder above the root, so a path can leave the root and, as in
    // "/up/real/page.html", come back into it.
    fs::create_directory_symlink(base, base / "real" / "up");
    fs::create_symlink(base / "real" / "missing.html", base / "real" / "dangling.html");
    const std::string root = (base / "root").string();
    const std::string real = (base / "real").string();
    struct Case {
        const char* below;
        const char* served;  // below the real root; null: refused
    };
    // What counts is where a path ends after its links are followed, not the way there. So
    // "/up/real/page.html" is served and "/up/secret.html" is not. A folder is refused, even the
    // root itself, as is a link whose target does not exist.
    const Case cases[] = {
        {"/page.html", "/page.html"},
        {"/sub/deep.html", "/sub/deep.html"},
        {"/inner.html", "/sub/deep.html"},
        {"/link.html", nullptr},
        {"/sibling.html", nullptr},
        {"/up/secret.html", nullptr},
        {"/up/real/page.html", "/page.html"},
        {"/dangling.html", nullptr},
        {"/missing.html", nullptr},
        {"/sub", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        std::string file;
        const bool served = kivweb::ResolveInRoot(root + c.below, root, &file);
        ASSERT_EQ(served, c.served != nullptr) << file;
        if (served) {
            // The answer names the file below the real folder, although the question went through
            // the link "root".
            EXPECT_EQ(file, real + c.served);
        }
    }
    // Removing does not follow links, so "up", which points back at this folder, is deleted as a
    // link and not walked into.
    fs::remove_all(base);
}

TEST(WebRoot, FilesAreTypedByTheirNamesAlone) {
    struct Case {
        const char* name;
        const char* type;  // null: not known by its name
    };
    // The case of the ending does not matter, and it is looked for in the last part of the path
    // alone: "/web/a.html/README" has a dot only in its folder and so has no type. None of these
    // files needs to exist.
    const Case cases[] = {
        {"/web/reference.html", "text/html"},
        {"/web/INDEX.HTM", "text/html"},
        {"/web/page.xhtml", "application/xhtml+xml"},
        {"/web/style.css", "text/css"},
        {"/web/a.b/script.js", "text/javascript"},
        {"/web/picture.svg", "image/svg+xml"},
        {"/web/font.woff2", "font/woff2"},
        {"/web/data.json", "application/json"},
        {"/web/notes.txt", "text/plain"},
        {"/web/a.html/README", nullptr},
        {"/web/archive.unknown", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* type = kivweb::FileMediaType(c.name);
        // Null is checked apart, since only a known type has a text to compare.
        if (!c.type) {
            EXPECT_EQ(type, nullptr);
        } else {
            EXPECT_STREQ(type, c.type);
        }
    }
}

TEST(WebRoot, TheRootIsTheSettingOrTheRunRootsWebFolder) {
    setenv("KIV_WEB_ROOT", "/srv/pages/./site/", 1);
    // The setting is tidied: the "." folder and the slash at the end are gone.
    EXPECT_EQ(kivweb::WebRoot(), "/srv/pages/site");
    unsetenv("KIV_WEB_ROOT");
    const std::string root = kivweb::WebRoot();
    EXPECT_EQ(root.front(), '/');
    const std::string tail = "/vs0/data/web";
    // The run root is not known here, so only the end of the path is compared. A shorter path must
    // stop the test first, or the subtraction below would wrap and substr would throw.
    ASSERT_GE(root.size(), tail.size());
    EXPECT_EQ(root.substr(root.size() - tail.size()), tail);
}

}  // namespace
