// The skeleton node without drawing: loading through the search paths,
// playing on the scheduler's time, skins, and files it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <string>
#include <vector>

#include "CCSkeletonAnimation.h"
#include "skeleton_test_support.h"

USING_NS_CC;

namespace {

using SkeletonNode = sktest::SkeletonFileTest;

CCSkeletonAnimation* twoBones() { return CCSkeletonAnimation::createWithFile("fx/two.json", "fx/two.atlas"); }

// Full paths of the files the file layer opened while an OpenedFiles lives.
std::vector<std::string> g_opened;

struct OpenedFiles {
    OpenedFiles() {
        g_opened.clear();
        CCFileUtils::setOpenObserver([](const std::string& path) { g_opened.push_back(path); });
    }
    ~OpenedFiles() { CCFileUtils::setOpenObserver(nullptr); }
};

}  // namespace

TEST_F(SkeletonNode, PlaysOnTheSchedulersTimeWhileOnTheScene) {
    writeTwoBones();
    testsupport::LogCapture logs;
    CCSkeletonAnimation* node = twoBones();
    ASSERT_FALSE(node->isEmpty());
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
    EXPECT_FLOAT_EQ(node->getAnimationDuration("move"), 1.f);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("nothing"), 0.f);

    node->setAnimation("move", false);
    EXPECT_EQ(node->getAnimationName(), "move");
    EXPECT_FALSE(node->isAnimationComplete());
    EXPECT_NEAR(node->getPose().findBone("root")->rotation, 170, 1e-3);   // posed at once

    tick(0.25f);   // not on the scene: no time passes
    EXPECT_FLOAT_EQ(node->getTime(), 0.f);
    node->onEnter();
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getTime(), 0.25f);
    EXPECT_NEAR(node->getPose().findBone("root")->rotation, 175, 1e-3);

    node->setTimeScale(2.f);
    EXPECT_FLOAT_EQ(node->getTimeScale(), 2.f);
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getTime(), 0.75f);
    EXPECT_FALSE(node->isAnimationComplete());
    tick(0.25f);   // ends on time and stays on its last pose
    EXPECT_TRUE(node->isAnimationComplete());
    EXPECT_FLOAT_EQ(node->getTime(), 1.f);
    EXPECT_NEAR(node->getPose().findBone("root")->x, 210, 1e-3);

    node->setAnimation("move", true);   // a looping one never completes
    tick(0.25f, 8);
    EXPECT_FALSE(node->isAnimationComplete());
    EXPECT_NEAR(node->getPose().findBone("root")->rotation, 170, 1e-3);   // 4 s: the start again

    node->onExit();
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getTime(), 4.f);
    node->cleanup();

    // Explicit updates; a time scale that is no number stops the clock.
    node->setTimeScale(std::nanf(""));
    EXPECT_FLOAT_EQ(node->getTimeScale(), 0.f);
    node->update(1.f);
    EXPECT_FLOAT_EQ(node->getTime(), 4.f);
    node->setTimeScale(1.f);
    node->setAnimation("idle", false);   // no time at all: complete at once
    EXPECT_TRUE(node->isAnimationComplete());
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
}

TEST_F(SkeletonNode, UnknownAnimationLogsOnceAndPlaysNothing) {
    writeTwoBones();
    CCSkeletonAnimation* node = twoBones();
    node->setAnimation("move", false);
    node->update(0.5f);
    testsupport::LogCapture logs;
    node->setAnimation("jump", true);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("fx/two.json"));
    EXPECT_TRUE(logs.contains("\"jump\""));
    EXPECT_EQ(node->getAnimationName(), "");
    EXPECT_TRUE(node->isAnimationComplete());
    node->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPose().findBone("root")->x, 10);   // back to the setup pose

    node->setAnimation("move", false, 1);   // only state 0 exists
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(node->getAnimationName(), "");
}

TEST_F(SkeletonNode, SkinsFallBackToTheDefaultAndUnknownNamesChangeNothing) {
    writeTwoBones();
    CCSkeletonAnimation* node = twoBones();
    auto region = [node]() -> std::string {
        const SkeletonRegionAttachment* a = node->getSlotAttachment("arm");
        return a ? a->region : "(none)";
    };
    EXPECT_EQ(node->getSkinName(), "");
    EXPECT_EQ(region(), "a");   // no skin set: the default skin

    EXPECT_TRUE(node->setSkin("red"));
    EXPECT_EQ(node->getSkinName(), "red");
    EXPECT_EQ(region(), "b");   // "red" shows region b for attachment a

    EXPECT_FALSE(node->setSkin("blue"));
    EXPECT_FALSE(node->setSkin(""));
    EXPECT_EQ(node->getSkinName(), "red");
    EXPECT_EQ(region(), "b");

    node->setAnimation("move", false);
    node->update(0.5f);   // attachment b: "red" has none, the default's shows
    EXPECT_EQ(region(), "b");
    EXPECT_EQ(node->getSlotAttachment("arm"), node->getSkeletonData()->skins[0].find(0, "b"));
    node->update(0.25f);   // attachment cleared
    EXPECT_EQ(region(), "(none)");

    EXPECT_TRUE(node->setSkin("default"));
    EXPECT_TRUE(node->setSkin(nullptr));
    EXPECT_EQ(node->getSkinName(), "");
}

TEST_F(SkeletonNode, FilesItCannotUseGiveAnEmptyNodeAndOneLogLine) {
    writeTwoBones();
    dir.write("bad/broken.json", "{\"bones\": [ {\"name\": \"root\" } ");
    dir.write("bad/orphan.json", "{\"bones\": [ {\"name\": \"arm\", \"parent\": \"root\" } ]}");
    dir.write("bad/list.json", "[]");
    dir.write("bad/empty.atlas", "");
    dir.write("bad/noxy.atlas", "two.png\nr\n  size: 4, 4\n");
    std::string chain = "{\"bones\": [{\"name\": \"b0\"}";
    for (int i = 1; i < 20000; ++i)
        chain += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i - 1) + "\"}";
    dir.write("bad/chain.json", chain + "]}");
    struct Case {
        const char* json;
        const char* atlas;
        const char* reason;
    };
    const Case cases[] = {
        {"fx/missing.json", "fx/two.atlas", "fx/missing.json not found"},
        {"fx/two.json", "fx/missing.atlas", "fx/missing.atlas not found"},
        {"", "fx/two.atlas", "no file name"},
        {nullptr, nullptr, "no file name"},
        {"bad/broken.json", "fx/two.atlas", "not JSON"},
        {"bad/orphan.json", "fx/two.atlas", "parent \"root\""},
        {"bad/list.json", "fx/two.atlas", "not an object"},
        {"fx/two.json", "bad/empty.atlas", "no page"},
        {"fx/two.json", "bad/noxy.atlas", "no xy"},
        {"fx/two.png", "fx/two.atlas", "not JSON"},
        {"bad/chain.json", "fx/two.atlas", "20000 bones, more than the 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::LogCapture logs;
        CCSkeletonAnimation* node = CCSkeletonAnimation::createWithFile(c.json, c.atlas, 1.f);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isEmpty());
        ASSERT_EQ(logs.lines().size(), 1u) << logs.lines()[1];
        EXPECT_TRUE(logs.contains(c.reason)) << logs.lines()[0];
        if (c.json && *c.json) {
            EXPECT_TRUE(logs.contains(c.json)) << logs.lines()[0];
        }

        // Everything still answers, and nothing plays or draws.
        EXPECT_FALSE(node->setSkin("default"));
        EXPECT_FLOAT_EQ(node->getAnimationDuration("move"), 0.f);
        node->setAnimation("move", false);
        EXPECT_EQ(node->getAnimationName(), "");
        EXPECT_TRUE(node->isAnimationComplete());
        node->update(0.1f);
        node->visit();
        EXPECT_EQ(node->getLastQuadCount(), 0u);
        EXPECT_EQ(node->getSlotAttachment("arm"), nullptr);
    }
}

TEST_F(SkeletonNode, RegionsMissingFromTheAtlasAreNotedAndNotDrawn) {
    writeTwoBones();
    dir.write("fx/half.atlas", "two.png\na\n  xy: 0, 0\n  size: 8, 8\n");
    testsupport::LogCapture logs;
    CCSkeletonAnimation* node = CCSkeletonAnimation::createWithFile("fx/two.json", "fx/half.atlas");
    EXPECT_FALSE(node->isEmpty());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("\"b\"")) << logs.lines()[0];
    // Without a GL context nothing is queued, but the count says what
    // would be: the setup attachment a draws; under skin "red" (region b)
    // nothing does.
    node->visit();
    EXPECT_EQ(node->getLastQuadCount(), 1u);
    node->setSkin("red");
    node->visit();
    EXPECT_EQ(node->getLastQuadCount(), 0u);
}

// Atlas pages are read from the atlas's own folder only. A page named
// with an absolute path or a ".." part (either separator) opens no file
// at all, not even one that exists: its regions draw nothing and one line
// names it. Names with sub-folders, spaces and dots that stay inside load.
TEST_F(SkeletonNode, AtlasPagesOutsideTheAtlasFolderAreNeverOpened) {
    writeTwoBones();
    sktest::writePng(dir.path() + "/secret.png", sktest::solid(16, 8, 255, 0, 0), 16, 8);
    dir.write("fx/sub dir/.keep", "");
    sktest::writePng(dir.path() + "/fx/sub dir/two..copy.png", sktest::solid(16, 8, 0, 255, 0), 16, 8);
    const std::string inside = std::filesystem::canonical(dir.path() + "/fx").string() + "/";
    const struct {
        std::string page;
        bool loads;
    } cases[] = {
        {"../../../../../../etc/passwd", false},
        {"../secret.png", false},
        {"../fx/two.png", false},   // back inside, still refused
        {"sub dir/../../secret.png", false},
        {"..", false},
        {dir.path() + "/secret.png", false},
        {inside + "two.png", false},   // absolute, even inside
        {"..\\secret.png", false},
        {"sub dir\\..\\..\\secret.png", false},
        {"\\etc\\passwd", false},
        {"two.png", true},
        {"sub dir/two..copy.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        dir.write("fx/page.atlas", "\n" + c.page + "\na\n  xy: 0, 0\n  size: 8, 8\n");
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        testsupport::LogCapture logs;
        OpenedFiles opened;
        CCSkeletonAnimation* node = CCSkeletonAnimation::createWithFile("fx/two.json", "fx/page.atlas");
        ASSERT_FALSE(node->isEmpty());
        for (const std::string& path : g_opened)
            EXPECT_EQ(std::filesystem::weakly_canonical(path).string().rfind(inside, 0), 0u) << path;
        EXPECT_EQ(g_opened.size(), c.loads ? 3u : 2u) << "the skeleton, the atlas and the page";
        node->visit();
        EXPECT_EQ(node->getLastQuadCount(), c.loads ? 1u : 0u);
        EXPECT_EQ(logs.lines().size(), c.loads ? 1u : 2u) << "the missing region b, and the refusal";
        EXPECT_EQ(logs.count("must stay inside the atlas's folder"), c.loads ? 0u : 1u);
    }
}
