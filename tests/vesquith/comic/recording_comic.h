// Recording doubles of the comic view and its panel animation: every call the readers make
// is logged as a short text, answers come from public fields.
#pragma once

#include <string>
#include <vector>

#include "Comic/Comic.h"
#include "Comic/SpreadTableHandler.h"

namespace comic_test {

// Stands in for the comic and its panel animation so that a test can drive page and panel
// navigation by hand. Both classes write to one log owned by the comic, which keeps the relative
// order of their calls visible. Transitions and page turns do not finish by themselves: the
// request stores its callback, and the test later calls ArriveAtFullScreen or FinishTurn to run
// it. The comic works either from plain fields set by the test or, after Initialise, from a real
// header and its spread table.
class RecordingAnimation : public AnimationController {
public:
    // Keeps a reference, so the log must outlive this object.
    explicit RecordingAnimation(std::vector<std::string>& log) : m_log(log) {}

    ChangeResult ChangeAnim(ComicDirection direction) override {
        Log("ChangeAnim " + std::to_string(direction));
        // The answer is whatever the test put in changeResult; the direction does not affect it,
        // and state stays as it was.
        return changeResult;
    }
    void TransitionToFullScreen(TransitionCb callback, ComicDirection direction, uintptr_t asker,
                                float hold) override {
        Log("TransitionToFullScreen " + std::to_string(direction) + " " + Num(hold));
        // Held until ArriveAtFullScreen; a second request before then replaces the first.
        transitionCb = callback;
        transitionAsker = asker;
        transitionDirection = direction;
    }
    void TriggerTransitionToCurrentAnim(uint32_t flags, float delay, float hold,
                                        float minTime) override {
        Log("TriggerTransitionToCurrentAnim " + std::to_string(flags) + " " + Num(delay) + " " +
            Num(hold) + " " + Num(minTime));
    }
    void SetLastAnim() override { Log("SetLastAnim"); }
    bool IsPageTurning() const override { return pageTurning; }
    void SetPageTurning(bool turning) override {
        Log(std::string("SetPageTurning ") + (turning ? "1" : "0"));
        // Stored as well as logged, so IsPageTurning agrees with the last call.
        pageTurning = turning;
    }
    bool IsInFullScreenPreview() const override { return inPreview; }
    // Only logged: inPreview changes when the test sets it.
    void FullScreenPreview() override { Log("FullScreenPreview"); }
    // ZoomIn and ZoomOut leave zoom alone; SetZoom is the call that changes what GetZoom returns.
    void ZoomIn() override { Log("ZoomIn"); }
    void ZoomOut() override { Log("ZoomOut"); }
    void SetZoom(float logHeight, FwVector const& centre) override {
        Log("SetZoom " + Num(logHeight) + " " + Num(centre.X()) + " " + Num(centre.Y()));
        zoom = logHeight;
    }
    void SetMoveX(float value) override { Log("SetMoveX " + Num(value)); }
    void SetMoveY(float value) override { Log("SetMoveY " + Num(value)); }
    // Logs two numbers where the overload without a scale logs one, so the text shows which was
    // called.
    void SetMoveX(float value, float scale) override {
        Log("SetMoveX " + Num(value) + " " + Num(scale));
    }
    void SetMoveY(float value, float scale) override {
        Log("SetMoveY " + Num(value) + " " + Num(scale));
    }
    void SoundtrackTrigger() override { Log("SoundtrackTrigger"); }
    float GetZoom() const override { return zoom; }
    AnimState GetAnimState() const override { return state; }
    void SetAnimState(int32_t animIndex, bool atEnd, int32_t mode) override {
        Log("SetAnimState " + std::to_string(animIndex) + " " + std::to_string(atEnd) + " " +
            std::to_string(mode));
        state = {animIndex, atEnd, mode};
    }

    // Completes the last whole-page transition as the panel animation would.
    void ArriveAtFullScreen() { transitionCb(transitionDirection, transitionAsker); }

    static std::string Num(float value) {
        char text[32];
        // %g drops trailing zeros, so 1.0f is logged as "1" and 0.5f as "0.5"; expected texts must
        // use that form.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    ChangeResult changeResult = kMoved;
    bool pageTurning = false;
    bool inPreview = false;
    float zoom = 0.0f;
    AnimState state;
    TransitionCb transitionCb = nullptr;
    uintptr_t transitionAsker = 0;
    ComicDirection transitionDirection = kComicForward;

private:
    void Log(std::string text) { m_log.push_back(std::move(text)); }
    std::vector<std::string>& m_log;
};

class RecordingComic : public Comic {
public:
    RecordingComic() : animation(log) {}

    AnimationController* GetAnimationController() override { return &animation; }
    bool HasSpreadInDirection(ComicDirection direction) const override {
        // With three spreads and current at 2, 3 < 3 fails, so going forward depends on a back
        // cover that is not yet shown.
        if (direction == kComicForward)
            return current + 1 < spreadCount || (backCover && !IsBackCoverShown());
        return current > 0;
    }
    uint32_t GetNavigationMode() const override { return rightToLeft ? 1 : 0; }
    ComicMode GetMode() const override { return mode; }
    void SetMode(ComicMode newMode) override {
        log.push_back("SetMode " + std::to_string(newMode));
        mode = newMode;
    }
    void TurnPage(ComicDirection direction, bool fromPanelStep, TurnEndCb callback,
                  uintptr_t asker) override {
        log.push_back("TurnPage " + std::to_string(direction) + " " +
                      std::to_string(fromPanelStep));
        // The current spread does not move yet; FinishTurn moves it and then runs this callback.
        turnEndCb = callback;
        turnAsker = asker;
        turnDirection = direction;
    }
    void ChangeSpread(ComicDirection direction, bool fromPanelStep) override {
        log.push_back("ChangeSpread " + std::to_string(direction) + " " +
                      std::to_string(fromPanelStep));
        // Unlike TurnPage, the move happens at once and no callback is involved.
        Step(direction);
    }
    unsigned GetCurrentSpreadIndex() const override { return current; }
    Spread const* GetCurrentSpread() const override {
        if (header) return table.InternalGetSpread(int(current));
        // Without a header one record serves all spreads: the next call rewrites its flags, so a
        // pointer from an earlier call shows the new value. Spreads beyond the end of flags get 0.
        spreadRecord.flags = current < flags.size() ? flags[current] : 0;
        return &spreadRecord;
    }

    // Over a real header: spreads, direction and page numbers come from it.
    bool Initialise(int archiveId, char const*, ComicHeader const* comicHeader, unsigned,
                    unsigned start, unsigned anim, unsigned sample, unsigned) override {
        // Logged before the checks, so a failed attempt appears too.
        log.push_back("Initialise " + std::to_string(archiveId) + " " + std::to_string(start) +
                      " " + std::to_string(anim) + " " + std::to_string(sample));
        // Stored before failInitialise is tested, so IsHeaderValid answers true after a forced
        // failure with a non-null header. The pointer is not owned and must stay valid while the
        // comic uses it.
        header = comicHeader;
        if (!header || failInitialise) return false;
        table.Init(header, (header->flags & ComicHeader::kReversedTable) != 0);
        spreadCount = header->spreadCount;
        rightToLeft = (header->flags & ComicHeader::kRightToLeft) != 0;
        current = start;
        // Comes last because GetCurrentSpread reads both the table and current.
        nav.SetSpread(GetCurrentSpread());
        return true;
    }
    bool IsHeaderValid() const override { return header != nullptr; }
    void SetMediaArchiveId(int id) override {
        log.push_back("SetMediaArchiveId " + std::to_string(id));
    }
    void NotifyTavrinPresentState(bool present) override {
        log.push_back("NotifyTavrinPresentState " + std::to_string(present));
    }
    void Pause() override { log.push_back("Pause"); }
    void Resume() override { log.push_back("Resume"); }
    void Update() override { log.push_back("Update"); }
    void StopAnimation() override { log.push_back("StopAnimation"); }
    void SetSpread(unsigned spread, bool, bool, bool) override {
        log.push_back("SetSpread " + std::to_string(spread));
        // Set before the next line, which looks up the spread by this index. No range check is
        // made.
        current = spread;
        nav.SetSpread(GetCurrentSpread());
    }
    bool GetCurrentSpreadPageNumbers(bool& isCover, unsigned& firstPage,
                                     unsigned& pageCount) const override {
        // Page numbers exist only with a header; without one the method returns false and leaves
        // the outputs untouched.
        Spread const* spread = header ? GetCurrentSpread() : nullptr;
        if (!spread) return false;
        isCover = spread->pageNumber > 0;
        // The sign carries the kind of page: 5 gives a cover starting at 5, -7 gives an ordinary
        // page 7. Zero means unnumbered, so the spread index is reported with a count of one.
        firstPage = spread->pageNumber > 0   ? unsigned(spread->pageNumber)
                    : spread->pageNumber < 0 ? unsigned(-spread->pageNumber)
                                             : current;
        pageCount = spread->pageNumber == 0 ? 1 : spread->pageCount;
        return true;
    }
    int CountCurrentCover() const override { return -1; }
    unsigned GetSpreadCount() const override { return spreadCount; }
    unsigned GetPageTotal() const override { return Total(false); }
    unsigned GetCoverTotal() const override { return Total(true); }
    ViewFrame& GetViewFrame() override { return frame; }
    FreeNavController& GetFreeNavController() override { return nav; }
    void PrintDetails() const override {}

    // Sums page counts, not spreads. For page numbers 1, -2 and 3 with counts 1, 2 and 2 the total
    // is 5, and 3 with covers set. Without a header the loop does not run and the result is 0.
    unsigned Total(bool covers) const {
        unsigned total = 0;
        for (unsigned i = 0; header && i < spreadCount; ++i)
            if (Spread const* spread = table.InternalGetSpread(int(i)))
                if (!covers || spread->pageNumber > 0) total += spread->pageCount;
        return total;
    }

    // Ends the running page-curl on the next spread, as the page turner would.
    void FinishTurn() {
        // Steps first so that the callback already sees the new spread. A TurnPage with a non-null
        // callback must come before.
        Step(turnDirection);
        turnEndCb(turnDirection, turnAsker);
    }
    // One spread on or back; forward from the last spread onto the back cover when it has one.
    void Step(ComicDirection direction) {
        if (direction == kComicForward && backCover && current + 1 == spreadCount)
            ShowBackCover(true);
        else
            current += direction == kComicForward ? 1 : -1;
    }

    // Declared before animation, which refers to it, so it is built first and destroyed last.
    std::vector<std::string> log;
    RecordingAnimation animation;
    unsigned spreadCount = 3;
    unsigned current = 0;
    bool rightToLeft = false;
    bool backCover = false;  // a turn forward from the last spread shows the back cover
    ComicMode mode = kPanelAnimation;
    std::vector<uint32_t> flags;  // per spread
    TurnEndCb turnEndCb = nullptr;
    uintptr_t turnAsker = 0;
    ComicDirection turnDirection = kComicForward;
    // Mutable because the const GetCurrentSpread fills in its flags.
    mutable Spread spreadRecord{};
    ComicHeader const* header = nullptr;
    SpreadTableHandler table;
    bool failInitialise = false;
    ViewFrame frame;
    FreeNavController nav;
};

}  // namespace comic_test
