// Calls to the shell that this host only notes: printed on standard error (the program's
// own output stays its own) and kept for the tests.
#pragma once

#include <string>

namespace kivhost::appmgr {

void RecordCall(const std::string& call);

// Every recorded call since the last reset, one a line.
std::string RecordedCalls();
void ClearRecordedCalls();

}  // namespace kivhost::appmgr
