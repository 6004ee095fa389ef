// Writing a file so that a failure never costs the copy already there:
// the new bytes go to a file beside it, every write, the sync and the close
// are checked, and only then does a rename put it in place. Any thread; no
// shared state.
#pragma once

#include <cstddef>
#include <string>

#include "ccMacros.h"

NS_CC_BEGIN

// Writes all of data to fd, retrying short writes and interrupted calls.
// False on the first failed write (errno tells why).
bool ccWriteAll(int fd, const void* data, size_t size);

// Flushes a folder's entries (renames, links, removals in it) to disk.
// Quietly does nothing for a folder that cannot be opened.
void ccSyncFolder(const std::string& folder);

// Writes data to "<path>.tmp", syncs and closes it, renames it over path and
// syncs the folder, so a reader (or the next start after a crash or a full
// disk) sees the old bytes or the new ones, never a part. The folder must
// exist. On any failure path is untouched, the aside file is removed, and
// *why (when given) names the step and the system's reason.
bool ccWriteFileReplacing(const std::string& path, const std::string& data, std::string* why = nullptr);

NS_CC_END
