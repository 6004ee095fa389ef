// The content server through the client's updater: a first start deploys
// the current content version, a second start finds nothing to update,
// and the server list's version data reaches the same files.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "ContentStore.h"
#include "FormCodec.h"
#include "LocalServer.h"
#include "core/config/TransferTrust.h"
#include "server_kit.h"
#include "update/AssetsManager.h"

using cocos2d::extension::AssetsManager;
using servertest::ServerKit;

namespace {

class Recorder : public cocos2d::extension::AssetsManagerDelegateProtocol {
public:
    void onError(AssetsManager::ErrorCode code) override { events.push_back("error:" + std::to_string(code)); }
    void onProgress(int) override {}
    void onSuccess() override { events.push_back("success"); }
    void onVersionChecked(const std::string& v) override { events.push_back("version:" + v); }
    void onSizeChecked(int) override { events.push_back("size"); }
    void onCheckUpdateFinished(bool r) override { events.push_back(std::string("checked:") + (r ? "1" : "0")); }
    std::vector<std::string> events;
};

class ServerContent : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::CCFileUtils::setCachesDirectory(caches.path());
        root = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath();
        kit.start();
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        InstallTransferTrust();
    }
    void TearDown() override {
        unsetenv("CLIENT_CA_FILE");
        cocos2d::extension::CCHttpClient::setCaFileSource(nullptr);
        cocos2d::CCFileUtils::setCachesDirectory("");
        cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // A client start: a new updater, its check and, when it found work,
    // the download; the events of both.
    std::vector<std::string> clientStart(const std::string& presetVersionData = "") {
        Recorder recorder;
        std::unique_ptr<AssetsManager> m(new AssetsManager((kit.url() + "/content/version.json").c_str()));
        m->setDelegate(&recorder);
        if (!presetVersionData.empty()) {
            EXPECT_TRUE(m->setupVersionData(presetVersionData.c_str()));
        }
        EXPECT_TRUE(m->checkUpdateAsync());
        drain(*m);
        if (!recorder.events.empty() && recorder.events.back() == "checked:1") {
            EXPECT_TRUE(m->processUpdate(cocos2d::extension::PackType::kResourcePack));
            drain(*m);
        }
        return recorder.events;
    }
    static void drain(AssetsManager& m) {
        ASSERT_TRUE(m.waitUntilIdle(std::chrono::seconds(60)));
        while (m.getHelper()->pendingCount() > 0) m.getHelper()->update(1.f / 46);
    }

    testsupport::TempDir caches;
    std::string root;
    ServerKit kit;
};

typedef std::vector<std::string> Events;

TEST_F(ServerContent, FirstStartDeploysTheUpdateAndTheSecondFindsNothing) {
    const std::string current = kit.server->content().current();
    ASSERT_GE(kit.server->content().versions().size(), 2u) << "a second version is prepared";
    EXPECT_EQ(clientStart(), (Events{"version:" + current, "size", "checked:1", "success"}));
    const std::string source = localserver::builtInContentDir() + "/" + current + "/update/notes.txt";
    EXPECT_EQ(testsupport::readFile(root + "/version/update/notes.txt"), testsupport::readFile(source));
    EXPECT_EQ(testsupport::readFile(root + "/hash/version.dat"), current);

    EXPECT_EQ(clientStart(), (Events{"version:" + current, "error:2", "checked:0"}));
}

TEST_F(ServerContent, VersionDataOfTheServerListLeadsToTheSameContent) {
    cs::DictPtr list = servertest::parse(kit.get("/serverlist?name=carol").body);
    const char* version = list->getItemStringValue("version");
    ASSERT_TRUE(version);
    EXPECT_EQ(clientStart(version).back(), "success");
    EXPECT_EQ(clientStart(version), (Events{"version:" + kit.server->content().current(), "error:2", "checked:0"}));
    // Another date's folder is not served.
    EXPECT_EQ(kit.get("/content/resfolder/999/versionhash.txt").status, 404);
}

TEST(ServerContentStore, TablesListEveryFileInNameOrderWithItsExtension) {
    testsupport::TempDir dir;
    dir.write("1.0.9/b.txt", "bee");
    dir.write("1.0.10/a/z.png", "zed");
    dir.write("1.0.10/a.txt", "ay");
    localserver::ContentStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    EXPECT_EQ(store.current(), "1.0.10");   // by number, not by text
    std::string table;
    ASSERT_TRUE(store.table("1.0.10", table));
    const std::string z = localserver::md5Hex("zed") + ".png";
    EXPECT_EQ(table, "a.txt\t" + localserver::md5Hex("ay") + ".txt\t2\na/z.png\t" + z + "\t3\n");
    std::string bytes;
    ASSERT_TRUE(store.file(z, bytes));
    EXPECT_EQ(bytes, "zed");
    EXPECT_EQ(store.tableHash(), localserver::md5Hex(table));
    EXPECT_FALSE(localserver::ContentStore().load(dir.path() + "/none", error));
}

}  // namespace
