// The login road from the root layer's first creation to the city, in
// process against the local server on a loopback port: the channel
// sign-in, the token check, the first-start update (files deployed, tables
// purged, scripts restarted), the server choice, a tap on the enter button,
// the login query, the game login and the preload, until the city replaces
// the login screen (the city itself is a stand-in that logs). A second road
// starts with the server down: one network message, touch still on, and
// its OK signs in again once the server is back (on a fresh port).
//
// The road fixture (server_kit.h) steps the director with a fixed frame
// time and waits for the worker threads before each frame; each wait is
// capped in wall time and the road in frames, so a lost reply fails,
// loudly, instead of hanging.
#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "CCUserDefault.h"
#include "ContentStore.h"
#include "data/GameDataMgr.h"
#include "data/player/PlayerCore.h"
#include "login/LoginPanels.h"
#include "login/SdkApi.h"
#include "loopback_server.h"
#include "panels/CMessageBox.h"
#include "script_stubs.h"
#include "server_kit.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"

using namespace cocos2d;

namespace {

class LoginRoad : public servertest::ClientRoad {
protected:
    static std::string text(cocos2d::extension::UILabel* label) { return label ? label->getStringValue() : "<none>"; }
};

}  // namespace

TEST_F(LoginRoad, FromTheChannelSignInToTheCity) {
    pointAt(kit.url());
    startRoot();
    ASSERT_NE(login(), nullptr) << "the login screen opens with the root layer";

    // Sign-in and token check: the highest listed server is chosen.
    ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
    EXPECT_EQ(text(login()->serverLabel()), "Sunrise Realm");
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("serverID"), 3);

    // The first start downloads the prepared version without asking, then
    // checks again and finds nothing.
    const std::string current = kit.server->content().current();
    ASSERT_TRUE(until([&] { return text(login()->versionLabel()) == current && touchOn(); })) << tail();
    EXPECT_EQ(testsupport::scriptstubs::count("redo_startup"), 1u);
    EXPECT_TRUE(log.contains("Update completed.")) << tail();
    EXPECT_EQ(login()->updatePrompt(), nullptr);
    EXPECT_EQ(shownMessage(), "");
    std::string deployed = CCFileUtils::sharedFileUtils()->getWritablePath();
    if (deployed.back() != '/') deployed += '/';
    deployed += "version/update/notes.txt";
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(deployed)) << deployed;

    // Enter: the bar runs, the game login answers, the preload ends and
    // the city takes the login screen's place.
    tap(login()->enterButton());
    EXPECT_TRUE(login()->loginBar()->isVisible());
    ASSERT_TRUE(until([] { return login() == nullptr; })) << tail();
    EXPECT_GT(PlayerCore::getPlayerUID(), 0);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("lastServerName"), "Sunrise Realm");
    EXPECT_TRUE(log.contains("open main city")) << tail();
    EXPECT_EQ(shownMessage(), "");
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(touchOn());
}

TEST_F(LoginRoad, ServerDownShowsOneMessageAndRecoversWhenItIsBack) {
    kit.stop();
    testsupport::RefusingPort down;
    pointAt(down.url("https"));
    startRoot();
    ASSERT_TRUE(until([] { return !shownMessage().empty(); })) << tail();
    EXPECT_EQ(shownMessage(), getLocalStringValue("E_STR_NET_ABNORMAL"));
    EXPECT_FALSE(SdkApi::Inst()->isLogin());
    EXPECT_TRUE(touchOn());
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_TRUE(exits.empty()) << "no hang, no exit";

    // The server comes back, on a port of its own; OK signs in and checks again.
    kit.start();
    pointAt(kit.url());
    tap(CMessageBox::GetInst()->getPanel()->getOkButton());
    ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
    EXPECT_EQ(shownMessage(), "");
    EXPECT_EQ(text(login()->serverLabel()), "Sunrise Realm");
}
