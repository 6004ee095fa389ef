// The fixture of the roads that play battles the local server decided
// without going through the login screens: the battle playback fixture on
// the sample content with the stub scripts, the battle entry installed, a
// fresh server with "alice" signed in, and the client's request layer
// signing as her over HTTPS with the server's authority trusted. The client
// scope puts the client back to its first state before and after.
#pragma once

#include <cstdlib>
#include <optional>

#include "playback_support.h"
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "client_scope.h"
#include "core/config/TransferTrust.h"
#include "script_stubs.h"
#include "server_kit.h"

namespace servertest {

class BattleRoad : public battletest::PlaybackTest {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        PlaybackTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setSearchPaths(
            {testsupport::scriptstubs::root() + "/", dir.path() + "/", CLIENT_SOURCE_DIR "/resources/"});
        files->purgeCachedEntries();
        resetAll();
        // Over the playback fixture's recording host: the road plays
        // through the battle entry.
        InstallBattleEntry();
        NetworkDetector::forceType(NetworkDetector::kWifi);
        kit.start();
        kit.login("alice");
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        InstallTransferTrust();
        kit.actAsSession();
    }
    void TearDown() override {
        // The client's panels close while the playback fixture's stage and
        // panel manager still stand.
        client.reset();
        PlaybackTest::TearDown();
        kit.stop();
    }

    std::optional<testsupport::ClientScope> client;
    ServerKit kit;
};

}  // namespace servertest
