// The CocosBuilder reader reads nothing: a node graph asked for is missing
// with one log line, as the rich-text "ccb" element calls it; its script
// bindings open and name the classes.
#include "lua_fixture.h"

#include "CCAutoreleasePool.h"
#include "CCBReader.h"
#include "lua_extensions_ccb.h"

USING_NS_CC;
USING_NS_CC_EXT;

TEST_F(LuaEngineTest, CocosBuilderReaderReadsNothingAndSaysSo) {
    testsupport::LogCapture log;
    // The rich-text element's sequence: reader over the default library,
    // read, release.
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* node = reader->readNodeGraphFromFile("effects/star.ccbi", nullptr);
    reader->release();
    EXPECT_EQ(nullptr, node);
    EXPECT_EQ(1u, log.count("effects/star.ccbi"));
    CCBAnimationManager manager;
    manager.runAnimations("idle");
    EXPECT_TRUE(log.contains("no sequence idle"));

    EXPECT_EQ(1, tolua_extensions_ccb_open(L));
    run("kinds = type(CCBReader) .. ' ' .. type(CCNodeLoaderLibrary) .. ' ' .. type(CCBAnimationManager)");
    EXPECT_EQ("table table table", global("kinds"));
    CCPoolManager::sharedPoolManager()->pop();
}
