// StoreFeedText: the chosen feed read from the online client each frame.
#include "App/StoreFeedText.h"

#include <vector>

#include "App/NetworkXmlParser.h"
#include "Frontend/PlugText.h"

namespace {

// The socket of the Store screen's text and the locale key of a feed that could not be read.
constexpr const char* kSocket = "txtStoreFeed";
constexpr const char* kUnavailable = "store_feed_unavailable";

}  // namespace

void StoreFeedText::Choose(ServerComms::FeedType feed) {
    m_feed = feed;
    m_shown = "?";  // written again at the next update
    Update();
}

std::string StoreFeedText::TextOf(int state, const char* xml, unsigned size) {
    if (state == ServerComms::kDataNone) return "";
    std::vector<std::string> titles;
    if (state == ServerComms::kDataUnavailable ||
        !NetworkXmlParser::ParseFeedTitles(xml, size, titles))
        return kUnavailable;
    std::string text;
    for (const std::string& title : titles) text += (text.empty() ? "" : "\n") + title;
    return text;
}

void StoreFeedText::Update() {
    ServerComms* comms = ServerComms::ms_pSingleton;
    if (m_feed < 0) return;
    const auto feed = ServerComms::FeedType(m_feed);
    std::string text = kUnavailable;
    if (comms) {
        std::vector<char> xml(comms->GetFeedXml(feed, nullptr, 0));
        if (!xml.empty()) comms->GetFeedXml(feed, xml.data(), unsigned(xml.size()));
        text = TextOf(comms->GetFeedState(feed), xml.data(), unsigned(xml.size()));
    }
    if (text == m_shown) return;
    m_shown = text;
    // A blank keeps the label's layout while the feed is on its way.
    PlugText::WriteSocket(kSocket, text.empty() ? " " : text.c_str());
}
