// The endless slide of the test pages: to x = -560, a rest, to x = 560, a rest, again.
#pragma once

namespace quv::ui {
class Widget;
}

namespace testapps {

// Queues the four steps on the widget's looping animation channel; nothing on null.
void StartSlide(quv::ui::Widget* widget);

}  // namespace testapps
