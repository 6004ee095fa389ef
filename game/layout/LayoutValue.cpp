/*
 * Converts a LayoutScalar to int, float, bool, string or image, returning the caller's default
 * when the kind or range does not fit. The jsoncpp wrappers look a member up, turn it into a
 * scalar with layoutScalarOf, and hand it to the same conversions the layout file reader uses.
 */
#include "layout/LayoutValue.h"

#include <json/value.h>

#include <cfloat>
#include <cmath>
#include <cstring>

int layoutScalarInt(const LayoutScalar& v, int def) {
    if (v.kind != LayoutScalar::kBool && v.kind != LayoutScalar::kNumber) return def;
    // The bounds are exclusive, so anything that truncates into int range is kept. For example,
    // -2147483648.9 gives -2147483648, while -2147483649.0 gives def.
    return v.number > -2147483649.0 && v.number < 2147483648.0 ? (int)v.number : def;
}

float layoutScalarFloat(const LayoutScalar& v, float def) {
    if (v.kind != LayoutScalar::kBool && v.kind != LayoutScalar::kNumber) return def;
    // NaN fails the comparison, so NaN gives def, as infinities and values past FLT_MAX do.
    return std::fabs(v.number) <= FLT_MAX ? (float)v.number : def;
}

bool layoutScalarBool(const LayoutScalar& v, bool* value) {
    if (v.kind != LayoutScalar::kBool && v.kind != LayoutScalar::kNumber) return false;
    *value = v.number != 0;
    return true;
}

std::string layoutScalarString(const LayoutScalar& v, const char* def) {
    // The copy is built from the pointer and length, so embedded NULs are kept.
    return v.kind == LayoutScalar::kString ? std::string(v.text, v.length) : std::string(def);
}

XNodeImage layoutScalarImage(const LayoutScalar& path, const LayoutScalar& plistFile, const LayoutScalar& resourceType) {
    XNodeImage image;
    image.path = layoutScalarString(path, "");
    image.plistFile = layoutScalarString(plistFile, "");
    // A resourceType that is absent or not numeric gives 0, and so does one outside int range.
    image.resourceType = layoutScalarInt(resourceType, 0);
    return image;
}

LayoutScalar layoutScalarOf(const Json::Value* v) {
    LayoutScalar s;
    if (!v) return s;
    switch (v->type()) {
    case Json::booleanValue:
        s.kind = LayoutScalar::kBool;
        s.number = v->asBool() ? 1 : 0;
        break;
    case Json::intValue:
        s.kind = LayoutScalar::kNumber;
        s.number = (double)v->asLargestInt();
        break;
    case Json::uintValue:
        s.kind = LayoutScalar::kNumber;
        s.number = (double)v->asLargestUInt();
        break;
    case Json::realValue:
        s.kind = LayoutScalar::kNumber;
        s.number = v->asDouble();
        break;
    case Json::stringValue: {
        const char* end = nullptr;
        s.kind = LayoutScalar::kString;
        // getString yields begin and end pointers into the value's own storage. The scalar's text
        // is therefore valid only while that Json::Value lives.
        v->getString(&s.text, &end);
        s.length = (size_t)(end - s.text);
        break;
    }
    default:
        // Null, array and object values stay kOther and therefore give defaults.
        break;
    }
    return s;
}

const Json::Value* layoutMember(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    // find takes an explicit end pointer and returns null when the key is absent.
    return object.find(key, key + std::strlen(key));
}

int layoutInt(const Json::Value& object, const char* key, int def) {
    return layoutScalarInt(layoutScalarOf(layoutMember(object, key)), def);
}

float layoutFloat(const Json::Value& object, const char* key, float def) {
    return layoutScalarFloat(layoutScalarOf(layoutMember(object, key)), def);
}

bool layoutBoolIfPresent(const Json::Value& object, const char* key, bool* value) {
    return layoutScalarBool(layoutScalarOf(layoutMember(object, key)), value);
}

bool layoutBool(const Json::Value& object, const char* key, bool def) {
    bool value = def;
    // value stays at def unless the member converts to a boolean.
    layoutBoolIfPresent(object, key, &value);
    return value;
}

std::string layoutString(const Json::Value& object, const char* key, const char* def) {
    return layoutScalarString(layoutScalarOf(layoutMember(object, key)), def);
}

XNodeImage layoutImage(const Json::Value& object, const char* key) {
    const Json::Value* v = layoutMember(object, key);
    if (!v || !v->isObject()) return XNodeImage();
    return layoutScalarImage(layoutScalarOf(layoutMember(*v, "path")), layoutScalarOf(layoutMember(*v, "plistFile")),
                             layoutScalarOf(layoutMember(*v, "resourceType")));
}
