// The frames a run writes without script lines asking for them: with KIV_CAPTURE_EVERY=K
// every Kth frame as "frame_NNNNNN.png"; otherwise, when the script has no capture lines of
// its own, the frame on the screen when the run ends as "last.png". Both go to
// KIV_CAPTURE_DIR and say on standard error where they went.
#pragma once

#include <cstdint>

namespace kivhost::display {

// Reads the settings at the start of a session.
void StartRunCaptures();

// Whether the input script now loaded writes captures of its own.
void SetScriptCaptures(bool script_captures);

// At each vertical blank, after the frame of that blank is on the screen.
void CaptureAtVblank(uint64_t frame);

// When the run ends at `frame` (at exit, or when the frame limit ends it); once a session.
void CaptureLastFrame(uint64_t frame);

void StopRunCaptures();

}  // namespace kivhost::display
