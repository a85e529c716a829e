// The mail dialog's geometry on a surface, and which part a touch lands on.
#include "commondialog/mail_layout.h"

namespace kivhost::commondialog {
namespace {

// Works out the dialog's rectangles and text positions as fixed offsets from the panel's top left
// corner, and tells which part a point falls in. HitTest reads the same rectangles that are drawn,
// so an offset changed here moves both.
constexpr int kPanelWidth = 640, kPanelHeight = 384;
constexpr int kTitleHeight = 48, kEdge = 3;
constexpr int kButtonWidth = 176, kButtonHeight = 48, kButtonGap = 32;
constexpr int kLinePitch = 24, kRowPitch = 44, kRowHeight = 40;

}  // namespace

MailLayout LayoutFor(int width, int height) {
    MailLayout l;
    // On 960 x 544 the panel starts at (160, 80); on a surface smaller than the panel these go
    // negative.
    const int x = (width - kPanelWidth) / 2, y = (height - kPanelHeight) / 2;
    l.panel = {x, y, kPanelWidth, kPanelHeight};
    l.title = {x + kEdge, y + kEdge, kPanelWidth - 2 * kEdge, kTitleHeight};
    l.label_x = x + 32;
    l.value_x = x + 160;
    l.to_y = y + 76;
    l.subject_y = y + 112;
    l.body = {x + 152, y + 140, kPanelWidth - 152 - 32, kBodyLines * kLinePitch + 16};
    l.hint_y = l.body.y + l.body.h + 16;
    l.list_caption_y = y + 72;
    // Rows 40 high at a pitch of 44 leave 4-pixel gaps where a touch hits nothing.
    for (int i = 0; i < kMessageCount; ++i)
        l.rows[i] = {x + 24, y + 100 + i * kRowPitch, kPanelWidth - 48, kRowHeight};
    const int buttons_y = y + kPanelHeight - kButtonHeight - 28;
    const int centre = x + kPanelWidth / 2;
    l.ok = {centre - kButtonGap / 2 - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight};
    l.cancel = {centre + kButtonGap / 2, buttons_y, kButtonWidth, kButtonHeight};
    return l;
}

Hit HitTest(const MailLayout& l, int mode, int x, int y) {
    if (l.ok.Contains(x, y)) return {Target::Ok};
    if (l.cancel.Contains(x, y)) return {Target::Cancel};
    // The body and the rows overlap on the panel, so the mode has to decide which counts.
    if (mode == 1 && l.body.Contains(x, y)) return {Target::Body};
    if (mode == 2)
        for (int i = 0; i < kMessageCount; ++i)
            if (l.rows[i].Contains(x, y)) return {Target::Row, i};
    return {};
}

}  // namespace kivhost::commondialog
