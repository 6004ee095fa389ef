// The fixture of the roads that play battles the local server decided
// without going through the login screens: the battle playback fixture on
// the sample content with the stub scripts, the battle entry installed, a
// fresh server with "alice" signed in, and the client's request layer
// signing as her over HTTPS with the server's authority trusted. Every
// client singleton is reset before and after.
#pragma once

#include <cstdlib>

#include "playback_support.h"
#include "CCDirector.h"
#include "CCHttpClient.h"
#include "CCTouchDispatcher.h"
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "core/services/BattleEntry.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "net/MessageMgr.h"
#include "script_stubs.h"
#include "server_kit.h"

namespace servertest {

class BattleRoad : public battletest::PlaybackTest {
protected:
    void SetUp() override {
        resetClient();
        PlaybackTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setSearchPaths(
            {testsupport::scriptstubs::root() + "/", dir.path() + "/", CLIENT_SOURCE_DIR "/resources/"});
        files->purgeCachedEntries();
        resetAll();
        BattleMan::purgeInstance();
        InstallBattleEntry();
        CUserdata::GetInst()->ReLoadClearData();
        // A login day another test marked would turn the reply into a day
        // change.
        PlayerCore::forgetServerLoginDay();
        CMessageMgr::purgeInstance();
        NetworkDetector::forceType(NetworkDetector::kWifi);
        kit.start();
        kit.login("alice");
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        InstallTransferTrust();
        kit.actAsSession();
    }
    void TearDown() override {
        CMessageMgr::purgeInstance();
        cocos2d::extension::CCHttpClient::destroyInstance();
        kit.stop();
        unsetenv("CLIENT_CA_FILE");
        cocos2d::extension::CCHttpClient::setCaFileSource(nullptr);
        DeployConfig::reload();
        NetworkDetector::forceType(NetworkDetector::kDetect);
        CGlobalData::GetInst()->m_strGameServer.clear();
        BattleMan::purgeInstance();
        UninstallBattleEntry();
        CUserdata::GetInst()->ReLoadClearData();
        PlayerCore::forgetServerLoginDay();
        cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        PlaybackTest::TearDown();
        resetClient();
    }

    ServerKit kit;
};

}  // namespace servertest
