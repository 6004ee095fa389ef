/*
 * Reads a reply's "code" by its JSON type. Integer types pass through, reals count only when whole
 * and in int range, and strings count only when they are wholly a decimal number in int range.
 * Anything else gives -1, as does a null reply. replyOk and replyData build on this and on the
 * dictionary's object lookup.
 */
#include "net/Reply.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kCodeKey = "code";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional leading minus and nothing else: strtol alone
// would also take leading blanks and a plus sign.
int codeFromText(const char* text) {
    // Rejects "", "-", " 5" and "+5" before parsing, since text[1] must be a digit after a leading
    // minus.
    if (!text || !(isDigit(text[0]) || (text[0] == '-' && isDigit(text[1])))) return -1;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "12x" leaves end at 'x' and gives -1. Values past long's range set ERANGE, and long may be
    // wider than int, so the int bounds are checked as well.
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

int codeFromReal(double value) {
    // The negated test also rejects NaN, since any comparison with NaN is false. 3.0 gives 3, 2.5
    // gives -1.
    if (!(value >= INT_MIN && value <= INT_MAX) || std::trunc(value) != value) return -1;
    return static_cast<int>(value);
}

}  // namespace

int replyCode(const cs::CSJsonDictionary* reply) {
    if (!reply) return -1;
    switch (reply->getItemType(kCodeKey)) {
    case cs::kJsonInt:
    case cs::kJsonUInt: return reply->getItemIntValue(kCodeKey, -1);
    case cs::kJsonReal: return codeFromReal(reply->getItemFloatValue(kCodeKey, -1));
    case cs::kJsonString: return codeFromText(reply->getItemStringValue(kCodeKey));
    default: return -1;
    }
}

bool replyOk(const cs::CSJsonDictionary* reply) { return replyCode(reply) == 0; }

cs::DictPtr replyData(const cs::CSJsonDictionary* reply) { return cs::objectMember(reply, "data"); }
