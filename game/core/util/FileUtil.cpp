/*
 * Reads whole files through the engine's file utilities into strings. readBytes fetches the bytes
 * and copies them up to the first zero byte, GetFileByName returns that text, and GetFileData
 * wraps it with the byte count as the description of a JSON dictionary.
 */
#include "core/util/FileUtil.h"

#include <climits>
#include <cstring>

#include "CCFileUtils.h"
#include "core/json/CSJsonDictionary.h"

namespace {

// The file's bytes through the search paths; *size is the byte count.
std::string readBytes(const char* path, const char* mode, unsigned long* size) {
    *size = 0;
    // A null or empty path answers "" with size 0 and never asks the engine.
    if (path == nullptr || *path == '\0') {
        return std::string();
    }
    unsigned char* data =
        cocos2d::CCFileUtils::sharedFileUtils()->getFileData(path, mode ? mode : "r", size);
    if (data == nullptr) {
        *size = 0;
        return std::string();
    }
    const char* text = reinterpret_cast<const char*>(data);
    // strnlen bounds the scan by size because the buffer need not end in a zero; size keeps the
    // full count even when the text is cut.
    std::string out(text, strnlen(text, *size));  // cut at the first zero byte
    delete[] data;
    return out;
}

}  // namespace

std::string CFileUtil::GetFileByName(const char* path) {
    unsigned long size = 0;
    return readBytes(path, "r", &size);
}

std::string CFileUtil::GetFileData(const char* path, const char* mode) {
    unsigned long size = 0;
    std::string text = readBytes(path, mode, &size);
    cs::CSJsonDictionary dict;
    // A count above INT_MAX goes in as a double, so it is not wrapped to a negative int.
    if (size <= static_cast<unsigned long>(INT_MAX)) {
        dict.insertItem("size", static_cast<int>(size));
    } else {
        dict.insertItem("size", static_cast<double>(size));
    }
    dict.insertItem("data", text.c_str());
    return dict.getDescription();
}
