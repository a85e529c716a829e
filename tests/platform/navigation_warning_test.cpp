// The warnings a page navigation raises: by the addresses it goes between and what it sends.
#include "web/navigation_warning.h"

#include <gtest/gtest.h>

namespace {

using kivweb::Navigation;

// The outcome depends on the schemes of both addresses together with the flags, and each
// navigation yields one value, where 0 means no warning.
TEST(NavigationWarning, SecureSitesAndUnencryptedFormsAreWarnedOf) {
    struct Case {
        const char* what;
        // The address left, the address entered, then flags the cases switch on in turn for a
        // form, a post and a repeated send; flags left out take their defaults.
        Navigation navigation;
        int warning;
    };
    const Case cases[] = {
        {"http to http", {"http://a/x", "http://b/y"}, 0},
        {"first page", {"", "https://a/"}, 0},
        {"file to https", {"file:///w/a.htm", "https://a/"}, 0},
        {"entering", {"http://a/", "HTTPS://b/"}, navigationWarningEventType_EnteredSecureSite},
        {"leaving", {"https://a/", "http://b/"}, navigationWarningEventType_LeavingSecureSite},
        {"https to https", {"https://a/", "https://b/"}, 0},
        {"https to file", {"https://a/", "file:///w/a.htm"}, 0},
        {"form", {"http://a/", "http://a/f", true}, navigationWarningEventType_SendingInsecureForm},
        {"form from secure",
         {"https://a/", "http://a/f", true},
         navigationWarningEventType_SendingInsecureFormFromSecureSite},
        {"post",
         {"http://a/", "http://a/f", true, true},
         navigationWarningEventType_PostingInsecureData},
        {"post from secure",
         {"https://a/", "http://a/f", true, true},
         navigationWarningEventType_PostingInsecureDataFromSecureSite},
        {"secure post", {"https://a/", "https://a/f", true, true}, 0},
        {"sent again",
         {"https://a/", "https://a/f", true, true, true},
         navigationWarningEventType_PostingFromCache},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kivweb::NavigationWarning(c.navigation), c.warning);
    }
}

}  // namespace
