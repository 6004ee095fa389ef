// The local server's reading of client input: form bodies, the signed
// game request with its JSON arguments, decimal fields and Base64.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FormCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error, decoded;
    std::map<std::string, std::string> fields;
    localserver::parseForm(text, fields, error);
    localserver::SignedRequest request;
    if (localserver::parseSignedRequest(text, request, error)) {
        int value = 0;
        localserver::intMember(request.args, "id", value);
    }
    Json::Value args;
    localserver::parseJsonObject(text, args, error);
    long long number = 0;
    localserver::parseDecimal(text, -2147483648LL, 2147483647LL, number);
    localserver::base64Decode(text, decoded);
    localserver::formDecode(text, decoded);
    return 0;
}
