#pragma once
// The content server's files: every folder under the content folder is one
// content version (named like "1.0.02"; the highest is current) holding
// the files that version deploys. At start the store reads them all and
// builds each version's hash table the way the client's updater reads it
// (name, TAB, MD5 plus the name's extension, TAB, size; names in byte
// order), the current table's MD5 for "versionhash.txt", and the download
// names of every file. Read-only after load, so any thread.

#include <map>
#include <string>
#include <vector>

namespace localserver {

class ContentStore {
public:
    // False with a reason when the folder holds no version or a file
    // cannot be read.
    bool load(const std::string& contentDir, std::string& error);

    const std::string& current() const { return m_current; }
    const std::vector<std::string>& versions() const { return m_versions; }
    // A positive number naming the current content in the server list's
    // version data ("date_version").
    int dateVersion() const { return static_cast<int>(m_versions.size()); }

    // The hash table text of a version; false when there is none.
    bool table(const std::string& version, std::string& out) const;
    // MD5 hex of the current table (no line end).
    std::string tableHash() const;
    // The bytes of the file a download name stands for.
    bool file(const std::string& downloadName, std::string& out) const;

    // The version file at the content address: base version, version and
    // content address; cdn is the address files are fetched below.
    std::string versionFile(const std::string& cdn) const;
    // The "version" member of verify replies: the same with "date_version",
    // so the content base becomes cdn + "/resfolder/" + date_version.
    std::string versionData(const std::string& cdn) const;

    // Orders dotted version texts by their numbers ("1.0.10" after "1.0.9").
    static bool versionLess(const std::string& a, const std::string& b);

private:
    std::vector<std::string> m_versions;  // ascending
    std::string m_current;
    std::map<std::string, std::string> m_tables;  // version -> table text
    std::map<std::string, std::string> m_files;   // download name -> bytes
};

}  // namespace localserver
