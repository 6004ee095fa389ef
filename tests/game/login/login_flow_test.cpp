// The login manager: progress ticks and preloads, loading tips, the server
// choice, and the root layer's login query and game-login arguments.
#include <memory>

#include "CCFileUtils.h"
#include "app/MainLayer.h"
#include "login_test_support.h"

using namespace logintest;
namespace stubs = testsupport::scriptstubs;

namespace {

// Builds a preload list of that many sound entries; for 2 it gives
// {"sound":[{"url":"s0"},{"url":"s1"}]}, and for 0 an empty sound array.
std::string preloadList(int entries) {
    std::string list = "{\"sound\":[";
    for (int i = 0; i < entries; ++i) list += (i ? "," : "") + std::string("{\"url\":\"s") + std::to_string(i) + "\"}";
    return list + "]}";
}

// Each case builds its own login manager over recording screens and drives it with timer steps.
class LoginFlowTest : public LoginTest {
protected:
    // The manager goes; the next make() builds a new one (the manager is
    // what these tests check: a case starts from a fresh one).
    void forget() {
        // Detaches the recording screens before the purge, so the manager being dropped is left
        // without a pointer to them.
        if (existing) existing->setScreens(nullptr);
        CLoginMgr::purgeInstance();
        existing = nullptr;
    }
    // The manager made now, with the recording screens.
    CLoginMgr* make() {
        // After a purge GetInst builds a new manager, which reads the stubbed script data at
        // construction.
        existing = CLoginMgr::GetInst();
        existing->setScreens(&screens);
        return existing;
    }
    // Ticks every 0.2 s until the login panel is hidden (at most 20).
    void tickUntilCity() {
        step(0.f);   // a timer's first frame only starts its clock
        // The cap of 20 ticks keeps a bar that never reaches 100 from looping forever; the case
        // then fails on hidden().
        for (int i = 0; i < 20 && !hidden(); ++i) step(CLoginMgr::kTickInterval);
    }
    // True once any recorded screen call hid the login panel.
    bool hidden() const {
        for (const std::string& c : screens.calls)
            if (c == "hide login panel") return true;
        return false;
    }

    RecordingScreens screens;
    CLoginMgr* existing = nullptr;
};

}  // namespace

TEST_F(LoginFlowTest, ProgressTicksFollowThePreloadList) {
    struct Case {
        int entries;
        std::vector<float> bar;
    };
    // With ten entries the bar rises 5, 50, 95, then 96 and 100; with none it climbs by 30 a tick
    // and overshoots to 125.
    const Case cases[] = {
        {10, {5.f, 50.f, 95.f, 96.f, 100.f}},
        {0, {5.f, 35.f, 65.f, 95.f, 125.f}},   // 125 already opens the city
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The stub's return is a quoted script string, hence the single quotes around the JSON.
        stubs::setReturn("getPreLoadDataAPI", "'" + preloadList(c.entries) + "'");
        CLoginMgr* login = make();
        ASSERT_EQ(login->getPreLoadList().size(), static_cast<size_t>(c.entries));
        // Cleared so only this case's ticks are compared.
        screens.view.percents.clear();
        login->hideLoginPanel();
        tickUntilCity();
        EXPECT_EQ(screens.view.percents, c.bar);
        EXPECT_TRUE(hidden()) << "the city opens once the bar shows 100";
        for (const CLoginMgr::SPreLoadData& entry : login->getPreLoadList()) EXPECT_TRUE(entry.loaded);
        // Dropping the manager and the recorded calls lets the next case start fresh and keeps
        // hidden() from seeing this case's hide.
        forget();
        screens.calls.clear();
    }
}

TEST_F(LoginFlowTest, PreloadLoadsFiveATickAndSkipsTutorialOnlyEntriesOnlyAfterTheTutorial) {
    // Seven sound entries, the last without a url; entry b is marked loadtype 0.
    stubs::setReturn("getPreLoadDataAPI",
                     "'{\"sound\":[{\"url\":\"a\"},{\"url\":\"b\",\"loadtype\":0},{\"url\":\"c\"},{\"url\":\"d\"},"
                     "{\"url\":\"e\"},{\"url\":\"f\"},{\"loadtype\":1}],\"image\":[]}'");
    CLoginMgr* login = make();
    ASSERT_EQ(login->getPreLoadList().size(), 6u) << "the entry without a url is skipped";
    // The first call loads five entries (a to e), the second the sixth.
    login->preLoadData();
    int loaded = 0;
    for (const CLoginMgr::SPreLoadData& e : login->getPreLoadList()) loaded += e.loaded;
    EXPECT_EQ(loaded, 5);
    EXPECT_TRUE(login->getPreLoadList()[1].loaded) << "no player yet: the tutorial value reads 0";
    login->preLoadData();
    EXPECT_TRUE(login->getPreLoadList()[5].loaded);
}

TEST_F(LoginFlowTest, PreloadNamesOutsideTheResourceFoldersOpenNoFile) {
    // Static so the observer lambda needs no capture.
    static std::vector<std::string> opened;
    opened.clear();
    cocos2d::CCFileUtils::setOpenObserver([](const std::string& path) { opened.push_back(path); });
    // Three names that climb out of the resource folders or point outside them; none may be
    // opened.
    stubs::setReturn("getPreLoadDataAPI",
                     "'{\"image\":[{\"url\":\"../../../../../../etc/passwd\"},{\"url\":\"/etc/passwd\"}],"
                     "\"json\":[{\"url\":\"panel/../../../../etc/passwd\"}]}'");
    CLoginMgr* login = make();
    ASSERT_EQ(login->getPreLoadList().size(), 3u);
    login->preLoadData();
    cocos2d::CCFileUtils::setOpenObserver(nullptr);
    for (const std::string& path : opened) EXPECT_EQ(path.find("passwd"), std::string::npos) << path;
    for (const CLoginMgr::SPreLoadData& entry : login->getPreLoadList())
        EXPECT_TRUE(entry.loaded) << entry.url << ": a refused entry still counts, so the bar goes on";
}

TEST_F(LoginFlowTest, LoadingTipsKeepTwoNeighbours) {
    for (int round = 0; round < 8; ++round) {
        // The same three tips every round, yet the kept pair may differ between managers, so eight
        // rounds are run; only neighbours may be kept, never a and c.
        stubs::setReturn("getLoadingTextAllDatas", "'[\"a\",\"b\",\"c\"]'");
        CLoginMgr* login = make();
        ASSERT_EQ(login->getLoadingTips().size(), 2u);
        const std::string pair = login->getLoadingTips()[0].text + login->getLoadingTips()[1].text;
        EXPECT_TRUE(pair == "ab" || pair == "bc") << pair;
        forget();
    }
    // One or two tips are kept whole and in order; a list that does not parse keeps none.
    const std::pair<const char*, std::vector<std::string>> few[] = {
        {"'[\"only\"]'", {"only"}}, {"'[\"x\",\"y\"]'", {"x", "y"}}, {"'not json'", {}}};
    for (const auto& c : few) {
        stubs::setReturn("getLoadingTextAllDatas", c.first);
        CLoginMgr* login = make();
        std::vector<std::string> kept;
        for (const auto& tip : login->getLoadingTips()) kept.push_back(tip.text);
        EXPECT_EQ(kept, c.second) << c.first;
        forget();
    }

}

TEST_F(LoginFlowTest, SecondTipAppearsOnceTheBarPassesForty) {
    // Only the later tip is recorded as shown, after the bar passes forty.
    stubs::setReturn("getLoadingTextAllDatas", "'[\"x\",\"y\"]'");
    CLoginMgr* login = make();
    login->hideLoginPanel();
    tickUntilCity();
    EXPECT_EQ(screens.view.tips, std::vector<std::string>{"y"});
}

TEST_F(LoginFlowTest, ServerChoice) {
    auto& settings = *cocos2d::CCUserDefault::sharedUserDefault();
    // Nothing stored and no list: the development address.
    EXPECT_EQ(std::string(make()->GetServerUrl()), CLoginMgr::developmentServerUrl());
    forget();

    // Added out of id order, so the first entry (id 1) differs from the highest (id 3).
    addServer(1, "One", "https://s1/login");
    addServer(3, "Three", "https://s3/login");
    addServer(2, "Two", "https://s2/login");

    // A first login ends on the highest id and stores it.
    CLoginMgr* login = make();
    EXPECT_EQ(std::string(login->GetServerUrl()), "https://s1/login") << "construction takes the first entry";
    // SetLoginInfo then afterGetServerList makes the choice, stores it, and copies it to the
    // global data and the view.
    login->SetLoginInfo();
    login->afterGetServerList();
    EXPECT_EQ(settings.getIntegerForKey("serverID", 0), 3);
    EXPECT_EQ(std::string(login->GetServerUrl()), "https://s3/login");
    EXPECT_EQ(CGlobalData::GetInst()->m_strLoginServer, "https://s3/login");
    EXPECT_EQ(CGlobalData::GetInst()->m_nServerId, 3);
    EXPECT_EQ(screens.view.serverName, "Three");

    // A stored id is kept.
    settings.setIntegerForKey("serverID", 2);
    login->SetLoginInfo();
    login->afterGetServerList();
    EXPECT_EQ(std::string(login->GetServerUrl()), "https://s2/login");
    EXPECT_EQ(CGlobalData::GetInst()->m_nServerId, 2);
    EXPECT_EQ(screens.view.serverName, "Two");

    // A stored server that is no longer listed selects no other one.
    settings.setIntegerForKey("serverID", 9);
    login->SetLoginInfo();
    login->afterGetServerList();
    EXPECT_EQ(std::string(login->GetServerUrl()), "");
    EXPECT_EQ(CGlobalData::GetInst()->m_strLoginServer, "");
    EXPECT_EQ(screens.view.serverName, "");
    forget();
    EXPECT_EQ(std::string(make()->GetServerUrl()), "");
}

TEST_F(LoginFlowTest, LoginQueryUrlIsEncodedInItsFixedOrder) {
    CGlobalData* global = CGlobalData::GetInst();
    // Fields appear in a fixed order; a space becomes a plus, an ampersand and a comma are
    // percent-encoded, the user field is a fixed JSON object encoded whole, and empty openkey_qq
    // and headpic still appear with empty values.
    global->m_strLoginServer = "https://127.0.0.1:8443/login";
    global->m_strOpenKey = "key 77";
    global->m_strOpenId = "open&77";
    global->m_strOpenKeyQQ = "";
    global->m_strName = "Ann Lee";
    global->m_strFriends = "a,b";
    EXPECT_EQ(CMainLayer::formatLoginQueryUrl(),
              "https://127.0.0.1:8443/login?openkey=key+77&act=login&openid=open%2677"
              "&user=%7B%22is_yellow_vip%22%3A1%2C%22is_yellow_year_vip%22%3A1%2C%22yellow_vip_level%22%3A7%2C"
              "%22is_yellow_high_vip%22%3A0%7D&openkey_qq=&name=Ann+Lee&friends=a%2Cb&headpic=");
}

TEST_F(LoginFlowTest, GameLoginArgumentsKeepSpacesAndCarryRollOnlyAboveZero) {
    CGlobalData* global = CGlobalData::GetInst();
    global->m_strName = "Ann Lee";
    global->m_strHeadPic = "";
    const std::string tag = SdkApi::channelTag();
    // Keys come out in alphabetical order with the name's space kept as is; roll 0 is left out,
    // while 3 appears between platform and system.
    global->m_nRoll = 0;
    EXPECT_EQ(CMainLayer::formatLoginArgs(),
              "{\"device\":\"\",\"headpic\":\"\",\"name\":\"Ann Lee\",\"platform\":\"" + tag + "\",\"system\":\"\"}");
    global->m_nRoll = 3;
    EXPECT_EQ(CMainLayer::formatLoginArgs(), "{\"device\":\"\",\"headpic\":\"\",\"name\":\"Ann Lee\",\"platform\":\"" +
                                                 tag + "\",\"roll\":3,\"system\":\"\"}");
}
