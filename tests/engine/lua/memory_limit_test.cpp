// A script that allocates without end meets the state's memory limit,
// fails alone with "not enough memory", and the state goes on.
#include "lua_fixture.h"

namespace {

const size_t kMegabyte = size_t(1) << 20;

// A small limit above what the state holds now, for one test.
class ScriptMemoryLimit {
public:
    explicit ScriptMemoryLimit(size_t bytes) : m_old(cocos2d::CCLuaStack::memoryLimit()) {
        cocos2d::CCLuaStack::setMemoryLimit(bytes);
    }
    ~ScriptMemoryLimit() { cocos2d::CCLuaStack::setMemoryLimit(m_old); }

private:
    size_t m_old;
};

TEST_F(LuaEngineTest, ARunawayScriptRunsOutOfMemoryAloneAndTheStateGoesOn) {
    const size_t before = stack->memoryInUse();
    const size_t limit = before + 24 * kMegabyte;
    ScriptMemoryLimit bound(limit);
    testsupport::LogCapture log;

    // What it took dies with it: one log line, and the memory comes back.
    EXPECT_EQ(stack->executeString("local t = {} for i = 1, 1e12 do t[i] = string.rep('x', 1000) .. i end "
                                   "return 1"),
              0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[LUA ERROR] not enough memory: a script reached the scripts' limit"),
              std::string::npos)
        << log.lines()[0];
    EXPECT_LT(stack->memoryInUse(), before + 2 * kMegabyte);
    EXPECT_EQ(stack->executeString("local t = {} for i = 1, 1000 do t[i] = i end return #t"), 1000);

    // What it keeps in a global stays within the limit; once the scripts
    // let go of it, the state is whole again.
    log.clear();
    EXPECT_EQ(stack->executeString("hoard = {} while true do hoard[#hoard + 1] = string.rep('y', 4096) .. #hoard "
                                   "end"),
              0);
    EXPECT_EQ(log.count("not enough memory"), 1u);
    EXPECT_LE(stack->memoryInUse(), limit);
    EXPECT_GT(stack->memoryInUse(), limit - 4 * kMegabyte);
    lua_pushnil(L);
    lua_setglobal(L, "hoard");
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_LT(stack->memoryInUse(), before + 2 * kMegabyte);
    EXPECT_EQ(stack->executeString("return 40 + 2"), 42);
}

TEST_F(LuaEngineTest, TheMemoryLimitSetting) {
    const size_t byDefault = cocos2d::CCLuaStack::kDefaultMemoryLimit;
    const std::pair<const char*, size_t> cases[] = {
        {nullptr, byDefault}, {"", byDefault},     {"2048", 2048 * kMegabyte}, {"16", 16 * kMegabyte},
        {"15", byDefault},    {"-100", byDefault}, {"64MB", byDefault},        {"99999999999999999999", byDefault},
    };
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(cocos2d::CCLuaStack::memoryLimitFrom(c.first), c.second) << (c.first ? c.first : "unset");
        const bool refused = c.first && *c.first && c.second == byDefault;
        EXPECT_EQ(log.count("CLIENT_SCRIPT_MEMORY_MB"), refused ? 1u : 0u) << (c.first ? c.first : "unset");
    }
}

}  // namespace
