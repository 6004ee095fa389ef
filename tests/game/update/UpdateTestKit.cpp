/*
 * Implements the update test kit: a loopback content server whose one catch-all handler serves
 * in-memory bodies, answers 404 for unknown paths, or holds or floods chosen paths; the Content
 * helper that builds a hash table and publishes it with its files; and the fixture that builds an
 * AssetsManager against that server and pumps its queued messages by hand. The server's files,
 * path sets, request log and stall count are shared between the test thread and the handler
 * threads under one mutex.
 */
#include "UpdateTestKit.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace updatetest {

// Uses the updater's own hashBuffer, so expected hashes come from the same function the updater
// checks with.
std::string md5(const std::string& bytes) { return AssetsManager::hashBuffer(bytes.data(), bytes.size()); }

std::vector<std::string> listTree(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads end the walk at the first error instead of throwing, so a missing
    // folder gives an empty list.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        out.push_back(it->path().lexically_relative(folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// --- server -----------------------------------------------------------------------------------

ContentServer::ContentServer() { start(); }

ContentServer::ContentServer(const std::string& certFile, const std::string& keyFile) : m_server(certFile, keyFile) {
    start();
}

void ContentServer::start() {
    // The path's state is copied under the lock and the lock is dropped before responding, because
    // the stall provider below takes the same mutex.
    m_server.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::string body;
        bool found = false;
        bool stalled = false;
        bool flooded = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Every request is logged, including ones that end in 404, a stall or a flood.
            m_requests.push_back(req.path);
            auto it = m_files.find(req.path);
            found = it != m_files.end();
            if (found) body = it->second;
            stalled = m_stalled.count(req.path) > 0;
            flooded = m_flooded.count(req.path) > 0;
        }
        // Flooded is tested first, so a path that is both flooded and stalled floods, and a
        // flooded path needs no file.
        if (flooded) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 static const std::string chunk(65536, 'f');
                                                 // Offset counts bytes already sent; 300 << 20 is
                                                 // 314572800 bytes, which is 4800 chunks of 65536.
                                                 if (offset >= (size_t(300) << 20)) return false;
                                                 if (!sink.write(chunk.data(), chunk.size())) return false;
                                                 // Counted only after the sink accepted the chunk.
                                                 m_floodedBytes += chunk.size();
                                                 return true;
                                             });
            return;
        }
        if (stalled) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends three bytes so the response
                                                 // has begun; every later call blocks.
                                                 if (offset == 0) {
                                                     sink.write("abc", 3);
                                                     return true;
                                                 }
                                                 std::unique_lock<std::mutex> lock(m_mutex);
                                                 ++m_stalling;
                                                 m_stallChanged.notify_all();
                                                 // Raising m_stalling and notifying first lets
                                                 // waitUntilStalling wake; after release() or 60
                                                 // seconds, returning false ends the transfer.
                                                 m_released.wait_for(lock, std::chrono::seconds(60),
                                                                     [this] { return m_isReleased; });
                                                 --m_stalling;
                                                 return false;
                                             });
            return;
        }
        if (!found) {
            res.status = 404;
            return;
        }
        res.set_content(body, "application/octet-stream");
    });
    m_server.start();
}

ContentServer::~ContentServer() {
    // Releasing first wakes stalled providers so they return instead of waiting out their
    // 60-second bound.
    release();
    // Before the members go: a stalled handler still uses the mutex.
    m_server.stop();
}

void ContentServer::put(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[path] = body;
}

void ContentServer::remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.erase(path);
}

void ContentServer::stall(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stalled.insert(path);
}

void ContentServer::flood(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flooded.insert(path);
}

void ContentServer::release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Never reset, so once released, any later stall on this server stops waiting at once.
    m_isReleased = true;
    m_released.notify_all();
}

size_t ContentServer::stalling() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stalling;
}

bool ContentServer::waitUntilStalling(std::chrono::seconds bound) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // False if no transfer reached its stall within the bound.
    return m_stallChanged.wait_for(lock, bound, [this] { return m_stalling > 0; });
}

std::vector<std::string> ContentServer::requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy taken under the lock.
    return m_requests;
}

std::string ContentServer::url(const std::string& path) const { return m_server.url(path); }

// --- content ----------------------------------------------------------------------------------

std::string Content::hashOf(const std::string& name) const {
    auto e = ext.find(name);
    // Example: bytes with ext ".png" give "<md5>.png", which is also the file's name under /res.
    return md5(files.at(name)) + (e == ext.end() ? "" : e->second);
}

std::string Content::table() const {
    std::string text;
    for (const auto& f : files) {
        auto s = sizes.find(f.first);
        // The size column defaults to the byte count; an entry in sizes overrides it.
        int size = s == sizes.end() ? static_cast<int>(f.second.size()) : s->second;
        text += f.first + "\t" + hashOf(f.first) + "\t" + std::to_string(size) + "\n";
    }
    return text + extraLines;
}

void Content::publish(ContentServer& server, const std::string& cdn) const {
    const std::string text = table();
    // versionhash.txt holds the MD5 of the very table text published under hashv, so both come
    // from the one string.
    server.put(cdn + "/versionhash.txt", md5(text));
    server.put(cdn + "/hashv/" + version + ".txt", text);
    // Files are stored under their hash names, so two files with the same bytes and extension
    // share one entry.
    for (const auto& f : files) server.put(cdn + "/res/" + hashOf(f.first), f.second);
}

// --- fixture ----------------------------------------------------------------------------------

void UpdaterTest::SetUp() {
    // The caches folder is set before getWritablePath is read, so the writable root is taken after
    // it changes.
    client.emplace(services());
    cocos2d::CCFileUtils::setCachesDirectory(caches.path());
    root = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath();
    // The version file must exist before the manager is built; it names version "2" by default.
    putDefaultVersionFile();
    makeManager();
}

void UpdaterTest::TearDown() {
    // The manager goes before the client scope it was built under.
    manager.reset();
    client.reset();
}

void UpdaterTest::makeManager() {
    // Resetting first destroys the old updater before the new one is constructed.
    manager.reset();
    manager.reset(new AssetsManager(server.url("/version.json").c_str()));
    manager->setDelegate(&recorder);
    manager->setConnectionTimeout(3);
}

void UpdaterTest::putVersionFile(const std::string& json) { server.put("/version.json", json); }

void UpdaterTest::putDefaultVersionFile(const std::string& version) {
    putVersionFile("{\"basever\":\"1.0.00\",\"version\":\"" + version + "\",\"cdn\":\"" + server.url("/cdn") + "\"}");
}

std::vector<std::string> UpdaterTest::drain() {
    // Messages are only pumped after the worker is idle, bounded at 60 seconds.
    EXPECT_TRUE(manager->waitUntilIdle(std::chrono::seconds(60)));
    AssetsManager::Helper* helper = manager->getHelper();
    while (helper->pendingCount() > 0) {
        size_t before = recorder.events.size();
        size_t queued = helper->pendingCount();
        // Each pump call must deliver exactly one queued message and add at most one recorded
        // event.
        helper->update(1.f / 46);
        // One message per frame, never more.
        EXPECT_EQ(helper->pendingCount(), queued - 1);
        EXPECT_LE(recorder.events.size(), before + 1);
    }
    return recorder.take();
}

std::vector<std::string> UpdaterTest::runCheck() {
    EXPECT_TRUE(manager->checkUpdateAsync());
    return drain();
}

std::vector<std::string> UpdaterTest::runUpdate() {
    EXPECT_TRUE(manager->processUpdate(cocos2d::extension::PackType::kResourcePack));
    return drain();
}

void UpdaterTest::install(const Content& content) {
    // Content is on the server before the version file points at its version.
    content.publish(server);
    putDefaultVersionFile(content.version);
    auto checked = runCheck();
    ASSERT_FALSE(checked.empty());
    ASSERT_EQ(checked.back(), "checked:1");
    auto updated = runUpdate();
    ASSERT_FALSE(updated.empty());
    ASSERT_EQ(updated.back(), "success");
}

bool UpdaterTest::exists(const std::string& relative) const {
    struct stat st;
    // lstat, so a symlink counts as present even when its target is missing.
    return ::lstat(path(relative).c_str(), &st) == 0;
}

void UpdaterTest::writeFile(const std::string& relative, const std::string& bytes) const {
    fs::path p = path(relative);
    fs::create_directories(p.parent_path());
    // Binary mode writes the bytes unchanged; missing parent folders are created first.
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace updatetest
