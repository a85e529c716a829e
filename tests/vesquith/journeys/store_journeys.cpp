// Journeys of the Store screens: "Best sellers" and "Featured" show the store's two feeds from
// the run root's online files, and say so when a feed cannot be read.
#include <filesystem>

#include "reader_journey.h"

using namespace kivtest;

namespace {

const std::vector<std::string> kSamples = {"ltr.lodex", "rtl.lodex", "panels.lodex"};

// The top menu's "Best sellers" (one down) or "Featured" (two downs), chosen and left again.
std::vector<JourneyStep> OpenStoreItem(int downs, const std::string& golden) {
    std::vector<JourneyStep> steps = FirstStart();
    for (int i = 0; i < downs; ++i) steps.push_back(Press("down"));
    return Concat({steps,
                   {Press("cross"), See(golden, 90), Press("circle"),
                    See(downs == 1 ? "top_menu_best_sellers.png" : "top_menu_featured.png", 60,
                        {kRecentlyAddedCovers})}});
}

void RemoveOnlineFile(const JourneyRunRoot& root, const char* name) {
    std::filesystem::remove(root / "host0" / "network" / name);
}

std::vector<ReaderJourney> StoreJourneys() {
    return {
        {"BestSellersShowTheTopSellers", kSamples, {OpenStoreItem(1, "store_best_sellers.png")}},
        {"FeaturedShowsWhatIsNew", kSamples, {OpenStoreItem(2, "store_featured.png")}},
        {"AMissingFeedIsSaidSo",
         kSamples,
         {OpenStoreItem(1, "store_feed_unavailable.png")},
         {},
         {},
         [](const JourneyRunRoot& root) { RemoveOnlineFile(root, "topsellers.xml"); }},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Store, ReaderJourneyTest, ::testing::ValuesIn(StoreJourneys()),
                         JourneyName);
