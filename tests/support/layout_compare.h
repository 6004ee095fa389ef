#pragma once
// Tells where two decoded layout trees differ: class codes, child counts and
// every option the factory reads. "" when they are the same. Shared by the
// layout tests and the layout fuzz targets.
#include <cstring>
#include <sstream>
#include <string>

#include "layout/XNode.h"
#include "layout/XNodeOptionKeys.h"

namespace layouttest {

inline bool sameOption(const std::string& a, const std::string& b) { return a == b; }
inline bool sameOption(int a, int b) { return a == b; }
inline bool sameOption(bool a, bool b) { return a == b; }
inline bool sameOption(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool sameOption(const XNodeImage& a, const XNodeImage& b) {
    return a.path == b.path && a.plistFile == b.plistFile && a.resourceType == b.resourceType;
}

inline std::string differingOption(const XNodeOptions& a, const XNodeOptions& b) {
#define LAYOUT_COMPARE_OPTION(key) \
    if (!sameOption(a.key, b.key)) return #key;
    LAYOUT_OPTION_KEYS(LAYOUT_COMPARE_OPTION)
#undef LAYOUT_COMPARE_OPTION
    if (a.hasHAlignment != b.hasHAlignment) return "hasHAlignment";
    if (a.hasVAlignment != b.hasVAlignment) return "hasVAlignment";
    return "";
}

// where: the path of child indexes from the root, for the message.
inline std::string treeDifference(const XNode* a, const XNode* b, const std::string& where = "root") {
    if (!a || !b) return a == b ? "" : where + ": one tree is null";
    std::ostringstream out;
    if (a->getClassCode() != b->getClassCode()) {
        out << where << ": class " << a->getClassCode() << " against " << b->getClassCode();
        return out.str();
    }
    const std::string option = differingOption(a->getOptions(), b->getOptions());
    if (!option.empty()) return where + ": option " + option;
    if (a->getChildren().size() != b->getChildren().size()) {
        out << where << ": " << a->getChildren().size() << " children against " << b->getChildren().size();
        return out.str();
    }
    for (size_t i = 0; i < a->getChildren().size(); ++i) {
        const std::string child = treeDifference(a->getChildren()[i], b->getChildren()[i], where + "/" + std::to_string(i));
        if (!child.empty()) return child;
    }
    return "";
}

}  // namespace layouttest
