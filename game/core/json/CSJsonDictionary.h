#pragma once
// The one way the game reads and writes JSON: server replies, request
// arguments, the server list, layouts and battle reports. Typed getters
// answer the caller's default instead of failing; nothing here throws.
//
// Ownership: getSubDictionary, getSubItemFromArray and
// getDataFromArrayByIndex(int, CSJsonDictionary**) return a new dictionary,
// which the caller deletes. It behaves as a deep copy: changing it changes
// nothing in the parent, changing the parent changes nothing in it, and it
// stays whole after the parent is deleted. It is not one: parent and
// sub-dictionaries share one parsed tree, which lives until the last of
// them is deleted (so a small sub-dictionary kept for long keeps the whole
// reply), and the first change to a shared tree copies what the changed
// dictionary holds. Copying a dictionary shares the same way.
// Texts from getItemStringValue / getStringValueFromArray belong to the
// dictionary: valid while it lives and that member is not replaced.
//
// Reading never changes the dictionary: getters look members up without
// adding them, and an index past the end allocates nothing.
//
// Threads: a dictionary is used by one thread at a time, and dictionaries
// that share a tree (a parent, its sub-dictionaries, their copies) stay
// together on one thread; hand them to another thread only all at once,
// through a lock. Dictionaries that share nothing may live on any threads.
//
// Type codes (getItemType, getType): JsonType below.

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

namespace CSJson = Json;

namespace cs {

// The type of a value, numbered as jsoncpp numbers them (code that still
// walks a jsoncpp tree compares the same numbers).
enum JsonType {
    kJsonNull = 0,
    kJsonInt = 1,
    kJsonUInt = 2,   // an integer past the signed 64-bit range
    kJsonReal = 3,
    kJsonString = 4,
    kJsonBool = 5,
    kJsonArray = 6,
    kJsonObject = 7,
};

class CSJsonDictionary;
// A dictionary the caller owns: what getSubDictionary and its kin return.
typedef std::unique_ptr<CSJsonDictionary> DictPtr;

class CSJsonDictionary {
public:
    CSJsonDictionary();
    ~CSJsonDictionary();
    CSJsonDictionary(const CSJsonDictionary& other) = default;
    CSJsonDictionary& operator=(const CSJsonDictionary& other) = default;
    // The source is left null.
    CSJsonDictionary(CSJsonDictionary&& other) noexcept;
    CSJsonDictionary& operator=(CSJsonDictionary&& other) noexcept;

    // Clears the value, then parses text (comments dropped). Null or empty
    // text leaves the dictionary null and returns false. A text that is not
    // JSON leaves it null (one log line) and returns false: a broken reply
    // is never half-read.
    bool initWithDescription(const char* text);

    // Set the named member, creating it; a null dictionary becomes an
    // object. On a dictionary that holds an array or a scalar, or with a
    // null key, nothing changes (one log line). A null text is stored as
    // JSON null.
    void insertItem(const char* key, int value);
    void insertItem(const char* key, double value);
    void insertItem(const char* key, const char* value);
    void insertItem(const char* key, bool value);
    // Sets the member to a deep copy of sub's value; a null sub changes nothing.
    void insertItem(const char* key, CSJsonDictionary* sub);

    // True when the dictionary is an object with that member.
    bool isKeyValidate(const char* key) const;

    // A numeric member (integer, unsigned, real or boolean) converted: reals
    // truncate toward zero, booleans give 0 or 1. Absent, any other type,
    // or a value outside the result's range: def.
    int getItemIntValue(const char* key, int def) const;
    long long getItemInt64Value(const char* key, long long def) const;
    unsigned long long getItemUInt64Value(const char* key, unsigned long long def) const;
    double getItemFloatValue(const char* key, double def) const;
    // As getItemIntValue, and a string member gives atoi of its text
    // (leading digits count; no digits give 0; a number past the int range
    // wraps as atoi's does, so "4294967295" gives -1).
    int getItemIntVar(const char* key, int def) const;
    // A string member's text; null for any other type (numbers are not converted).
    const char* getItemStringValue(const char* key) const;
    // A boolean member's value; def for any other type (numbers do not count).
    bool getItemBoolvalue(const char* key, bool def) const;

    // A new dictionary with a copy of an array, object or null member; null
    // when the member is absent or a scalar.
    CSJsonDictionary* getSubDictionary(const char* key) const;

    // Styled text: members in ascending byte order, three-space indent,
    // "name" : value, short scalar arrays on one line, a final newline.
    // Texts keep their bytes (UTF-8 is written as is; quotes, backslashes
    // and control characters are escaped); reals have 16 significant
    // digits and always read as reals ("0.1", "2.0"). A dictionary with no
    // value is written "{}\n", so scripts get a table.
    std::string getDescription() const;
    // The same texts on one line with no space outside them ("{}" for no
    // value): request arguments, where a space in a name must survive.
    std::string getCompactDescription() const;

    // Members of an object or elements of an array; 0 otherwise.
    int getItemCount() const;
    // The dictionary's own type, and the two tests callers make of it.
    JsonType getType() const;
    bool isObject() const { return getType() == kJsonObject; }
    bool isArray() const { return getType() == kJsonArray; }
    // Type of the array element at index; kJsonNull when the dictionary is
    // not an array or the index is outside it.
    JsonType getItemType(int index) const;
    // Type of the named member; kJsonNull when absent.
    JsonType getItemType(const char* key) const;
    // Member names of an object in ascending byte order; empty otherwise.
    std::vector<std::string> getAllMemberNames() const;
    // Size of an array or object member; 0 for null, scalars and absent members.
    int getArrayItemCount(const char* key) const;

    // Element index of the array member key. Default / null when the member
    // is not an array, the index is outside it or the element has another type.
    int getIntValueFromArray(const char* key, int index, int def) const;
    const char* getStringValueFromArray(const char* key, int index) const;
    // Array, object and null elements give a new dictionary with a copy.
    CSJsonDictionary* getSubItemFromArray(const char* key, int index) const;

    // Element index of the dictionary itself, which must be an array. False
    // when it is not, the index is outside it or the element is null.
    // String version: true only for a string element.
    bool getDataFromArrayByIndex(int index, std::string& out) const;
    // Int version: integral elements and reals within the int range
    // (truncated); strings, arrays, objects and values out of range give false.
    bool getDataFromArrayByIndex(int index, int& out) const;
    // Dictionary version: a null element is accepted; *out receives a new
    // dictionary with a copy of the element (any type).
    bool getDataFromArrayByIndex(int index, CSJsonDictionary** out) const;

    CSJsonDictionary& getRef() { return *this; }
    const CSJsonDictionary& getRef() const { return *this; }

    // The value as a jsoncpp tree, for code that walks it directly: a copy,
    // made on the first call after a change (so it costs a full copy of the
    // value; the getters and the type tests cost nothing of the kind).
    // Valid until the dictionary is changed or deleted.
    const CSJson::Value& value() const;
    // Clears the value, then holds a copy of v (jsoncpp's member order, its
    // last duplicate).
    void initWithValue(const CSJson::Value& v);

private:
    struct Tree;
    CSJsonDictionary(std::shared_ptr<Tree> tree, const void* value);
    CSJsonDictionary* share(const void* value) const;
    // The value, made this dictionary's alone before it is changed (a
    // rapidjson::Value of m_tree).
    void* own();
    bool writable(const char* key) const;

    // The parsed tree (RapidJSON's document, objects kept in ascending byte
    // order of their names, one member per name), shared with the
    // dictionaries taken from it; null until something is parsed or inserted.
    std::shared_ptr<Tree> m_tree;
    // This dictionary's value (a rapidjson::Value): inside m_tree, or a
    // shared null value.
    const void* m_pValue;
    // The value as a jsoncpp tree, once asked for; dropped on change.
    mutable std::shared_ptr<const CSJson::Value> m_mirror;
};

// A new dictionary with a copy of the named member when it is an object;
// null for any other type, an absent member or a null dict.
DictPtr objectMember(const CSJsonDictionary* dict, const char* key);

}  // namespace cs
