// The mail dialog's page as a person works it: the highlight, the Body line and its text,
// the chosen message, and which button ended it. Pad presses, taps and typed text change
// it; it knows nothing of devices or locks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commondialog/mail_layout.h"

namespace kivhost::commondialog {

// The highlight: the compose page's Body line, or one of the two buttons.
enum class Focus { Body, Ok, Cancel };

// What the pad asks of the dialog.
enum class Key { Up, Down, Left, Right, Confirm, Cancel };

// A made-up received message (the list of mode 2).
struct Message {
    const char* from;
    const char* subject;
};
extern const Message kReceived[kMessageCount];

// The compose page's fixed lines.
extern const char* const kComposeTo;
extern const char* const kComposeSubject;

struct MailPage {
    int mode = 1;  // 1: compose a message, 2: received messages
    Focus focus = Focus::Ok;
    bool writing = false;  // the Body line takes the keyboard's text
    std::string body;      // printable ASCII; other characters show as '?'
    int message = 0;       // mode 2: the chosen message
    int ended_by = -1;     // a KIV_NP_MAIL_DIALOG_BUTTON_ value once it has ended

    bool Ended() const { return ended_by >= 0; }
};

MailPage OpenPage(int mode);

// The Body text as the field's lines, broken at spaces (a word longer than a line is cut);
// false when it needs more lines than the field has.
bool WrapBody(std::string_view text, std::vector<std::string_view>* lines);

// What the Body line shows: its text, and the caret while it is written.
std::string ShownBody(const MailPage& page);

// A pad press. While the Body line is written the keyboard has the input: presses are
// ignored until Enter.
void Press(MailPage& page, Key key);

// A finger coming down on, and lifting from, a part of the page: coming down highlights
// the part, lifting it from the part it came down on presses that part.
void TouchDown(MailPage& page, Hit hit);
void TouchUp(MailPage& page, Hit down, Hit up);

// The keyboard's text and Enter; both are dropped unless the Body line is being written.
// Text beyond the line's room is dropped. Enter ends the writing and highlights Send.
void Type(MailPage& page, std::string_view utf8);
void Enter(MailPage& page);

}  // namespace kivhost::commondialog
