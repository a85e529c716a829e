// Device paths ("app0:dir/file") to host paths. A device is the folder of its name under
// the run root unless another folder is bound to it (the save-data service binds
// "savedata0" while it is mounted; that device has no folder of its own). '/' separates
// folders; a '\' is part of a name, kept as it is in the host's file name (so a folder named
// "A\B" lists as one entry). "." and ".." are resolved by name, and a path whose ".." or
// symbolic links would leave the device folder is refused as not found.
#pragma once

#include <string>

#include "io/stored_file.h"

namespace kivhost::io {

// True when the path starts with a device name and a colon.
bool HasDevice(const char* path);

// True for the debug console "tty0:".
bool IsConsole(const char* path);

// The host path of a device path: 0, KIV_IO_ERROR_NO_DEVICE for a device that is not
// there, KIV_IO_ERROR_NOT_FOUND for a path that leaves its device folder. With
// Links::kNeverFollow a link in the last part is the caller's to remove or refuse, wherever it
// points, as the call that uses the path does not follow it.
int ResolvePath(const char* path, std::string* host_path, Links last = Links::kFollow);

// The device name of a path (before its colon), or an empty string.
std::string DeviceName(const char* path);

// True for devices whose written files must survive a crash: a file written there is
// flushed to the disk when closed, and its folder after a rename into it.
bool IsDurableDevice(const std::string& device);

// Binds a device name (without the colon) to a host folder, replacing any binding.
void BindDevice(const std::string& device, const std::string& folder);
void UnbindDevice(const std::string& device);

}  // namespace kivhost::io
