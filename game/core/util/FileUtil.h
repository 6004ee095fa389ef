#pragma once
// Whole-file reads through the engine's search paths, so a copy under the
// update folder wins over the built-in one. Main thread only.

#include <string>

class CFileUtil {
public:
    // The whole file as text, cut at the first zero byte; "" when the file
    // is missing, unreadable or path is null.
    static std::string GetFileByName(const char* path);

    // The styled JSON text of {"data": file text (cut at the first zero
    // byte), "size": byte count}; a missing file gives size 0 and "".
    static std::string GetFileData(const char* path, const char* mode);
};
