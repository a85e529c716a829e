// What the display queues have still to show, for the GPU layer's own decisions.
#pragma once

#include <kiv/gxm.h>

namespace kivhost::gxm {

// Whether a display queue holds an entry still to run that shows the buffer of `sync`, whose
// callback may then read or write that buffer; with no sync object, whether it holds any entry.
bool DisplayWillShow(const KivGxmSyncObject* sync);

}  // namespace kivhost::gxm
