// The check phase: version data, the two hash tables and the messages the
// main thread receives, one per frame.
#include <algorithm>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "UpdateTestKit.h"

namespace updatetest {
namespace {

using Events = std::vector<std::string>;

// Builds three files whose contents are 5, 13 and 11 bytes long, so a full download totals 29.
// Sorted by name they run a.txt, img/c.png, sub/b.lua, which puts the folder-nested png second.
Content threeFiles() {
    Content c;
    c.files = {{"a.txt", "alpha"}, {"sub/b.lua", "return 'beta'"}, {"img/c.png", "gamma-bytes"}};
    return c;
}

// Tells whether the server recorded a request for exactly this path. Tests use it to prove which
// URL a check built, or that it skipped a fetch.
bool requested(ContentServer& server, const std::string& path) {
    auto r = server.requests();
    return std::find(r.begin(), r.end(), path) != r.end();
}

TEST_F(UpdaterTest, NothingInstalledListsEveryServerFile) {
    Content c = threeFiles();
    c.publish(server);
    // The lengths of "alpha", "return 'beta'" and "gamma-bytes": 5 + 13 + 11 = 29.
    int total = 5 + 13 + 11;
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:" + std::to_string(total), "checked:1"}));
    ASSERT_EQ(manager->getDownloadList().size(), 3u);
    // The download list is sorted by name, so img/c.png comes before sub/b.lua even though it was
    // inserted last.
    EXPECT_EQ(manager->getDownloadList()[0].name, "a.txt");   // name order
    EXPECT_EQ(manager->getDownloadList()[1].name, "img/c.png");
    EXPECT_EQ(manager->getTotalBytes(), total);
    // With no local table at all, the check logs the failed read and treats every server file as
    // needed.
    EXPECT_TRUE(log.contains("cannot read " + root + "/hash/ver.hash"));
    EXPECT_TRUE(log.contains("initializing curl ..."));
    EXPECT_EQ(manager->getVersion(), "1.0.00");   // nothing recorded by a check that found work
}

TEST_F(UpdaterTest, UpToDateRewritesTheVersionAndReportsNoNewVersion) {
    install(threeFiles());
    writeFile("hash/version.dat", "stale");
    // With everything installed, the check reports error 2 and then checked:0. It still overwrites
    // the stale version.dat with the server's "2".
    EXPECT_EQ(runCheck(), (Events{"version:2", "error:2", "checked:0"}));
    EXPECT_EQ(read("hash/version.dat"), "2");
    EXPECT_EQ(manager->getVersion(), "2");
    // Only the version file and the table's hash were needed.
    EXPECT_FALSE(manager->processUpdate(cocos2d::extension::PackType::kResourcePack));
}

TEST_F(UpdaterTest, MissingDeployedFileIsDownloadedAgain) {
    Content c = threeFiles();
    install(c);
    // The local table still lists b.lua, but the file itself is gone. The check also tests each
    // listed file on disk, not only its hash.
    std::remove(path("version/sub/b.lua").c_str());
    // Only b.lua's 13 bytes are counted.
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:13", "checked:1"}));
    ASSERT_EQ(manager->getDownloadList().size(), 1u);
    EXPECT_EQ(manager->getDownloadList()[0].name, "sub/b.lua");
    EXPECT_TRUE(log.contains("no exist file " + root + "/version/sub/b.lua"));
}

TEST_F(UpdaterTest, ChangedFileIsListedAlone) {
    Content c = threeFiles();
    install(c);
    c.version = "3";
    c.files["a.txt"] = "alpha two";
    c.publish(server);
    putDefaultVersionFile("3");
    EXPECT_EQ(runCheck(), (Events{"version:3", "size:9", "checked:1"}));
}

TEST_F(UpdaterTest, CheckRepliesPastTheirLimitEndAsDroppedConnections) {
    threeFiles().publish(server);
    // Each flood stops the check one step earlier than the one before.
    struct Row {
        const char* path;
        Events events;
    } rows[] = {
        {"/cdn/hashv/2.txt", {"version:2", "error:1", "error:1", "checked:0"}},
        {"/cdn/versionhash.txt", {"version:2", "error:1", "error:2", "checked:0"}},
        {"/version.json", {"error:1", "error:2", "checked:0"}},
    };
    // Floods accumulate, and each one hits a path fetched earlier than the last. The version file
    // fails, then the table hash, then the table. Once the version is unknown, no "version:" event
    // is sent.
    for (const Row& row : rows) {
        server.flood(row.path);
        EXPECT_EQ(runCheck(), row.events) << row.path;
        EXPECT_TRUE(log.contains(server.url(row.path) + ": reply larger than 16777216 bytes; transfer ended"))
            << row.path;
    }
    EXPECT_TRUE(manager->getDownloadList().empty());
    // 900 MB were offered; what went out is the limits and the socket buffers.
    EXPECT_LT(server.floodedBytes(), size_t(100) << 20);
}

TEST_F(UpdaterTest, TableWhoseMd5DiffersFailsTheCheck) {
    Content c = threeFiles();
    c.publish(server);
    // A line end after the 32 digits never matches either.
    for (const std::string& published : {md5("something else"), md5(c.table()) + "\n"}) {
        server.put("/cdn/versionhash.txt", published);
        EXPECT_EQ(runCheck(), (Events{"version:2", "error:1", "error:1", "checked:0"}));
        EXPECT_TRUE(manager->getDownloadList().empty());
        EXPECT_FALSE(manager->processUpdate(cocos2d::extension::PackType::kResourcePack));
    }
    // One log line per failed iteration, hence 2 of each.
    EXPECT_EQ(log.count("not equal of md5 for hash table"), 2u);
    EXPECT_EQ(log.count("md5 not equal site 2000\n"), 2u);
}

TEST_F(UpdaterTest, TransferFailuresOfTheCheck) {
    Content c = threeFiles();
    c.publish(server);
    // No version file: an error page is a failed transfer, not content.
    server.remove("/version.json");
    EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"}));
    EXPECT_TRUE(log.contains("can not get version file content, error code is 22"));
    EXPECT_TRUE(log.contains("cannot get version"));
    // A version file that is not JSON has no keys.
    putVersionFile("<html>");
    EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"}));
    EXPECT_TRUE(log.contains("pVersion is null"));
    // No table hash.
    putDefaultVersionFile();
    server.remove("/cdn/versionhash.txt");
    EXPECT_EQ(runCheck(), (Events{"version:2", "error:1", "error:2", "checked:0"}));
    EXPECT_TRUE(log.contains("Cannot get hash file s hash"));
    // No table.
    c.publish(server);
    server.remove("/cdn/hashv/2.txt");
    EXPECT_EQ(runCheck(), (Events{"version:2", "error:1", "error:1", "checked:0"}));
    EXPECT_TRUE(log.contains("cannot get hash table for 22"));
}

TEST_F(UpdaterTest, BaseVersionOtherThanBuiltInReadsTheTestKeys) {
    Content live = threeFiles();
    live.publish(server, "/live");
    Content test = threeFiles();
    test.version = "7t";
    test.files["a.txt"] = "test alpha";
    test.publish(server, "/test");
    // A basever that differs from the built-in one switches the check to test_version and
    // test_cdn. The live keys are ignored.
    putVersionFile("{\"basever\":\"1.0.01\",\"version\":\"2\",\"cdn\":\"" + server.url("/live") +
                   "\",\"test_version\":\"7t\",\"test_cdn\":\"" + server.url("/test") + "\"}");
    // "test alpha" (10) + 13 + 11 = 34, and all three files are listed because a.txt differs.
    EXPECT_EQ(runCheck(), (Events{"version:7t", "size:34", "checked:1"}));
    EXPECT_EQ(manager->getBaseVersion(), "1.0.01");
    EXPECT_TRUE(requested(server, "/test/hashv/7t.txt"));
    EXPECT_FALSE(requested(server, "/live/versionhash.txt"));
    // Without test keys the check has no version.
    putVersionFile("{\"basever\":\"2.0.00\",\"version\":\"2\",\"cdn\":\"" + server.url("/live") + "\"}");
    // With a non-built-in basever and no test keys, the version is missing: version file errors,
    // no "version:" event.
    EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"}));
}

TEST_F(UpdaterTest, VersionDataFromTheServerList) {
    struct Case {
        const char* json;
        bool preset;
        const char* logged;
    } cases[] = {
        {"{\"basever\":\"1.0.00\",\"cdn\":\"x\",\"date_version\":3}", false, "pVersion is null"},
        {"{\"basever\":\"1.0.00\",\"version\":\"5\",\"date_version\":3}", false, "pCdn is null"},
        {"{\"basever\":\"1.0.00\",\"version\":\"5\",\"cdn\":\"x\",\"date_version\":0}", false, "pDateVersion is null"},
        {"not json", false, "pVersion is null"},
        {"{\"basever\":\"1.1.00\",\"version\":\"5\",\"cdn\":\"x\",\"date_version\":3}", true,
         "succ get version from serverListRequest !!!"},
    };
    // The log is cleared per case so each expected message is matched against that case alone.
    // Only the last case, with version, cdn and a nonzero date_version, returns true.
    for (const Case& k : cases) {
        log.clear();
        EXPECT_EQ(manager->setupVersionData(k.json), k.preset) << k.json;
        EXPECT_TRUE(log.contains(k.logged)) << k.json;
    }
    // Only the accepted case sets the base version.
    EXPECT_EQ(manager->getBaseVersion(), "1.1.00");
}

TEST_F(UpdaterTest, PresetVersionSkipsTheVersionFile) {
    Content c = threeFiles();
    c.version = "9";
    // The content sits at the cdn path plus resfolder/ and the date_version 42, the folder the
    // preset check reads from.
    c.publish(server, "/cdn/resfolder/42");
    ASSERT_TRUE(manager->setupVersionData(
        ("{\"basever\":\"1.0.00\",\"version\":\"9\",\"cdn\":\"" + server.url("/cdn") + "\",\"date_version\":42}").c_str()));
    EXPECT_EQ(runCheck(), (Events{"version:9", "size:29", "checked:1"}));
    // A preset version means the version file is never fetched.
    EXPECT_FALSE(requested(server, "/version.json"));
    // date_version 0 presets nothing: the version file is read again.
    manager->setupVersionData(("{\"version\":\"9\",\"cdn\":\"x\",\"date_version\":0}"));
    Content d = threeFiles();
    d.publish(server);
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:29", "checked:1"}));
    EXPECT_TRUE(requested(server, "/version.json"));
}

TEST_F(UpdaterTest, PumpRunsOnTheDirectorsSchedulerOneMessagePerFrame) {
    Content c = threeFiles();
    c.publish(server);
    ASSERT_TRUE(manager->checkUpdateAsync());
    // The worker finishes and queues all three messages before any frame runs. The loop then shows
    // that they are still handed out one per scheduler update.
    ASSERT_TRUE(manager->waitUntilIdle(std::chrono::seconds(60)));
    cocos2d::CCScheduler* scheduler = cocos2d::CCDirector::sharedDirector()->getScheduler();
    Events seen;
    for (int frame = 0; frame < 3; ++frame) {
        scheduler->update(1.f / 46);
        seen.push_back(recorder.events.back());
        EXPECT_EQ(recorder.events.size(), static_cast<size_t>(frame + 1));
    }
    EXPECT_EQ(seen, (Events{"version:2", "size:29", "checked:1"}));
    // A fourth frame finds the queue empty and delivers nothing.
    scheduler->update(1.f / 46);
    EXPECT_EQ(recorder.events.size(), 3u);
    recorder.take();
}

TEST_F(UpdaterTest, ErrorsWithoutADelegateStillMarkTheUpdaterFinished) {
    // With no delegate, the failed check still has to clear the running flag. Otherwise every
    // later start would be refused.
    manager->setDelegate(nullptr);
    server.remove("/version.json");
    ASSERT_TRUE(manager->checkUpdateAsync());
    drain();
    EXPECT_FALSE(manager->isProceeding());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(UpdaterTest, SecondStartIsRefusedWhileTheCheckRuns) {
    manager->setLowSpeedLimit(1, 30);
    // The stalled version file keeps the check running, so each start below meets a busy updater.
    server.stall("/version.json");
    ASSERT_TRUE(manager->checkUpdateAsync());
    EXPECT_FALSE(manager->checkUpdateAsync());
    EXPECT_FALSE(manager->processUpdate(cocos2d::extension::PackType::kResourcePack));
    EXPECT_TRUE(log.contains("processUpdate refused: an update check or download is still running"));
    // Version data cannot be replaced mid-check either.
    EXPECT_FALSE(manager->setupVersionData("{\"version\":\"1\",\"cdn\":\"x\",\"date_version\":1}"));
    server.release();
    // After release the check ends as a failure.
    EXPECT_EQ(drain().back(), "checked:0");
}

// The destructor ends the transfer itself: it returns while the server
// still holds the stalled reply (which it would hold for a minute).
TEST_F(UpdaterTest, DestroyingTheUpdaterEndsARunningTransfer) {
    manager->setLowSpeedLimit(1, 60);
    server.stall("/version.json");
    ASSERT_TRUE(manager->checkUpdateAsync());
    // Resetting only after the server holds the reply ensures the destructor meets a live
    // transfer.
    ASSERT_TRUE(server.waitUntilStalling(std::chrono::seconds(30))) << "the transfer reaches the stall";
    manager.reset();
    // The server still counts one stalled reply, so the destructor returned without waiting for
    // the server to let go.
    EXPECT_EQ(1u, server.stalling()) << "the destructor waited for the server";
    server.release();
}

TEST_F(UpdaterTest, CheckFileExistLocal) {
    writeFile("version/ui/a.json", "{}");
    ::mkdir(path("version/folder").c_str(), 0755);
    // The lookup resolves names under the version folder. Folders do not count as files, and "../"
    // names are refused. Of the two missing cases, only the missing b.json is asserted to be
    // logged.
    EXPECT_TRUE(manager->checkFileExistLocal("ui/a.json"));
    EXPECT_FALSE(manager->checkFileExistLocal("ui/b.json"));
    EXPECT_FALSE(manager->checkFileExistLocal("folder"));
    EXPECT_FALSE(manager->checkFileExistLocal("../tmpupdate/version/ui/a.json"));
    EXPECT_TRUE(log.contains("no exist file " + root + "/version/ui/b.json"));
}

}  // namespace
}  // namespace updatetest
