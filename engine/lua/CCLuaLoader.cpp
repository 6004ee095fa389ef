#include "CCLuaLoader.h"

#include <memory>

#include "CCFileUtils.h"
#include "CCLuaStack.h"
#include "lua.hpp"

NS_CC_BEGIN

namespace {

const char* const kSuffix = ".lua";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads and decodes the module's file. Answers false with a reason in
// *error when the file exists but cannot be used; *found tells whether the
// file exists at all.
bool readModule(CCLuaStack* stack, const std::string& fileName, std::string* chunk, bool* found, std::string* error) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string fullPath = files->fullPathForFilename(fileName.c_str());
    *found = files->isFileExist(fullPath);
    if (!*found) return false;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(fullPath.c_str(), "rb", &size));
    if (!data) {
        *error = "cannot read '" + fullPath + "'";
        return false;
    }
    if (!stack->decodeScript(data.get(), size, chunk)) {
        *error = "cannot decrypt '" + fullPath + "' (wrong script key?)";
        return false;
    }
    return true;
}

int loadModule(lua_State* L) {
    auto* stack = static_cast<CCLuaStack*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* name = luaL_checkstring(L, 1);
    bool failed = false;
    {
        const std::string fileName = luaModuleFileName(name);
        std::string chunk, error;
        bool found = false;
        if (readModule(stack, fileName, &chunk, &found, &error)) {
            if (luaL_loadbuffer(L, chunk.data(), chunk.size(), fileName.c_str()) == 0) return 1;
            failed = true;  // the compiler's message is on the stack
        } else if (found) {
            lua_pushstring(L, error.c_str());
            failed = true;
        } else {
            lua_pushfstring(L, "\n\tno file '%s' in the search paths", fileName.c_str());
            return 1;
        }
    }
    // Raised outside the block above so no C++ object is live on the jump.
    if (failed) return luaL_error(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
    return 0;
}

}  // namespace

std::string luaModuleFileName(const std::string& moduleName) {
    std::string name = moduleName;
    if (endsWith(name, kSuffix)) name.resize(name.size() - 4);
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name + kSuffix;
}

void pushLuaScriptLoader(lua_State* L, CCLuaStack* stack) {
    lua_pushlightuserdata(L, stack);
    lua_pushcclosure(L, loadModule, 1);
}

NS_CC_END
