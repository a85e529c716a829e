/*
 * Picks one warning code from the schemes of two addresses and the flags of the navigation,
 * testing the cases in order of precedence.
 */
#include "web/navigation_warning.h"

#include <strings.h>

namespace kivweb {
namespace {

bool HasScheme(const std::string& address, const char* scheme) {
    const size_t n = std::string(scheme).size();
    return address.size() > n && address[n] == ':' && strncasecmp(address.c_str(), scheme, n) == 0;
}

}  // namespace

int NavigationWarning(const Navigation& n) {
    if (n.resubmitted) return navigationWarningEventType_PostingFromCache;
    const bool from_secure = HasScheme(n.from, "https");
    if (HasScheme(n.to, "http")) {
        // Tested before `form`, so a form sent by POST gets a posting code.
        if (n.post)
            return from_secure ? navigationWarningEventType_PostingInsecureDataFromSecureSite
                               : navigationWarningEventType_PostingInsecureData;
        if (n.form)
            return from_secure ? navigationWarningEventType_SendingInsecureFormFromSecureSite
                               : navigationWarningEventType_SendingInsecureForm;
        return from_secure ? navigationWarningEventType_LeavingSecureSite : 0;
    }
    if (HasScheme(n.to, "https") && HasScheme(n.from, "http"))
        return navigationWarningEventType_EnteredSecureSite;
    return 0;
}

}  // namespace kivweb
