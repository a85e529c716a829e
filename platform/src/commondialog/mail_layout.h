// Where the mail dialog's parts lie on a surface: the panel, its title bar, the compose
// page's lines, the list of received messages and the two buttons. Drawing and touch use
// the same places.
#pragma once

#include "commondialog/canvas.h"

namespace kivhost::commondialog {

constexpr int kMessageCount = 4;
constexpr int kBodyLines = 3;
constexpr int kBodyLineChars = 36;
constexpr int kTextScale = 2;
constexpr int kTitleScale = 3;

struct MailLayout {
    Rect panel, title;
    int label_x, value_x;      // the compose page's two columns
    int to_y, subject_y;       // text lines of the compose page
    Rect body;                 // the Body line's field
    int hint_y;                // the line under it that says how to end the writing
    int list_caption_y;        // the received list's caption
    Rect rows[kMessageCount];  // the received messages
    Rect ok, cancel;           // Send or Open, Cancel or Close
};

// The layout centred on a surface of the given size.
MailLayout LayoutFor(int width, int height);

// What a touch at (x, y) lands on in a page of `mode`.
enum class Target { None, Body, Row, Ok, Cancel };
struct Hit {
    Target target = Target::None;
    int row = 0;
};
Hit HitTest(const MailLayout& layout, int mode, int x, int y);

}  // namespace kivhost::commondialog
