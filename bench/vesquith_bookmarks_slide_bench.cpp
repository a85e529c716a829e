// The bookmarks screen sliding from one bookmarked comic to the next and back: each frame's
// Update and Render of the reader's own screen, against replaying the draws that frame made
// straight through the graphics.
#include "Frontend/BookmarkSelectorGadget.h"
#include "frontend_screen.h"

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
    motion.kick = frontend_bench::PressRightThenLeft;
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
    return frontend_bench::RunScreenBenchmark(argc, argv, "bookmarks_slide", Slide());
}
