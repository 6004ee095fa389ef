// Reply decoding of the request layer: plain JSON bodies, and bodies whose
// "resp" carries Base64 of zlib data. The first byte picks the shape: even
// = the input is the body as received; odd = the rest is the zlib payload,
// wrapped the way the server wraps it (so inflation is reached often).
#include <cstddef>
#include <cstdint>
#include <string>

#include "CCLog.h"
#include "core/codec/Base64.h"
#include "core/json/CSJsonDictionary.h"
#include "net/MessageMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CMessageMgr* mgr = [] {
        cocos2d::CCLogSetQuiet(true);
        return CMessageMgr::GetNewInst(false);
    }();
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string body = rest;
    if (data[0] & 1)
        body = "{\"code\":0,\"resp\":\"" +
               base64_encode(reinterpret_cast<const unsigned char*>(rest.data()), static_cast<unsigned int>(rest.size())) +
               "\"}";

    cs::CSJsonDictionary* reply = mgr->decodeResponse(body);
    reply->getItemIntValue("code", -1);
    reply->getItemStringValue("act");
    reply->getDescription();
    delete reply;

    std::string out;
    base64_decode(rest);
    base64_decode_strict(rest, out);
    return 0;
}
