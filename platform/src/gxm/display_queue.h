// What the display queues have still to show, for the GPU layer's own decisions.
#pragma once

#include <kiv/gxm.h>

namespace kivhost::gxm {

// Whether a display queue holds an entry still to run that shows the buffer of `sync`, whose
// callback may then read or write that buffer; with no sync object, whether it holds any entry.
bool DisplayWillShow(const KivGxmSyncObject* sync);

// Until no display queue holds an entry still to run that shows the buffer of `sync` (none to
// wait for without one): the entry's frame is then on the screen, copied out of the buffer, so
// the buffer may be written again, as the hardware lets a scene write it only once it is shown.
void WaitUntilShown(const KivGxmSyncObject* sync);

// How many threads wait in WaitUntilShown now (for the tests' view of a scene held back).
unsigned ScenesHeldForDisplay();

}  // namespace kivhost::gxm
