#pragma once
// Reading the members of a parsed layout (jsoncpp values through the JSON
// facade) the way the layout reader converts them: numbers convert between
// integer, real and boolean as the JSON library converts them (reals
// truncate toward zero); a member that is absent, null, of another type, or
// a number that does not fit the result gives the caller's default. Nothing
// here throws. Main thread only.

#include <string>

#include "layout/XNodeOptions.h"

namespace Json {
class Value;
}

// The member, or null when it is absent or the value is not an object.
const Json::Value* layoutMember(const Json::Value& object, const char* key);
int layoutInt(const Json::Value& object, const char* key, int def);
// A number within the float range, else def.
float layoutFloat(const Json::Value& object, const char* key, float def);
// Booleans, and numbers (non-zero is true).
bool layoutBool(const Json::Value& object, const char* key, bool def);
// True, with *value set, when the member converts to a boolean.
bool layoutBoolIfPresent(const Json::Value& object, const char* key, bool* value);
std::string layoutString(const Json::Value& object, const char* key, const char* def);
// An image object's "path", "plistFile" (default empty) and "resourceType"
// (default 0); a member that is not an object gives the empty image.
XNodeImage layoutImage(const Json::Value& object, const char* key);
