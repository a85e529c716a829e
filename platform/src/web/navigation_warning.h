// The warning a page navigation raises before it goes ahead, by the addresses it goes between
// and what it sends: entering or leaving a secure site, form data sent or posted without
// encryption, a post sent again from the history.
#pragma once

#include <kiv/wbc.h>

#include <string>

namespace kivweb {

struct Navigation {
    std::string from;  // the page shown now ("" for none)
    std::string to;
    bool form = false;         // a form submission
    bool post = false;         // sends its data as a POST
    bool resubmitted = false;  // a form sent again (back, forward or reload)
};

// The warning, or 0 when the navigation raises none.
int NavigationWarning(const Navigation& navigation);

}  // namespace kivweb
