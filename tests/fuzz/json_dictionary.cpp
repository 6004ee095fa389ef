// Parses arbitrary bytes as a reply and walks every member through the
// typed getters; reading must not change the dictionary, and its styled
// text must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <json/reader.h>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"

using cs::CSJsonDictionary;

namespace {

void walk(const CSJsonDictionary& d, int depth);

void readMember(const CSJsonDictionary& d, const char* key, int depth) {
    d.getItemType(key);
    d.getItemIntValue(key, 1);
    d.getItemInt64Value(key, 1);
    d.getItemUInt64Value(key, 1);
    d.getItemFloatValue(key, 1.0);
    d.getItemIntVar(key, 1);
    if (const char* s = d.getItemStringValue(key)) (void)strlen(s);
    d.getItemBoolvalue(key, true);
    int n = d.getArrayItemCount(key);
    for (int i = -1; i <= n && i < 64; ++i) {
        d.getIntValueFromArray(key, i, 0);
        if (const char* s = d.getStringValueFromArray(key, i)) (void)strlen(s);
        std::unique_ptr<CSJsonDictionary> item(d.getSubItemFromArray(key, i));
        if (item) walk(*item, depth + 1);
    }
    std::unique_ptr<CSJsonDictionary> sub(d.getSubDictionary(key));
    if (sub) walk(*sub, depth + 1);
}

void walk(const CSJsonDictionary& d, int depth) {
    if (depth > 8) return;
    for (const std::string& key : d.getAllMemberNames()) {
        readMember(d, key.c_str(), depth);
    }
    int count = d.getItemCount();
    for (int i = -1; i <= count && i < 64; ++i) {
        d.getItemType(i);
        std::string text;
        d.getDataFromArrayByIndex(i, text);
        int n = 0;
        d.getDataFromArrayByIndex(i, n);
        CSJsonDictionary* item = nullptr;
        if (d.getDataFromArrayByIndex(i, &item)) {
            walk(*item, depth + 1);
            delete item;
        }
    }
    d.getItemType(0x7fffffff);
}

// What jsoncpp's own reader makes of the text, with the settings the
// dictionary always read with; false when it refuses the text.
bool readByJsoncpp(const char* text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text, text + strlen(text), out, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (cocos2d::CCLogSetQuiet(true), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    CSJsonDictionary d;
    const bool read = d.initWithDescription(text.c_str());
    // The dictionary reads what jsoncpp reads: the same values of the same
    // types, the same members (the last of duplicates), nothing when it
    // refuses the text -- except comments where jsoncpp takes none (between
    // a member's name and its colon), which the dictionary reads past.
    Json::Value reference;
    const bool referenceRead = readByJsoncpp(text.c_str(), &reference);
    if (read != referenceRead && !(read && text.find('/') != std::string::npos)) abort();
    if (read && referenceRead && !(d.value() == reference)) abort();
    const std::string before = d.getDescription();
    walk(d, 0);
    if (d.getDescription() != before) abort();  // reading changed the dictionary

    // The styled text reads back; after one round (which replaces broken
    // UTF-8, and so may reorder names) it is stable.
    CSJsonDictionary again;
    again.initWithDescription(before.c_str());
    const std::string once = again.getDescription();
    CSJsonDictionary twice;
    twice.initWithDescription(once.c_str());
    if (twice.getDescription() != once) abort();

    d.insertItem("k", 1);
    d.insertItem("self", &d);
    d.getDescription();
    return 0;
}
