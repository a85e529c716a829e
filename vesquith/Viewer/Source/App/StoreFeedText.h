// The text under the Store screen's carousel: the titles of the store feed its menu item chose
// ("Best sellers" the top sellers, "Featured" what is new), one a line, or, when the feed could
// not be read, a message that says so instead of an empty screen.
#pragma once

#include <string>

#include "App/ServerComms.h"

class StoreFeedText {
public:
    void Choose(ServerComms::FeedType feed);
    // Rewrites the screen's text when the chosen feed's data changed.
    void Update();
    // The text of a feed in a data state (ServerComms::DataState) with its XML text: the item
    // titles, the unavailable message's locale key, or "" while it is being fetched.
    static std::string TextOf(int state, const char* xml, unsigned size);

private:
    int m_feed = -1;  // none chosen yet
    std::string m_shown;
};
