#pragma once
// The one way the game reads and writes JSON: server replies, request
// arguments, the server list, layouts and battle reports. Typed getters
// answer the caller's default instead of failing; nothing here throws.
//
// Ownership: the dictionary owns its value. getSubDictionary,
// getSubItemFromArray and getDataFromArrayByIndex(int, CSJsonDictionary**)
// return a new dictionary holding a deep copy, which the caller deletes.
// Texts from getItemStringValue / getStringValueFromArray belong to the
// dictionary: valid while it lives and that member is not replaced.
//
// Reading never changes the dictionary: getters look members up without
// adding them, and an index past the end allocates nothing.
//
// A plain value with no shared state: any thread may use its own dictionaries.
//
// Type codes (getItemType): 0 null, 1 integer, 2 unsigned integer, 3 real,
// 4 string, 5 boolean, 6 array, 7 object.

#include <json/value.h>

#include <string>
#include <vector>

namespace CSJson = Json;

namespace cs {

class CSJsonDictionary {
public:
    CSJsonDictionary();
    ~CSJsonDictionary();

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

    // Members of an object or elements of an array; 0 otherwise.
    int getItemCount() const;
    // Type code of the array element at index; 0 when the dictionary is not
    // an array or the index is outside it.
    int getItemType(int index) const;
    // Type code of the named member; 0 when absent.
    int getItemType(const char* key) const;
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

    // The wrapped value, for code that walks it directly.
    const CSJson::Value& value() const { return m_cValue; }

private:
    const CSJson::Value* member(const char* key) const;
    const CSJson::Value* element(const char* key, int index) const;
    const CSJson::Value* ownElement(int index) const;
    bool writable(const char* key);

    CSJson::Value m_cValue;
};

}  // namespace cs
