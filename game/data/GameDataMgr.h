#pragma once
// Registry of the configuration tables under "data/" and the free lookups
// that panels, scripts and the request layer use. Main thread only.

// Display text of a text key from "local/localtext.dat"; the key itself
// (the caller's own pointer) when the key is missing.
const char* getLocalStringValue(const char* key);
// Path of a resource name from "local/resource.dat"; "" when missing.
const char* getResourcePath(const char* name);
// Value text of the last "global.dat" row with this name; "" when none.
const char* getGlobalStrValue(const char* name);
// atoi of the setting's value; the default when missing or empty.
int getGlobalIntValue(const char* name, int defaultValue);
// atof of the setting's value; the default when missing or empty.
float getGlobalFloatValue(const char* name, float defaultValue);

// Typed lookups of the settings table that take the FIRST row of a name
// (the free lookups above take the last one).
class CGameConfig {
public:
    static CGameConfig* GetInst();
    // Value text of the first matching row; null when key is null or no row matches.
    const char* GetStrValue(const char* key);
    // atoi of that text, -1 when there is none.
    int GetIntValue(const char* key);
    // atof of that text, -1.0 when there is none.
    float GetFloatValue(const char* key);
};
