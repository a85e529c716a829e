// The mail dialog's page: how presses, taps and typed text move the highlight, fill the
// Body line and end the dialog.
#include "commondialog/mail_page.h"

#include <kiv/commondialog.h>

#include <algorithm>

namespace kivhost::commondialog {

// Holds the rules by which input changes a MailPage; it takes no lock, so callers must guard the
// page. Press, TouchDown and TouchUp move the focus or the chosen message, and Activate either
// starts the writing or ends the page. While writing is on, Type adds to the body and Enter stops
// it; pad keys do nothing then, but a tap on a button still ends the page.
const Message kReceived[kMessageCount] = {
    {"Ground Control", "Landing lights at nine"},
    {"Star Watch", "48 stars seen tonight"},
    {"Saucer Club", "Next meeting: letter Q"},
    {"Pilot", "Spinning on small circles"},
};

const char* const kComposeTo = "pilot@example.net";
const char* const kComposeSubject = "Greetings from the saucers";

namespace {

// Also stops the writing, since a tap on a button can end the page in the middle of it.
void End(MailPage& page, int button) {
    page.writing = false;
    page.ended_by = button;
}

void Activate(MailPage& page, Focus focus) {
    page.focus = focus;
    switch (focus) {
        case Focus::Body:
            page.writing = true;
            break;
        case Focus::Ok:
            End(page, KIV_NP_MAIL_DIALOG_BUTTON_OK);
            break;
        case Focus::Cancel:
            End(page, KIV_NP_MAIL_DIALOG_BUTTON_CANCEL);
            break;
    }
}

}  // namespace

MailPage OpenPage(int mode) {
    MailPage page;
    page.mode = mode;
    return page;
}

// Fills each line greedily and returns false, with the first lines kept, when more than kBodyLines
// are needed. The lines point into text, whose storage must outlive them.
bool WrapBody(std::string_view text, std::vector<std::string_view>* lines) {
    lines->clear();
    const size_t width = kBodyLineChars;
    while (!text.empty()) {
        if (lines->size() == size_t(kBodyLines)) return false;
        if (text.size() <= width) {
            lines->push_back(text);
            break;
        }
        // The search includes index 36, so a space right after 36 characters still gives a full
        // line; the space itself is dropped.
        const size_t space = text.rfind(' ', width);
        // Breaking at index 0 would give an empty line, so such text is cut at 36 characters like
        // an unbroken word.
        if (space != std::string_view::npos && space > 0) {
            lines->push_back(text.substr(0, space));
            text.remove_prefix(space + 1);
        } else {
            lines->push_back(text.substr(0, width));
            text.remove_prefix(width);
        }
    }
    return true;
}

std::string ShownBody(const MailPage& page) {
    return page.writing ? page.body + '_' : page.body;
}

void Press(MailPage& page, Key key) {
    if (page.Ended() || page.writing) return;
    const bool on_button = page.focus != Focus::Body;
    switch (key) {
        case Key::Up:
            if (page.mode == 2)
                page.message = std::max(page.message - 1, 0);
            else
                page.focus = Focus::Body;
            break;
        case Key::Down:
            if (page.mode == 2)
                page.message = std::min(page.message + 1, kMessageCount - 1);
            else if (!on_button)
                page.focus = Focus::Ok;
            break;
        case Key::Left:
            if (on_button) page.focus = Focus::Ok;
            break;
        case Key::Right:
            if (on_button) page.focus = Focus::Cancel;
            break;
        case Key::Confirm:
            Activate(page, page.focus);
            break;
        case Key::Cancel:
            End(page, KIV_NP_MAIL_DIALOG_BUTTON_CANCEL);
            break;
    }
}

void TouchDown(MailPage& page, Hit hit) {
    if (page.Ended() || page.writing) return;
    switch (hit.target) {
        case Target::Body:
            page.focus = Focus::Body;
            break;
        case Target::Row:
            page.message = hit.row;
            break;
        case Target::Ok:
            page.focus = Focus::Ok;
            break;
        case Target::Cancel:
            page.focus = Focus::Cancel;
            break;
        case Target::None:
            break;
    }
}

// A tap counts only when the finger lifts from the part it came down on, so sliding off a button
// calls it off. Rows need nothing here: TouchDown chooses them.
void TouchUp(MailPage& page, Hit down, Hit up) {
    if (page.Ended() || down.target != up.target || down.row != up.row) return;
    if (up.target == Target::Ok) Activate(page, Focus::Ok);
    if (up.target == Target::Cancel) Activate(page, Focus::Cancel);
    if (up.target == Target::Body) Activate(page, Focus::Body);
}

void Type(MailPage& page, std::string_view utf8) {
    if (!page.writing) return;
    std::vector<std::string_view> lines;
    // UTF-8 is taken byte by byte: "é" is C3 A9, so C3 gives one '?' and A9 is skipped, as are
    // control characters.
    for (unsigned char c : utf8) {
        char shown;
        if (c >= 0x20 && c < 0x7F)
            shown = char(c);
        else if (c >= 0xC0)  // the first byte of a character beyond ASCII
            shown = '?';
        else
            continue;
        page.body += shown;
        if (!WrapBody(ShownBody(page), &lines)) {  // the caret keeps its cell too
            // The rest of the text is dropped too. Unbroken letters stop at 107, which with the
            // caret fill 3 * 36 cells.
            page.body.pop_back();
            break;
        }
    }
}

void Enter(MailPage& page) {
    if (!page.writing) return;
    page.writing = false;
    // With the highlight on Send, the next confirm press ends the dialog with OK.
    page.focus = Focus::Ok;
}

}  // namespace kivhost::commondialog
