/*
 * Builds engine containers from XML property-list text parsed by tinyxml2, and reads the brace
 * notation used for points, sizes and rects. The file loader reads the bytes and hands them to the
 * data loader. The data loader accepts a root of either <plist><dict> or a bare <dict> and walks
 * it through parseDict and parseValue, which call each other once per nesting level. A depth count
 * carried through that recursion drops elements nested too deep instead of failing the whole file.
 */
#include "CCPlistReader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCString.h"

NS_CC_BEGIN

namespace {

// Nesting beyond this is refused: a hostile file cannot blow the stack.
const int kMaxDepth = 64;

CCObject* parseValue(const tinyxml2::XMLElement* e, int depth);

// Pairs each <key> with the element that follows it. Non-key elements between pairs are skipped,
// and a key with no text becomes the empty key. A key with no following element ends the dict, and
// a value that parseValue refuses is left out together with its key.
CCDictionary* parseDict(const tinyxml2::XMLElement* e, int depth) {
    CCDictionary* dict = CCDictionary::create();
    const tinyxml2::XMLElement* child = e->FirstChildElement();
    while (child) {
        if (strcmp(child->Name(), "key") != 0) {
            child = child->NextSiblingElement();
            continue;
        }
        const char* key = child->GetText() ? child->GetText() : "";
        const tinyxml2::XMLElement* value = child->NextSiblingElement();
        if (!value) break;
        CCObject* obj = parseValue(value, depth + 1);
        if (obj) dict->setObject(obj, std::string(key));
        child = value->NextSiblingElement();
    }
    return dict;
}

CCObject* parseValue(const tinyxml2::XMLElement* e, int depth) {
    // The root dict has depth 0 and each nested dict or array adds 1, so elements more than 64
    // levels down come back null and their parent drops them.
    if (depth > kMaxDepth) return nullptr;
    const char* name = e->Name();
    if (strcmp(name, "dict") == 0) return parseDict(e, depth);
    if (strcmp(name, "array") == 0) {
        CCArray* array = CCArray::create();
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            CCObject* obj = parseValue(c, depth + 1);
            if (obj) array->addObject(obj);
        }
        return array;
    }
    if (strcmp(name, "true") == 0) return CCString::create("1");
    if (strcmp(name, "false") == 0) return CCString::create("0");
    // Every other element name, including string, integer, real and unknown names, becomes its
    // text, and its children are ignored.
    return CCString::create(e->GetText() ? e->GetText() : "");
}

// Splits "{a,b}" into two numbers.
bool parsePair(const char* text, float* a, float* b) {
    *a = *b = 0;
    // atof reads up to the first non-numeric character, so "{3.5, -2}" gives 3.5 and -2. Text
    // lacking an opening brace, a later comma or a closing brace after that comma returns false
    // with both values zero.
    if (!text) return false;
    const char* open = strchr(text, '{');
    const char* comma = open ? strchr(open, ',') : nullptr;
    const char* close = comma ? strchr(comma, '}') : nullptr;
    if (!open || !comma || !close) return false;
    *a = (float)atof(open + 1);
    *b = (float)atof(comma + 1);
    return true;
}

}  // namespace

CCDictionary* ccDictionaryWithPlistData(const char* data, size_t length, const char* nameForLog) {
    tinyxml2::XMLDocument doc;
    // length bounds the parse, so data need not end in a zero byte.
    if (!data || length == 0 || doc.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        CCLog("plist %s is not readable XML", nameForLog ? nameForLog : "(data)");
        return nullptr;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || strcmp(root->Name(), "dict") != 0) {
        CCLog("plist %s has no dictionary at its root", nameForLog ? nameForLog : "(data)");
        return nullptr;
    }
    return parseDict(root, 0);
}

CCDictionary* ccDictionaryWithContentsOfFile(const char* fileName) {
    if (!fileName) return nullptr;
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string full = fu->fullPathForFilename(fileName);
    unsigned long size = 0;
    unsigned char* bytes = fu->getFileData(full.c_str(), "rb", &size);
    // A missing file returns null here without a log line of its own.
    if (!bytes) return nullptr;
    CCDictionary* dict = ccDictionaryWithPlistData(reinterpret_cast<const char*>(bytes), size, fileName);
    delete[] bytes;
    return dict;
}

CCPoint ccPointFromString(const char* text) {
    float x, y;
    // The result of parsePair is not needed: it zeroes both values before any check.
    parsePair(text, &x, &y);
    return CCPoint(x, y);
}

CCSize ccSizeFromString(const char* text) {
    float w, h;
    parsePair(text, &w, &h);
    return CCSize(w, h);
}

CCRect ccRectFromString(const char* text) {
    // "{{x,y},{w,h}}": the first pair after the outer brace, then the next.
    if (!text) return CCRect();
    const char* outer = strchr(text, '{');
    if (!outer) return CCRect();
    const char* first = strchr(outer + 1, '{');
    const char* firstEnd = first ? strchr(first, '}') : nullptr;
    const char* second = firstEnd ? strchr(firstEnd, '{') : nullptr;
    // For example, "{{10,20},{30,40}}" gives x 10, y 20, width 30 and height 40. The second pair
    // is searched for only after the first pair's closing brace.
    if (!first || !second) return CCRect();
    float x, y, w, h;
    parsePair(first, &x, &y);
    parsePair(second, &w, &h);
    return CCRect(x, y, w, h);
}

NS_CC_END
