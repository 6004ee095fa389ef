/*
 * Helpers for the server's data folder. Folder creation and whole-file reading report failure
 * through their bool result instead of throwing. The default folder is picked from the
 * environment.
 */
#include "DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace localserver {

bool makeFolders(const std::string& path) {
    std::error_code ec;
    // The error_code overloads do not throw. Success is judged by is_directory, so a folder that
    // already exists passes and a plain file at the path fails.
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    // Only a hard read error fails. Reaching the end of the file does not.
    return !in.bad();
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A set but empty variable is treated like an unset one.
    if (xdg && *xdg) return std::string(xdg) + "/localserver";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/localserver";
    return "localserver-data";
}

}  // namespace localserver
