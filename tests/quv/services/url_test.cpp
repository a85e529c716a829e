// URLs: the parser's parts, the cut sections, building back and copies.
#include "misc/url/url.h"

#include <gtest/gtest.h>

namespace {

// Checks how quv::Url splits a text into parts, cuts off the sections behind the path and joins
// everything again. The sections keep their leading mark, as in ";x", "?q" and "#f", while user,
// password and host come without separators. A missing port is filled in from the scheme, 80 for
// http and 443 for https, and is 0 for the unknown scheme.
TEST(Url, PartsAndSections) {
    struct Case {
        const char* text;
        const char *scheme, *user, *password, *host;
        int port;
        const char *path, *paramater, *query, *anchor;
    } cases[] = {
        {"http://user:pw@example.com:8080/dir/p;x=1?q=2#frag", "http", "user", "pw", "example.com",
         8080, "/dir/p", ";x=1", "?q=2", "#frag"},
        {"scheme://host/p;x?q#f", "scheme", "", "", "host", 0, "/p", ";x", "?q", "#f"},
        {"http://host/plain", "http", "", "", "host", 80, "/plain", "", "", ""},
        // A "?" after the "#" still starts the query.
        {"http://host/p#f?g", "http", "", "", "host", 80, "/p", "", "?g", "#f"},
        {"https://host", "https", "", "", "host", 443, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        quv::Url url{quv::string(c.text)};
        EXPECT_TRUE(url.IsParsed());
        EXPECT_EQ(url.GetSchemeString(), c.scheme);
        EXPECT_EQ(url.GetUserString(), c.user);
        EXPECT_EQ(url.GetPasswordString(), c.password);
        EXPECT_EQ(url.GetHostString(), c.host);
        EXPECT_EQ(url.GetPort(), c.port);
        EXPECT_EQ(url.GetPathString(), c.path);
        EXPECT_EQ(url.GetRelativePathString(), c.path);
        EXPECT_EQ(url.GetParamaterString(), c.paramater);
        EXPECT_EQ(url.GetQueryString(), c.query);
        EXPECT_EQ(url.GetAnchorString(), c.anchor);
    }
}

TEST(Url, WideTextAndBuiltUrls) {
    // The host holds one non-ASCII character, U+00E9, which the narrow getters must return as the
    // two UTF-8 bytes C3 A9.
    quv::Url url{quv::wstring(u"http://u:p@h\u00e9:81/x?y#z")};
    EXPECT_EQ(url.GetHostWString(), u"h\u00e9");
    EXPECT_EQ(url.GetQueryWString(), u"?y");
    EXPECT_EQ(url.GetUrlString(), "http://u:p@h\xc3\xa9:81/x?y#z");
    EXPECT_EQ(url.GetStandardizedUrlWString(), u"http://u:p@h\u00e9:81/x?y#z");
    // Only the scheme and host make the base.
    EXPECT_EQ(url.GetBaseUrlString(), "http://h\xc3\xa9");

    quv::Url empty;
    EXPECT_EQ(empty.GetUrlString(), "");
    EXPECT_EQ(empty.GetUrlWString(), u"");
}

TEST(Url, ReassigningAnUnparsableTextKeepsTheSections) {
    quv::Url url{quv::string("http://h/p;a?b#c")};
    url = quv::string("not a url");
    EXPECT_FALSE(url.IsParsed());
    EXPECT_EQ(url.GetHostString(), "");
    EXPECT_EQ(url.GetPort(), 0);
    // Host and port are cleared by the failed parse, but the three sections still come from the
    // first text. Callers must therefore check IsParsed before using them.
    EXPECT_EQ(url.GetParamaterString(), ";a");
    EXPECT_EQ(url.GetQueryString(), "?b");
    EXPECT_EQ(url.GetAnchorString(), "#c");
    url = quv::string("http://other/x");
    EXPECT_EQ(url.GetHostString(), "other");
}

TEST(Url, CopiesAreIndependent) {
    quv::Url source{quv::string("http://h:90/p?q")};
    {
        // The inner block destroys both copies before the source is read again, so storage shared
        // between them would show up as a damaged source.
        quv::Url copy(source);
        EXPECT_EQ(copy.GetHostString(), "h");
        quv::Url assigned;
        assigned = copy;
        EXPECT_EQ(assigned.GetUrlString(), "http://h:90/p?q");
    }
    EXPECT_EQ(source.GetHostString(), "h");
    EXPECT_EQ(source.GetUrlString(), "http://h:90/p?q");
}

}  // namespace
