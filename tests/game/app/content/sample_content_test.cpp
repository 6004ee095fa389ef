// The sample content under resources/ (written by tools/content), read the
// way the program reads it: every layout through the layout factory, every
// sprite sheet through the frame cache, every animation descriptor through
// the animation caches, every sound through the audio engine. A file that
// one of these refuses, or a name a panel looks up that a layout lacks,
// fails here instead of on the player's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCPlistReader.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "SimpleAudioEngine.h"
#include "animation/AnimationMgr.h"
#include "animation/PosAniMgr.h"
#include "animation/PosAnimation.h"
#include "client_scope.h"
#include "layout/JsonLoader.h"
#include "test_support.h"
#include "widgets/UIHelper.h"
#include "widgets/UIWidget.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using CocosDenshion::SimpleAudioEngine;
namespace fs = std::filesystem;

namespace {

// The trailing slash matters because filesUnder strips exactly kResources.size() characters to
// make paths relative.
const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

// Files under resources/<folder> whose names end with the suffix, as paths
// relative to resources/, sorted.
std::vector<std::string> filesUnder(const std::string& folder, const std::string& suffix) {
    // recursive_directory_iterator throws when the folder is missing. The iteration order is
    // unspecified, hence the sort before returning.
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kResources + folder)) {
        const std::string path = entry.path().string();
        // A name exactly equal to the suffix is excluded by the strict size test. For example,
        // kResources + "panel/a.json" is kept as "panel/a.json".
        if (entry.is_regular_file() && path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(path.substr(kResources.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Assumes path ends with suffix. For example, "animation/3_pi.txt" without "_pi.txt" gives
// "animation/3".
std::string withoutSuffix(const std::string& path, const std::string& suffix) {
    return path.substr(0, path.size() - suffix.size());
}

int countIn(const std::string& relative) {
    // atoi reads only the leading integer. So "12,0.1,1" yields 12, and text with no leading
    // digits yields 0.
    return atoi(testsupport::readFile(kResources + relative).c_str());
}

// Each test gets a fresh client scope with no service rows and file lookups pointed only at
// resources/.
class SampleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Held in an optional so the scope begins in SetUp and ends in TearDown, before the
        // fixture's members such as log are destroyed.
        client.emplace(testsupport::ClientScope::Services{});
        files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({kResources});
        // Purged so that paths resolved under an earlier test's search paths are looked up again
        // under resources/.
        files->purgeCachedEntries();
    }
    void TearDown() override { client.reset(); }

    std::optional<testsupport::ClientScope> client;
    CCFileUtils* files = nullptr;
    // Captures log lines from fixture construction onward, including what SetUp logs.
    testsupport::LogCapture log;
};

// Widget names the native panels look up in their layouts.
struct LayoutNames {
    const char* layout;
    std::vector<const char*> names;
};

// A name added to a native panel's lookups needs its row here for the layout to be checked against
// it.
const std::vector<LayoutNames> kLookedUp = {
    {"panel/create_role_panel.json",
     {"logo_ico", "enter_game_btn", "qu_bg_ico", "serve_tx", "exp_bg_ico", "exp_bar", "exp_tx", "tips_tx"}},
    {"panel/messagebox_panel.json", {"text_1_tx", "ok_btn", "cancel_btn"}},
    {"panel/input_name_panel.json", {"start_btn"}},
    {"panel/select_qu_panel_1.json", {"qu_sv"}},
    {"panel/qu_panel_1.json", {"qu_btn", "qu_num_tx"}},
    {"panel/city_panel.json",
     {"city_img", "sogo_icon_btn", "ring_icon_btn", "activity_icon_btn", "pavilion_icon_btn", "mill_icon_btn",
      "heavy_icon_btn", "training_icon_btn", "smelt_btn", "shop_btn", "legion_btn"}},
    {"panel/news_panel.json", {"all_btn", "goldmine_btn", "arena_btn", "plunder_btn", "news_sv"}},
    {"panel/teamseting_bg_panel_1.json", {"role_sv", "zhan_num_tx"}},
};

TEST_F(SampleContentTest, EveryLayoutBuildsThroughTheFactory) {
    const std::vector<std::string> layouts = filesUnder("panel", ".json");
    // The lower bound keeps a wrong or empty folder from passing the loop with nothing checked.
    ASSERT_GE(layouts.size(), 30u);
    for (const std::string& path : layouts) {
        UIWidget* root = createWidgetByName(path);
        EXPECT_NE(nullptr, root) << path;
        if (root) root->release();
    }
    // Built a second time so the lookups run on a fresh tree per listed layout; a missing layout
    // stops the test.
    for (const LayoutNames& c : kLookedUp) {
        UIWidget* root = createWidgetByName(c.layout);
        ASSERT_NE(nullptr, root) << c.layout;
        for (const char* name : c.names)
            EXPECT_NE(nullptr, UIHelper::instance()->seekWidgetByName(root, name)) << name << " in " << c.layout;
        root->release();
    }
    // Every picture a layout names exists, so no widget draws empty.
    EXPECT_FALSE(log.contains("not found")) << log.lines()[0];
    // The message with lines()[0] is streamed only on failure, when the log holds at least one
    // line.
    EXPECT_FALSE(log.contains("error")) << log.lines()[0];
}

TEST_F(SampleContentTest, EverySheetGivesItsFramesWithTheirTexture) {
    const std::vector<std::string> sheets = filesUnder("animation", ".plist");
    ASSERT_FALSE(sheets.empty());
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& sheet : sheets) {
        // The plist is read directly, apart from the cache, to learn which frame names the cache
        // must then answer.
        CCDictionary* plist = ccDictionaryWithContentsOfFile((kResources + sheet).c_str());
        ASSERT_NE(nullptr, plist) << sheet;
        CCDictionary* frames = dynamic_cast<CCDictionary*>(plist->objectForKey("frames"));
        ASSERT_NE(nullptr, frames) << sheet;
        EXPECT_GT(frames->count(), 0u) << sheet;
        // Given the relative path, so the cache resolves it through the search paths as the
        // program does.
        cache->addSpriteFramesWithFile(sheet.c_str());
        CCArray* keys = frames->allKeys();
        // allKeys may give null, which the loop treats as no frames.
        for (unsigned i = 0; keys && i < keys->count(); ++i) {
            const char* key = static_cast<CCString*>(keys->objectAtIndex(i))->getCString();
            CCSpriteFrame* frame = cache->spriteFrameByName(key);
            ASSERT_NE(nullptr, frame) << key << " of " << sheet;
            EXPECT_NE(nullptr, frame->getTexture()) << key << " of " << sheet;
        }
        // Cleared after each sheet so a frame name can only be answered by the sheet being
        // checked, not by an earlier one.
        cache->removeSpriteFrames();
    }
    // Any log line at all fails here. The first line is reached only when the log is not empty.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(SampleContentTest, EveryDescriptorPlaysWithAllItsFrames) {
    // Position animations: "N_pi.txt" counts the frames of sheet N.
    const std::vector<std::string> counts = filesUnder("animation", "_pi.txt");
    ASSERT_FALSE(counts.empty());
    // For example, "animation/3_pi.txt" loads the position animation "animation/3" and expects the
    // number that file begins with as its frame count.
    for (const std::string& file : counts) {
        const std::string name = withoutSuffix(file, "_pi.txt");
        PosAnimation* animation = PosAniMgr::sharedMgr()->LoadAni(name.c_str());
        ASSERT_NE(nullptr, animation) << name;
        ASSERT_EQ(int(animation->getFrames()->count()), countIn(file)) << name;
        for (unsigned i = 0; i < animation->getFrames()->count(); ++i) {
            auto* frame = static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i));
            EXPECT_NE(nullptr, frame->getSpriteFrame()->getTexture()) << name << " frame " << i;
        }
    }
    // Effect animations: "N.txt" ("count,delay,repeat") beside sheet N, or
    // "N/descr.txt" beside the pictures "N/<i>.png".
    int effects = 0;
    // The ".txt" suffix also matches every "_pi.txt" file, so those are skipped here as already
    // checked.
    for (const std::string& file : filesUnder("animation", ".txt")) {
        if (file.size() > 7 && file.compare(file.size() - 7, 7, "_pi.txt") == 0) continue;
        // For example, "animation/fire/descr.txt" gives the discrete name "animation/fire", and
        // "animation/7.txt" gives "animation/7", which is not discrete.
        const bool discrete = file.size() > 10 && file.compare(file.size() - 10, 10, "/descr.txt") == 0;
        const std::string name = discrete ? withoutSuffix(file, "/descr.txt") : withoutSuffix(file, ".txt");
        bool repeat = false;
        // repeat is filled in by the call but not checked.
        CCAnimation* animation = CAnimationMgr::GetInst()->GetAnimation(name.c_str(), repeat, discrete);
        ASSERT_NE(nullptr, animation) << name;
        ASSERT_EQ(int(animation->getFrames()->count()), countIn(file)) << name;
        for (unsigned i = 0; i < animation->getFrames()->count(); ++i) {
            auto* frame = static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i));
            EXPECT_NE(nullptr, frame->getSpriteFrame()->getTexture()) << name << " frame " << i;
        }
        ++effects;
    }
    // Guards against a folder holding only position animations, where the loop would check
    // nothing.
    EXPECT_GT(effects, 0);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(SampleContentTest, EverySoundOfTheSoundTablePlays) {
    // The file column of sound.dat, each under "Music/".
    std::ifstream table(kResources + "data/sound.dat");
    std::string line;
    std::vector<std::string> sounds;
    // The first two rows and blank lines are skipped. When a line has no tab, rfind gives npos and
    // npos + 1 wraps to 0, so the whole line is taken as the file.
    for (int row = 0; std::getline(table, line); ++row) {
        if (row < 2 || line.empty()) continue;
        const std::string file = line.substr(line.rfind('\t') + 1);
        sounds.push_back("Music/" + file);
    }
    ASSERT_GE(sounds.size(), 10u);
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    for (const std::string& sound : sounds) {
        // Existence is checked on the full path, while playEffect gets the relative one and finds
        // it through the search paths. A zero id fails the row.
        ASSERT_TRUE(files->isFileExist(kResources + sound)) << sound;
        EXPECT_NE(0u, audio->playEffect(sound.c_str())) << sound;
        // Unloaded so each effect's check stands alone and the engine does not keep every sound
        // loaded.
        audio->unloadEffect(sound.c_str());
    }
    // The background track is named here, not taken from the table; it is started and stopped only
    // to surface load errors in the log.
    audio->playBackgroundMusic("Music/city_theme.wav", true);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(log.contains("could not")) << log.lines()[0];
}

}  // namespace
