#pragma once
// File helpers of the local server. Any thread.

#include <string>

namespace localserver {

// Creates the folder and its parents (an existing folder is no failure).
bool makeFolders(const std::string& path);
// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);
// The default data folder: $XDG_DATA_HOME/localserver, else
// ~/.local/share/localserver, else ./localserver-data.
std::string defaultDataDir();

}  // namespace localserver
