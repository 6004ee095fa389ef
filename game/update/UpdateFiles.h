#pragma once
// File steps of the updater that must not leave half-written results.
// Any thread; no shared state.

#include <string>

namespace updatefiles {

// Whole file into out; false when it is not a readable regular file
// (links are followed).
bool readWholeFile(const std::string& path, std::string* out);

enum class ReadResult { Read, Unreadable, TooLarge };
// A regular file of at most limit bytes into out. A larger one is refused
// by its size before any byte is read (and out stays empty), so a huge
// file costs neither memory nor time.
ReadResult readFileUpTo(const std::string& path, size_t limit, std::string* out);

// Writes data beside path, flushes it to disk and renames it over path, so
// a reader (or the next start after a crash) sees the old text or the new
// one, never a part. Creates the missing folders. False on any failure,
// with path unchanged, errno that of the first call that failed and *why
// (when given) naming the step, the file and the reason.
bool writeFileAtomic(const std::string& path, const std::string& data, std::string* why = nullptr);

// Copies source to destination (made anew, mode 0600, its folders created)
// and flushes the copy to disk. False on any failure, with errno that of
// the first call that failed; a destination that cannot be created may be
// left missing.
bool copyFileSynced(const std::string& source, const std::string& destination);

// Flushes a folder's entries (renames, links, removals in it) to disk.
// Quietly does nothing for a folder that cannot be opened.
void syncFolder(const std::string& folder);

// Creates every folder named by a prefix of path up to a "/" (umask
// applies). False, with errno set, when one cannot be made or a file
// stands where a folder must be.
bool ensureLocalDirectory(const std::string& path);

// True when path names a regular file (symbolic links are not followed).
bool isRegularFile(const std::string& path);
// True when path names anything at all (links are not followed).
bool exists(const std::string& path);

}  // namespace updatefiles
