// TLS verification of every transfer, and what the disk holds when the
// process dies in the middle of a deployment.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "UpdateTestKit.h"
#include "tls_cert.h"

namespace updatetest {
namespace {

using Events = std::vector<std::string>;
namespace fs = std::filesystem;

TEST_F(UpdaterTest, EveryTransferVerifiesTheServerCertificate) {
    testsupport::TempDir keys;
    const std::string cert = keys.path() + "/cert.pem", key = keys.path() + "/key.pem";
    ASSERT_TRUE(testsupport::writeSelfSignedPair(cert, key));
    ContentServer tls(cert, key);
    Content c;
    c.files = {{"a.txt", "over tls"}};
    c.publish(tls);
    tls.put("/version.json", "{\"basever\":\"1.0.00\",\"version\":\"2\",\"cdn\":\"" + tls.url("/cdn") + "\"}");
    manager.reset(new AssetsManager(tls.url("/version.json").c_str()));
    manager->setDelegate(&recorder);

    // An authority nobody configured: refused at the first GET.
    manager->setSslCaFile(keys.path() + "/missing.pem");
    EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"}));
    manager->setSslCaFile(cert);
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:8", "checked:1"}));
    EXPECT_EQ(runUpdate(), (Events{"progress:100", "success"}));
    EXPECT_EQ(read("version/a.txt"), "over tls");
}

// --- process death during a deployment -----------------------------------------------------

const char* g_dieAt = nullptr;   // "step" or "step#n" (the n-th time)
int g_seen = 0;

void dieAtStep(const char* step) {
    std::string want = g_dieAt;
    size_t hash = want.find('#');
    int nth = hash == std::string::npos ? 1 : std::atoi(want.c_str() + hash + 1);
    if (want.substr(0, hash) == step && ++g_seen == nth) ::_exit(0);
}

// Every file the table claims is on disk with that MD5.
void expectTableTellsTheTruth(const std::string& root, const std::string& when) {
    std::string table;
    if (!fs::exists(root + "/hash/ver.hash")) return;
    AssetsManager::AssetMap map;
    AssetsManager::loadAVMFromString(testsupport::readFile(root + "/hash/ver.hash"), map);
    for (const auto& entry : map) {
        const std::string file = root + "/version/" + entry.first;
        ASSERT_TRUE(fs::exists(file)) << when << ": " << entry.first << " recorded but missing";
        std::string expected = entry.second.hash.substr(0, entry.second.hash.rfind('.'));
        EXPECT_EQ(md5(testsupport::readFile(file)), expected) << when << ": " << entry.first << " recorded but different";
    }
}

TEST_F(UpdaterTest, DeathAtAnyDeployStepNeverRecordsAMix) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer cannot start threads in a forked child";
#endif
    Content v2;
    v2.files = {{"a.txt", "a two"}, {"b.txt", "b two"}, {"c/d.txt", "d two"}};
    install(v2);
    const std::string snapshot = caches.path() + "/snapshot";
    fs::copy(root, snapshot, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    Content v3;
    v3.version = "3";
    v3.files = {{"a.txt", "a three"}, {"b.txt", "b three"}, {"e.txt", "e three"}};
    v3.publish(server);
    putDefaultVersionFile("3");

    const char* points[] = {"staged", "pending", "committed#1", "committed#2", "committed#3",
                            "cleaned", "version", "table"};
    for (const char* point : points) {
        fs::remove_all(root);
        fs::copy(snapshot, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        manager.reset();
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(60);   // a child that hangs dies instead of holding the test
            g_dieAt = point;
            AssetsManager::setStepHookForTesting(dieAtStep);
            AssetsManager child(server.url("/version.json").c_str());
            if (!child.checkUpdate() || !child.processUpdate(cocos2d::extension::PackType::kResourcePack)) ::_exit(2);
            child.waitUntilIdle(std::chrono::seconds(60));
            ::_exit(3);   // the step never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << point << ": status " << status;

        expectTableTellsTheTruth(root, point);
        const std::string version = read("hash/version.dat");
        EXPECT_TRUE(version == "2" || version == "3") << point << ": " << version;
        if (version == "3") {
            for (const auto& f : v3.files) EXPECT_EQ(read("version/" + f.first), f.second) << point;
        }
        EXPECT_FALSE(fs::exists(root + "/hash/ver.hash.tmp")) << point;

        // The next start completes the update.
        makeManager();
        std::string outcome = runCheck().back();
        if (outcome == "checked:1") outcome = runUpdate().back();
        EXPECT_TRUE(outcome == "success" || outcome == "checked:0") << point << ": " << outcome;
        expectTableTellsTheTruth(root, std::string(point) + " then restart");
        EXPECT_EQ(read("hash/ver.hash"), v3.table()) << point;
        EXPECT_EQ(read("hash/version.dat"), "3") << point;
        for (const auto& f : v3.files) EXPECT_EQ(read("version/" + f.first), f.second) << point;
        EXPECT_FALSE(fs::exists(root + "/version/c/d.txt")) << point;
    }
}

}  // namespace
}  // namespace updatetest

namespace updatetest {
namespace {

TEST_F(UpdaterTest, FailedFinalWritesRecordNothingNew) {
    for (const char* blocked : {"hash/version.dat", "hash/ver.hash"}) {
        fs::remove_all(root);
        makeManager();
        Content v2;
        v2.files = {{"a.txt", "a two"}, {"b.txt", "b two"}};
        install(v2);
        // Root bypasses permissions: a folder in the record's place makes its rename fail.
        fs::remove(path(blocked));
        fs::create_directories(path(blocked));
        Content v3;
        v3.version = "3";
        v3.files = {{"a.txt", "a three"}, {"b.txt", "b two"}};
        v3.publish(server);
        putDefaultVersionFile("3");
        EXPECT_EQ(runCheck().back(), "checked:1") << blocked;
        EXPECT_EQ(runUpdate().back(), "error:0") << blocked;
        EXPECT_FALSE(manager->isUpdateSuccess());
        EXPECT_TRUE(log.contains("Failed to record the new version; the next check downloads again"));
        expectTableTellsTheTruth(root, blocked);
        if (fs::is_regular_file(path("hash/version.dat"))) {
            EXPECT_EQ(read("hash/version.dat"), "2") << blocked;
        }
        if (fs::is_regular_file(path("hash/ver.hash"))) {
            EXPECT_NE(read("hash/ver.hash"), v3.table()) << blocked;
        }
        // Once the way is clear the next check finishes the job.
        fs::remove_all(path(blocked));
        EXPECT_EQ(runCheck().back(), "checked:1") << blocked;
        EXPECT_EQ(runUpdate().back(), "success") << blocked;
        EXPECT_EQ(read("hash/version.dat"), "3");
        EXPECT_EQ(read("hash/ver.hash"), v3.table());
    }
}

}  // namespace
}  // namespace updatetest
