// The download phase: fetch, verify, deploy, clean up, record.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "CCFileUtils.h"
#include "UpdateTestKit.h"

namespace updatetest {
namespace {

using Events = std::vector<std::string>;
using cocos2d::extension::PackType;
namespace fs = std::filesystem;

Content baseContent() {
    Content c;
    c.files = {{"a.txt", "alpha"}, {"sub/b.lua", "return 'beta'"}, {"img/c.png", "gamma-bytes"}};
    return c;
}

TEST_F(UpdaterTest, FullUpdateDeploysRecordsAndLogs) {
    Content c = baseContent();
    c.publish(server);
    runCheck();
    EXPECT_EQ(runUpdate(), (Events{"progress:17", "progress:55", "progress:100", "success"}));
    EXPECT_EQ(read("version/a.txt"), "alpha");
    EXPECT_EQ(read("version/sub/b.lua"), "return 'beta'");
    EXPECT_EQ(read("hash/ver.hash"), c.table());
    EXPECT_EQ(read("hash/version.dat"), "2");
    EXPECT_EQ(manager->getVersion(), "2");
    EXPECT_TRUE(manager->isUpdateSuccess());
    EXPECT_FALSE(manager->isProceeding());
    EXPECT_FALSE(exists("hash/base.dat"));   // pack type 2 marks nothing
    // The cache keeps one copy of each current file.
    EXPECT_EQ(read("cache/" + c.hashOf("a.txt")), "alpha");
    // No folder is writable by everyone.
    struct stat st;
    ASSERT_EQ(::stat(path("version/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);
    const char* steps[] = {"down-load new version >> site 1000", "downloading version 2", "downloading summary 3/3\n",
                           "deploy done...", "cleanup done ....", "cleanupcachefolder done ....",
                           "Success update to new version"};
    size_t at = 0;
    for (const std::string& line : log.lines()) {
        if (at < std::size(steps) && line == steps[at]) ++at;
    }
    EXPECT_EQ(at, std::size(steps)) << "log steps out of order; stopped before: " << steps[std::min(at, std::size(steps) - 1)];
}

TEST_F(UpdaterTest, ProgressPercentagesAndExtensionHashes) {
    Content c;
    c.files = {{"m.bin", std::string(333, 'm')}, {"n.png", std::string(667, 'n')}};
    c.ext = {{"n.png", ".png"}};
    c.publish(server);
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:1000", "checked:1"}));
    EXPECT_EQ(runUpdate(), (Events{"progress:33", "progress:100", "success"}));
    // Cached under the full text, verified against the digits before ".png".
    EXPECT_TRUE(exists("cache/" + md5(std::string(667, 'n')) + ".png"));
    EXPECT_EQ(read("version/n.png"), std::string(667, 'n'));
}

TEST_F(UpdaterTest, SizesSummingToZeroGiveATotalOfOne) {
    // The total is the plain sum of the size column and at least 1;
    // progress stays within 0..100. A row whose size no file can have is
    // refused (one log line) and neither counted nor downloaded. A file
    // carries no more bytes than its size says, so the files of size 0
    // are empty.
    struct Case {
        int e1, e2;
        Events checked, updated;
    } cases[] = {
        {0, 0, {"version:2", "size:1", "checked:1"}, {"progress:0", "progress:0", "success"}},
        {0, -5, {"version:2", "size:1", "checked:1"}, {"progress:0", "success"}},
        {3, -3, {"version:2", "size:3", "checked:1"}, {"progress:100", "success"}},
    };
    for (const Case& k : cases) {
        std::filesystem::remove_all(root);
        log.clear();
        Content c;
        c.files = {{"e1", k.e1 > 0 ? "xyz" : ""}, {"e2", ""}};
        c.sizes = {{"e1", k.e1}, {"e2", k.e2}};
        c.publish(server);
        EXPECT_EQ(runCheck(), k.checked) << k.e1 << " " << k.e2;
        EXPECT_EQ(runUpdate(), k.updated) << k.e1 << " " << k.e2;
        EXPECT_EQ(log.count("hash table: entry \"e2\" refused"), k.e2 < 0 ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(root + "/version/e2"), k.e2 >= 0);
    }
}

TEST_F(UpdaterTest, OneBadFileOfThreeFailsThePhaseAndRecordsNothing) {
    Content c = baseContent();
    c.publish(server);
    // Name order: a.txt, img/c.png, sub/b.lua. The second arrives corrupted.
    server.put("/cdn/res/" + c.hashOf("img/c.png"), "tampered");
    runCheck();
    EXPECT_EQ(runUpdate(), (Events{"progress:17", "error:1", "error:1"}));
    EXPECT_FALSE(manager->isUpdateSuccess());
    EXPECT_FALSE(manager->isProceeding());
    EXPECT_TRUE(log.contains("Failed to down-load " + root + "/cache/" + c.hashOf("img/c.png") +
                             ", with origin name img/c.png"));
    EXPECT_TRUE(log.contains("/res/" + c.hashOf("img/c.png") + " failed to down-load"));
    EXPECT_TRUE(log.contains("downloading summary 1/3\n"));
    EXPECT_TRUE(log.contains("Failed to down-load all."));
    auto asked = server.requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/cdn/res/" + c.hashOf("sub/b.lua")), 0);   // not tried
    EXPECT_TRUE(listTree(path("version")).empty());
    EXPECT_FALSE(exists("hash/ver.hash"));
    EXPECT_FALSE(exists("hash/version.dat"));
    EXPECT_FALSE(exists("cache/" + c.hashOf("img/c.png")));   // the bad copy is deleted
    // The next check lists the same files again.
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:29", "checked:1"}));
}

TEST_F(UpdaterTest, FileLargerThanItsTableSizeFailsAndLeavesTheInstalledFiles) {
    struct Row {
        const char* what;
        bool flood;
    } rows[] = {{"one byte more", false}, {"endless", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(root);
        Content c = baseContent();
        install(c);
        const std::string oldTable = read("hash/ver.hash");
        // Name order: a.txt, img/c.png, sub/b.lua; the last is too big.
        c.version = "3";
        c.files["a.txt"] = "alpha three";
        c.files["sub/b.lua"] = "return 'beta three'";
        c.sizes["sub/b.lua"] = static_cast<int>(c.files["sub/b.lua"].size()) - 1;
        c.publish(server);
        if (row.flood) server.flood("/cdn/res/" + c.hashOf("sub/b.lua"));
        putDefaultVersionFile("3");
        EXPECT_EQ(runCheck().back(), "checked:1");
        EXPECT_EQ(runUpdate(), (Events{"progress:37", "error:1", "error:1"}));
        EXPECT_TRUE(log.contains("sub/b.lua is larger than its table size of 18 bytes; transfer ended"));
        EXPECT_FALSE(exists("cache/" + c.hashOf("sub/b.lua")));
        EXPECT_EQ(read("version/a.txt"), "alpha");
        EXPECT_EQ(read("version/sub/b.lua"), "return 'beta'");
        EXPECT_EQ(read("hash/ver.hash"), oldTable);
        EXPECT_EQ(read("hash/version.dat"), "2");
    }
    EXPECT_LT(server.floodedBytes(), size_t(32) << 20);
}

TEST_F(UpdaterTest, FailedPhaseCanBeStartedAgainWithoutANewCheck) {
    Content c = baseContent();
    c.publish(server);
    server.put("/cdn/res/" + c.hashOf("img/c.png"), "tampered");
    EXPECT_EQ(runCheck().back(), "checked:1");
    EXPECT_EQ(runUpdate().back(), "error:1");
    // The player retries from the prompt once the server is right again.
    c.publish(server);
    EXPECT_EQ(runUpdate(), (Events{"progress:17", "progress:55", "progress:100", "success"}));
    EXPECT_EQ(read("hash/ver.hash"), c.table());
    // A success uses the list up; so does a check that fails.
    EXPECT_FALSE(manager->processUpdate(PackType::kResourcePack));
    c.version = "3";
    c.files["a.txt"] = "alpha three";
    c.publish(server);
    putDefaultVersionFile("3");
    EXPECT_EQ(runCheck().back(), "checked:1");
    server.remove("/cdn/hashv/3.txt");
    EXPECT_EQ(runCheck().back(), "checked:0");
    EXPECT_FALSE(manager->processUpdate(PackType::kResourcePack));
}

// While a download runs (held by the server on one file) a second start is
// refused and a bounded wait for it answers false; once the server lets go
// the phase ends, and the wait answers true.
TEST_F(UpdaterTest, ARunningDownloadRefusesAnotherStartAndOutlastsAShortWait) {
    Content c = baseContent();
    c.publish(server);
    server.stall("/cdn/res/" + c.hashOf("img/c.png"));
    manager->setLowSpeedLimit(1, 60);
    EXPECT_EQ(runCheck().back(), "checked:1");
    ASSERT_TRUE(manager->processUpdate(PackType::kResourcePack));
    ASSERT_TRUE(server.waitUntilStalling(std::chrono::seconds(30)));
    EXPECT_FALSE(manager->processUpdate(PackType::kResourcePack));
    EXPECT_FALSE(manager->checkUpdateAsync());
    EXPECT_TRUE(log.contains("processUpdate refused: an update check or download is still running"));
    EXPECT_FALSE(manager->waitUntilIdle(std::chrono::milliseconds(50))) << "the server still holds a file";
    EXPECT_TRUE(manager->isThreadActive());
    server.release();
    ASSERT_TRUE(manager->waitUntilIdle(std::chrono::seconds(60)));
    EXPECT_EQ(drain().back(), "error:1");
    EXPECT_FALSE(exists("version/a.txt")) << "nothing deployed";
}

// Starts the download from the check's result and a new check from the
// success, the way the login screen does, while the pump runs flat out.
struct StartsTheNextPhase : Recorder {
    AssetsManager* manager = nullptr;
    std::vector<bool> started;
    void onCheckUpdateFinished(bool r) override {
        Recorder::onCheckUpdateFinished(r);
        if (r) started.push_back(manager->processUpdate(PackType::kResourcePack));
    }
    void onSuccess() override {
        Recorder::onSuccess();
        started.push_back(manager->checkUpdateAsync());
    }
};

TEST_F(UpdaterTest, ListenerMayStartTheNextPhaseFromTheLastMessage) {
    baseContent().publish(server);
    StartsTheNextPhase listener;
    listener.manager = manager.get();
    manager->setDelegate(&listener);
    ASSERT_TRUE(manager->checkUpdateAsync());
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each message is handled the moment it is queued: no wait for the worker.
    auto refused = [&listener] { return std::count(listener.started.begin(), listener.started.end(), false) > 0; };
    while (listener.events.size() < 9 && !refused() && std::chrono::steady_clock::now() < bound) {
        manager->getHelper()->update(0);
    }
    ASSERT_TRUE(manager->waitUntilIdle(std::chrono::seconds(60)));
    EXPECT_EQ(listener.started, (std::vector<bool>{true, true}));
    EXPECT_EQ(listener.events, (Events{"version:2", "size:29", "checked:1", "progress:17", "progress:55",
                                       "progress:100", "success", "version:2", "error:2"}));
    manager->getHelper()->update(0);
    EXPECT_EQ(listener.events.back(), "checked:0");
    EXPECT_FALSE(manager->isUpdateSuccess());   // the new check started over
}

TEST_F(UpdaterTest, CleanupRemovesUnlistedFilesAndEmptiedFoldersButNotLinks) {
    Content c = baseContent();
    install(c);
    testsupport::TempDir outside;
    outside.write("kept.txt", "outside file");
    outside.write("tree/deep.txt", "outside tree");
    writeFile("version/old/gone.txt", "unlisted");
    writeFile("version/stray.txt", "unlisted");
    ASSERT_EQ(::symlink((outside.path() + "/kept.txt").c_str(), path("version/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink((outside.path() + "/tree").c_str(), path("version/linkdir").c_str()), 0);
    writeFile("cache/0123456789abcdef0123456789abcdef", "stale cache");

    c.version = "3";
    c.files["a.txt"] = "alpha three";
    c.publish(server);
    putDefaultVersionFile("3");
    runCheck();
    EXPECT_EQ(runUpdate().back(), "success");
    EXPECT_EQ(listTree(path("version")),
              (std::vector<std::string>{"a.txt", "img", "img/c.png", "link.txt", "linkdir", "sub", "sub/b.lua"}));
    EXPECT_EQ(testsupport::readFile(outside.path() + "/kept.txt"), "outside file");
    EXPECT_EQ(testsupport::readFile(outside.path() + "/tree/deep.txt"), "outside tree");
    // The cache keeps exactly the current files; the old a.txt copy goes.
    EXPECT_EQ(listTree(path("cache")).size(), 3u);
    EXPECT_TRUE(exists("cache/" + c.hashOf("a.txt")));
}

TEST_F(UpdaterTest, NamesThatLeaveTheUpdateFolderAreRefused) {
    testsupport::TempDir outside;
    Content c;
    c.files = {{"ok.txt", "fine"}};
    const std::string evil = md5("evil");
    server.put("/cdn/res/" + evil, "evil");
    c.extraLines = "../escape.txt\t" + evil + "\t4\n" + "/" + outside.path() + "/abs.txt\t" + evil + "\t4\n" +
                   "a/../../b.txt\t" + evil + "\t4\n" + "..\\win.txt\t" + evil + "\t4\n" + "bad-hash.txt\t../../" +
                   evil + "\t4\n";
    c.publish(server);
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:4", "checked:1"}));
    EXPECT_EQ(runUpdate(), (Events{"progress:100", "success"}));
    EXPECT_EQ(listTree(path("version")), (std::vector<std::string>{"ok.txt"}));
    EXPECT_EQ(listTree(root), (std::vector<std::string>{"cache", "cache/" + md5("fine"), "hash", "hash/ver.hash",
                                                        "hash/version.dat", "version", "version/ok.txt"}));
    EXPECT_TRUE(listTree(outside.path()).empty());
    EXPECT_FALSE(fs::exists(fs::path(root).parent_path() / "escape.txt"));
    EXPECT_EQ(log.count("would leave the update folder"), 5u);
}

TEST_F(UpdaterTest, DeployFailureKeepsOldFilesAndOldRecords) {
    Content c;
    c.files = {{"a.txt", "old a"}, {"b.txt", "old b"}, {"gone.txt", "old gone"}};
    install(c);
    const std::string oldTable = read("hash/ver.hash");
    const std::string oldVersion = read("hash/version.dat");
    // A link the player made is never followed or removed, so the folder
    // the last new file needs cannot be made: that rename fails after
    // gone.txt went and a.txt and b.txt were replaced.
    testsupport::TempDir outside;
    outside.write("q", "outside file");
    ASSERT_EQ(::symlink((outside.path() + "/q").c_str(), path("version/q").c_str()), 0);
    c.version = "3";
    c.files = {{"a.txt", "new a"}, {"b.txt", "new b"}, {"q/z.txt", "new z"}};
    c.publish(server);
    putDefaultVersionFile("3");
    EXPECT_EQ(runCheck().back(), "checked:1");
    log.clear();
    EXPECT_EQ(runUpdate(), (Events{"progress:33", "progress:66", "progress:100", "error:0"}));
    EXPECT_FALSE(manager->isUpdateSuccess());
    EXPECT_EQ(read("version/a.txt"), "old a");
    EXPECT_EQ(read("version/b.txt"), "old b");
    EXPECT_EQ(read("version/gone.txt"), "old gone");
    EXPECT_EQ(read("hash/ver.hash"), oldTable);
    EXPECT_EQ(read("hash/version.dat"), oldVersion);
    EXPECT_EQ(listTree(path("version")), (std::vector<std::string>{"a.txt", "b.txt", "gone.txt", "q"}));
    EXPECT_EQ(listTree(path("hash")), (std::vector<std::string>{"ver.hash", "version.dat"}));
    EXPECT_FALSE(exists("deploy"));
    EXPECT_TRUE(log.contains("can not deploy file " + root + "/version/q/z.txt: Not a directory"));
    EXPECT_FALSE(log.contains("Success update to new version"));
    EXPECT_EQ(testsupport::readFile(outside.path() + "/q"), "outside file");
    // Once the link is gone the same update goes through.
    ::unlink(path("version/q").c_str());
    EXPECT_EQ(runCheck().back(), "checked:1");
    EXPECT_EQ(runUpdate().back(), "success");
    EXPECT_EQ(read("version/q/z.txt"), "new z");
    EXPECT_FALSE(exists("version/gone.txt"));
}

// A name that changes kind between versions deploys: the file gives way to
// a folder of its name, the folder to a file, in one transaction.
TEST_F(UpdaterTest, FileBecomesFolderAndFolderBecomesFile) {
    Content v2;
    v2.files = {{"a", "a file"}, {"d/x.txt", "in a folder"}, {"d/e/y.txt", "deeper"}, {"keep.txt", "kept"}};
    install(v2);
    Content v3;
    v3.version = "3";
    v3.files = {{"a/b.txt", "now in a folder"}, {"d", "now a file"}, {"keep.txt", "kept"}};
    v3.publish(server);
    putDefaultVersionFile("3");
    EXPECT_EQ(runCheck(), (Events{"version:3", "size:25", "checked:1"}));
    EXPECT_EQ(runUpdate().back(), "success");
    EXPECT_EQ(listTree(path("version")), (std::vector<std::string>{"a", "a/b.txt", "d", "keep.txt"}));
    EXPECT_EQ(read("version/a/b.txt"), "now in a folder");
    EXPECT_EQ(read("version/d"), "now a file");
    EXPECT_EQ(read("hash/ver.hash"), v3.table());
    EXPECT_EQ(read("hash/version.dat"), "3");
    EXPECT_FALSE(exists("deploy"));
    // And back again.
    v2.version = "4";
    v2.publish(server);
    putDefaultVersionFile("4");
    EXPECT_EQ(runCheck().back(), "checked:1");
    EXPECT_EQ(runUpdate().back(), "success");
    EXPECT_EQ(listTree(path("version")),
              (std::vector<std::string>{"a", "d", "d/e", "d/e/y.txt", "d/x.txt", "keep.txt"}));
    EXPECT_EQ(read("version/a"), "a file");
    EXPECT_EQ(read("hash/ver.hash"), v2.table());
}

TEST_F(UpdaterTest, StalledServerEndsWithAnError) {
    manager->setLowSpeedLimit(1, 1);
    Content c = baseContent();
    c.publish(server);
    server.stall("/cdn/res/" + c.hashOf("img/c.png"));
    runCheck();
    EXPECT_EQ(runUpdate(), (Events{"progress:17", "error:1", "error:1"}));
    EXPECT_TRUE(log.contains("error when down-load package"));
    EXPECT_FALSE(exists("hash/ver.hash"));
}

TEST_F(UpdaterTest, AfterSuccessTheVersionFolderWinsTheSearch) {
    testsupport::TempDir packaged;
    packaged.write("a.txt", "packaged a");
    cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
    const std::string oldRoot = files->getDefaultResourceRootPath();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setDefaultResourceRootPath(packaged.path());
    files->setSearchPaths({root + "/version/", packaged.path() + "/"});
    EXPECT_EQ(files->getFileString("a.txt"), "packaged a");   // resolved and cached

    Content c = baseContent();
    c.publish(server);
    runCheck();
    ASSERT_TRUE(manager->processUpdate(PackType::kResourcePack));
    ASSERT_TRUE(manager->waitUntilIdle(std::chrono::seconds(60)));
    EXPECT_EQ(files->getFileString("a.txt"), "packaged a");   // not yet: success not delivered
    drain();
    EXPECT_EQ(files->fullPathForFilename("a.txt"), root + "/version/a.txt");
    EXPECT_EQ(files->getFileString("a.txt"), "alpha");

    files->setDefaultResourceRootPath(oldRoot);
    files->setSearchPaths(oldPaths);
}

TEST_F(UpdaterTest, OtherPackTypesMarkTheBasePack) {
    baseContent().publish(server);
    runCheck();
    ASSERT_TRUE(manager->processUpdate(PackType::kBasePack));
    EXPECT_EQ(drain().back(), "success");
    EXPECT_EQ(read("hash/base.dat"), "1");
}

TEST_F(UpdaterTest, ProcessUpdateNeedsAFinishedCheck) {
    install(baseContent());
    // Without a fresh list the clean-up would empty the version folder.
    EXPECT_FALSE(manager->processUpdate(PackType::kResourcePack));
    EXPECT_TRUE(log.contains("processUpdate refused: no finished check has listed what to download"));
    EXPECT_EQ(read("version/a.txt"), "alpha");
}

}  // namespace
}  // namespace updatetest
