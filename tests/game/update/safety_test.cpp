// TLS verification of every transfer, and what the disk holds when the
// process dies in the middle of a deployment.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "UpdateTestKit.h"
#include "tls_cert.h"
#include "core/config/TransferTrust.h"
#include "CCHttpClient.h"
#include "update/Deployment.h"

namespace updatetest {
namespace {

using Events = std::vector<std::string>;
using cocos2d::extension::Deployment;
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
    InstallTransferTrust();
    setenv("CLIENT_CA_FILE", (keys.path() + "/missing.pem").c_str(), 1);
    EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"}));
    setenv("CLIENT_CA_FILE", cert.c_str(), 1);
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:8", "checked:1"}));
    EXPECT_EQ(runUpdate(), (Events{"progress:100", "success"}));
    EXPECT_EQ(read("version/a.txt"), "over tls");
    unsetenv("CLIENT_CA_FILE");
    cocos2d::extension::CCHttpClient::setCaFileSource(nullptr);
}

// --- process death during a deployment -----------------------------------------------------

// Three hundred files in version 2; version 3 changes two hundred, keeps
// fifty, drops fifty, adds fifty, and turns a file into a folder and a
// folder into a file.
void manyFiles(Content& v2, Content& v3) {
    char name[32];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "f/%03d.txt", i);
        v2.files[name] = "two " + std::to_string(i);
        if (i < 200) v3.files[name] = "three " + std::to_string(i);
        if (i >= 200 && i < 250) v3.files[name] = v2.files[name];
    }
    for (int i = 0; i < 50; ++i) {
        std::snprintf(name, sizeof name, "g/%03d.txt", i);
        v3.files[name] = "new " + std::to_string(i);
    }
    v2.files["k/file"] = "a file";
    v2.files["k/dir/y.txt"] = "in a folder";
    v3.files["k/file/x.txt"] = "now in a folder";
    v3.files["k/dir"] = "now a file";
    v3.version = "3";
}

std::vector<std::string> expectedTree(const Content& c) {
    std::set<std::string> names;
    for (const auto& f : c.files) {
        for (size_t slash = f.first.find('/'); slash != std::string::npos; slash = f.first.find('/', slash + 1))
            names.insert(f.first.substr(0, slash));
        names.insert(f.first);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// Side files of any kind anywhere under the writable root.
std::vector<std::string> sideFiles(const std::string& root) {
    std::vector<std::string> found;
    for (const std::string& entry : listTree(root)) {
        const bool tmp = entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".tmp") == 0;
        if (tmp || entry == "deploy" || entry.find(".upd") != std::string::npos) found.push_back(entry);
    }
    return found;
}

// After the start-up's recovery: the files, the version and the table are
// all of version 2 or all of version 3, and no side file is left.
void expectAllOldOrAllNew(const std::string& root, const Content& v2, const Content& v3, const std::string& when) {
    EXPECT_EQ(sideFiles(root), std::vector<std::string>{}) << when;
    const std::string version = testsupport::readFile(root + "/hash/version.dat");
    ASSERT_TRUE(version == "2" || version == "3") << when << ": version " << version;
    const Content& c = version == "2" ? v2 : v3;
    EXPECT_EQ(testsupport::readFile(root + "/hash/ver.hash"), c.table()) << when << ": version " << version;
    EXPECT_EQ(listTree(root + "/version"), expectedTree(c)) << when << ": version " << version;
    size_t wrong = 0;
    for (const auto& f : c.files) wrong += testsupport::readFile(root + "/version/" + f.first) != f.second;
    EXPECT_EQ(wrong, 0u) << when << ": files not of version " << version;
}

const char* g_killAt = nullptr;   // a step name
int g_killNth = 0;                // at its n-th report
int g_seen = 0;

void killAtStep(const char* step) {
    if (std::strcmp(step, g_killAt) == 0 && ++g_seen == g_killNth) ::kill(::getpid(), SIGKILL);
}

TEST_F(UpdaterTest, KilledAtAnyStepOfADeploymentTheNextStartSeesAllOldOrAllNew) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer cannot start threads in a forked child";
#endif
    Content v2, v3;
    manyFiles(v2, v3);
    install(v2);
    const std::string snapshot = caches.path() + "/snapshot";
    fs::copy(root, snapshot, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    v3.publish(server);
    putDefaultVersionFile("3");

    // 252 files to stage, 304 entries to apply (52 removals first).
    struct Point {
        const char* step;
        int nth;
    };
    std::vector<Point> points = {{"staged", 1}, {"staged", 126}, {"staged", 252}, {"journal", 1}};
    for (int n = 1; n <= 304; n += 10) points.push_back({"committed", n});
    for (const char* step : {"cleaned", "version", "table", "finished"}) points.push_back({step, 1});
    std::set<std::string> outcomes;
    for (const Point& point : points) {
        const std::string when = std::string(point.step) + " #" + std::to_string(point.nth);
        fs::remove_all(root);
        fs::copy(snapshot, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        manager.reset();
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(120);   // a child that hangs dies instead of holding the test
            g_killAt = point.step;
            g_killNth = point.nth;
            Deployment::setStepHookForTesting(killAtStep);
            AssetsManager child(server.url("/version.json").c_str());
            if (!child.checkUpdate() || !child.processUpdate(cocos2d::extension::PackType::kResourcePack)) ::_exit(2);
            child.waitUntilIdle(std::chrono::seconds(120));
            ::_exit(3);   // the step never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": status " << status;

        // The next start.
        log.clear();
        Deployment::recover(root);
        expectAllOldOrAllNew(root, v2, v3, when);
        outcomes.insert(testsupport::readFile(root + "/hash/version.dat"));
        EXPECT_LE(log.lines().size(), 1u) << when;
        if (::testing::Test::HasFailure()) break;   // one point's report is enough to read
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"2", "3"}));   // both ways were taken

    // After a rollback the next check and update finish the job.
    fs::remove_all(root);
    fs::copy(snapshot, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    makeManager();
    EXPECT_EQ(runCheck().back(), "checked:1");
    EXPECT_EQ(runUpdate().back(), "success");
    expectAllOldOrAllNew(root, v2, v3, "update after the restart");
    EXPECT_EQ(read("hash/version.dat"), "3");
}

TEST_F(UpdaterTest, RollBackThatCannotPutAFileBackIsTriedAgainAtTheNextStart) {
    Content v2;
    v2.files = {{"a.txt", "a two"}};
    install(v2);
    // Killed after a.txt was moved aside for removal; then something else
    // took its name.
    ASSERT_EQ(::mkdir(path("deploy").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(path("deploy/old").c_str(), 0755), 0);
    ASSERT_EQ(::rename(path("version/a.txt").c_str(), path("deploy/old/0").c_str()), 0);
    writeFile("deploy/ver.hash", "");
    writeFile("deploy/version.dat", "3");
    writeFile("deploy/journal", "update deployment 1\nversion 1:3\nold version 1\nentries 1\nremove file 5:a.txt\nend\n");
    writeFile("version/a.txt/in-the-way", "x");
    Deployment::recover(root);
    EXPECT_TRUE(log.contains("update: deployment of version 3 not fully undone"));
    EXPECT_FALSE(exists("hash/ver.hash"));   // no file is vouched for any more
    EXPECT_EQ(read("deploy/old/0"), "a two");
    EXPECT_EQ(read("hash/version.dat"), "2");
    std::filesystem::remove_all(path("version/a.txt"));
    log.clear();
    Deployment::recover(root);
    EXPECT_EQ(read("version/a.txt"), "a two");
    EXPECT_FALSE(exists("deploy"));
    EXPECT_TRUE(log.contains("the interrupted deployment of version 3 was rolled back"));
}

// The table's rename is the commit point; a disk that kept it but lost the
// version's rename before it still ends with both of the new version.
TEST_F(UpdaterTest, RecordedDeploymentIsCompletedAtTheNextStart) {
    Content v2;
    v2.files = {{"a.txt", "a two"}, {"old/b.txt", "b two"}};
    install(v2);
    Content v3;
    v3.version = "3";
    v3.files = {{"a.txt", "a three"}};
    ASSERT_EQ(::mkdir(path("deploy").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(path("deploy/old").c_str(), 0755), 0);
    ASSERT_EQ(::rename(path("version/old/b.txt").c_str(), path("deploy/old/0").c_str()), 0);
    ASSERT_EQ(::link(path("version/a.txt").c_str(), path("deploy/old/1").c_str()), 0);
    writeFile("version/a.txt.new", "a three");
    ASSERT_EQ(::rename(path("version/a.txt.new").c_str(), path("version/a.txt").c_str()), 0);
    writeFile("hash/ver.hash", v3.table());
    writeFile("deploy/version.dat", "3");
    writeFile("deploy/version.dat.old", "2");
    writeFile("deploy/journal", "update deployment 1\nversion 1:3\nold version 1\nentries 2\n"
                                "remove file 9:old/b.txt\nput file 5:a.txt\nend\n");
    log.clear();
    Deployment::recover(root);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"update: the interrupted deployment of version 3 was completed"});
    EXPECT_EQ(listTree(path("version")), std::vector<std::string>{"a.txt"});   // the emptied folder went too
    EXPECT_EQ(read("version/a.txt"), "a three");
    EXPECT_EQ(read("hash/version.dat"), "3");
    EXPECT_FALSE(exists("deploy"));
}

TEST_F(UpdaterTest, RecoveryWithAJournalItCannotTrustDropsTheLocalTable) {
    Content v2;
    v2.files = {{"a.txt", "a two"}};
    install(v2);
    log.clear();
    Deployment::recover(root);   // nothing unfinished: nothing done, nothing said
    EXPECT_TRUE(log.lines().empty());
    struct Row {
        const char* what;
        std::string journal;
    } rows[] = {
        {"cut short", "update deployment 1\nversion 1:3\nold version 0\nentries 2\nput file 5:a.txt\n"},
        {"leaves the folder", "update deployment 1\nversion 1:3\nold version 0\nentries 1\nremove file 8:../x.txt\nend\n"},
        {"not a journal", "hello"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile("hash/ver.hash", v2.table());
        writeFile("deploy/journal", row.journal);
        writeFile("deploy/old/0", "x from outside");
        writeFile("deploy/ver.hash", "");
        log.clear();
        Deployment::recover(root);
        EXPECT_FALSE(exists("deploy"));
        EXPECT_FALSE(exists("x.txt"));
        EXPECT_EQ(read("version/a.txt"), "a two");
        // Which files are which is unknown: the next check downloads all.
        EXPECT_FALSE(exists("hash/ver.hash"));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("deployment journal in " + root + "/deploy is unreadable"));
    }
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:5", "checked:1"}));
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
        // The deployment was undone: every file is version 2's again, and
        // the record that could be kept is version 2's, whole.
        for (const auto& f : v2.files) EXPECT_EQ(read("version/" + f.first), f.second) << blocked << ": " << f.first;
        if (std::string(blocked) == "hash/ver.hash") {
            EXPECT_EQ(read("hash/version.dat"), "2") << "the version text renamed in first is put back";
        } else {
            EXPECT_EQ(read("hash/ver.hash"), v2.table()) << "the table is untouched";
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
