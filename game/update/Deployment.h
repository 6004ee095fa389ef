#pragma once
// One deployment of the updater: the verified downloads go into
// "<root>/version" and the new version text and table into "<root>/hash"
// as a transaction. After a kill at any moment, recover() at the next
// start leaves the installed files and their records all old or all new,
// and no side file behind.
//
// Side files live only in "<root>/deploy":
//   new/<i>          the staged, verified copy for entry i
//   old/<i>          what stood at entry i's name before (a file kept as a
//                    second link, a folder moved there whole)
//   version.dat      the new version text; ver.hash the new table
//   version.dat.old  the version text before, when there was one
//   journal          every entry with its old and new state, written and
//                    synced once everything above is staged
//
// Steps, in order (each reported to the test hook by the name given):
//   stage   "staged" per file   a kill leaves no journal: nothing changed
//   journal "journal"
//   apply   "committed" per entry: removals first, then each new copy
//           renamed over its name; a name that changes kind (file to
//           folder or back) has its old file or folder moved aside in the
//           same step; the touched folders are synced
//   clean   "cleaned"           folders the removals emptied go
//   record  "version", "table"  version.dat, then ver.hash, renamed into
//           "hash/"; the table's rename is the commit point
//   finish  "finished"          the side folder goes
// A failure before the commit point undoes every entry in reverse order
// and puts the old version text back; so does recover() when it finds a
// journal without the commit. A committed journal is completed instead.
//
// Threads: a deployment runs on the updater's download thread; recover()
// runs on the main thread at start-up, before anything reads resources.
// They share nothing but the disk, and never run at once.

#include <string>
#include <vector>

#include "ccMacros.h"

NS_CC_EXT_BEGIN

class Deployment {
public:
    enum class Kind { Put, Remove };
    enum class Was { None, File, Folder };
    struct Entry {
        Kind kind;
        Was was;          // what stood at the name when the entry was planned
        std::string name; // below "version"
    };

    explicit Deployment(const std::string& root);
    Deployment(const Deployment&) = delete;
    Deployment& operator=(const Deployment&) = delete;

    // Clears side files a failed run of this process may have left.
    bool begin();
    // Plans the removal of a file below "version".
    void addRemoval(const std::string& name);
    // Plans name to become the file source (a copy is staged and synced).
    // The staged path, for the caller's check, or "" on failure.
    std::string stageFile(const std::string& name, const std::string& source);
    // Stages the records and writes the journal; after this a kill is
    // repaired by recover().
    bool writeJournal(const std::string& version, const std::string& table);
    // Applies every entry; on failure undoes what was applied (false).
    bool apply();
    // Removes the folders below "version" that hold nothing (links and
    // files keep theirs).
    void removeEmptiedFolders();
    // Renames the records into place; on failure undoes the deployment (false).
    bool record();
    // Removes the side files of a recorded deployment.
    void finish();
    // Undoes whatever was applied and removes the side files (kept, with
    // the local table dropped, when something could not be put back).
    void abandon();

    // The errno of the first call that failed in writeJournal, apply or
    // record; 0 when none did.
    int error() const { return m_error; }
    // False once a roll-back could not put everything back: the installed
    // files are then neither all old nor all new until recover() runs.
    bool isInstalledWhole() const { return m_whole; }

    // The start-up step: finds an unfinished deployment under root and
    // completes it (it was recorded) or rolls it back, then removes every
    // side file. One log line says what was done; nothing when there was
    // nothing to do. A roll-back that cannot put everything back keeps the
    // side files for the next start and drops the local table.
    static void recover(const std::string& root);

    // Tests only: called with each step's name, so a test can end the
    // process exactly there. Any thread.
    typedef void (*StepHook)(const char* step);
    static void setStepHookForTesting(StepHook hook);

    // The side folder below root.
    static std::string sideFolder(const std::string& root);

private:
    std::string path(const char* relative) const;
    std::string installed(const std::string& name) const;
    std::string aside(const char* which, size_t index) const;
    bool stageRecord(const char* relative, const std::string& text);
    // Keeps errno as the first error, logs "<message>: <reason>", false.
    bool failed(const std::string& message);
    std::string journalText() const;
    bool readJournal();
    bool applyEntry(size_t index);
    bool undoEntry(size_t index);
    // False when something could not be put back.
    bool rollBack();
    bool rollBackOrKeep();
    void syncTouchedFolders() const;
    void removeSideFolder();
    // Apply order: removals, then puts, each in entry order.
    std::vector<size_t> applyOrder() const;

    std::string m_root;
    std::vector<Entry> m_entries;
    bool m_hadOldVersion = false;
    std::string m_version;
    int m_error = 0;
    bool m_whole = true;
};

NS_CC_EXT_END
