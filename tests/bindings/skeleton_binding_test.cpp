// The skeleton animation node as scripts reach it: createWithFile at
// scale 1, setAnimation on state 0, setSkin's answer; a file that cannot
// be used still gives a node.
#include "binding_fixture.h"

#include "CCAutoreleasePool.h"

using bindtest::BindingTest;

namespace {

class SkeletonBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources/");
    }
    void TearDown() override {
        ASSERT_EQ(lua("s = nil collectgarbage()"), "");
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        BindingTest::TearDown();
    }
};

}  // namespace

TEST_F(SkeletonBindingTest, CreatePlayAndChangeSkinFromAScript) {
    EXPECT_EQ(lua("local dir = 'animation/effect/spines/skills/starburst/' "
                  "s = CCSkeletonAnimation:createWithFile(dir .. 'skill.json', dir .. 'skill.atlas') "
                  "s:setAnimation('animation', false) "
                  "return s, s:setSkin('gold'), s:setSkin('default'), s:getChildrenCount()"),
              "<CCSkeletonAnimation>|false|true|0");
    EXPECT_FALSE(log.contains("starburst")) << log.lines()[0];
    EXPECT_EQ(lua("return CCSkeletonAnimation:createWithFile('missing.json', 'missing.atlas'):setSkin('default')"),
              "false");
    EXPECT_TRUE(log.contains("missing.json not found"));
    // createWithFile is static: it checks no self, only its arguments.
    EXPECT_EQ(lua("local ok, message = pcall(CCSkeletonAnimation.createWithFile, CCSkeletonAnimation, 1) "
                  "return ok, message:find(\"^error in function 'createWithFile'%.\") ~= nil"),
              "false|true");
}
