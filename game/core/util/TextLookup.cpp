/*
 * Keeps the installed lookup in one file-level pointer; LookupText answers the key itself when the
 * lookup gives null.
 */
#include "core/util/TextLookup.h"

namespace {

const char* keyItself(const char* key) { return key; }

TextLookupFn s_lookup = keyItself;

}  // namespace

void SetTextLookup(TextLookupFn lookup) { s_lookup = lookup ? lookup : keyItself; }

const char* LookupText(const char* key) {
    if (!key) return "";
    const char* text = s_lookup(key);
    return text ? text : key;
}
