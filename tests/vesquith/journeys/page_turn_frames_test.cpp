// Page turns as a person sees them, every frame: a comic of a person's own pictures (portrait
// pages, landscape pages, a page of 16 pixels) is read as an exact virtual-frame script, and each
// frame of each turn is looked at. The curl shows pages from its first frame to its last, never
// black where a page is; the tiny page is there as soon as it has turned, and a press made
// just after that is not lost. Pages of every kind of size, a few pixels to a scan, turn with
// their own pictures and end at their own edges. Leaving the comic just after a turn takes its
// page bar along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "imggen.h"
#include "reader_journey.h"
#include "rgb_png.h"
#include "scripted_run.h"

using namespace kivtest;
namespace fs = std::filesystem;

namespace {

// A picture of the comic: its file and what it is, for imggen.
struct Picture {
    std::string file, description;
};

// The comic's spreads, in reading order: what each picture is and where it lies on the screen
// when shown whole (480 x 272, a page shown a screen high and centred).
struct Spread {
    const char* picture;
    const char* description;  // for imggen
    int left, right;          // the screen columns it covers
};
constexpr Spread kSpreads[] = {
    {"p1.png", "png 192x272 seed=1", 144, 336}, {"p2.png", "png 192x272 seed=2", 144, 336},
    {"l3.png", "png 480x272 seed=3", 0, 480},   {"l4.png", "png 480x272 seed=4", 0, 480},
    {"t5.png", "png 16x16 seed=5", 104, 376},   {"p6.png", "png 192x272 seed=6", 144, 336},
};

// Packs the pictures, in reading order, as host0/comics/turns.lodex.
void PackComic(const JourneyRunRoot& root, const std::vector<Picture>& pictures) {
    const fs::path folder = root / "turn_pages";
    fs::create_directories(folder);
    std::ofstream text(folder / "comic.txt");
    text << "title Turns\n";
    for (const Picture& picture : pictures) {
        imggen::Generated image;
        std::string error;
        ASSERT_TRUE(imggen::Generate(picture.description, &image, &error)) << error;
        std::ofstream(folder / picture.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()),
                   std::streamsize(image.bytes.size()));
        text << "spread " << picture.file << "\n";
    }
    text.close();
    const std::string command = std::string("'") + KIV_KIVCOMIC + "' pack '" +
                                (folder / "comic.txt").string() + "' '" +
                                (root / "host0" / "comics" / "turns.lodex").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

bool IsBlack(const uint8_t* p) {
    return p[0] < 12 && p[1] < 12 && p[2] < 12;
}

// The share of a frame's pixels in columns [left, right) and rows [top, bottom) that is black
// (all rows unless given).
double BlackShare(const RgbImage& frame, int left, int right, int top = 0, int bottom = -1) {
    if (bottom < 0) bottom = int(frame.height);
    size_t black = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++all)
            black += IsBlack(frame.At(uint32_t(x), uint32_t(y)));
    return all ? double(black) / double(all) : 0.0;
}

// The red mark of the page bar in a frame's lowest six rows, where the bar runs along the
// screen.
int PageBarMarks(const RgbImage& frame) {
    int marks = 0;
    for (uint32_t y = frame.height - 6; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.At(x, y);
            if (p[0] > 120 && p[1] < 80 && p[2] < 80) ++marks;
        }
    return marks;
}

class PageTurnFramesTest : public ::testing::Test {
protected:
    explicit PageTurnFramesTest(const std::vector<std::string>& comics = {}) : root(comics) {}

    // Presses the button at `frame` for 7 frames (about 120 ms).
    void Press(int frame, const char* button) {
        script << frame << " press " << button << "\n"
               << frame + 7 << " release " << button << "\n";
    }
    // Captures every frame of [first, last].
    void Watch(int first, int last) {
        for (int frame = first; frame <= last; ++frame)
            script << frame << " capture f" << frame << ".png\n";
    }
    RgbImage Frame(int frame) {
        RgbImage image;
        EXPECT_TRUE(ReadRgbPng((folder / ("f" + std::to_string(frame) + ".png")).string(), &image))
            << "frame " << frame;
        return image;
    }
    void Run(int quitFrame) {
        script << quitFrame << " event quit\n";
        int status = -1;
        const std::string output = RunScripted(
            KIV_JOURNEY_PROGRAM, folder, script.str(), quitFrame + 600, &status,
            "cd '" + root.path().string() + "' && KIV_ROOT='" + root.path().string() + "' ");
        ASSERT_EQ(status, 0) << output;
    }

    JourneyRunRoot root;
    fs::path folder = root / "turn_frames";
    std::ostringstream script;
};

TEST_F(PageTurnFramesTest, EveryFrameOfATurnShowsPagesAndATinyPageTakesTheNextPressAtOnce) {
    std::vector<Picture> pictures;
    for (const Spread& spread : kSpreads) pictures.push_back({spread.picture, spread.description});
    PackComic(root, pictures);
    fs::create_directories(folder);
    // The notice, Collection, All, the comic, its details' Read, the reader's help closed.
    for (int frame = 100; frame <= 600; frame += 100) Press(frame, "cross");
    // Portrait onto portrait, portrait onto landscape, landscape onto landscape, landscape onto
    // the tiny page; each turn ends within 70 frames of its press.
    Press(700, "right");
    Watch(700, 800);
    Press(900, "right");
    Press(1100, "right");
    Watch(1100, 1200);
    Press(1300, "right");
    Watch(1300, 1374);
    // Just after the tiny page has turned in: the next page is asked for (a second press,
    // should the first come while the turn still runs).
    Press(1375, "right");
    Press(1390, "right");
    Watch(1480, 1480);
    Run(1500);

    struct Span {
        int first, last;
        const Spread& page;  // where a page lies all through the span
    };
    const Span spans[] = {
        {700, 800, kSpreads[0]}, {1100, 1200, kSpreads[2]}, {1300, 1374, kSpreads[4]}};
    for (const Span& span : spans)
        for (int frame = span.first; frame <= span.last; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const RgbImage image = Frame(frame);
            ASSERT_EQ(image.width, 480u);
            EXPECT_LT(BlackShare(image, span.page.left, span.page.right), 0.02);
        }
    // The press landed: the last page is shown, its black margin where the tiny page lay.
    const RgbImage last = Frame(1480);
    ASSERT_EQ(last.width, 480u);
    EXPECT_GT(BlackShare(last, kSpreads[4].left, kSpreads[5].left), 0.98);
    EXPECT_LT(BlackShare(last, kSpreads[5].left, kSpreads[5].right), 0.02);
}

// Where a page of width x height pixels lies on the screen when shown whole (pixels, y down),
// and how many screen pixels one of its texels spans.
struct PageOnScreen {
    double left, top, right, bottom, texel;
    // The first and last columns and rows whose pixel centres lie on the page.
    int FirstColumn() const { return int(std::ceil(left - 0.5)); }
    int LastColumn() const { return int(std::ceil(right - 0.5)) - 1; }
    int FirstRow() const { return int(std::ceil(top - 0.5)); }
    int LastRow() const { return int(std::ceil(bottom - 0.5)) - 1; }
};
PageOnScreen WholePage(int width, int height) {
    const double aspect = double(width) / height, screen = 480.0 / 272.0;
    const double w = aspect > screen ? 480.0 : 272.0 * aspect;
    const double h = aspect > screen ? 480.0 / aspect : 272.0;
    return {(480 - w) / 2, (272 - h) / 2, (480 + w) / 2, (272 + h) / 2, h / height};
}

// What is wrong at the edges of a page lying at rest: a pixel just beyond an edge that is not
// black (the page spilling past it), or an edge pixel unlike the pixel of the same texel further
// in (a fringe the filtering brought in from beyond the page); empty when nothing is.
std::string EdgeFault(const RgbImage& frame, const PageOnScreen& page) {
    const int x0 = page.FirstColumn(), x1 = page.LastColumn();
    const int y0 = page.FirstRow(), y1 = page.LastRow();
    struct Edge {
        const char* name;
        int at, inward;  // the edge's column or row, and the way into the page
        bool column;
    };
    const Edge edges[] = {{"left", x0, 1, true},
                          {"right", x1, -1, true},
                          {"top", y0, 1, false},
                          {"bottom", y1, -1, false}};
    // Pixels within half a texel of an edge show that edge texel alone.
    const int same = page.texel >= 4 ? int(page.texel / 2) - 1 : 0;
    for (const Edge& edge : edges) {
        const int from = edge.column ? y0 : x0, to = edge.column ? y1 : x1;
        auto at = [&](int across, int along) {
            return edge.column ? frame.At(uint32_t(across), uint32_t(along))
                               : frame.At(uint32_t(along), uint32_t(across));
        };
        const int size = int(edge.column ? frame.width : frame.height);
        for (int step = 2; step <= 4; ++step) {
            const int beyond = edge.at - step * edge.inward;
            if (beyond < 0 || beyond >= size) break;
            for (int along = from; along <= to; ++along)
                if (!IsBlack(at(beyond, along)))
                    return std::string("the page spills past its ") + edge.name + " edge";
        }
        if (!same) continue;
        long difference = 0;
        for (int along = from; along <= to; ++along)
            for (int c = 0; c < 3; ++c)
                difference +=
                    std::abs(at(edge.at, along)[c] - at(edge.at + same * edge.inward, along)[c]);
        if (difference > 2 * 3 * (to - from + 1))
            return std::string("a fringe along the ") + edge.name + " edge";
    }
    return "";
}

// Pages of every kind of size, each twice (the second of a pair lies where the first did, so that
// a turn between them shows pages wherever a page lies): read forward to the end and back to the
// start, each page of a pair turns away forward and back in, its own picture on both sides of the
// curl, and every page at rest ends at its own edges, without a fringe, enlarged or not.
TEST_F(PageTurnFramesTest, PagesOfAnySizeTurnWithTheirPicturesAndEndAtTheirEdges) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{8, 8}, {24, 24}, {32, 8}, {32, 32}, {30, 45}, {600, 900}};
    std::vector<Picture> pictures;
    std::vector<Size> spreads;
    for (const Size& size : sizes)
        for (int copy = 0; copy < 2; ++copy) {
            const std::string name = "s" + std::to_string(pictures.size());
            pictures.push_back({name + ".png", "png " + std::to_string(size.width) + "x" +
                                                   std::to_string(size.height) +
                                                   " seed=" + std::to_string(pictures.size() + 1)});
            spreads.push_back(size);
        }
    PackComic(root, pictures);
    fs::create_directories(folder);
    for (int frame = 100; frame <= 600; frame += 100) Press(frame, "cross");
    // A turn every 68 frames (each ends within 60 of its press), forward to the last spread, then
    // back to the first: every third frame of the turns within a pair is watched, and each spread
    // at rest before the next turn.
    const int turns = 2 * (int(spreads.size()) - 1), first = 700, every = 68;
    auto start = [&](int turn) { return first + every * turn; };
    auto atRest = [&](int turn) { return start(turn) + every - 2; };
    auto forward = [&](int turn) { return turn < turns / 2; };
    // The spread a turn leaves and the one it ends on.
    auto from = [&](int turn) { return forward(turn) ? turn : turns - turn; };
    auto to = [&](int turn) { return forward(turn) ? turn + 1 : turns - turn - 1; };
    auto watched = [&](int turn) {
        std::vector<int> frames;
        if (std::min(from(turn), to(turn)) % 2 == 0)
            for (int frame = start(turn); frame <= start(turn) + 60; frame += 3)
                frames.push_back(frame);
        return frames;
    };
    for (int turn = 0; turn < turns; ++turn) {
        Press(start(turn), forward(turn) ? "right" : "left");
        for (int frame : watched(turn)) Watch(frame, frame);
        Watch(atRest(turn), atRest(turn));
    }
    Run(start(turns) + 20);

    for (int turn = 0; turn < turns; ++turn) {
        const Size& size = spreads[size_t(from(turn))];
        const PageOnScreen page = WholePage(size.width, size.height);
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                     (forward(turn) ? " forward" : " back"));
        for (int frame : watched(turn)) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const RgbImage image = Frame(frame);
            ASSERT_EQ(image.width, 480u);
            EXPECT_LT(BlackShare(image, page.FirstColumn() + 1, page.LastColumn(),
                                 page.FirstRow() + 1, page.LastRow()),
                      0.02);
        }
        const Size& shown = spreads[size_t(to(turn))];
        SCOPED_TRACE("at rest on " + std::to_string(shown.width) + "x" +
                     std::to_string(shown.height));
        const RgbImage rest = Frame(atRest(turn));
        ASSERT_EQ(rest.width, 480u);
        EXPECT_EQ(EdgeFault(rest, WholePage(shown.width, shown.height)), "");
    }
}

// The build's samples, for a comic resumed from the top menu and left back to it.
class LeavingFramesTest : public PageTurnFramesTest {
protected:
    LeavingFramesTest() : PageTurnFramesTest({"ltr.lodex", "rtl.lodex", "panels.lodex"}) {}
};

// Read two pages and left, the comic is resumed from the top menu on its second page; the page
// key back brings the bar, which waits and fades for three seconds; circle and cross leave for
// the top menu well within them, and the bar goes with the comic.
TEST_F(LeavingFramesTest, LeavingJustAfterATurnTakesThePageBarAlong) {
    fs::create_directories(folder);
    // The notice, Collection, All, the comic, its details' Read, the reader's help closed.
    for (int frame : {90, 190, 260, 330, 400, 500}) Press(frame, "cross");
    Press(570, "right");
    Press(640, "right");
    // Circle asks, cross leaves for the carousel, circle twice goes home.
    Press(710, "circle");
    Press(780, "cross");
    Press(850, "circle");
    Press(920, "circle");
    // Triangle resumes, cross closes the help, the page key turns back.
    Press(1040, "triangle");
    Press(1140, "cross");
    Press(1210, "down");
    Watch(1280, 1280);
    Press(1290, "circle");
    Press(1310, "cross");
    Watch(1320, 1400);
    Run(1420);

    const RgbImage turned = Frame(1280);
    ASSERT_EQ(turned.width, 480u);
    EXPECT_GT(PageBarMarks(turned), 0) << "the bar shows after the turn";
    for (int frame = 1320; frame <= 1400; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const RgbImage image = Frame(frame);
        ASSERT_EQ(image.width, 480u);
        EXPECT_EQ(PageBarMarks(image), 0);
    }
}

}  // namespace
