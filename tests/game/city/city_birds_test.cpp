// The birds over the city: flocks on a scripted generator (where they
// start, where they go, how big, how fast), no flock over a flock, and no
// flock at all over a picture too low for the start ranges; and the birds'
// frames, named as the soldiers' are, never stand in for a soldier's.
#include <cmath>
#include <cstdlib>
#include <deque>

#include "CCSprite.h"
#include "CCTextureCache.h"
#include "animation/PosAniMgr.h"
#include "animation/PosAnimation.h"
#include "city_fixture.h"
#include "data/GKTools.h"
#include "widgets/UINodeContainer.h"

namespace citytest {
namespace {

class Birds : public CityTest {
protected:
    void SetUp() override {
        CityTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        player("{\"status\":{\"level\":10},\"mark\":{\"daily_task\":120}}");
        city = open();
        ASSERT_NE(city, nullptr);
        city->setRandomSource([this](int low, int high) {
            asked.push_back(std::to_string(low) + ".." + std::to_string(high));
            // The 5 s timer's own draws while the test steps: no flock.
            if (answers.empty()) return low;
            const int value = answers.front();
            answers.pop_front();
            return value;
        });
    }
    struct Bird {
        float x, y, scale;
    };
    std::vector<Bird> flock() const {
        std::vector<Bird> out;
        for (CCSprite* bird : city->birds()) out.push_back({bird->getPosition().x, bird->getPosition().y, bird->getScale()});
        return out;
    }

    CMainScenePanel* city = nullptr;
    std::deque<int> answers;
    std::vector<std::string> asked;
};

TEST_F(Birds, FlocksStartOnAnEdgeAndCrossAtSixtyPointsASecond) {
    // The city picture is 2000 x 1200 points.
    const CCSize size = city->birdLayer()->getContainerNode()->getContentSize();
    ASSERT_EQ(size.width, 2000.f);
    ASSERT_EQ(size.height, 1200.f);

    answers = {39};   // below 40: no flock
    city->OnTickBirds(5.f);
    EXPECT_TRUE(city->birds().empty());

    // From the bottom edge to the left edge; a second bird, no third.
    answers = {40, 1, 500, 40, 59};
    asked.clear();
    city->OnTickBirds(5.f);
    EXPECT_EQ(asked, (std::vector<std::string>{"1..100", "1..2", "400..1000", "1..100", "1..100"}));
    auto birds = flock();
    ASSERT_EQ(birds.size(), 2u);
    EXPECT_EQ(birds[0].x, 500.f);
    EXPECT_EQ(birds[0].y, 0.f);
    EXPECT_EQ(birds[0].scale, 1.5f);
    EXPECT_EQ(birds[1].x, 524.f);
    EXPECT_EQ(birds[1].y, -30.f);
    EXPECT_EQ(birds[1].scale, 1.2f);
    for (CCSprite* bird : city->birds()) {
        EXPECT_EQ(bird->getParent(), city->birdLayer()->getContainerNode());
        EXPECT_EQ(bird->numberOfRunningActions(), 2u) << "flapping and flying";
    }
    // While one flies no new flock starts, and nothing is drawn for one.
    asked.clear();
    city->OnTickBirds(5.f);
    EXPECT_TRUE(asked.empty());
    // The lead bird flies 500·√2 points: 11.8 s at 60 points a second.
    step(11.7f, 0.05f);
    ASSERT_EQ(city->birds().size(), 2u);
    EXPECT_NEAR(city->birds()[0]->getPosition().x, 500.f * (1 - 11.7f / 11.785f), 2.f);
    step(0.2f, 0.05f);
    ASSERT_EQ(city->birds().size(), 1u) << "the lead bird landed and was removed";
    EXPECT_EQ(city->birds()[0]->getScale(), 1.2f);
    step(1.f, 0.05f);   // the second one's way: (524, -30) to (0, 524), 762 points
    EXPECT_TRUE(city->birds().empty());
    EXPECT_EQ(city->birdLayer()->getContainerNode()->getChildrenCount(), 0u);

    // From the right edge to the top edge; no second bird, a third.
    answers = {99, 2, 300, 39, 60};
    asked.clear();
    city->OnTickBirds(5.f);
    EXPECT_EQ(asked[2], "200..600");
    birds = flock();
    ASSERT_EQ(birds.size(), 2u);
    EXPECT_EQ(birds[0].x, 2000.f);
    EXPECT_EQ(birds[0].y, 300.f);
    EXPECT_EQ(birds[1].x, 2050.f);
    EXPECT_EQ(birds[1].y, 286.f);
    // Their ends: (r + w - h, h) for the lead, (p.y + w - h, h) for the third.
    step(60.f, 0.25f);
    EXPECT_TRUE(city->birds().empty());
}

TEST_F(Birds, APictureTooLowForTheStartRangesGetsNoFlock) {
    city->birdLayer()->getContainerNode()->setContentSize(CCSize(1136.f, 640.f));
    // Right edge: its range would need 800 points; none is drawn for it.
    answers = {80, 2};
    asked.clear();
    city->OnTickBirds(5.f);
    EXPECT_TRUE(city->birds().empty());
    EXPECT_EQ(asked.size(), 2u);
    // Bottom edge: 400..440 still fits 640 points.
    answers = {80, 1, 420, 10, 10};
    city->OnTickBirds(5.f);
    EXPECT_EQ(city->birds().size(), 1u);
    step(20.f, 0.25f);
    // Lower still, on the game's own generator: every flock either starts
    // inside the picture's ranges or does not start, and nothing moves to
    // a position that is not a number.
    city->birdLayer()->getContainerNode()->setContentSize(CCSize(300.f, 100.f));
    city->setRandomSource(&GK_TOOLS::Rand);
    std::srand(7);
    for (int i = 0; i < 200; ++i) {
        city->OnTickBirds(5.f);
        for (CCSprite* bird : city->birds()) {
            EXPECT_TRUE(std::isfinite(bird->getPosition().x) && std::isfinite(bird->getPosition().y));
        }
        step(0.5f, 0.25f);
    }
    EXPECT_TRUE(city->birds().empty());
}

// The birds' sheet names its frames "@_0.png" ... as the soldiers' sheets
// do. With a flock flown and landed, a soldier's sheet loaded next shows
// its own pictures (drawn: frame 0 of the red soldier is red, no bird), and
// a flock after it flaps with bird pictures.
TEST_F(Birds, FlocksLeaveTheSoldiersTheirOwnFrames) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(std::string(CLIENT_FIXTURES_DIR) + "/");
    files->setSearchPaths(paths);
    CCTexture2D* birdSheet = CCTextureCache::sharedTextureCache()->addImage("animation/npc/bird/fly.png");
    ASSERT_NE(birdSheet, nullptr);

    answers = {80, 1, 500, 40, 60};   // three birds
    city->OnTickBirds(5.f);
    ASSERT_EQ(city->birds().size(), 3u);
    for (CCSprite* bird : city->birds()) EXPECT_EQ(bird->getTexture(), birdSheet);
    step(20.f, 0.25f);
    ASSERT_TRUE(city->birds().empty());

    PosAnimation* red = PosAniMgr::sharedMgr()->LoadAni("animation/soldier/red/run");
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->getFrames()->count(), 8u);
    CCSpriteFrame* first = static_cast<PosAnimationFrame*>(red->getFrames()->objectAtIndex(0))->getSpriteFrame();
    EXPECT_NE(first->getTexture(), birdSheet);
    CCSprite* soldier = CCSprite::createWithSpriteFrame(first);
    soldier->setPosition(CCPoint(568, 320));
    soldier->setScale(4.f);
    host->addChild(soldier, 10000);
    ASSERT_TRUE(drawTo("city_soldier_after_birds.png"));
    // Right of the frame's middle (its white bar is at its left edge): red
    // at 60 % (153, 38, 38).
    const guitest::Rgb middle = guitest::programWindow()->at(568 + 16, 320);
    EXPECT_NEAR(middle.r, 153, 12);
    EXPECT_NEAR(middle.g, 38, 12);
    EXPECT_NEAR(middle.b, 38, 12);
    soldier->removeFromParentAndCleanup(true);

    answers = {80, 2, 300, 10, 10};   // one bird, after the soldier's sheet
    city->OnTickBirds(5.f);
    ASSERT_EQ(city->birds().size(), 1u);
    EXPECT_EQ(city->birds()[0]->getTexture(), birdSheet);
}

}  // namespace
}  // namespace citytest
