// Starting another application by name: the name is looked up in the application table
// (KIV_APPS, by default "apps.txt" in the run root; lines "Name=program", relative programs
// beside the table) and then among the built-in names; the program is spawned directly, no
// shell, at most one instance per name, and reaped by a waiter thread.
#pragma once

#include <cstdint>
#include <string>

namespace kivhost::appmgr {

// 0, or KIV_APPMGR_ERROR_NOT_FOUND / _BUSY / _LAUNCH. A named program that cannot run
// (missing, a folder, not executable, neither a program nor a "#!" script) is reported with
// where it was named.
int32_t Launch(const std::string& name, int32_t flags);

enum class WaitResult { NotStarted, StillRunning, Ended };

// Waits up to `timeout_ms` for the instance of `name` to end; when it has ended, `status`
// is its exit status, or 128 + the signal that ended it.
WaitResult WaitForExit(const std::string& name, uint32_t timeout_ms, int& status);

// The program a name starts, or empty when the name is unknown; `where` (when given) tells
// where it was found, for messages ("KIV_APPS PATH: line N", or the built-in names).
std::string ResolveProgram(const std::string& name, std::string* where = nullptr);

}  // namespace kivhost::appmgr
