// Where "file:" pages come from: one web root, backslashes read as slashes, escapes decoded,
// and no way out of the root.
#include "web/web_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/settings.h"

namespace {

TEST(WebRoot, FileAddressesMapIntoTheRootAndNeverOutOfIt) {
    struct Case {
        const char* url;
        const char* path;  // null: refused
        const char* suffix;
    };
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
        ASSERT_EQ(mapped, c.path != nullptr) << path;
        if (!mapped) continue;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(suffix, c.suffix);
    }
}

TEST(WebRoot, PagesInsideTheRootAreShownToTheHostByTheirPathBelowIt) {
    struct Case {
        const char* uri;
        const char* shown;
    };
    const Case cases[] = {
        {"file:///web/mapview/loadmapview.htm", "file:///mapview/loadmapview.htm"},
        {"file:///web/a%20b.htm?x#y", "file:///a%20b.htm?x#y"},
        {"file:///webx/a.htm", "file:///webx/a.htm"},  // not inside the root
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"http://127.0.0.1/web/a.htm", "http://127.0.0.1/web/a.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(kivweb::HostFileUrl(c.uri, "/web"), c.shown);
    }
}

TEST(WebRoot, TheRootIsTheSettingOrTheRunRootsWebFolder) {
    setenv("KIV_WEB_ROOT", "/srv/pages/./site/", 1);
    EXPECT_EQ(kivweb::WebRoot(), "/srv/pages/site");
    unsetenv("KIV_WEB_ROOT");
    const std::string root = kivweb::WebRoot();
    EXPECT_EQ(root.front(), '/');
    const std::string tail = "/vs0/data/web";
    ASSERT_GE(root.size(), tail.size());
    EXPECT_EQ(root.substr(root.size() - tail.size()), tail);
}

}  // namespace
