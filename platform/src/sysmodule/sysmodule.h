// Host-side view of the system modules, for the platform libraries that need one loaded.
#pragma once

#include <kiv/types.h>

namespace kivhost::sysmodule {

// True while the module has been loaded more often than unloaded.
bool IsLoaded(KivUInt32 id);

}  // namespace kivhost::sysmodule
