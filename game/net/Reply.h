#pragma once
// Reading a game-server reply the one way every requester does: its code,
// whether it succeeded, and its "data" object.
//
// A reply succeeds only when its "code" is present and 0. The code is a
// number or a text that is wholly a number ("0", "-3"); a whole real counts
// as its integer. Anything else (no code, null, a boolean, "", "0x", a real
// with a fraction, an array, an object, a number past the int range) reads
// as -1, so such a reply changes nothing. The local failure reply of the
// request layer (MessageMgr.h) has code -1 as well.
//
// Stateless; any thread, as the dictionary's own rules allow.

#include "core/json/CSJsonDictionary.h"

// The reply's code as described above; -1 for a null reply.
int replyCode(const cs::CSJsonDictionary* reply);
// True when the code is 0.
bool replyOk(const cs::CSJsonDictionary* reply);
// A copy of the reply's "data" member when it is an object; null when it is
// missing or anything else, or for a null reply. Success is not checked.
cs::DictPtr replyData(const cs::CSJsonDictionary* reply);
