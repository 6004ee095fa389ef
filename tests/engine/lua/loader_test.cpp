/*
 * Tests how require finds and loads Lua modules. A module name maps to one file path, and that
 * file is looked up through the file utils' search paths: the front path wins, and the lookup
 * cache keeps answering until it is purged. Files carrying the XXTEA sign are decrypted with the
 * stack's key, and a module that cannot be decrypted or parsed fails the require with its file
 * named. The LuaLoaderTest helper calls require in protected mode and turns either outcome into
 * text, so each test compares strings only.
 */
#include "lua_fixture.h"

#include "CCLuaLoader.h"
#include "CCXXTEA.h"
#include "lua_extensions.h"
#include "script_stubs.h"

USING_NS_CC;

namespace {

// Their lengths, 6 and 5, are passed explicitly to setXXTEAKeyAndSign below.
const char kKey[] = "7qwFen";
const char kSign[] = "XXTEA";

// Dots and slashes both become path separators, and a name that already ends in ".lua" does not
// get a second suffix.
TEST(LuaModuleFileName, MapsDotsAndSlashesToOneFile) {
    EXPECT_EQ(luaModuleFileName("a.b"), "a/b.lua");
    EXPECT_EQ(luaModuleFileName("a/b"), "a/b.lua");
    EXPECT_EQ(luaModuleFileName("a/b.lua"), "a/b.lua");
    EXPECT_EQ(luaModuleFileName("ceremony/launchers/startup"), "ceremony/launchers/startup.lua");
}

class LuaLoaderTest : public LuaEngineTest {
protected:
    // Requires module and answers its result as text, or "error: <message>".
    std::string require(const std::string& module) {
        // Everything pushed here is dropped by the settop at the end, so the stack stays balanced
        // whether require succeeded or raised.
        const int top = lua_gettop(L);
        lua_getglobal(L, "require");
        lua_pushstring(L, module.c_str());
        std::string out;
        if (lua_pcall(L, 1, 1, 0) != 0) {
            // On failure lua_pcall leaves the error message on top, and this is all the caller
            // sees.
            out = std::string("error: ") + lua_tostring(L, -1);
        } else {
            // tostring is pushed above require's result, and lua_insert moves it below, so
            // lua_call(1, 1) calls tostring(result).
            lua_getglobal(L, "tostring");
            lua_insert(L, -2);
            lua_call(L, 1, 1);
            out = lua_tostring(L, -1);
        }
        lua_settop(L, top);
        return out;
    }
};

TEST_F(LuaLoaderTest, RequireFindsModulesThroughTheSearchPaths) {
    testsupport::TempDir dir;
    dir.write("ceremony/data/plain.lua", "return 'plain'");
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    EXPECT_EQ(require("ceremony/data/plain"), "plain");
    // The dotted form resolves to the same file as the slashed one.
    EXPECT_EQ(require("ceremony.data.plain"), "plain");

    const std::string missing = require("ceremony.data.none");
    // The error names the mapped file, not the dotted module name.
    EXPECT_NE(missing.find("no file 'ceremony/data/none.lua' in the search paths"), std::string::npos) << missing;
}

TEST_F(LuaLoaderTest, TheFrontSearchPathOverridesAndAPurgeIsSeen) {
    testsupport::TempDir shipped, version;
    shipped.write("ceremony/mod.lua", "return 'shipped'");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // Both inserts go at the front, so version ends up first and shipped second, ahead of the
    // paths that were saved.
    paths.insert(paths.begin(), shipped.path());
    paths.insert(paths.begin(), version.path());
    files->setSearchPaths(paths);

    EXPECT_EQ(require("ceremony/mod"), "shipped");
    // An update lands in the front folder; the lookup cache still answers the
    // old path until it is purged.
    version.write("ceremony/mod.lua", "return 'updated'");
    // Clearing package.loaded makes require look the file up again; without it, require would
    // answer its cached value whatever is on disk.
    run("package.loaded['ceremony/mod'] = nil");
    // The answer is still "shipped" because the file lookup cache keeps the old full path.
    EXPECT_EQ(require("ceremony/mod"), "shipped");
    files->purgeCachedEntries();
    run("package.loaded['ceremony/mod'] = nil");
    EXPECT_EQ(require("ceremony/mod"), "updated");
}

TEST_F(LuaLoaderTest, SignedModulesAreDecryptedAndPlainOnesStillLoad) {
    testsupport::TempDir dir;
    // In C++ the literal "\\0" becomes the Lua source '\0', a zero byte, so "decrypted 0" shows
    // that a zero byte survives decryption.
    dir.write("ceremony/secret.lua", testsupport::encryptScript("return 'decrypted ' .. ('\\0'):byte()"));
    dir.write("ceremony/open.lua", "return 'open'");
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    stack->setXXTEAKeyAndSign(kKey, 6, kSign, 5);

    EXPECT_EQ(require("ceremony/secret"), "decrypted 0");
    // A file without the sign still loads as plain text while a key is set.
    EXPECT_EQ(require("ceremony/open"), "open");
    // executeScriptFile reads plain text only.
    EXPECT_NE(engine->executeScriptFile("ceremony/secret.lua"), 0);
}

TEST_F(LuaLoaderTest, ABadModuleFailsTheRequireWithItsFileNamed) {
    testsupport::TempDir dir;
    // Encrypted with a different key, so decryption with kKey fails.
    dir.write("ceremony/secret.lua", testsupport::encryptScript("return 1", "another key"));
    // This is a syntax error; the test expects the parse error to name the file.
    dir.write("ceremony/broken.lua", "return +");
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    stack->setXXTEAKeyAndSign(kKey, 6, kSign, 5);

    const std::string secret = require("ceremony/secret");
    // rfind with position 0 is a prefix test: the result must start with "error: ".
    EXPECT_EQ(secret.rfind("error: ", 0), 0u) << secret;
    EXPECT_NE(secret.find("cannot decrypt"), std::string::npos) << secret;
    EXPECT_NE(secret.find("ceremony/secret.lua"), std::string::npos) << secret;

    const std::string broken = require("ceremony/broken");
    EXPECT_NE(broken.find("ceremony/broken.lua"), std::string::npos) << broken;

    // Without a key the signed file is taken as (invalid) plain Lua.
    stack->cleanupXXTEAKeyAndSign();
    run("package.loaded['ceremony/secret'] = nil");
    // Without a key, the signed bytes are parsed as Lua and fail.
    EXPECT_EQ(require("ceremony/secret").rfind("error: ", 0), 0u);
}

TEST_F(LuaLoaderTest, CjsonIsTheSafeVariant) {
    // Registers the extension modules, cjson among them, so require('cjson') resolves.
    luaopen_lua_extensions(L);
    run("local cjson = require('cjson')\n"
        "local v, msg = cjson.decode('{bad')\n"
        "badValue, badMessage = v, msg\n"
        "good = cjson.decode('{\"a\":[1,2]}').a[2]\n"
        "text = cjson.encode({ 5 })");
    // The bad input gives nil and a message instead of raising; the good input decodes arrays as
    // 1-based tables.
    EXPECT_EQ(global("badValue"), "nil");
    EXPECT_NE(global("badMessage"), "nil");
    EXPECT_EQ(global("good"), "2");
    EXPECT_EQ(global("text"), "[5]");
    // run restores the top and the chunk leaves nothing behind, so the stack is empty.
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
