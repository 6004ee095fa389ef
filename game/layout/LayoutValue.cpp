#include "layout/LayoutValue.h"

#include <json/value.h>

#include <cfloat>
#include <cmath>
#include <cstring>

const Json::Value* layoutMember(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::strlen(key));
}

int layoutInt(const Json::Value& object, const char* key, int def) {
    const Json::Value* v = layoutMember(object, key);
    if (!v) return def;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isInt()) return v->asInt();
    if (v->isDouble()) {
        const double d = v->asDouble();
        return d > -2147483649.0 && d < 2147483648.0 ? (int)d : def;
    }
    return def;
}

float layoutFloat(const Json::Value& object, const char* key, float def) {
    const Json::Value* v = layoutMember(object, key);
    if (!v || !(v->isNumeric() || v->isBool())) return def;
    const double d = v->asDouble();
    return std::fabs(d) <= FLT_MAX ? (float)d : def;
}

bool layoutBoolIfPresent(const Json::Value& object, const char* key, bool* value) {
    const Json::Value* v = layoutMember(object, key);
    if (!v || !(v->isBool() || v->isNumeric())) return false;
    *value = v->asBool();
    return true;
}

bool layoutBool(const Json::Value& object, const char* key, bool def) {
    bool value = def;
    layoutBoolIfPresent(object, key, &value);
    return value;
}

std::string layoutString(const Json::Value& object, const char* key, const char* def) {
    const Json::Value* v = layoutMember(object, key);
    return v && v->isString() ? v->asString() : std::string(def);
}

XNodeImage layoutImage(const Json::Value& object, const char* key) {
    XNodeImage image;
    const Json::Value* v = layoutMember(object, key);
    if (!v || !v->isObject()) return image;
    image.path = layoutString(*v, "path", "");
    image.plistFile = layoutString(*v, "plistFile", "");
    image.resourceType = layoutInt(*v, "resourceType", 0);
    return image;
}
