// The library's comic carousel gliding from row to row with every cover loaded: each frame's
// Update and Render of the reader's own screen, against replaying the draws that frame made
// straight through the graphics.
#include "Frontend/MediaItemCarouselGadget.h"
#include "frontend_screen.h"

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
    motion.kick = frontend_bench::PressRightThenLeft;
    motion.moving = [](FrontendScreen& screen) {
        MediaItemCarouselGadget* carousel = Carousel(screen);
        return carousel && carousel->GetScroll().GetVelocity() != 0.0f;
    };
    return motion;
}

}  // namespace

int main(int argc, char** argv) {
    return frontend_bench::RunScreenBenchmark(argc, argv, "carousel_glide", Glide());
}
