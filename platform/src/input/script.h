// The input script: one event a line, "<frame> <what> [arguments]", run against the
// vertical-blank counter. Tests and the window feed the same events without a frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivhost::script {

enum class Verb {
    Press,     // buttons held down from now on
    Release,   // buttons let go
    Buttons,   // the whole button word
    Stick,     // stick 0 (L) or 1 (R) to x, y
    Touch,     // a finger of a panel goes down, moves or lifts
    Motion,    // accelerometer or gyroscope reading
    Ime,       // keyboard service: an action word and an optional text
    Dialog,    // common dialog: an action word
    Capture,   // write the frame on the screen as a PNG
    AppEvent,  // an application event code
};

enum class TouchAction { Down, Move, Up };
enum class MotionSensor { Accel, Gyro };

struct Event {
    uint64_t frame = 0;
    int line = 0;
    Verb verb = Verb::Press;
    uint32_t value = 0;  // button bits, stick index or application event code
    int port = 0;        // touch panel
    int finger = 0;
    TouchAction touch = TouchAction::Down;
    MotionSensor sensor = MotionSensor::Accel;
    int x = 0, y = 0;  // stick bytes or screen pixels
    float vector[3] = {0, 0, 0};
    std::string word;  // ime and dialog action
    std::string text;  // ime text, capture file name
};

// Reads a whole script. On failure `error` names the line: "line N: ...".
bool Parse(std::string_view text, std::vector<Event>& events, std::string& error);

// Reads one line without its frame number (the test hooks' form).
bool ParseCommand(std::string_view line, Event& event, std::string& error);

}  // namespace kivhost::script
