#include "data/GameDataMgr.h"

// Temporary bodies until the table loader lands.
const char* getLocalStringValue(const char* key) { return key; }
const char* getResourcePath(const char*) { return ""; }
const char* getGlobalStrValue(const char*) { return ""; }
int getGlobalIntValue(const char*, int defaultValue) { return defaultValue; }
float getGlobalFloatValue(const char*, float defaultValue) { return defaultValue; }

CGameConfig* CGameConfig::GetInst() {
    static CGameConfig inst;
    return &inst;
}
const char* CGameConfig::GetStrValue(const char*) { return nullptr; }
int CGameConfig::GetIntValue(const char* key) { return GetStrValue(key) ? 0 : -1; }
float CGameConfig::GetFloatValue(const char* key) { return GetStrValue(key) ? 0.0f : -1.0f; }
