// The bookmarks screen sliding from one bookmarked comic to the next and back: each frame's
// Update and Render of the reader's own screen, against replaying the draws that frame made
// straight through the graphics.
#include <cstdio>

#include "Frontend/BookmarkSelectorGadget.h"
#include "frontend_screen.h"
#include "ratio_reporter.h"

namespace {

using frontend_bench::FrontendScreen;

BookmarkSelectorGadget* Selector(FrontendScreen& screen) {
    return dynamic_cast<BookmarkSelectorGadget*>(screen.Find("bmselector"));
}

frontend_bench::Motion Slide() {
    frontend_bench::Motion motion;
    motion.open = [](FrontendScreen& screen) {
        screen.Open("bmselector", {"menuFurniture", "screenBookmarks"});
        BookmarkSelectorGadget* selector = Selector(screen);
        if (!selector) return;
        selector->HandoffEvent(selector, UiSystem::kPostFocus);
        // The covers slide out as the screen opens; presses wait for that.
        for (int i = 0; i < 240 && selector->IsAnimActiveInRenderers("slideout"); ++i)
            screen.Frame();
    };
    // Right to the next comic, then back left.
    motion.kick = [](FrontendScreen& screen, int n) {
        screen.Press(n % 2 == 0 ? UiSystem::kActionCodeNavigateRight
                                : UiSystem::kActionCodeNavigateLeft);
    };
    motion.moving = [](FrontendScreen& screen) {
        BookmarkSelectorGadget* selector = Selector(screen);
        return selector &&
               (selector->IsAnimActiveInRenderers("slideleft") ||
                selector->IsAnimActiveInRenderers("slideright") || !selector->IsSettled());
    };
    return motion;
}

}  // namespace

int main(int argc, char** argv) {
    frontend_bench::RegisterScreenBenchmark("bookmarks_slide", Slide());
    const int result = kiv_bench::RunWithRatios(argc, argv);
    FrontendScreen::End();
    if (frontend_bench::AllocationsFound()) {
        std::fprintf(stderr, "FAILED: a measured frame allocated from the heap\n");
        return 1;
    }
    return result;
}
