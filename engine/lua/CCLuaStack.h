// The one Lua state of the program and the calls into it.
// Every call here leaves the stack at the height it had on entry, so it can
// be made from inside a bound C function without disturbing that function's
// arguments. Script errors never reach the caller: they are logged (or
// handed to the scripts' "__G__TRACKBACK__") and the call answers 0.
// Main thread only.
//
// Memory: the state may hold at most memoryLimit() bytes. Past it an
// allocation fails and Lua raises its "not enough memory" error in the
// script that asked, so a runaway script fails alone instead of starving
// the rest of the program (the GL driver first). The call that failed is
// logged once, after a full collection gave back what the failed script
// no longer holds. The limit is a wrapper around the state's own
// allocator, installed with lua_setallocf after luaL_newstate: LuaJIT
// builds that keep their objects in the low 2 GB (x86-64 without GC64)
// refuse a custom allocator in lua_newstate, and the wrapper leaves
// placement to LuaJIT's allocator on every build.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "CCObject.h"

struct lua_State;

NS_CC_BEGIN

class CCLuaStack : public CCObject {
public:
    // A new state with the standard libraries, the tolua++ runtime, the
    // handler-id tables, the registered bindings and the script loader.
    static CCLuaStack* create();
    ~CCLuaStack() override;

    // Called on every new state after the runtime is opened and before the
    // handler-id tables; the binding layer registers its classes here.
    static void setBindingsRegistrar(void (*registrar)(lua_State*));

    lua_State* getLuaState() { return m_state; }

    // The most every state may hold, in bytes (0: no limit). Taken at the
    // first use from CLIENT_SCRIPT_MEMORY_MB (whole megabytes, at least
    // 16), else kDefaultMemoryLimit; setMemoryLimit changes it for every
    // state at once (tests).
    static size_t memoryLimit();
    static void setMemoryLimit(size_t bytes);
    static constexpr size_t kDefaultMemoryLimit = size_t(1) << 30;
    // The limit a setting's text names; the default (with one log line
    // when the text is given but no such number) otherwise.
    static size_t memoryLimitFrom(const char* megabytes);
    // Bytes the state holds now.
    size_t memoryInUse() const;

    // Appends "<path>/?.lua" to package.path (the plain Lua file loader).
    void addSearchPath(const char* path);
    // Inserts a module loader right after package.preload's.
    void addLuaLoader(int (*loader)(lua_State*));

    void removeScriptObjectByCCObject(CCObject* object);
    void removeScriptHandler(int handler);
    // A new id for the function of handler (0 when unknown); the old id stays.
    int reallocateScriptHandler(int handler);

    // Runs a chunk under "__G__TRACKBACK__"; answers the chunk's integer
    // result (0 when none or on error).
    int executeString(const char* codes);
    // Runs a file found through the search paths, read as plain Lua with no
    // message handler. 0 on success, non-zero when missing or failing.
    int executeScriptFile(const char* filename);
    int executeGlobalFunction(const char* functionName);

    // Sets the stack top to 0. Only for code that owns the whole stack.
    void clean();

    void pushInt(int value);
    void pushFloat(float value);
    void pushBoolean(bool value);
    // A null text pushes nil.
    void pushString(const char* value);
    void pushString(const char* value, int length);
    void pushNil();
    // Tracked push: the same userdata on every push, cleared when the object
    // dies. A null object pushes nil.
    void pushCCObject(CCObject* object, const char* typeName);

    // Pushes the global `name`; nil when reading it raises an error (scripts
    // may guard _G with an erroring __index), so a lookup never escapes
    // as an unprotected error.
    void pushGlobal(const char* name);

    // Pushes the function of handler; false (nothing pushed) when unknown.
    bool pushFunctionByHandler(int handler);
    // Calls the function below the numArgs values on top of the stack and
    // pops both. Answers an integer result (booleans as 0 or 1), else 0.
    int executeFunction(int numArgs);
    // The same for the function of a handler id; the numArgs values already
    // on the stack are its arguments.
    int executeFunctionByHandler(int handler, int numArgs);

    // Script files starting with sign are XXTEA-encrypted with key.
    void setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    void cleanupXXTEAKeyAndSign();
    // Turns a loaded file into plain Lua: decrypts it when it starts with
    // the sign, else copies it. False when decryption fails.
    bool decodeScript(const unsigned char* data, unsigned long size, std::string* out) const;

    struct MemoryBound;

private:
    friend class CCLuaEngine;  // owns its stack without the autorelease pool
    CCLuaStack();
    bool init();
    // After a call: when an allocation was refused during it, a full
    // collection and one log line. True when one was refused.
    bool settleMemory();

    lua_State* m_state = nullptr;
    std::unique_ptr<MemoryBound> m_memory;
    bool m_xxteaEnabled = false;
    std::string m_xxteaKey;
    std::string m_xxteaSign;
};

NS_CC_END
