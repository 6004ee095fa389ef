/*
 * Serves content versions read from disk. load lists the version folders, sorts them with
 * versionLess, takes the highest as current and reads every file of every version. It builds each
 * version's table text from per-file lines and stores each file's bytes under its MD5 plus
 * extension. table, file and tableHash answer from those maps, so they need a successful load
 * first.
 */
#include "ContentStore.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "DataDir.h"
#include "FormCodec.h"

namespace fs = std::filesystem;

namespace localserver {

namespace {

std::vector<long> numbersOf(const std::string& version) {
    std::vector<long> out;
    size_t start = 0;
    // Using <= lets a trailing dot or an empty text yield a final 0: "1.0." gives 1, 0, 0 and ""
    // gives 0. Non-numeric pieces also parse as 0.
    while (start <= version.size()) {
        size_t dot = version.find('.', start);
        if (dot == std::string::npos) dot = version.size();
        out.push_back(std::strtol(version.substr(start, dot - start).c_str(), nullptr, 10));
        start = dot + 1;
    }
    return out;
}

std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    // An empty indentation makes the writer emit the JSON on one line.
    w["indentation"] = "";
    return Json::writeString(w, v);
}

}  // namespace

bool ContentStore::versionLess(const std::string& a, const std::string& b) {
    // Vectors compare element by element, so 1.0.10 (1, 0, 10) sorts after 1.0.9 (1, 0, 9).
    return numbersOf(a) < numbersOf(b);
}

bool ContentStore::load(const std::string& dir, std::string& error) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_directory()) m_versions.push_back(e.path().filename().string());
    if (ec || m_versions.empty()) {
        error = "content folder " + dir + " holds no version folder (such as 1.0.01)";
        return false;
    }
    std::sort(m_versions.begin(), m_versions.end(), versionLess);
    m_current = m_versions.back();
    for (const std::string& version : m_versions) {
        const fs::path root = fs::path(dir) / version;
        // Keying by the relative path with forward slashes makes the joined table list names in
        // byte order whatever order the directory walk returns.
        std::map<std::string, std::string> lines;  // name -> line, in byte order
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string name = fs::relative(it->path(), root).generic_string();
            std::string bytes;
            if (!readWholeFile(it->path().string(), bytes)) {
                error = "content file " + it->path().string() + " cannot be read";
                return false;
            }
            const std::string download = md5Hex(bytes) + it->path().extension().string();
            lines[name] = name + "\t" + download + "\t" + std::to_string(bytes.size()) + "\n";
            // Files with identical bytes and extension share one entry, across versions too.
            m_files[download] = bytes;
        }
        std::string& table = m_tables[version];
        for (const auto& l : lines) table += l.second;
    }
    return true;
}

bool ContentStore::table(const std::string& version, std::string& out) const {
    auto it = m_tables.find(version);
    if (it == m_tables.end()) return false;
    out = it->second;
    return true;
}

// at() throws when m_current has no table, as before a successful load.
std::string ContentStore::tableHash() const { return md5Hex(m_tables.at(m_current)); }

bool ContentStore::file(const std::string& downloadName, std::string& out) const {
    auto it = m_files.find(downloadName);
    if (it == m_files.end()) return false;
    out = it->second;
    return true;
}

std::string ContentStore::versionFile(const std::string& cdn) const {
    Json::Value v;
    v["basever"] = "1.0.00";
    v["version"] = m_current;
    v["cdn"] = cdn;
    return compact(v);
}

std::string ContentStore::versionData(const std::string& cdn) const {
    Json::Value v;
    v["basever"] = "1.0.00";
    v["version"] = m_current;
    v["cdn"] = cdn;
    v["date_version"] = dateVersion();
    return compact(v);
}

}  // namespace localserver
