// Every HTTPS path of the client goes through the one transfer setup and
// trusts the deployment's CA file (CLIENT_CA_FILE) and nothing else: the
// token check and the server list (blocking GETs), the game-server request
// queue, the updater's check and its download. Each refuses a server whose
// authority nobody configured, a certificate for another host and an
// expired one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CCHttpClient.h"
#include "UpdateTestKit.h"
#include "data/user/BlockingGet.h"
#include "data/user/ServerList.h"
#include "tls_cert.h"

namespace {

using namespace updatetest;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;

// Paths of one certificate PEM file and its private key, both kept under the fixture's keys
// folder.
struct Pair {
    std::string cert, key;
};

// Counts the responses delivered to it and keeps whether the most recent one succeeded.
class QueueRecorder : public cocos2d::CCObject {
public:
    int answers = 0;
    bool succeed = false;
    void onResponse(CCHttpClient*, CCHttpResponse* response) {
        ++answers;
        succeed = response->isSucceed();
    }
};

class TransferTrustTest : public UpdaterTest {
protected:
    testsupport::ClientScope::Services services() const override { return {"transfer trust"}; }
    // Four self-signed pairs are made: good, a second one signed by nobody the tests trust, one
    // for another host, and one whose validity window lies wholly in the past. The server starts
    // with the good pair.
    void SetUp() override {
        UpdaterTest::SetUp();
        good = make("good", {});
        stranger = make("stranger", {});
        wrongHost = make("wrong-host", {"other.invalid", -3600, 3600});
        expired = make("expired", {"127.0.0.1", -7200, -3600});
        tls.reset(new ContentServer(good.cert, good.key));
        // The server list carries id 5, which serverList() checks for.
        tls->put("/list", "{\"code\":0,\"server_list\":[{\"id\":5,\"name\":\"Sealed\"}]}");
        Content c;
        c.files = {{"a.txt", "sealed"}};
        c.publish(*tls);
        tls->put("/version.json", "{\"basever\":\"1.0.00\",\"version\":\"2\",\"cdn\":\"" + tls->url("/cdn") + "\"}");
    }
    void TearDown() override {
        // The request queue ends with the client, before its server goes.
        UpdaterTest::TearDown();
        tls.reset();
    }
    // EXPECT rather than ASSERT, so a failed pair names itself and SetUp still goes on.
    Pair make(const std::string& name, const testsupport::CertShape& shape) {
        Pair p{keys.path() + "/" + name + ".pem", keys.path() + "/" + name + ".key"};
        EXPECT_TRUE(testsupport::writeSelfSignedPair(p.cert, p.key, shape)) << name;
        return p;
    }
    // The server presents `pair`; the deployment trusts `caFile` (none: empty).
    void arrange(const Pair& pair, const std::string& caFile) {
        ASSERT_TRUE(tls->useCertificate(pair.cert, pair.key));
        // An empty CA file unsets the variable, so the client has no configured authority; the
        // cases expect that to fail.
        if (caFile.empty())
            unsetenv("CLIENT_CA_FILE");
        else
            setenv("CLIENT_CA_FILE", caFile.c_str(), 1);
    }
    void newUpdater() {
        manager.reset(new AssetsManager(tls->url("/version.json").c_str()));
        manager->setDelegate(&recorder);
        manager->setConnectionTimeout(3);
    }

    bool blockingGet() {
        std::string body;
        return BlockingGet::fetch(tls->url("/list?token=t"), body);
    }
    bool serverList() {
        CServerList list;
        return list.fetch(tls->url("/list"), "player") && list.GetServerMap().count(5) == 1;
    }
    // Passes only when exactly one response reached onResponse after dispatchResponses and that
    // response succeeded. Both objects drop their reference with release once they have been used.
    bool queued() {
        QueueRecorder* target = new QueueRecorder();
        auto* request = new CCHttpRequest();
        request->setUrl(tls->url("/list").c_str());
        request->setRequestType(CCHttpRequest::kHttpGet);
        request->setResponseCallback(target, httpresponse_selector(QueueRecorder::onResponse));
        CCHttpClient::getInstance()->send(request);
        request->release();
        EXPECT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 60));
        CCHttpClient::getInstance()->dispatchResponses();
        const bool ok = target->answers == 1 && target->succeed;
        target->release();
        return ok;
    }
    bool updaterCheck() {
        // A new updater for each call, so no state from an earlier case carries over.
        newUpdater();
        const std::vector<std::string> events = runCheck();
        return !events.empty() && events.back() == "checked:1";
    }
    // The check passes against the good server; the download meets the
    // arranged one.
    bool updaterDownload(const Pair& pair, const std::string& caFile) {
        // The check always runs against the good pair with the good CA, so a failure here belongs
        // to the download alone.
        arrange(good, good.cert);
        newUpdater();
        const std::vector<std::string> checked = runCheck();
        EXPECT_EQ(checked.back(), "checked:1");
        arrange(pair, caFile);
        const std::vector<std::string> events = runUpdate();
        return !events.empty() && events.back() == "success";
    }

    // Holds every PEM file made in SetUp for the life of the fixture.
    testsupport::TempDir keys;
    Pair good, stranger, wrongHost, expired;
    // Held by pointer so that TearDown can end the server after the base fixture.
    std::unique_ptr<ContentServer> tls;
};

TEST_F(TransferTrustTest, EveryPathVerifiesThePeerAgainstTheConfiguredAuthority) {
    struct Case {
        const char* what;
        const Pair* presented;
        std::string trusted;   // the deployment's CA file
        bool passes;
    } cases[] = {
        {"the configured authority", &good, good.cert, true},
        {"no authority configured (system store)", &good, "", false},
        {"an authority nobody configured", &good, stranger.cert, false},
        {"a certificate for another host", &wrongHost, wrongHost.cert, false},
        {"an expired certificate", &expired, expired.cert, false},
    };
    // Only the first case may pass. Each of the five transfer paths is tried against the same
    // presented certificate and the same trusted file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrange(*c.presented, c.trusted);
        EXPECT_EQ(blockingGet(), c.passes) << "token check";
        EXPECT_EQ(serverList(), c.passes) << "server list";
        EXPECT_EQ(queued(), c.passes) << "game-server request";
        EXPECT_EQ(updaterCheck(), c.passes) << "updater check";
        EXPECT_EQ(updaterDownload(*c.presented, c.trusted), c.passes) << "updater download";
        // a.txt exists only if the download succeeded and was deployed.
        EXPECT_EQ(exists("version/a.txt"), c.passes) << "deployed";
        // Clearing the installed files and the version record makes the next case's check find an
        // update again.
        std::filesystem::remove_all(root + "/version");
        std::filesystem::remove_all(root + "/hash");
    }
}

}  // namespace
