#pragma once
// Reading of what clients send the local server: form bodies and query
// values (application/x-www-form-urlencoded), the signed game request with
// its JSON arguments, and the small hashing and packing helpers that the
// wire formats need. Pure functions; any thread.
//
// Everything here is outside input: a malformed text is refused with a
// reason that names what is wrong, never read past its end.

#include <json/value.h>

#include <map>
#include <string>

namespace localserver {

// Largest request body the server reads; a longer one is refused.
const size_t kMaxBodyBytes = 2 * 1024 * 1024;

// "+" becomes a space and "%XX" the byte XX. False for a "%" that is not
// followed by two hex digits.
bool formDecode(const std::string& in, std::string& out);
// The same for a URL's path, where "+" stays itself.
bool pathDecode(const std::string& in, std::string& out);

// The fields of a form body. False, with the reason in error, for a field
// without "=", an empty or repeated name, or a bad escape.
bool parseForm(const std::string& body, std::map<std::string, std::string>& fields, std::string& error);

// A decimal integer made of digits only (a leading "-" when allowed) that
// fits the range. Leading zeros are refused so a number has one spelling.
bool parseDecimal(const std::string& text, long long lo, long long hi, long long& out);

// A JSON text whose root is an object; duplicate keys, trailing text and
// nesting deeper than 64 are refused.
bool parseJsonObject(const std::string& text, Json::Value& out, std::string& error);

// An integer member of a JSON object; false when missing or not an int.
bool intMember(const Json::Value& object, const char* key, int& out);

// One signed game request, its fields as the client's form body has them.
struct SignedRequest {
    long long seq = 0;
    int uid = 0;
    std::string openid;
    std::string act;
    std::string authKey;
    unsigned long long authTime = 0;
    std::string mod;
    Json::Value args;  // always an object
    std::string sig;
    long long stime = 0;
};

// Reads every field of a game request body. False with a reason when a
// field is missing, repeated or malformed, or the arguments are not a JSON
// object. The signature is not checked here (see requestSignature).
bool parseSignedRequest(const std::string& body, SignedRequest& out, std::string& error);

// The first 10 hex digits of MD5("<secret>|||<uid>---<stime>").
std::string requestSignature(const std::string& secret, int uid, long long stime);

// MD5 of the bytes as 32 lower-case hex digits.
std::string md5Hex(const std::string& bytes);

// Standard Base64 with "=" padding.
std::string base64Encode(const std::string& bytes);
// Strict decoding (whole groups, padding only at the end). False otherwise.
bool base64Decode(const std::string& text, std::string& out);

// zlib stream of the bytes (best compression). Each thread keeps one
// deflate state and resets it between calls: making and freeing one per
// reply cost more than the compression itself. Empty when zlib fails.
std::string zlibCompress(const std::string& bytes);

}  // namespace localserver
