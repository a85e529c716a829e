// kivCommonDialogUpdate: draws the running mail dialog over the program's frame: the scene
// darkened, a framed panel with its title, the mode's page and the two buttons, the
// highlighted one in the accent colour.
#include <kiv/commondialog.h>

#include <string>
#include <vector>

#include "commondialog/canvas.h"
#include "commondialog/mail_dialog.h"
#include "commondialog/mail_layout.h"
#include "session/session.h"

namespace kivhost::commondialog {
namespace {

// Paints one frame of the dialog into the surface the program passes in. kivCommonDialogUpdate
// checks the parameters, takes a copy of the running page and hands it, with a layout for that
// surface, to DrawDialog, which paints from back to front: scene, panel, title, the page of the
// current mode, buttons. Nothing here changes the page, so a call simply shows the state it finds.
constexpr Rgba kPanel{30, 36, 58, 255};
constexpr Rgba kFrame{190, 200, 225, 255};
constexpr Rgba kTitleBar{52, 84, 150, 255};
constexpr Rgba kTitleText{255, 255, 255, 255};
constexpr Rgba kLabel{150, 160, 190, 255};
constexpr Rgba kValue{235, 235, 245, 255};
constexpr Rgba kHint{120, 126, 152, 255};
constexpr Rgba kField{16, 20, 34, 255};
constexpr Rgba kFieldEdge{90, 100, 130, 255};
constexpr Rgba kAccent{250, 205, 70, 255};
constexpr Rgba kAccentText{24, 24, 32, 255};
constexpr Rgba kButton{64, 74, 104, 255};
constexpr Rgba kChosenRow{52, 84, 150, 255};

constexpr int kLineHeight = Canvas::TextHeight(kTextScale);
constexpr int kCharWidth = Canvas::CharWidth(kTextScale);

// Text centred in a rectangle.
void Centred(Canvas& c, Rect r, const char* text, int scale, Rgba colour) {
    // The last character's gap is taken off so that the visible strokes are centred: "Send" at
    // scale 2 is 4 * 12 - 2 = 46 pixels wide.
    const int w = int(std::char_traits<char>::length(text)) * Canvas::CharWidth(scale) - scale;
    c.Text(r.x + (r.w - w) / 2, r.y + (r.h - Canvas::TextHeight(scale)) / 2, text, scale, colour);
}

void DrawButton(Canvas& c, Rect r, const char* label, bool highlighted) {
    c.Box(r, 2, highlighted ? kValue : kFieldEdge, highlighted ? kAccent : kButton);
    Centred(c, r, label, kTextScale, highlighted ? kAccentText : kValue);
}

void DrawCompose(Canvas& c, const MailLayout& l, const MailPage& page) {
    c.Text(l.label_x, l.to_y, "To:", kTextScale, kLabel);
    c.Text(l.value_x, l.to_y, kComposeTo, kTextScale, kValue);
    c.Text(l.label_x, l.subject_y, "Subject:", kTextScale, kLabel);
    c.Text(l.value_x, l.subject_y, kComposeSubject, kTextScale, kValue);
    c.Text(l.label_x, l.body.y + 8, "Body:", kTextScale, kLabel);

    const bool focused = page.focus == Focus::Body;
    c.Box(l.body, focused ? 3 : 1, focused ? kAccent : kFieldEdge, kField);
    // The field is 88 pixels high; less its two 8-pixel margins, the pitch is 72 / 3 = 24.
    const int x = l.body.x + 8, pitch = (l.body.h - 16) / kBodyLines;
    if (page.body.empty() && !page.writing) {
        c.Text(x, l.body.y + 8, "(press here to write)", kTextScale, kHint);
        return;
    }
    // The wrapped lines are views into this string, so it must outlive the drawing loop.
    const std::string shown = ShownBody(page);
    std::vector<std::string_view> lines;
    // The result needs no check: Type keeps only text that fits in kBodyLines with the caret.
    WrapBody(shown, &lines);
    for (size_t i = 0; i < lines.size(); ++i)
        c.Text(x, l.body.y + 8 + int(i) * pitch, lines[i], kTextScale, kValue);
    if (page.writing) c.Text(x, l.hint_y, "Type the message, then Enter", kTextScale, kHint);
}

void DrawReceived(Canvas& c, const MailLayout& l, const MailPage& page) {
    c.Text(l.label_x, l.list_caption_y, "Received messages", kTextScale, kLabel);
    for (int i = 0; i < kMessageCount; ++i) {
        const Rect r = l.rows[i];
        const bool chosen = i == page.message;
        if (chosen) c.Fill(r, kChosenRow);
        const int y = r.y + (r.h - kLineHeight) / 2;
        if (chosen) c.Text(r.x + 8, y, ">", kTextScale, kAccent);
        c.Text(r.x + 8 + 2 * kCharWidth, y, kReceived[i].from, kTextScale, kLabel);
        // A sender's name has 16 characters between the marker's two cells and this column; a
        // longer one would run into the subject.
        c.Text(r.x + 8 + 18 * kCharWidth, y, kReceived[i].subject, kTextScale, kValue);
    }
}

void DrawDialog(Canvas& c, const MailLayout& l, const MailPage& page) {
    // Has to come first, or it would dim the dialog as well.
    c.Darken();
    c.Box(l.panel, 3, kFrame, kPanel);
    c.Fill(l.title, kTitleBar);
    c.Text(l.title.x + 21, l.title.y + (l.title.h - Canvas::TextHeight(kTitleScale)) / 2, "Mail",
           kTitleScale, kTitleText);
    if (page.mode == 1)
        DrawCompose(c, l, page);
    else
        DrawReceived(c, l, page);
    const bool compose = page.mode == 1;
    DrawButton(c, l.ok, compose ? "Send" : "Open", page.focus == Focus::Ok);
    DrawButton(c, l.cancel, compose ? "Cancel" : "Close", page.focus == Focus::Cancel);
}

}  // namespace
}  // namespace kivhost::commondialog

extern "C" KivInt32 kivCommonDialogUpdate(const KivCommonDialogUpdateParam* param) {
    using namespace kivhost::commondialog;
    if (!param || !param->colorSurfaceData) return KIV_COMMON_DIALOG_ERROR_NULL;
    // Surfaces smaller than the 640 x 384 panel pass: at width 64 the panel starts at x = -288 and
    // is clipped. A stride below the width would make rows overlap.
    if (param->surfaceType != 0 || param->colorFormat != 0 || param->width < 64 ||
        param->height < 64 || param->width > 1920 || param->height > 1088 ||
        param->strideInPixels < param->width)
        return KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT;
    kivhost::session::EnsureStarted();
    // A copy made under the dialog's lock, so input arriving meanwhile cannot change the page
    // halfway through the drawing.
    const std::optional<MailPage> page = RunningPage();
    // With no dialog running the surface stays untouched and the call still succeeds.
    if (!page) return 0;
    const int width = int(param->width), height = int(param->height);
    Canvas canvas(static_cast<uint8_t*>(param->colorSurfaceData), width, height,
                  int(param->strideInPixels));
    DrawDialog(canvas, LayoutFor(width, height), *page);
    return 0;
}
