/*
 * Parses a layout text in place and builds the compiled XNode tree straight from the document,
 * matching the compiler together with XNode::create on a jsoncpp tree, log lines included.
 * Duplicate member names resolve to the last one everywhere, as in the facade. Every member value
 * passes through a LayoutScalar, so numbers and strings convert by the same rules as LayoutValue.
 * A parse the reader refuses returns false and leaves the output untouched, so the caller can
 * reread the file through the facade.
 */
#include "layout/LayoutReader.h"

#include <cstring>
#include <utility>

#include "core/json/JsonDocument.h"
#include "layout/CCSReaderEx.h"
#include "layout/XNode.h"
#include "layout/XNodeOptionKeys.h"

namespace {

using rapidjson::Document;
using rapidjson::Value;

bool named(const Value::Member& member, const char* name, size_t length) {
    // The length is compared first and then the bytes, so a longer name sharing the prefix, or one
    // with an embedded NUL, does not match.
    return member.name.GetStringLength() == length && std::memcmp(member.name.GetString(), name, length) == 0;
}

// The last member of that name (a later duplicate replaces an earlier one,
// as in the facade), or null; null too when object is not an object.
const Value* lastMember(const Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const size_t length = std::strlen(name);
    const Value* found = nullptr;
    for (const Value::Member& member : object.GetObject()) {
        // The loop keeps going after a match, so a later duplicate replaces an earlier one.
        if (named(member, name, length)) found = &member.value;
    }
    return found;
}

LayoutScalar scalarOf(const Value* v) {
    LayoutScalar s;
    if (!v) return s;
    if (v->IsBool()) {
        s.kind = LayoutScalar::kBool;
        s.number = v->GetBool() ? 1 : 0;
    } else if (v->IsNumber()) {
        s.kind = LayoutScalar::kNumber;
        // IsDouble covers reals. Integers that fit int64 go through GetInt64, so GetUint64 is
        // reached only for values above the int64 maximum.
        s.number = v->IsDouble() ? v->GetDouble() : v->IsInt64() ? (double)v->GetInt64() : (double)v->GetUint64();
    } else if (v->IsString()) {
        s.kind = LayoutScalar::kString;
        s.text = v->GetString();
        // The length is kept alongside the pointer, so strings with embedded NULs survive into
        // layoutScalarString.
        s.length = v->GetStringLength();
    }
    return s;
}

std::string stringOr(const Value* v, const char* def) { return layoutScalarString(scalarOf(v), def); }

// An options object's members by key, gathered in one pass.
class Options {
public:
    explicit Options(const Value* object) {
        if (!object || !object->IsObject()) return;
        for (const Value::Member& member : object->GetObject()) {
            const int key = layoutOptionKeyOf(member.name.GetString(), member.name.GetStringLength());
            // Names that are not option keys give a negative key and are dropped. A repeated key
            // overwrites the earlier slot, so the last duplicate counts.
            if (key >= 0) m_members[key] = &member.value;
        }
    }
    // A key that was never seen leaves its slot null, which reads as kOther and so takes the
    // caller's default.
    LayoutScalar scalar(LayoutOptionKey k) const { return scalarOf(m_members[k]); }
    XNodeImage image(LayoutOptionKey k) const {
        const Value* v = m_members[k];
        if (!v || !v->IsObject()) return XNodeImage();
        return layoutScalarImage(scalarOf(lastMember(*v, "path")), scalarOf(lastMember(*v, "plistFile")),
                                 scalarOf(lastMember(*v, "resourceType")));
    }
    std::string widgetName() const { return stringOr(m_members[kOption_name], ""); }

private:
    // Zero-initialised, so every key starts absent.
    const Value* m_members[kLayoutOptionKeyCount] = {};
};

// The node's options (the reader's defaults for a present "options" of
// any kind; the struct's own without one) and the name the log gives it.
XNodeOptions decodeOptions(const Value* options, std::string* widgetName) {
    XNodeOptions decoded;
    // With no "options" member, the node keeps the struct's defaults and the caller's widgetName
    // stays empty.
    if (!options) return decoded;
    const Options members(options);
    decodeLayoutOptions(members, decoded);
    *widgetName = members.widgetName();
    return decoded;
}

// Compiles and decodes a node object as the compiler and XNode::create do
// on a jsoncpp tree, log lines included.
XNode* buildNode(const Value& node, const std::string& file, bool insideSkipped) {
    // A non-object child still becomes a node of code 0, so the parent keeps its child count and
    // order.
    if (!node.IsObject()) return XNode::create(LAYOUT_CLASS_NONE, XNodeOptions(), {});
    const Value* className = nullptr;
    const Value* options = nullptr;
    const Value* children = nullptr;
    // Each match overwrites the pointer rather than stopping, so the last "classname", "options"
    // or "children" counts.
    for (const Value::Member& member : node.GetObject()) {
        if (named(member, "classname", 9)) className = &member.value;
        else if (named(member, "options", 7)) options = &member.value;
        else if (named(member, "children", 8)) children = &member.value;
    }
    // A "classname" that is absent or not a string reads as "" and so gives code 0.
    const std::string kind = stringOr(className, "");
    const int code = GetClassTypeCode(kind);
    std::string widgetName;
    XNodeOptions decoded = decodeOptions(options, &widgetName);
    const bool skipped = !layoutClassMakesWidget(code);
    if (skipped && !insideSkipped) logLayoutWidgetLeftOut(file, widgetName, kind);
    std::vector<XNode*> nodes;
    if (children && children->IsArray()) {
        nodes.reserve(children->Size());
        for (const Value& child : children->GetArray()) {
            // The check runs before recursing and uses the parent's name, in the same order the
            // compiler logs on the jsoncpp tree.
            if (!child.IsObject() && !insideSkipped && !skipped) logLayoutChildNotWidget(file, widgetName);
            nodes.push_back(buildNode(child, file, insideSkipped || skipped));
        }
    }
    return XNode::create(code, std::move(decoded), std::move(nodes));
}

}  // namespace

bool readLayoutNodes(char* text, const std::string& path, LayoutFileNodes* out) {
    Document doc;
    if (!cs::parseJsonDocumentInPlace(text, doc)) return false;
    // Only the literal text null sets this. The loader reports it as "not JSON".
    out->rootIsNull = doc.IsNull();
    out->textures.clear();
    // lastMember returns null when the root is not an object, which leaves textures empty.
    if (const Value* textures = lastMember(doc, "textures")) {
        if (textures->IsArray()) {
            for (const Value& name : textures->GetArray()) {
                if (name.IsString()) out->textures.emplace_back(name.GetString(), name.GetStringLength());
            }
        }
    }
    const Value* widgetTree = lastMember(doc, "widgetTree");
    // A missing or non-object "widgetTree" gives a null tree even though the read still returns
    // true.
    out->tree = widgetTree && widgetTree->IsObject() ? buildNode(*widgetTree, path, false) : nullptr;
    return true;
}
