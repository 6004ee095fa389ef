// A content server on 127.0.0.1 serving an in-memory tree, a delegate that
// records what the updater reports, and a fixture with a temporary writable
// root. The fixture drives the message pump by hand.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "loopback_server.h"
#include "test_support.h"
#include "update/AssetsManager.h"

namespace updatetest {

using cocos2d::extension::AssetsManager;

std::string md5(const std::string& bytes);

// Serves `files` (path -> body); anything else is 404. A path in `stalled`
// sends a few bytes and then nothing until release() or the bound; a path
// in `flooded` streams up to 300 MB, counting what it got out.
class ContentServer {
public:
    ContentServer();
    ContentServer(const std::string& certFile, const std::string& keyFile);
    ~ContentServer();

    void put(const std::string& path, const std::string& body);
    void remove(const std::string& path);
    void stall(const std::string& path);
    void flood(const std::string& path);
    // Bytes the flooded paths sent so far.
    size_t floodedBytes() const { return m_floodedBytes; }
    void release();
    // A TLS server presents another certificate from its next connection on.
    bool useCertificate(const std::string& certFile, const std::string& keyFile) {
        return m_server.useCertificate(certFile, keyFile);
    }
    // Transfers held in a stall right now; waiting (bounded) for the first.
    size_t stalling();
    bool waitUntilStalling(std::chrono::seconds bound);
    std::vector<std::string> requests();
    std::string url(const std::string& path) const;

private:
    void start();
    testsupport::LoopbackServer m_server;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::condition_variable m_stallChanged;
    bool m_isReleased = false;
    size_t m_stalling = 0;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_stalled;
    std::set<std::string> m_flooded;
    std::atomic<size_t> m_floodedBytes{0};
    std::vector<std::string> m_requests;
};

// Records every delegate call as one text: "version:2", "size:30",
// "progress:33", "error:1", "success", "checked:1".
class Recorder : public cocos2d::extension::AssetsManagerDelegateProtocol {
public:
    void onError(AssetsManager::ErrorCode code) override { events.push_back("error:" + std::to_string(code)); }
    void onProgress(int percent) override { events.push_back("progress:" + std::to_string(percent)); }
    void onSuccess() override { events.push_back("success"); }
    void onVersionChecked(const std::string& v) override { events.push_back("version:" + v); }
    void onSizeChecked(int total) override { events.push_back("size:" + std::to_string(total)); }
    void onCheckUpdateFinished(bool r) override { events.push_back(std::string("checked:") + (r ? "1" : "0")); }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
};

// One content version: files by name, published under "cdn" on the server.
struct Content {
    std::string version = "2";
    std::map<std::string, std::string> files;   // name -> bytes
    std::map<std::string, std::string> ext;     // name -> ".png" etc. added to the hash
    std::map<std::string, int> sizes;           // name -> size column (default: byte count)
    std::string extraLines;                     // appended to the table as they stand

    std::string hashOf(const std::string& name) const;
    std::string table() const;
    // Puts the table, its MD5 and every file on the server.
    void publish(ContentServer& server, const std::string& cdn = "/cdn") const;
};

// Names of every entry under a folder (folders too), relative to it, sorted.
std::vector<std::string> listTree(const std::string& folder);

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows of the client's service table the fixture's tests need.
    virtual testsupport::ClientScope::Services services() const { return {}; }

    // A new updater reading the version file "/version.json" of the server.
    void makeManager();
    void putVersionFile(const std::string& json);
    void putDefaultVersionFile(const std::string& version = "2");

    // Waits for the worker (bounded), then delivers every queued message,
    // one call of the pump per message.
    std::vector<std::string> drain();
    std::vector<std::string> runCheck();
    std::vector<std::string> runUpdate();
    // A full successful update of `content` (check and download).
    void install(const Content& content);

    std::string path(const std::string& relative) const { return root + "/" + relative; }
    std::string read(const std::string& relative) const { return testsupport::readFile(path(relative)); }
    bool exists(const std::string& relative) const;
    void writeFile(const std::string& relative, const std::string& bytes) const;

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    std::string root;   // the writable root
    ContentServer server;
    Recorder recorder;
    std::unique_ptr<AssetsManager> manager;
    testsupport::LogCapture log;
};

}  // namespace updatetest
