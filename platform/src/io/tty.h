// The debug console "tty0:": text goes to standard output. Tests can capture it to read
// what the system printed.
#pragma once

#include <cstddef>
#include <string>

namespace kivhost::tty {

// Writes console text (standard output, and the capture when it is on).
void Write(const char* text, size_t size);

// Starts or stops keeping a copy of what is written; starting empties the copy.
void SetCapture(bool on);

// What was written since the capture started, emptying the copy.
std::string TakeCaptured();

}  // namespace kivhost::tty
