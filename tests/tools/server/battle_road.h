// The fixture of the roads that play battles the local server decided
// without going through the login screens: the battle playback fixture on
// the sample content with the stub scripts, the battle entry installed, a
// fresh server with "alice" signed in, and the client's request layer
// signing as her over HTTPS with the server's authority trusted. The client
// scope puts the client back to its first state before and after.
#pragma once

#include <cstdlib>

#include "playback_support.h"
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "core/config/TransferTrust.h"
#include "script_stubs.h"
#include "server_kit.h"

namespace servertest {

class BattleRoad : public battletest::PlaybackTest {
protected:
    // The road plays through the client's battle entry and host.
    BattleRoad() : PlaybackTest({"battle entry and host"}) {}
    void SetUp() override {
        PlaybackTest::SetUp();
        NetworkDetector::forceType(NetworkDetector::kWifi);
        kit.start();
        kit.login("alice");
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        InstallTransferTrust();
        kit.actAsSession();
    }
    void TearDown() override {
        PlaybackTest::TearDown();
        kit.stop();
    }

    // The sample content alone.
    std::vector<std::string> searchPaths() const override {
        return {testsupport::scriptstubs::root() + "/", dir.path() + "/", CLIENT_SOURCE_DIR "/resources/"};
    }
    ServerKit kit;
};

}  // namespace servertest
