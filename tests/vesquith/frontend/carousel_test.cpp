// The cover carousel: reset, layout, pad, tap, slide and stop input, events, the filter request
// and a description that lacks what a carousel needs.
#include <cmath>

#include "Frontend/CarouselBaseGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeRows;
using ui_fakes::FrontendFixture;

// Drives the cover carousel frame by frame over fake rows and renderers, and checks where its
// scroll value, selection and covers come to rest. Carousel() builds a description with a chosen
// number of slots and covers; Build() parses it, attaches the rows, then shows and resets the
// gadget. Input gives the scroll value a velocity, Update() moves it, and the selection follows
// the row in the focus slot. That slot is number 1, so a row rests at a value one below its own
// number: row 5 at 4.
std::string Carousel(int items, int covers) {
    std::string xml = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
      <socket id="selectorindex" type="int"/><socket id="targetselectorindex" type="int"/>
      </sockets><gadgets><gadget id="screen" type="group">
      <gadget id="browserStoreCarousel" type="carouselbase" items=")" +
                      std::to_string(items) +
                      R"(" coverspacing="0.017" coverfocusscaling="0.35" focusitem="1"
        xaxis="0.5575"><plug socket="selectorindex" value="-1" subscribe="yes"/>
        <plug socket="targetselectorindex" value="-1" subscribe="yes"/></gadget>
      </gadget></gadgets><renderers>
      <renderer id="storeCarouselView" type="view" gadgetid="browserStoreCarousel">
        <init x="0" y="0.1" w="1" h="0.5"/>)";
    for (int i = 0; i < covers; ++i)
        xml += R"(<renderer id="cover)" + std::to_string(i) +
               R"(" type="comiccover" gadgetid="browserStoreCarousel"><init/></renderer>)";
    return xml + "</renderer></renderers></uisystem>";
}

class CarouselTest : public FrontendFixture {
protected:
    // The rows are attached before Reset, which chooses the first selection from their number. Six
    // slots with six covers make a complete carousel; tests of incomplete ones pass other numbers.
    void Build(int rowCount, int items = 6, int covers = 6) {
        ASSERT_EQ(Parse(Carousel(items, covers)), 0);
        carousel = As<CarouselBaseGadget>("browserStoreCarousel");
        ASSERT_NE(carousel, nullptr);
        rows.rows = rowCount;
        carousel->SetDatasource(&rows);
        carousel->SetUiManager(&ui);
        carousel->HandoffEvent(nullptr, kShow);
        carousel->Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) carousel->Update();
    }
    // Runs frames until the value rests; counts the selection changes on the way.
    int Settle() {
        int changes = 0, last = carousel->GetSelection();
        // Two frames run in any case, even if the velocity is zero at the start. The limit of 600
        // frames ends the loop if the value never rests, so a test fails on its checks instead of
        // hanging.
        for (int i = 0; i < 600 && (i < 2 || carousel->GetScroll().GetVelocity() != 0); ++i) {
            carousel->Update();
            // Each row passed on the way counts, so a result of 1 means that a glide named no row
            // but its target.
            if (carousel->GetSelection() != last) ++changes;
            last = carousel->GetSelection();
        }
        return changes;
    }
    // Puts the carousel on a row without a glide. The scroll value and the selection are set
    // together so that they agree, row 5 giving 4, and one frame then carries the change through.
    void Select(int row) {
        carousel->GetScroll().ForceCurrentFocusValue(static_cast<float>(row - 1));
        carousel->OnFocusChange(row);
        Frames(1);
    }
    float Value() { return carousel->GetScroll().GetValue(); }
    // Twenty rows, row 5 selected, the carousel focused and heard by `listener` (which the test
    // removes again), its covers laid out.
    void FocusedAtRow5(ui_test::RecordingListener& listener) {
        Build(20);
        Select(5);
        carousel->AddListener(&listener);
        carousel->HandoffEvent(nullptr, kFocus);
        // The covers get their places in an update, and tests that tap need those places.
        Frames(2);
    }

    CarouselBaseGadget* carousel = nullptr;
    FakeRows rows{0};
};

TEST_F(CarouselTest, ResetSelectsTheFirstRowOrNone) {
    // With no rows the selection is -1 and the value -2, which keeps the same distance of one
    // between them as row 0 at -1.
    const struct {
        int rows, selection;
        float value;
    } cases[] = {{20, 0, -1.0f}, {1, 0, -1.0f}, {0, -1, -2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Each case starts from a new UI, whose factory is given the frontend's gadget types again
        // before Build parses the description.
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        Build(c.rows);
        EXPECT_EQ(carousel->GetSelection(), c.selection);
        EXPECT_FLOAT_EQ(Value(), c.value);
    }
    Frames(1);
    EXPECT_EQ(Placed("browserStoreCarousel", 1)->indexOffset, -1) << "left of the focus: no row";
}

TEST_F(CarouselTest, LayoutGrowsTheFocusedCoverAndSpacesTheOthers) {
    Build(20);
    Frames(2);
    ui_fakes::PlacedRenderer* view = Placed("browserStoreCarousel", 0);
    EXPECT_FLOAT_EQ(view->GetWidth(), 480);
    EXPECT_FLOAT_EQ(view->GetY(), 27.2f);
    // Gives 64 as the nominal cover size. An ordinary cover is then 0.65 * 64 = 41.6 wide and the
    // focused one 1.35 times that, 56.16, the 0.35 being the focus scaling in the description.
    const float scale = 0.5f, nominal = 128 * scale;  // min(w, h) and h of the view
    ui_fakes::PlacedRenderer* left = Placed("browserStoreCarousel", 1);
    ui_fakes::PlacedRenderer* focus = Placed("browserStoreCarousel", 2);
    ui_fakes::PlacedRenderer* right = Placed("browserStoreCarousel", 3);
    EXPECT_FLOAT_EQ(focus->GetWidth(), 0.65f * 1.35f * nominal);
    EXPECT_FLOAT_EQ(left->GetWidth(), 0.65f * nominal);
    EXPECT_FLOAT_EQ(right->GetWidth(), 0.65f * nominal);
    // The spacing of 0.017 is a share of the canvas width, scaled like the covers: 0.017 * 480 *
    // 0.5 = 4.08. From centre to centre that makes 28.08 + 4.08 + 20.8 = 52.96.
    const float gap = 0.017f * 480 * scale;
    EXPECT_NEAR(right->GetX() - focus->GetX(), focus->GetWidth() / 2 + gap + right->GetWidth() / 2,
                1e-3f);
    EXPECT_NEAR(focus->GetX() - left->GetX(), carousel->GetPitch(), 1e-3f);
    // The "xaxis" attribute sets the height of the row of covers: 0.5575 of the view's 136 is
    // 75.82, added to the view's own 27.2.
    EXPECT_FLOAT_EQ(focus->GetY(), 27.2f + 0.5575f * 272 * 0.5f);
    EXPECT_EQ(right->indexOffset, 1);
    EXPECT_EQ(focus->updates, 2);
}

TEST_F(CarouselTest, RightPressGlidesOneRowAndPublishesItOnce) {
    Build(20);
    Select(5);
    ASSERT_FLOAT_EQ(Value(), 4.0f);
    manager.sounds.clear();
    // The second number tells a fresh press, 0, from an auto-repeat pulse, 1, which pushes harder.
    Input(carousel, {{kActionCodeNavigateRight, 0.0f}});
    EXPECT_EQ(left, 1u) << "navigation is handled but still reaches the listeners";
    EXPECT_EQ(manager.Sounds(), "CarouselScroll");
    EXPECT_EQ(Settle(), 1);
    EXPECT_FLOAT_EQ(Value(), 5.0f);
    EXPECT_EQ(carousel->GetSelection(), 6);
}

// A person's presses 0.3 to 0.6 s apart, each made while the covers still glide from the last:
// each moves one row on, over the whole carousel and back, and after a tap's glide too.
TEST_F(CarouselTest, QuickPressesEachMoveOneRow) {
    // Six rows, so five presses right go exactly from row 0 to row 5 and five left come back.
    Build(6);
    auto press = [&](int code, int times, int gap) {
        for (int i = 0; i < times; ++i) {
            Input(carousel, {{code, 0.0f}});
            Frames(gap);
        }
    };
    // At sixty frames a second, 18 to 36 frames are the 0.3 to 0.6 seconds between presses.
    for (int gap : {18, 24, 30, 36}) {
        SCOPED_TRACE("frames apart: " + std::to_string(gap));
        Select(0);
        press(kActionCodeNavigateRight, 5, gap);
        Settle();
        EXPECT_EQ(carousel->GetSelection(), 5);
        press(kActionCodeNavigateLeft, 5, gap);
        Settle();
        EXPECT_EQ(carousel->GetSelection(), 0);
        Frames(2);
        // Renderer 0 is the view and 1 the cover left of the focus, so 4 is two to the right,
        // which is row 2 here. The press made during that glide must then end on row 3.
        ui_fakes::PlacedRenderer* twoRight = Placed("browserStoreCarousel", 4);
        Tap(carousel, twoRight->GetX(), twoRight->GetY());
        Frames(gap);
        press(kActionCodeNavigateRight, 1, gap);
        Settle();
        EXPECT_EQ(carousel->GetSelection(), 3);
    }
}

// Frames come in the machine's time, not in the sixtieths a glide is counted in: a press moves one
// row, naming no other on the way, after a quick or a slow frame (which the glide was measured on
// before), over slow frames and over a frame stalled just after the press (a loaded machine).
// Among three covers a glide carried past its row met the last one and stayed there.
TEST_F(CarouselTest, APressMovesOneRowWhateverTheFrameTimes) {
    constexpr float kNominal = 1000.0f / 60;
    const struct {
        const char* name;
        int rows;
        float msBefore, msFirst, msAfter;
    } cases[] = {{"after a quick frame", 3, 5.0f, kNominal, kNominal},
                 {"after a slow frame", 20, 100.0f, kNominal, kNominal},
                 {"over slow frames", 3, kNominal, 50.0f, 50.0f},
                 {"over a stalled frame", 3, kNominal, 450.0f, kNominal},
                 {"over a frame of seconds", 3, kNominal, 3000.0f, kNominal}};
    Build(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same carousel serves every case, so Reset has to follow the change of the row count
        // and start the selection over.
        rows.rows = c.rows;
        carousel->Reset();
        Select(0);
        // The frame before the press gets its own length, to show that the glide does not depend
        // on it.
        manager.frameMs = c.msBefore;
        Frames(1);
        Input(carousel, {{kActionCodeNavigateRight, 0.0f}});
        manager.frameMs = c.msFirst;
        Frames(1);
        // Settle compares with the selection it finds at its start, so a change made in this first
        // frame would escape its count and is added by hand.
        const int changedAtOnce = carousel->GetSelection() != 0;
        manager.frameMs = c.msAfter;
        EXPECT_EQ(changedAtOnce + Settle(), 1) << "the covers passed the next row";
        EXPECT_EQ(carousel->GetSelection(), 1);
        EXPECT_FLOAT_EQ(Value(), 0.0f);
    }
}

// As the details screen's L and R do while the carousel is hidden: the selection written
// through the socket, the carousel shown again. The chosen cover rests in the focus slot at once,
// where the first one rested, not a row beside it.
TEST_F(CarouselTest, ASelectionWrittenElsewhereRestsInTheFocusSlot) {
    Build(20);
    Select(5);
    Frames(1);
    const float focusX = Placed("browserStoreCarousel", 2)->GetX();
    carousel->HandoffEvent(nullptr, kHide);
    // A second plug on the socket the carousel subscribes to, as another screen would hold. The
    // value is committed before the plug is released, and the carousel is hidden meanwhile.
    DataPlugHelper* writer = ui.CreateDataPlug(pool, "selectorindex", nullptr, nullptr);
    ASSERT_NE(writer, nullptr);
    writer->GetPlug<int>()->SetValue(8);
    writer->Commit();
    ui.ReleaseDataPlug(writer);
    Frames(1);
    carousel->HandoffEvent(nullptr, kShow);
    Frames(2);
    EXPECT_EQ(carousel->GetSelection(), 8);
    // Row 8 rests at 7. The value must already be there after the show, or the chosen cover would
    // sit beside the focus slot.
    EXPECT_FLOAT_EQ(Value(), 7.0f);
    EXPECT_FLOAT_EQ(Placed("browserStoreCarousel", 2)->GetX(), focusX);
    EXPECT_EQ(Settle(), 0) << "nothing glides on";
    EXPECT_EQ(carousel->GetSelection(), 8);
}

TEST_F(CarouselTest, AutoRepeatPulsesPushFourTimesHarder) {
    Build(20);
    Select(5);
    Input(carousel, {{kActionCodeNavigateRight, 0.0f}});
    const float first = carousel->GetScroll().GetVelocity();
    EXPECT_FALSE(carousel->IsFastPulse());
    // Stopped first, so that the second push is measured alone and not on top of the first.
    carousel->GetScroll().SetVelocity(0);
    Input(carousel, {{kActionCodeNavigateRight, 1.0f}});
    EXPECT_TRUE(carousel->IsFastPulse());
    // The single press carries a factor of 0.95 that the pulse does not. Dividing it out gives the
    // plain push, and the pulse is four times that.
    EXPECT_FLOAT_EQ(carousel->GetScroll().GetVelocity(), first / 0.95f * 4.0f);
    Frames(1);
    EXPECT_FALSE(carousel->IsFastPulse()) << "cleared after every update";
    Settle();
    EXPECT_GT(carousel->GetSelection(), 7) << "several rows per pulse";
}

TEST_F(CarouselTest, DirectionAtTheEndsAndClamp) {
    Build(4);
    // The direction differs at the two ends from the one inside the row, so each side is tried
    // once in both places.
    const struct {
        const char* name;
        int row, code, direction;
    } cases[] = {{"left at row 0", 0, kActionCodeNavigateLeft, 7},
                 {"left inside", 2, kActionCodeNavigateLeft, 2},
                 {"right inside", 1, kActionCodeNavigateRight, 1},
                 {"right at the last row", 3, kActionCodeNavigateRight, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.row);
        Input(carousel, {{c.code, 1.0f}});
        EXPECT_EQ(carousel->GetDirection(), c.direction);
        Settle();
        // Four rows rest at values from -1 for row 0 to 2 for row 3. The stronger repeat pulse is
        // used above so that the limits are really put to the test.
        EXPECT_GE(Value(), -1.0f);
        EXPECT_LE(Value(), 2.0f);
    }
}

TEST_F(CarouselTest, TapGlidesToACoverThenOpensItOnceFocused) {
    ui_test::RecordingListener listener("carousel");
    FocusedAtRow5(listener);
    ui_fakes::PlacedRenderer* twoRight = Placed("browserStoreCarousel", 4);
    manager.sounds.clear();
    // The tapped cover is two right of row 5, so the glide has to end on row 7.
    Tap(carousel, twoRight->GetX(), twoRight->GetY());
    EXPECT_EQ(manager.Sounds(), "") << "a glide makes no sound";
    EXPECT_EQ(left, 0u);
    Settle();
    EXPECT_EQ(carousel->GetSelection(), 7);
    // Lets the covers settle into their places after the glide, since the next tap aims at the
    // focus slot by its coordinates.
    Frames(2);
    ui_fakes::PlacedRenderer* focus = Placed("browserStoreCarousel", 2);
    ui_test::Log().clear();
    Tap(carousel, focus->GetX(), focus->GetY());
    EXPECT_EQ(manager.Sounds(), "Accept CarouselScroll");
    EXPECT_EQ(ui_test::Joined(), "carousel:kActionPrimary");
    // Opening a row gives up the focus, so control can pass to whatever the listener shows.
    EXPECT_FALSE(carousel->HasFocus());
    Tap(carousel, 5, 5);
    EXPECT_EQ(left, 0u) << "a tap on no cover is consumed";
    carousel->RemoveListener(&listener);
}

// The pointer stays where a tap left it; the pad's cross after the tap and a move opens the
// highlighted cover, not the tapped one.
TEST_F(CarouselTest, ACrossAfterATapActsOnTheHighlightedCover) {
    ui_test::RecordingListener listener("carousel");
    FocusedAtRow5(listener);
    // The cover left of the focus is row 4. The pointer stays over that place when the pad later
    // brings row 5 back into the focus slot.
    ui_fakes::PlacedRenderer* oneLeft = Placed("browserStoreCarousel", 1);
    Tap(carousel, oneLeft->GetX(), oneLeft->GetY());
    Settle();
    ASSERT_EQ(carousel->GetSelection(), 4);
    Input(carousel, {{kActionCodeNavigateRight, 0.0f}});
    Settle();
    ASSERT_EQ(carousel->GetSelection(), 5);
    ui_test::Log().clear();
    // Code 0 is the confirm of the pad as well as of a tap, so the carousel has to tell them apart
    // even though the pointer still lies on another cover.
    Input(carousel, {{0, 1.0f}});
    EXPECT_EQ(ui_test::Joined(), "carousel:kActionPrimary");
    EXPECT_EQ(carousel->GetSelection(), 5);
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0) << "no glide back to the tapped cover";
    carousel->RemoveListener(&listener);
}

TEST_F(CarouselTest, TapOnTheFocusedFirstRowOpensIt) {
    // Row 0 is selected by the reset alone, without Select, so this covers a tap before the first
    // move.
    Build(20);
    carousel->HandoffEvent(nullptr, kFocus);
    Frames(2);
    ui_fakes::PlacedRenderer* focus = Placed("browserStoreCarousel", 2);
    Tap(carousel, focus->GetX(), focus->GetY());
    EXPECT_EQ(manager.Sounds(), "Accept CarouselScroll");
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0) << "no glide to row 1";
}

TEST_F(CarouselTest, StopHaltsUnlessThePreviousBatchSlid) {
    Build(20);
    Select(5);
    // Code 20 is a slide. Its amount becomes the velocity with the sign turned: -3 to the left
    // moves the covers on by +3.
    Input(carousel, {{20, -3.0f}});
    EXPECT_EQ(left, 0u);
    EXPECT_FLOAT_EQ(carousel->GetScroll().GetVelocity(), 3.0f);
    // Code 21 is the stop. It follows a batch with a slide and so leaves the velocity alone; the
    // next one follows a batch without a slide and brings the velocity to zero.
    Input(carousel, {{21, 0.0f}});
    EXPECT_EQ(left, 1u) << "stop is passed on";
    EXPECT_FLOAT_EQ(carousel->GetScroll().GetVelocity(), 3.0f) << "right after a slide";
    Input(carousel, {{21, 0.0f}});
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0.0f);
}

TEST_F(CarouselTest, CancelPlaysBackAndHandsCancelWhenFocused) {
    Build(1);
    ui_test::RecordingListener listener("carousel");
    carousel->AddListener(&listener);
    carousel->HandoffEvent(nullptr, kFocus);
    EXPECT_TRUE(carousel->HasFocus());
    // Taking the focus refreshes the loaded set once.
    EXPECT_EQ(loadedSet.refreshes, 1);
    ui_test::Log().clear();
    // Navigation stands first in the batch, yet the listener hears the cancel first: the carousel
    // answers cancel itself, and the navigation reaches listeners only when it is passed on
    // afterwards.
    Input(carousel, {{kActionCodeNavigateLeft, 0.0f}, {7, 1.0f}});
    EXPECT_EQ(ui_test::Joined(), "carousel:kActionCancel carousel:kActionNavigateLeft")
        << "one row: navigation only passes on";
    EXPECT_EQ(manager.Sounds(), "Back CarouselScroll");
    EXPECT_FALSE(carousel->HasFocus());
    carousel->RemoveListener(&listener);
}

TEST_F(CarouselTest, IdleExpandsAndInputCancelsIt) {
    Build(20);
    // Long enough without input for the view to expand. Exactly one entry shows that the animation
    // is started once and not again in later frames.
    Frames(50);
    std::vector<std::string>& anims = Placed("browserStoreCarousel", 0)->animations;
    ASSERT_EQ(anims.size(), 1u);
    EXPECT_EQ(anims[0], "+expand");
    // In the fake's log a plus marks a start and a minus a stop. A press takes the expansion back
    // and starts the idle time from zero.
    Input(carousel, {{kActionCodeNavigateRight, 0.0f}});
    EXPECT_EQ(anims.back(), "-expand");
    EXPECT_EQ(carousel->GetIdleTimer(), 0.0f);
}

TEST_F(CarouselTest, RecentlyAddedFilterWaitsForTheMediaManager) {
    Build(20);
    loadedSet.ready = false;
    carousel->RequestFilter(-4);
    // The request has to outlast these frames while the set is not ready, and be carried out
    // within the 60 frames after it becomes ready.
    Frames(90);
    EXPECT_TRUE(loadedSet.filters.empty());
    loadedSet.ready = true;
    Frames(60);
    ASSERT_EQ(loadedSet.filters.size(), 1u);
    EXPECT_EQ(loadedSet.filters[0], "-4:RA");
    // Once the filter has been set the request is cleared, so it is not applied a second time.
    EXPECT_EQ(carousel->GetRequestedElement(), CarouselBaseGadget::kNoElement);
    carousel->RequestFilter(8);
    Frames(90);
    EXPECT_EQ(loadedSet.filters.size(), 1u) << "other elements stay pending";
}

TEST_F(CarouselTest, IncompleteDescriptionsLeaveTheCarouselInert) {
    // One slot, fewer covers than slots, and a negative number of slots: each must leave a gadget
    // that can still be updated and sent input.
    const struct {
        const char* name;
        int items, covers;
    } cases[] = {{"one slot", 1, 1}, {"too few covers", 6, 3}, {"no slots", -4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        Build(20, c.items, c.covers);
        EXPECT_FALSE(carousel->IsUsable());
        Frames(3);
        // A press, a confirm and a slide in one batch. An inert carousel consumes none of them, so
        // all three are left and the scroll value gets no velocity.
        Input(carousel, {{kActionCodeNavigateRight, 0.0f}, {0, 1.0f}, {20, 2.0f}});
        EXPECT_EQ(left, 3u);
        EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0.0f);
    }
}

}  // namespace
