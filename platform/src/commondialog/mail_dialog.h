// The network mail dialog stand-in as the rest of the host sees it: it runs from its start
// until a button ends it or the script's "dialog finish", then stays finished until
// terminated. While it runs it reads the pad and the front panel at every vertical blank
// and takes the keyboard's text for its Body line.
#pragma once

#include <optional>
#include <string>

#include "commondialog/mail_page.h"

namespace kivhost::commondialog {

// The script's "dialog finish": a running dialog finishes now, ended by no button.
void FinishDialog();

// At every vertical blank, before the devices are sampled: the dialog acts on new presses
// and taps, and keeps the buttons it takes out of the program's samples.
void TakeInput();

// The keyboard's "type" and "enter": true when the dialog took them.
bool TakeKeyboard(const std::string& action, const std::string& text);

// The running dialog's page (what the update draws), or nothing when none runs.
std::optional<MailPage> RunningPage();

void ResetDialog();

}  // namespace kivhost::commondialog
