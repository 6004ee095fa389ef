#include "update/Deployment.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "CCLog.h"
#include "core/util/Log.h"
#include "update/AssetsManager.h"
#include "update/UpdateFiles.h"

NS_CC_EXT_BEGIN

namespace {

std::atomic<Deployment::StepHook> g_stepHook{nullptr};

void step(const char* name) {
    if (Deployment::StepHook hook = g_stepHook.load()) hook(name);
}

const char kJournalTitle[] = "update deployment 1\n";

Deployment::Was stateOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return Deployment::Was::None;
    return S_ISDIR(st.st_mode) ? Deployment::Was::Folder : Deployment::Was::File;
}

std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Post-order, so a folder that held only empty folders goes too. Links are
// never followed; rmdir fails, harmlessly, on anything that holds an entry.
void removeEmptyBelow(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> subfolders;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (stateOf(folder + "/" + name) == Deployment::Was::Folder) subfolders.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders) {
        removeEmptyBelow(sub);
        ::rmdir(sub.c_str());
    }
}

// --- journal text: "<length>:<bytes>" keeps any name whole ---------------------------------

void appendSized(std::string& out, const std::string& text) { out += std::to_string(text.size()) + ":" + text; }

class JournalReader {
public:
    explicit JournalReader(const std::string& text) : m_text(text) {}
    bool literal(const char* expected) {
        const size_t n = std::strlen(expected);
        if (m_text.compare(m_pos, n, expected) != 0) return false;
        m_pos += n;
        return true;
    }
    bool number(size_t* out) {
        size_t start = m_pos;
        *out = 0;
        while (m_pos < m_text.size() && m_pos - start < 12 && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            *out = *out * 10 + static_cast<size_t>(m_text[m_pos++] - '0');
        return m_pos > start;
    }
    bool sized(std::string* out) {
        size_t length = 0;
        if (!number(&length) || !literal(":") || length > m_text.size() - m_pos) return false;
        *out = m_text.substr(m_pos, length);
        m_pos += length;
        return true;
    }
    bool atEnd() const { return m_pos == m_text.size(); }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

const char* wasName(Deployment::Was was) {
    switch (was) {
    case Deployment::Was::None: return "none";
    case Deployment::Was::File: return "file";
    default: return "folder";
    }
}

}  // namespace

void Deployment::setStepHookForTesting(StepHook hook) { g_stepHook = hook; }

Deployment::Deployment(const std::string& root) : m_root(root) {}

std::string Deployment::sideFolder(const std::string& root) { return root + "/deploy"; }

std::string Deployment::path(const char* relative) const { return sideFolder(m_root) + "/" + relative; }

// Names come from the table (checked safe) or from walking the folder, so
// they are joined as they stand: no "\" is turned into a separator.
std::string Deployment::installed(const std::string& name) const { return m_root + "/version/" + name; }

std::string Deployment::aside(const char* which, size_t index) const {
    return path(which) + "/" + std::to_string(index);
}

bool Deployment::begin() {
    removeSideFolder();
    return updatefiles::ensureLocalDirectory(path("new/")) && updatefiles::ensureLocalDirectory(path("old/"));
}

void Deployment::addRemoval(const std::string& name) { m_entries.push_back({Kind::Remove, Was::File, name}); }

std::string Deployment::stageFile(const std::string& name, const std::string& source) {
    const std::string staged = aside("new", m_entries.size());
    if (!updatefiles::copyFileSynced(source, staged)) return std::string();
    m_entries.push_back({Kind::Put, stateOf(installed(name)), name});
    step("staged");
    return staged;
}

bool Deployment::failed(const std::string& message) {
    const int err = errno ? errno : EIO;
    if (!m_error) m_error = err;
    CCLog("%s: %s", textForLog(message).c_str(), std::strerror(err));
    errno = err;
    return false;
}

bool Deployment::stageRecord(const char* relative, const std::string& text) {
    if (updatefiles::writeFileAtomic(path(relative), text)) return true;
    return failed("can not stage " + path(relative));
}

std::string Deployment::journalText() const {
    std::string text = kJournalTitle;
    text += "version ";
    appendSized(text, m_version);
    text += std::string("\nold version ") + (m_hadOldVersion ? "1" : "0") + "\nentries " +
            std::to_string(m_entries.size()) + "\n";
    for (const Entry& entry : m_entries) {
        text += std::string(entry.kind == Kind::Put ? "put " : "remove ") + wasName(entry.was) + " ";
        appendSized(text, entry.name);
        text += "\n";
    }
    return text + "end\n";
}

bool Deployment::writeJournal(const std::string& version, const std::string& table) {
    m_version = version;
    std::string oldVersion;
    // A version text too large to be one counts as none: nothing of it is
    // read, and a roll-back removes it.
    m_hadOldVersion = updatefiles::readFileUpTo(m_root + "/hash/version.dat", AssetsManager::kVersionTextMax,
                                                &oldVersion) == updatefiles::ReadResult::Read;
    if (!stageRecord("version.dat", version) || !stageRecord("ver.hash", table) ||
        (m_hadOldVersion && !stageRecord("version.dat.old", oldVersion))) {
        return false;
    }
    updatefiles::syncFolder(path("new"));
    // Written aside, synced and renamed: a journal is whole or absent.
    if (!updatefiles::writeFileAtomic(path("journal"), journalText())) return failed("can not write " + path("journal"));
    step("journal");
    return true;
}

bool Deployment::readJournal() {
    std::string text;
    if (!updatefiles::readWholeFile(path("journal"), &text)) return false;
    JournalReader in(text);
    size_t count = 0;
    if (!in.literal(kJournalTitle) || !in.literal("version ") || !in.sized(&m_version) || !in.literal("\nold version "))
        return false;
    if (in.literal("1")) {
        m_hadOldVersion = true;
    } else if (!in.literal("0")) {
        return false;
    }
    if (!in.literal("\nentries ") || !in.number(&count) || !in.literal("\n")) return false;
    m_entries.clear();
    for (size_t i = 0; i < count; ++i) {
        Entry entry{Kind::Put, Was::None, std::string()};
        if (in.literal("remove ")) {
            entry.kind = Kind::Remove;
        } else if (!in.literal("put ")) {
            return false;
        }
        if (in.literal("file ")) {
            entry.was = Was::File;
        } else if (in.literal("folder ")) {
            entry.was = Was::Folder;
        } else if (!in.literal("none ")) {
            return false;
        }
        // A journal is ours, but it is read from disk: nothing in it may
        // point outside the version folder.
        if (!in.sized(&entry.name) || !in.literal("\n") || !AssetsManager::isSafeName(entry.name)) return false;
        m_entries.push_back(entry);
    }
    return in.literal("end\n") && in.atEnd();
}

std::vector<size_t> Deployment::applyOrder() const {
    std::vector<size_t> order;
    // Removals first: a file must leave before a folder of its name can come.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind == Kind::Remove) order.push_back(i);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind == Kind::Put) order.push_back(i);
    return order;
}

bool Deployment::applyEntry(size_t index) {
    const Entry& entry = m_entries[index];
    const std::string target = installed(entry.name);
    const std::string old = aside("old", index);
    if (entry.kind == Kind::Remove) return ::rename(target.c_str(), old.c_str()) == 0;
    // A file stays in place until the new copy replaces it in one rename; a
    // folder in the way has to move first.
    if (entry.was == Was::File && ::link(target.c_str(), old.c_str()) != 0) return false;
    if (entry.was == Was::Folder && ::rename(target.c_str(), old.c_str()) != 0) return false;
    return updatefiles::ensureLocalDirectory(target) && ::rename(aside("new", index).c_str(), target.c_str()) == 0;
}

// Reads only the disk and the entry, so it serves a failed run and a
// restart alike, whatever step the entry reached, and may run twice.
bool Deployment::undoEntry(size_t index) {
    const Entry& entry = m_entries[index];
    const std::string target = installed(entry.name);
    const std::string old = aside("old", index);
    // The new copy is in place when it is no longer staged. Over a file the
    // old copy's rename replaces it; otherwise it has to go first.
    const bool staged = updatefiles::exists(aside("new", index));
    if (entry.kind == Kind::Put && entry.was != Was::File && !staged) {
        ::unlink(target.c_str());
    }
    if (!updatefiles::exists(old)) return true;
    // A file whose new copy never came stands where it stood: the copy
    // aside is a second name of it, and only that name goes.
    if (entry.kind == Kind::Put && entry.was == Was::File && staged) return ::unlink(old.c_str()) == 0;
    updatefiles::ensureLocalDirectory(target);
    // A folder made for a new file where this file stood is empty by now.
    ::rmdir(target.c_str());
    if (::rename(old.c_str(), target.c_str()) == 0) return true;
    CCLog("can not put back %s: %s", textForLog(target).c_str(), std::strerror(errno));
    return false;
}

void Deployment::syncTouchedFolders() const {
    std::set<std::string> folders{m_root + "/version", path("old"), path("new")};
    for (const Entry& entry : m_entries) folders.insert(parentOf(installed(entry.name)));
    for (const std::string& folder : folders) updatefiles::syncFolder(folder);
}

bool Deployment::apply() {
    for (size_t index : applyOrder()) {
        if (!applyEntry(index)) {
            failed("can not deploy file " + installed(m_entries[index].name));
            abandon();
            return false;
        }
        step("committed");
    }
    syncTouchedFolders();
    return true;
}

void Deployment::removeEmptiedFolders() {
    removeEmptyBelow(m_root + "/version");
    syncTouchedFolders();
    step("cleaned");
}

bool Deployment::record() {
    const std::string version = m_root + "/hash/version.dat";
    const std::string table = m_root + "/hash/ver.hash";
    bool ok = updatefiles::ensureLocalDirectory(version) && ::rename(path("version.dat").c_str(), version.c_str()) == 0;
    if (ok) {
        updatefiles::syncFolder(m_root + "/hash");   // on disk before the table
        step("version");
    }
    ok = ok && ::rename(path("ver.hash").c_str(), table.c_str()) == 0;
    if (!ok) {
        failed("can not record version " + m_version + " in " + m_root + "/hash");
        abandon();
        return false;
    }
    updatefiles::syncFolder(m_root + "/hash");
    step("table");
    return true;
}

void Deployment::finish() {
    removeSideFolder();
    step("finished");
}

bool Deployment::rollBack() {
    const std::vector<size_t> order = applyOrder();
    bool whole = true;
    for (auto it = order.rbegin(); it != order.rend(); ++it) whole = undoEntry(*it) && whole;
    // The version text is renamed in before the table; put the old one back.
    if (!updatefiles::exists(path("version.dat"))) {
        const std::string version = m_root + "/hash/version.dat";
        if (m_hadOldVersion && updatefiles::exists(path("version.dat.old"))) {
            whole = ::rename(path("version.dat.old").c_str(), version.c_str()) == 0 && whole;
        } else if (!m_hadOldVersion) {
            ::unlink(version.c_str());
        }
        updatefiles::syncFolder(m_root + "/hash");
    }
    removeEmptyBelow(m_root + "/version");
    syncTouchedFolders();
    return whole;
}

// What could not be put back stays aside for the next start to try again;
// meanwhile the local table no longer vouches for any file, so the next
// check downloads and deploys every one.
bool Deployment::rollBackOrKeep() {
    if (rollBack()) return true;
    m_whole = false;
    ::unlink((m_root + "/hash/ver.hash").c_str());
    CCLog("update: deployment of version %s not fully undone; %s is kept for the next start and every file will "
          "be downloaded again",
          textForLog(m_version).c_str(), textForLog(sideFolder(m_root)).c_str());
    return false;
}

void Deployment::abandon() {
    if (updatefiles::exists(path("journal")) && !rollBackOrKeep()) return;
    removeSideFolder();
}

void Deployment::removeSideFolder() {
    // The journal goes first: while it exists, every side file it names does.
    ::unlink(path("journal").c_str());
    updatefiles::syncFolder(sideFolder(m_root));
    std::error_code ec;
    std::filesystem::remove_all(sideFolder(m_root), ec);
    updatefiles::syncFolder(m_root);
}

void Deployment::recover(const std::string& root) {
    // Records written aside by an earlier run that never got renamed.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/hash", ec)) {
        if (entry.path().extension() == ".tmp") std::filesystem::remove(entry.path(), ec);
    }
    Deployment deployment(root);
    if (!updatefiles::exists(sideFolder(root))) return;
    if (!updatefiles::exists(deployment.path("journal"))) {
        deployment.removeSideFolder();
        CCLog("update: a deployment ended while staging; its side files are removed and nothing installed changed");
        return;
    }
    if (!deployment.readJournal()) {
        // Nothing tells which files are old and which new: drop the local
        // table, so the next check downloads and deploys every file.
        ::unlink((root + "/hash/ver.hash").c_str());
        deployment.removeSideFolder();
        CCLog("update: the deployment journal in %s is unreadable; the next check downloads every file again",
              textForLog(sideFolder(root)).c_str());
        return;
    }
    if (!updatefiles::exists(deployment.path("ver.hash"))) {
        // Recorded. The version text went first; should a disk have kept
        // only the table's rename, the version follows it now.
        if (updatefiles::exists(deployment.path("version.dat"))) {
            ::rename(deployment.path("version.dat").c_str(), (root + "/hash/version.dat").c_str());
            updatefiles::syncFolder(root + "/hash");
        }
        deployment.removeEmptiedFolders();
        deployment.removeSideFolder();
        CCLog("update: the interrupted deployment of version %s was completed",
              textForLog(deployment.m_version).c_str());
        return;
    }
    if (!deployment.rollBackOrKeep()) return;
    deployment.removeSideFolder();
    CCLog("update: the interrupted deployment of version %s was rolled back; the next check downloads it again",
          textForLog(deployment.m_version).c_str());
}

NS_CC_EXT_END
