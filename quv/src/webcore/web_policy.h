// What the web views may do on a page's behalf: settings of the program, each with a safe
// default (downloads refused, no address behind the action button).
#pragma once

#include "common/string_types.h"

namespace quv::webpolicy {

// Whether a page may download files (every MIME type at once); false by default.
void SetDownloadsPermitted(bool permit);
bool DownloadsPermitted();

// The address the web view's action button loads; empty by default (the button does nothing).
void SetActionButtonUrl(const quv::string& url);
const quv::string& ActionButtonUrl();

}  // namespace quv::webpolicy
