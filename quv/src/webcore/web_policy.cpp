// The web views' program-wide settings.
#include "webcore/web_policy.h"

namespace quv::webpolicy {
namespace {

struct Settings {
    bool downloads = false;
    quv::string action_url;
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

void SetDownloadsPermitted(bool permit) {
    settings().downloads = permit;
}
bool DownloadsPermitted() {
    return settings().downloads;
}
void SetActionButtonUrl(const quv::string& url) {
    settings().action_url = url;
}
const quv::string& ActionButtonUrl() {
    return settings().action_url;
}

}  // namespace quv::webpolicy
