#pragma once
// Reading the members of a parsed layout the way the layout reader converts
// them: numbers convert between integer, real and boolean as the JSON
// library converts them (reals truncate toward zero); a member that is
// absent, null, of another type, or a number that does not fit the result
// gives the caller's default. Nothing here throws. Main thread only.
//
// Two readers parse layouts: the JSON facade (a jsoncpp tree) and the
// layout file reader (LayoutReader.h, its own document). Both hand their
// members over as a LayoutScalar, so one set of conversions serves both.

#include <cstddef>
#include <string>

#include "layout/XNodeOptions.h"

namespace Json {
class Value;
}

// One member as the conversions see it.
struct LayoutScalar {
    enum Kind {
        kOther,    // absent, null, array or object
        kBool,
        kNumber,
        kString,
    };
    Kind kind = kOther;
    double number = 0;          // kBool (0 or 1), kNumber
    const char* text = nullptr; // kString: length bytes, NULs included
    size_t length = 0;
};

// In the int range once truncated, else def.
int layoutScalarInt(const LayoutScalar& v, int def);
// Within the float range, else def.
float layoutScalarFloat(const LayoutScalar& v, float def);
// Booleans and numbers (non-zero is true): true, with *value set.
bool layoutScalarBool(const LayoutScalar& v, bool* value);
std::string layoutScalarString(const LayoutScalar& v, const char* def);
// An image object from its "path", "plistFile" and "resourceType" members.
XNodeImage layoutScalarImage(const LayoutScalar& path, const LayoutScalar& plistFile, const LayoutScalar& resourceType);

// A jsoncpp member as a scalar; null reads as absent.
LayoutScalar layoutScalarOf(const Json::Value* v);
// The member, or null when it is absent or the value is not an object.
const Json::Value* layoutMember(const Json::Value& object, const char* key);
int layoutInt(const Json::Value& object, const char* key, int def);
float layoutFloat(const Json::Value& object, const char* key, float def);
bool layoutBool(const Json::Value& object, const char* key, bool def);
// True, with *value set, when the member converts to a boolean.
bool layoutBoolIfPresent(const Json::Value& object, const char* key, bool* value);
std::string layoutString(const Json::Value& object, const char* key, const char* def);
// An image object's "path", "plistFile" (default empty) and "resourceType"
// (default 0); a member that is not an object gives the empty image.
XNodeImage layoutImage(const Json::Value& object, const char* key);
