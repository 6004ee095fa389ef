/*
 * Owns one Lua state and runs script code on it. init creates the state, wraps its allocator with
 * boundedAlloc so a byte count and a process-wide limit apply, opens libraries and bindings, sends
 * print to the log and installs the file loader. Callers push arguments; executeFunction runs the
 * function protected, takes its first result as an int and truncates the stack to below the
 * function. After each load or call settleMemory checks for a refused allocation and logs that in
 * place of the script's error.
 */
#include "CCLuaStack.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <memory>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCLuaLoader.h"
#include "CCXXTEA.h"
#include "lua.hpp"
#include "tolua_fix.h"

NS_CC_BEGIN

// The state's own allocator, wrapped: counts what the state holds and
// refuses to grow past the limit. Shrinking and freeing always go through.
struct CCLuaStack::MemoryBound {
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    // Bytes the state holds, by the sizes Lua reports to the allocator; init seeds it with the
    // state's count before wrapping.
    size_t used = 0;
    bool refused = false;   // an allocation was refused since the last settle
};

namespace {

void (*g_bindingsRegistrar)(lua_State*) = nullptr;

const size_t kMegabyte = size_t(1) << 20;
const size_t kSmallestConfiguredLimitMb = 16;

// Read once from the environment on first use by any stack, then changed only by setMemoryLimit; 0
// turns the check in boundedAlloc off.
std::atomic<size_t>& limitSetting() {
    static std::atomic<size_t> limit{CCLuaStack::memoryLimitFrom(std::getenv("CLIENT_SCRIPT_MEMORY_MB"))};
    return limit;
}

// Only growth is checked: with a 64 MB limit and 63 MB used, growing a block from 0 to 2 MB asks 2
// MB against 1 MB left and is refused; testing used >= limit first keeps limit minus used from
// wrapping.
void* boundedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* bound = static_cast<CCLuaStack::MemoryBound*>(ud);
    const size_t old = ptr ? osize : 0;
    if (nsize > old) {
        const size_t limit = limitSetting().load(std::memory_order_relaxed);
        if (limit && (bound->used >= limit || nsize - old > limit - bound->used)) {
            bound->refused = true;
            return nullptr;   // Lua raises "not enough memory" in the script that asked
        }
    }
    void* block = bound->inner(bound->innerData, ptr, osize, nsize);
    // Growing 100 to 300 bytes adds 200; a free (nsize 0) subtracts old though it returns null; a
    // growth the inner allocator fails leaves the count alone.
    if (block || nsize == 0) bound->used = (bound->used > old ? bound->used - old : 0) + nsize;
    return block;
}

// print() goes to the engine log, which tests and headless runs can read.
int logPrint(lua_State* L) {
    // Each argument goes through the global tostring, fetched once and copied per call; results
    // are joined with tabs, keeping zero bytes.
    const int n = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (i > 1) line += '\t';
        if (s) line.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    CCLogText("[LUA-print] " + line);
    return 0;
}

// Integer result of a call: numbers truncated toward zero and clamped (a
// huge or NaN double must not be cast to int directly), booleans 0 or 1.
int integerResult(lua_State* L, int index) {
    // Examples: 3.9 gives 3, -3.9 gives -3, 1e20 gives INT_MAX, the numeric string "12" gives 12,
    // nil or a table gives 0.
    if (lua_isboolean(L, index)) return lua_toboolean(L, index) ? 1 : 0;
    if (!lua_isnumber(L, index)) return 0;
    const double v = lua_tonumber(L, index);
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

int readGlobal(lua_State* L) {
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

void pushGlobalProtected(lua_State* L, const char* name) {
    lua_pushcfunction(L, readGlobal);
    lua_pushstring(L, name);
    // An error raised by a metamethod on the globals becomes nil, so the stack always grows by
    // exactly one value.
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Puts "__G__TRACKBACK__" below the function at funcIndex (absolute) when
// the scripts define it; answers its absolute index, or 0.
int insertTraceback(lua_State* L, int funcIndex) {
    pushGlobalProtected(L, "__G__TRACKBACK__");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    // Example: a function at 3 with two arguments: the handler takes slot 3 and the function and
    // arguments move up to 4..6.
    lua_insert(L, funcIndex);
    return funcIndex;
}

// Pops the loader on top of the stack into package.loaders[2], right after
// the preload searcher; the other loaders move up one slot.
void insertLoader(lua_State* L) {
    const int loader = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Example: {preload, lua, c, croot} shifts slots 4..2 up to 5..3 and the new loader fills 2,
    // giving {preload, new, lua, c, croot}; the walk runs downward so nothing is overwritten
    // before it is copied.
    const int n = int(lua_objlen(L, -1));
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushvalue(L, loader);
    lua_rawseti(L, -2, 2);
    lua_settop(L, loader - 1);
}

}  // namespace

CCLuaStack* CCLuaStack::create() {
    CCLuaStack* stack = new CCLuaStack();
    stack->init();
    stack->autorelease();
    return stack;
}

CCLuaStack::CCLuaStack() : m_memory(new MemoryBound) {}

CCLuaStack::~CCLuaStack() {
    if (m_state) {
        // LuaJIT releases its whole arena only when it recognises its own
        // allocator at the close.
        lua_setallocf(m_state, m_memory->inner, m_memory->innerData);
        lua_close(m_state);
    }
    m_state = nullptr;
}

size_t CCLuaStack::memoryLimit() { return limitSetting().load(); }

size_t CCLuaStack::memoryLimitFrom(const char* text) {
    // A null or empty text and "8" (below 16) give the default; "64MB", " 64" and "+64" are
    // rejected since the first and last characters must be digits; "64" gives 64 MB. The SIZE_MAX
    // test keeps the multiplication below from overflowing.
    if (!text || !*text) return kDefaultMemoryLimit;
    errno = 0;
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(text, &end, 10);
    // Below 16 MB not even the libraries and bindings fit.
    if (*end || text[0] < '0' || text[0] > '9' || errno == ERANGE || mb < kSmallestConfiguredLimitMb ||
        mb > SIZE_MAX / kMegabyte) {
        CCLog("CLIENT_SCRIPT_MEMORY_MB=\"%.32s\" is not a whole number of megabytes from %zu; the scripts get %zu MB",
              text, kSmallestConfiguredLimitMb, kDefaultMemoryLimit / kMegabyte);
        return kDefaultMemoryLimit;
    }
    return size_t(mb) * kMegabyte;
}

void CCLuaStack::setMemoryLimit(size_t bytes) { limitSetting().store(bytes); }

size_t CCLuaStack::memoryInUse() const { return m_memory->used; }

bool CCLuaStack::settleMemory() {
    // Answers true once per refusal: clears the flag, collects so the stopped script's garbage is
    // freed, and logs the limit, so callers skip the script's own error.
    if (!m_memory->refused) return false;
    m_memory->refused = false;
    lua_gc(m_state, LUA_GCCOLLECT, 0);
    CCLog("[LUA ERROR] not enough memory: a script reached the scripts' limit of %zu MB and was stopped; "
          "the state holds %zu MB after a full collection",
          memoryLimit() / kMegabyte, m_memory->used / kMegabyte);
    return true;
}

void CCLuaStack::setBindingsRegistrar(void (*registrar)(lua_State*)) { g_bindingsRegistrar = registrar; }

bool CCLuaStack::init() {
    m_state = luaL_newstate();
    m_memory->inner = lua_getallocf(m_state, &m_memory->innerData);
    // Counts come as KB plus a byte remainder: 3 KB and 200 bytes give 3272.
    m_memory->used = size_t(lua_gc(m_state, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(m_state, LUA_GCCOUNTB, 0));
    // Wrapped before the libraries open, so their memory counts toward the limit.
    lua_setallocf(m_state, boundedAlloc, m_memory.get());
    luaL_openlibs(m_state);
    tolua_open(m_state);
    if (g_bindingsRegistrar) g_bindingsRegistrar(m_state);
    toluafix_open(m_state);
    lua_register(m_state, "print", logPrint);
    pushLuaScriptLoader(m_state, this);
    // The loader goes to slot 2, so require tries it before the package.path searcher.
    insertLoader(m_state);
    lua_settop(m_state, 0);
    return true;
}

void CCLuaStack::addSearchPath(const char* path) {
    if (!path) return;
    const int top = lua_gettop(m_state);
    lua_getglobal(m_state, "package");
    lua_getfield(m_state, -1, "path");
    std::string current = lua_tostring(m_state, -1) ? lua_tostring(m_state, -1) : "";
    current += ";";
    current += path;
    // Appends after the existing entries: path "scripts" adds ";scripts/?.lua".
    current += "/?.lua";
    lua_pushstring(m_state, current.c_str());
    lua_setfield(m_state, -3, "path");
    lua_settop(m_state, top);
}

void CCLuaStack::addLuaLoader(int (*loader)(lua_State*)) {
    if (!loader) return;
    lua_pushcfunction(m_state, loader);
    insertLoader(m_state);
}

void CCLuaStack::removeScriptObjectByCCObject(CCObject* object) {
    if (object) toluafix_remove_ccobject_by_refid(m_state, object->m_nLuaID);
}

void CCLuaStack::removeScriptHandler(int handler) { toluafix_remove_function_by_refid(m_state, handler); }

int CCLuaStack::reallocateScriptHandler(int handler) {
    const int top = lua_gettop(m_state);
    toluafix_get_function_by_refid(m_state, handler);
    const int id = toluafix_ref_function(m_state, -1, 0);
    lua_settop(m_state, top);
    return id;
}

int CCLuaStack::executeString(const char* codes) {
    if (!codes) return 0;
    if (luaL_loadstring(m_state, codes) != 0) {
        // A refused allocation is reported by settleMemory instead of the load error.
        if (!settleMemory()) CCLog("[LUA ERROR] %s", lua_tostring(m_state, -1));
        lua_pop(m_state, 1);
        return 0;
    }
    // Answers the chunk's integer result, unlike executeScriptFile, which answers a Lua status.
    return executeFunction(0);
}

int CCLuaStack::executeScriptFile(const char* filename) {
    if (!filename) return 1;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(filename);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(fullPath.c_str(), "rb", &size));
    if (!data) return 1;  // getFileData logged the missing file
    const int top = lua_gettop(m_state);
    // The name as given, not the full path, labels the chunk in error messages; it runs without a
    // traceback handler.
    int status = luaL_loadbuffer(m_state, reinterpret_cast<const char*>(data.get()), size, filename);
    if (status == 0) status = lua_pcall(m_state, 0, 0, 0);
    const std::string error = status != 0 && lua_tostring(m_state, -1) ? lua_tostring(m_state, -1) : "";
    lua_settop(m_state, top);   // the error value goes before the collection
    if (!settleMemory() && status != 0) CCLog("[LUA ERROR] %s", error.c_str());
    return status;
}

int CCLuaStack::executeGlobalFunction(const char* functionName) {
    if (!functionName) return 0;
    pushGlobal(functionName);
    if (!lua_isfunction(m_state, -1)) {
        CCLog("[LUA ERROR] name '%s' does not represent a Lua function", functionName);
        lua_pop(m_state, 1);
        return 0;
    }
    return executeFunction(0);
}

void CCLuaStack::clean() { lua_settop(m_state, 0); }

void CCLuaStack::pushInt(int value) { lua_pushinteger(m_state, value); }

void CCLuaStack::pushFloat(float value) { lua_pushnumber(m_state, value); }

void CCLuaStack::pushBoolean(bool value) { lua_pushboolean(m_state, value ? 1 : 0); }

void CCLuaStack::pushString(const char* value) {
    if (value) {
        lua_pushstring(m_state, value);
    } else {
        lua_pushnil(m_state);
    }
}

void CCLuaStack::pushString(const char* value, int length) {
    if (value && length >= 0) {
        lua_pushlstring(m_state, value, size_t(length));
    } else {
        lua_pushnil(m_state);
    }
}

void CCLuaStack::pushNil() { lua_pushnil(m_state); }

void CCLuaStack::pushCCObject(CCObject* object, const char* typeName) {
    if (!object) {
        lua_pushnil(m_state);
        return;
    }
    toluafix_pushusertype_ccobject(m_state, int(object->m_uID), &object->m_nLuaID, object, typeName);
}

void CCLuaStack::pushGlobal(const char* name) { pushGlobalProtected(m_state, name ? name : ""); }

bool CCLuaStack::pushFunctionByHandler(int handler) {
    toluafix_get_function_by_refid(m_state, handler);
    if (lua_isfunction(m_state, -1)) return true;
    lua_pop(m_state, 1);
    CCLog("[LUA ERROR] function refid '%d' does not reference a Lua function", handler);
    return false;
}

int CCLuaStack::executeFunction(int numArgs) {
    // Example: top 5 with two arguments puts the function at 3 and base at 2; every path ends with
    // the stack at height 2.
    const int funcIndex = lua_gettop(m_state) - numArgs;
    if (funcIndex < 1 || !lua_isfunction(m_state, funcIndex)) {
        CCLog("[LUA ERROR] value at stack [%d] is not a function", -(numArgs + 1));
        lua_settop(m_state, funcIndex >= 1 ? funcIndex - 1 : 0);
        return 0;
    }
    const int base = funcIndex - 1;
    const int traceback = insertTraceback(m_state, funcIndex);
    int result = 0;
    // One result is requested, so the result on success or the error value on failure sits on top.
    const int status = lua_pcall(m_state, numArgs, 1, traceback);
    std::string error;
    if (status != 0) {
        // With a traceback handler the scripts have reported the error.
        if (!traceback && lua_tostring(m_state, -1)) error = lua_tostring(m_state, -1);
    } else {
        result = integerResult(m_state, -1);
    }
    lua_settop(m_state, base);
    if (!settleMemory() && status != 0 && !traceback) CCLog("[LUA ERROR] %s", error.c_str());
    return result;
}

int CCLuaStack::executeFunctionByHandler(int handler, int numArgs) {
    if (!pushFunctionByHandler(handler)) {
        lua_pop(m_state, numArgs);
        return 0;
    }
    // Moves the function beneath the arguments: [a1, a2, f] becomes [f, a1, a2].
    if (numArgs > 0) lua_insert(m_state, -(numArgs + 1));
    return executeFunction(numArgs);
}

void CCLuaStack::setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    cleanupXXTEAKeyAndSign();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) return;
    m_xxteaKey.assign(key, size_t(keyLength));
    m_xxteaSign.assign(sign, size_t(signLength));
    m_xxteaEnabled = true;
}

void CCLuaStack::cleanupXXTEAKeyAndSign() {
    m_xxteaEnabled = false;
    m_xxteaKey.clear();
    m_xxteaSign.clear();
}

bool CCLuaStack::decodeScript(const unsigned char* data, unsigned long size, std::string* out) const {
    const size_t signLength = m_xxteaSign.size();
    // Example: with a 4-byte sign, a 100-byte file starting with it has its last 96 bytes
    // decrypted; a shorter file, one without the sign, or any file while decryption is off is
    // copied unchanged.
    const bool signedFile = m_xxteaEnabled && size >= signLength &&
                            m_xxteaSign.compare(0, signLength, reinterpret_cast<const char*>(data), signLength) == 0;
    if (!signedFile) {
        out->assign(reinterpret_cast<const char*>(data), size);
        return true;
    }
    return xxteaDecrypt(data + signLength, size - signLength, m_xxteaKey, out);
}

NS_CC_END
