// The UI art, drawn from plain shapes: pieces of one frame are cut from one drawing so that they
// meet without seams.
#include "ui_art.h"

namespace kivuiart {
namespace {

constexpr Argb kPanel = 0xF0243447;
constexpr Argb kPanelEdge = 0xFFB8C8DC;
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kShadow = 0xFF000000;
constexpr Argb kBar = 0xFF30557E;
constexpr Argb kBarLight = 0xFF6C94C0;

// Cuts a drawing into a grid of pieces: `names` row by row (empty names are skipped).
void Cut(const Canvas& drawing, const std::vector<int>& columns, const std::vector<int>& rows,
         const std::vector<std::string>& names, std::vector<Picture>* out) {
    size_t n = 0;
    for (size_t r = 0, y = 0; r < rows.size(); y += size_t(rows[r]), ++r)
        for (size_t c = 0, x = 0; c < columns.size(); x += size_t(columns[c]), ++c, ++n)
            if (n < names.size() && !names[n].empty())
                out->push_back({names[n], drawing.Crop(int(x), int(y), columns[c], rows[r])});
}

// The pop-up panel frame: 3 × 3 pieces of 32 units.
void ConsBox(std::vector<Picture>* out) {
    Canvas box(96, 96);
    box.RoundRect(1, 1, 95, 95, 14, kPanelEdge);
    box.RoundRect(3, 3, 93, 93, 12, kPanel);
    Cut(box, {32, 32, 32}, {32, 32, 32},
        {"consbox_tl", "consbox_t", "consbox_tr", "consbox_l", "consbox_c", "consbox_r",
         "consbox_bl", "consbox_b", "consbox_br"},
        out);
}

// The white menu box: five rows (top, upper band, middle, lower band, bottom) of three 16-unit
// columns.
void WhiteBox(std::vector<Picture>* out) {
    Canvas box(48, 80);
    box.RoundRect(0, 0, 48, 80, 8, kWhite);
    box.RoundRect(2, 2, 46, 78, 6, 0xFFE6ECF2);
    Cut(box, {16, 16, 16}, {16, 16, 16, 16, 16},
        {"consbox_wht_tl", "consbox_wht_tm", "consbox_wht_tr", "consbox_wht_ul", "consbox_wht_um",
         "consbox_wht_ur", "consbox_wht_ml", "consbox_wht_mm", "consbox_wht_mr", "consbox_wht_ll",
         "consbox_wht_lm", "consbox_wht_lr", "consbox_wht_bl", "consbox_wht_bm", "consbox_wht_br"},
        out);
}

// The inner strip (16-unit caps, a 32-unit middle) and the title bar (32-unit pieces).
void Strips(std::vector<Picture>* out) {
    Canvas strip(64, 32);
    strip.RoundRect(0, 2, 64, 30, 14, 0xFF5A6E86);
    strip.RoundRect(1, 3, 63, 29, 13, 0xFF3A4C62);
    Cut(strip, {16, 32, 16}, {32}, {"innerbox_l", "innerbox_m", "innerbox_r"}, out);
    Canvas bar(96, 32);
    bar.VerticalGradient(kBarLight, kBar);
    Canvas rounded(96, 32);
    rounded.RoundRect(0, 0, 96, 32, 10, kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x)
            if ((rounded.At(x, y) >> 24) == 0) bar.Fill(x, y, x + 1, y + 1, 0);
    bar.Fill(0, 30, 96, 32, 0xFF1C3450);
    Cut(bar, {32, 32, 32}, {32}, {"titlebar_l", "titlebar_m", "titlebar_r"}, out);
}

void Arrows(std::vector<Picture>* out) {
    struct Arrow {
        const char* name;
        float ax, ay, bx, by, cx, cy;
    } const arrows[] = {{"arrowUp", 8, 2, 15, 13, 1, 13},
                        {"arrowDown", 8, 14, 1, 3, 15, 3},
                        {"arrowLeft", 2, 8, 13, 1, 13, 15},
                        {"arrowRight", 14, 8, 3, 15, 3, 1}};
    for (const Arrow& a : arrows) {
        Canvas c(16, 16);
        c.Triangle(a.ax, a.ay, a.bx, a.by, a.cx, a.cy, kWhite);
        out->push_back({a.name, c});
    }
}

// Round face buttons with their plain-shape marks, shoulder and start/select pills, d-pad sides.
void ButtonIcons(std::vector<Picture>* out) {
    auto face = [] {
        Canvas c(16, 16);
        c.Circle(8, 8, 7.5f, 0, 0xFF2A2A2A);
        c.Circle(8, 8, 7.5f, 1, 0xFFD0D0D0);
        return c;
    };
    Canvas cross = face();
    cross.Line(5, 5, 11, 11, 1.6f, 0xFF8CB4FF);
    cross.Line(11, 5, 5, 11, 1.6f, 0xFF8CB4FF);
    out->push_back({"buttonX", cross});
    Canvas square = face();
    square.Fill(5, 5, 11, 6, 0xFFFF9CE0);
    square.Fill(5, 10, 11, 11, 0xFFFF9CE0);
    square.Fill(5, 5, 6, 11, 0xFFFF9CE0);
    square.Fill(10, 5, 11, 11, 0xFFFF9CE0);
    out->push_back({"buttonSq", square});
    Canvas triangle = face();
    triangle.Triangle(8, 4, 12, 11, 4, 11, 0xFF50E0B0);
    triangle.Triangle(8, 6.5f, 10.2f, 10, 5.8f, 10, 0xFF2A2A2A);
    out->push_back({"buttonTri", triangle});
    Canvas circle = face();
    circle.Circle(8, 8, 3.8f, 1.4f, 0xFFFF6C6C);
    out->push_back({"buttonO", circle});
    for (const char* name : {"buttonDpL", "buttonDpR"}) {
        Canvas c(16, 16);
        c.RoundRect(1, 4, 15, 12, 2, 0xFF2A2A2A);
        const bool left = name[8] == 'L';
        c.Triangle(left ? 3 : 13, 8, left ? 9 : 7, 5, left ? 9 : 7, 11, 0xFFD0D0D0);
        out->push_back({name, c});
    }
    for (const char* name : {"buttonL", "buttonR", "buttonStart", "buttonSelect"}) {
        Canvas c(32, 16);
        c.RoundRect(1, 3, 31, 13, 5, 0xFF2A2A2A);
        c.RoundRect(4, 7, 28, 9, 1, 0xFFD0D0D0);
        out->push_back({name, c});
    }
}

// Busy marks: a ring with a bright quarter.
Canvas Busy(int size) {
    Canvas c(size, size);
    const float r = size / 2.0f - 0.5f, t = size / 6.0f;
    c.Circle(size / 2.0f, size / 2.0f, r, t, 0x80FFFFFF);
    Canvas quarter(size, size);
    quarter.Circle(size / 2.0f, size / 2.0f, r, t, kWhite);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x >= size / 2 && y < size / 2) c.Fill(x, y, x + 1, y + 1, quarter.At(x, y));
    return c;
}

// The handheld's outline for the controls screen, 256 × 128. The diagram's labels end 10 units
// inside the picture's left and right edges, where their leader lines start: the body keeps
// clear of both margins.
Canvas ControlsTemplate() {
    Canvas c(256, 128);
    // The body's outline: the rounded body less a slightly smaller one.
    Canvas body(256, 128);
    body.RoundRect(18, 8, 238, 120, 36, 0xFFA0A0A0);
    Canvas hole(256, 128);
    hole.RoundRect(20, 10, 236, 118, 34, kWhite);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            c.Fill(x, y, x + 1, y + 1, (hole.At(x, y) >> 24) ? 0 : body.At(x, y));
    // Every control sits where the diagram's leader lines end: the shoulders at the top, the
    // direction pad and the left stick on the left, the four face buttons on the right and the
    // select and start buttons under the screen's right corner (select, which does nothing in
    // the reader, has no leader).
    c.RoundRect(72, 20, 184, 94, 2, 0xFFA0A0A0);
    c.RoundRect(74, 22, 182, 92, 1, 0xFF101010);
    c.RoundRect(36, 15, 62, 22, 3, 0xFFA0A0A0);
    c.RoundRect(194, 15, 220, 22, 3, 0xFFA0A0A0);
    c.Fill(35, 57, 59, 64, 0xFFA0A0A0);
    c.Fill(43, 47, 50, 72, 0xFFA0A0A0);
    c.Circle(40, 92, 9, 2, 0xFFA0A0A0);
    c.Circle(216, 92, 9, 2, 0xFFA0A0A0);
    for (auto [x, y] : {std::pair{208, 52}, {208, 67}, {201, 60}, {216, 60}})
        c.Circle(float(x), float(y), 5, 1.5f, 0xFFA0A0A0);
    c.RoundRect(169, 102, 179, 106, 2, 0xFFA0A0A0);
    c.RoundRect(181, 100, 191, 104, 2, 0xFFA0A0A0);
    return c;
}

// The audio clip bar: a dark pill, plain or with a cross or d-pad-down prompt at its right.
Canvas ClipBar(int prompt) {
    Canvas c(128, 32);
    c.RoundRect(0, 4, 128, 28, 12, 0xD0202020);
    c.RoundRect(8, 14, 96, 18, 2, 0xFF606060);
    if (prompt == 1) {
        c.Circle(112, 16, 7, 1.2f, 0xFFD0D0D0);
        c.Line(109, 13, 115, 19, 1.6f, 0xFF8CB4FF);
        c.Line(115, 13, 109, 19, 1.6f, 0xFF8CB4FF);
    } else if (prompt == 2) {
        c.Triangle(112, 22, 106, 12, 118, 12, 0xFFD0D0D0);
    }
    return c;
}

Canvas Backdrop(bool mirrored) {
    Canvas c(256, 256);
    c.VerticalGradient(0xFF1A2A48, 0xFF0A0E18);
    for (int i = 0; i < 6; ++i) {
        const float x = mirrored ? 256 - 40.0f * i : 40.0f * i;
        c.Circle(x, 60.0f + 28 * i, 30.0f + 6 * i, 3, 0x30FFFFFF);
    }
    return c;
}

// A save-data icon: a rounded tile in the reader's blue with a white sign of what is saved.
Canvas SaveDataIcon(char sign) {
    Canvas c(128, 128);
    c.RoundRect(4, 4, 124, 124, 18, 0xFF1A3050);
    c.RoundRect(8, 8, 120, 120, 14, 0xFF3A6EA8);
    if (sign == 'b') {  // a bookmark ribbon
        c.Fill(44, 24, 84, 88, kWhite);
        c.Triangle(44, 88, 84, 88, 64, 70, 0xFF3A6EA8);
        c.Triangle(44, 87, 44, 104, 64, 87, kWhite);
        c.Triangle(84, 87, 84, 104, 64, 87, kWhite);
    } else if (sign == 'o') {  // three sliders
        for (int i = 0; i < 3; ++i) {
            const float y = 36.0f + 28 * i;
            c.Line(28, y, 100, y, 4, kWhite);
            c.Circle(40.0f + 24 * i, y, 8, 0, kWhite);
        }
    } else {  // a stack of comics
        for (int i = 0; i < 3; ++i)
            c.RoundRect(28.0f + 8 * i, 24.0f + 10 * i, 88.0f + 8 * i, 100.0f + 4 * i, 4,
                        i == 2 ? kWhite : 0xFFB0C4DC);
    }
    return c;
}

}  // namespace

std::vector<Picture> UiPictures() {
    std::vector<Picture> pictures;
    ConsBox(&pictures);
    WhiteBox(&pictures);
    Strips(&pictures);
    Arrows(&pictures);
    ButtonIcons(&pictures);
    pictures.push_back({"busy", Busy(18)});
    pictures.push_back({"busybig", Busy(32)});
    pictures.push_back({"bkmkpreviewbusy", Busy(32)});
    Canvas shade(32, 32, kShadow);
    shade.HorizontalAlpha(255, 0);
    pictures.push_back({"blackshade", shade});
    // The scrolling pages' edges: opaque on the top row, clear on the bottom one.
    Canvas band(32, 32, kShadow);
    band.VerticalAlpha(255, 0);
    pictures.push_back({"fadeband", band});
    pictures.push_back({"defaultBackdrop1", Backdrop(false)});
    pictures.push_back({"defaultBackdrop2", Backdrop(true)});
    Canvas promo(256, 128);
    promo.VerticalGradient(0xFF3A6EA8, 0xFF1A3050);
    promo.RoundRect(16, 16, 240, 112, 12, 0x40FFFFFF);
    pictures.push_back({"defaultPromo", promo});
    pictures.push_back({"ctrlsTemplate", ControlsTemplate()});
    pictures.push_back({"clipProgBg", ClipBar(0)});
    pictures.push_back({"clipProgBgX", ClipBar(1)});
    pictures.push_back({"clipProgBgDpD", ClipBar(2)});
    Canvas noArchive(64, 64);
    noArchive.RoundRect(0, 0, 64, 64, 6, 0xFF505050);
    noArchive.Line(16, 16, 48, 48, 5, 0xFFC0C0C0);
    noArchive.Line(48, 16, 16, 48, 5, 0xFFC0C0C0);
    pictures.push_back({"bkmkNoArchive", noArchive});
    return pictures;
}

std::vector<Picture> SaveDataPictures() {
    Canvas background(480, 272);
    background.VerticalGradient(0xFF1A2A48, 0xFF0A0E18);
    for (int i = 0; i < 8; ++i)
        background.Circle(60.0f * i, 80.0f + 20 * (i % 3), 50.0f + 5 * i, 4, 0x30FFFFFF);
    return {{"sdusysicon0_bkmk", SaveDataIcon('b')},
            {"sdusysicon0_opts", SaveDataIcon('o')},
            {"sdusysicon0_dtbs", SaveDataIcon('d')},
            {"PIC1", background, ".PNG"}};
}

std::vector<Picture> TestCovers() {
    // Quadrants: top left, top right, bottom left, bottom right.
    auto quadrants = [](int width, int height, Argb tl, Argb tr, Argb bl, Argb br) {
        Canvas c(width, height);
        c.Fill(0, 0, width / 2, height / 2, tl);
        c.Fill(width / 2, 0, width, height / 2, tr);
        c.Fill(0, height / 2, width / 2, height, bl);
        c.Fill(width / 2, height / 2, width, height, br);
        return c;
    };
    std::vector<Picture> covers;
    covers.push_back(
        {"cover_quad_a", quadrants(128, 128, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00)});
    covers.push_back(
        {"cover_quad_b", quadrants(128, 128, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFFFF8000)});
    Canvas sd(256, 256);
    const Canvas image = quadrants(180, 256, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 180; ++x) sd.Fill(38 + x, y, 39 + x, y + 1, image.At(x, y));
    covers.push_back({"cover_sd", sd});
    covers.push_back(
        {"cover_hd", quadrants(512, 256, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00)});
    covers.push_back(
        {"cover_padded", quadrants(100, 100, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00)});
    return covers;
}

}  // namespace kivuiart
