/*
 * Test helpers: a mkdtemp folder removed with its contents, a capture of the engine log, a scoped
 * switch of the log's debug level, and small path and file readers. The log sink runs on whichever
 * thread logs, so every LogCapture member takes the same mutex.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CCLog.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "clienttest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place; when it fails, m_path keeps the
    // unreplaced pattern.
    char* made = ::mkdtemp(pattern.data());
    m_path = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write bits first so read-only test folders can be removed. A
    // link is left alone: changing its mode would change what it points at,
    // such as a file of the source tree a test linked in.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(m_path, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    // Binary mode writes the content byte for byte, and an existing file is truncated.
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p.string();
}

LogCapture::LogCapture() {
    cocos2d::CCLogSetQuiet(true);
    // The sink captures this, so the destructor must clear it before the object goes.
    cocos2d::CCLogSetSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    cocos2d::CCLogSetSink(nullptr);
    cocos2d::CCLogSetQuiet(false);
}

// The previous level is read in the initializer, before it is changed, so the destructor can put
// it back.
DebugLevel::DebugLevel(bool on) : m_wasOn(cocos2d::CCLogDebugEnabled()) { cocos2d::CCLogSetDebug(on); }

DebugLevel::~DebugLevel() { cocos2d::CCLogSetDebug(m_wasOn); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const std::string& l : m_lines) {
        if (l.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

bool noGLAllowed() {
    const char* allow = std::getenv("CLIENT_ALLOW_NO_GL");
    // Only exactly "1" counts; unset or any other value makes GL tests fail.
    return allow && std::string(allow) == "1";
}

std::string fixture(const std::string& relative) { return std::string(CLIENT_FIXTURES_DIR) + "/" + relative; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testsupport
