// The city's player frame as the sample scripts build it, drawn into the
// offscreen window: the player's own name is text (markup shows as it is
// written) and a name too long for the frame is cut after a whole character
// with an ellipsis, drawing nothing over the portrait or past the frame.
// The frames are saved in the working folder (player_frame_markup.png,
// player_frame_long_<n>.png) to be looked at.
//
// A program of its own with one window for the whole run: glyph textures
// are made once per font for the process, while a GL context exists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pixel_support.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCLuaEngine.h"
#include "CCScriptSupport.h"
#include "LuaCocos2d.h"
#include "app/ClientServices.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/util/StringUtil.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "panel_stage.h"
#include "panels/CUIManager.h"
#include "test_support.h"
#include "widgets/UILabel.h"
#include "widgets/UILayer.h"
#include "widgets/UIPanel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";
const bool s_programWindow = guitest::useProgramWindow();
const char* const kPlugin = "_mainCityPlayerInfo";
const std::string kEllipsis = "\xE2\x80\xA6";

// Where the frame's layout puts things, in window points (GL, origin at the
// bottom left): the frame's lower left corner, the name's first point and
// the last point the scripts leave it (the frame's width less a margin).
const int kFrameX = 8, kFrameY = 640 - 118;
const int kNameLeft = kFrameX + 112, kNameRight = kFrameX + 380 - 12;
const int kNameLow = kFrameY + 80 - 16, kNameHigh = kFrameY + 80 + 16;

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

class PlayerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // As the client's main does; installed before the engine is made,
        // whose state registers the surface.
        ClientServices::setScriptBindings(&InstallScriptBindings, &UninstallScriptBindings);
        client.emplace(testsupport::ClientScope::Services{"script bindings", "effect shaders"},
                       testsupport::ClientScope::Director::Kept);
        guitest::OffscreenWindow* window = guitest::programWindow();
        CLIENT_REQUIRE_GL(window && window->ready(), window ? window->failure() : "no window");
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({kResources});
        files->purgeCachedEntries();
        CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
        auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
        self->InitInfo(dict("{\"un\": \"\"}"));
        self->InitStatus(dict("{\"level\": 5, \"vip\": 0}"));

        scene = CCScene::create();
        scene->retain();
        UILayer* layer = UILayer::create();
        scene->addChild(layer);
        // Panels the scripts open (the message box) go above the frame.
        CCLayer* panels = CCLayer::create();
        scene->addChild(panels, 1);
        CUIManager::GetInstance()->Init(panels, "");
        UIPanel* host = UIPanel::create();
        host->setSize(CCSize(1136, 640));
        layer->addWidget(host);
        scene->onEnter();
        executeScriptChunk("require 'ceremony/launchers/startup' require 'ceremony/mcplugin/setup'");
        executeVoidFunc("installPlayerInfo", "xsbi", host, kPlugin, 1, 1);
        frame = host->getChildByName("player-info-frame");
        ASSERT_NE(frame, nullptr);
        name = dynamic_cast<UILabel*>(frame->getChildByName("name_tx"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(draw(""));
        baseline = pixels();
    }
    void TearDown() override {
        // The message box a tap opened closes while the scripts still run.
        client.reset();
        testsupport::leavePanelStage(scene);
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    static cs::CSJsonDictionary* dict(const char* json) {   // the object takes it
        auto* d = new cs::CSJsonDictionary();
        d->initWithDescription(json);
        return d;
    }
    // The player's name as the city refreshes it, drawn.
    bool draw(const std::string& playerName, const std::string& file = "") {
        PlayerCore::setPlayerName(playerName.c_str());
        executeVoidFunc("updateState_PlayerInfoFrame", "sbbb", kPlugin, 0, 0, 0);
        guitest::OffscreenWindow* window = guitest::programWindow();
        if (!window->draw(scene)) return false;
        if (!file.empty()) {
            EXPECT_TRUE(window->save(file.c_str()));
        }
        return true;
    }
    static std::vector<guitest::Rgb> pixels() {
        std::vector<guitest::Rgb> out;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 1136; ++x) out.push_back(guitest::programWindow()->at(x, y));
        return out;
    }
    // Points of the name's rows, between x0 and x1, that differ from the
    // frame drawn without a name.
    int changedInNameRows(int x0, int x1) const {
        int changed = 0;
        for (int y = kNameLow; y <= kNameHigh; ++y)
            for (int x = x0; x <= x1; ++x) {
                const guitest::Rgb now = guitest::programWindow()->at(x, y);
                const guitest::Rgb& was = baseline[y * 1136 + x];
                changed += now.r != was.r || now.g != was.g || now.b != was.b;
            }
        return changed;
    }
    // The rightmost point of the name's rows that the name changed.
    int rightmostChange() const {
        for (int x = 1135; x >= 0; --x)
            if (changedInNameRows(x, x) > 0) return x;
        return -1;
    }

    std::optional<testsupport::ClientScope> client;
    CCScene* scene = nullptr;
    UIWidget* frame = nullptr;
    UILabel* name = nullptr;
    std::vector<guitest::Rgb> baseline;
    testsupport::LogCapture log;
};

}  // namespace

// "<b>Evil</b>&amp;" is shown as those sixteen characters, not as a bold
// "Evil&": the label holds the escaped text and the drawing reaches as far
// as sixteen characters do.
TEST_F(PlayerFrame, TheOwnNameIsTextNotMarkup) {
    const std::string evil = "<b>Evil</b>&amp;";
    ASSERT_TRUE(draw(evil, "player_frame_markup.png"));
    EXPECT_EQ(std::string(name->getStringValue()), CStringUtil::escapeMarkup(evil));
    EXPECT_GT(rightmostChange(), kNameLeft + 150) << "as wide as the written text";
    EXPECT_EQ(changedInNameRows(0, kNameLeft - 3), 0);
    // A short plain name stays as it is.
    ASSERT_TRUE(draw("Ann"));
    EXPECT_EQ(std::string(name->getStringValue()), "Ann");
    EXPECT_FALSE(log.contains("LUA ERROR"));
}

// Names too long for the frame, in one-, two- and three-byte characters:
// a whole-character prefix with an ellipsis, nothing drawn over the
// portrait or past the frame's margin, the room used.
TEST_F(PlayerFrame, ALongNameIsCutToTheFrameWithAnEllipsis) {
    const std::string names[] = {
        "Maximilian-Alexander-von-Longname-the-Third",
        "\xC5\xBB\xC3\xB3\xC5\x82w-\xC5\x81\xC4\x85ki-\xC5\x9Awi\xC4\x99tokrzyskie-\xC5\xB9r\xC3\xB3"
        "d\xC5\x82" "a-\xC5\xBBywiec-\xC4\x98",
        "\xE9\x95\xBF\xE5\x90\x8D\xE5\xAD\x97\xE9\x95\xBF\xE5\x90\x8D\xE5\xAD\x97\xE9\x95\xBF\xE5\x90\x8D"
        "\xE5\xAD\x97\xE9\x95\xBF\xE5\x90\x8D\xE5\xAD\x97\xE9\x95\xBF\xE5\x90\x8D\xE5\xAD\x97",
    };
    int n = 0;
    for (const std::string& long_name : names) {
        SCOPED_TRACE(long_name);
        ASSERT_TRUE(draw(long_name, "player_frame_long_" + std::to_string(++n) + ".png"));
        const std::string shown = name->getStringValue();
        ASSERT_GT(shown.size(), kEllipsis.size());
        ASSERT_EQ(shown.substr(shown.size() - kEllipsis.size()), kEllipsis);
        const std::string kept = shown.substr(0, shown.size() - kEllipsis.size());
        EXPECT_EQ(long_name.compare(0, kept.size(), kept), 0) << "a prefix of the name";
        EXPECT_TRUE(isUtf8(kept)) << "cut between characters";
        EXPECT_GE(kept.size(), 8u);
        EXPECT_LE(name->getContentSize().width, kNameRight - kNameLeft);
        EXPECT_EQ(changedInNameRows(0, kNameLeft - 3), 0) << "nothing over the portrait";
        EXPECT_EQ(changedInNameRows(kNameRight + 3, 1135), 0) << "nothing past the frame";
        EXPECT_GT(rightmostChange(), kNameRight - 40) << "the room is used";
    }
    EXPECT_FALSE(log.contains("LUA ERROR"));
}

// The portrait takes taps: the sample content has no player panel, and the
// tap says so as the other features the sample leaves out do.
TEST_F(PlayerFrame, ThePortraitSaysWhatItWouldOpen) {
    UIWidget* head = frame->getChildByName("head_img");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isTouchEnable());
    head->releaseUpEvent();
    EXPECT_TRUE(log.contains("Player information is not part of the sample content yet."));
    EXPECT_FALSE(log.contains("LUA ERROR"));
}
