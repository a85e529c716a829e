// The library's comic carousel gliding from row to row with every cover loaded: each frame's
// Update and Render of the reader's own screen, against replaying the draws that frame made
// straight through the graphics.
#include <cstdio>

#include "Frontend/MediaItemCarouselGadget.h"
#include "frontend_screen.h"
#include "ratio_reporter.h"

namespace {

using frontend_bench::FrontendScreen;

constexpr int kStartRow = 5;

MediaItemCarouselGadget* Carousel(FrontendScreen& screen) {
    return dynamic_cast<MediaItemCarouselGadget*>(screen.Find("browserCarousel"));
}

frontend_bench::Motion Glide() {
    frontend_bench::Motion motion;
    motion.open = [](FrontendScreen& screen) {
        screen.Open("browserCarousel", {"menuFurniture", "screenMainCarousel"});
        if (MediaItemCarouselGadget* carousel = Carousel(screen)) {
            carousel->Reset();
            carousel->OnFocusChange(kStartRow);
            carousel->GetScroll().ForceCurrentFocusValue(
                float(kStartRow - carousel->GetFocusSlot()));
        }
    };
    // Right to the next row, then back left.
    motion.kick = [](FrontendScreen& screen, int n) {
        screen.Press(n % 2 == 0 ? UiSystem::kActionCodeNavigateRight
                                : UiSystem::kActionCodeNavigateLeft);
    };
    motion.moving = [](FrontendScreen& screen) {
        MediaItemCarouselGadget* carousel = Carousel(screen);
        return carousel && carousel->GetScroll().GetVelocity() != 0.0f;
    };
    return motion;
}

}  // namespace

int main(int argc, char** argv) {
    frontend_bench::RegisterScreenBenchmark("carousel_glide", Glide());
    const int result = kiv_bench::RunWithRatios(argc, argv);
    FrontendScreen::End();
    if (frontend_bench::AllocationsFound()) {
        std::fprintf(stderr, "FAILED: a measured frame allocated from the heap\n");
        return 1;
    }
    return result;
}
