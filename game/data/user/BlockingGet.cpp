#include "data/user/BlockingGet.h"

#include "CCHttpClient.h"
#include "CCLog.h"

using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;

namespace {

const long kDefaultLimitMs = 10000;
long s_limitMs = kDefaultLimitMs;

// The address without its query, which may carry an account name or a gift code.
std::string shown(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

namespace BlockingGet {

void setTimeLimitMs(long ms) { s_limitMs = ms > 0 ? ms : kDefaultLimitMs; }

bool fetch(const std::string& url, std::string& out) {
    out.clear();
    auto* request = new CCHttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(CCHttpRequest::kHttpGet);
    CCHttpResponse* response = CCHttpClient::sendBlocking(request, s_limitMs);
    request->release();
    const int status = response->getResponseCode();
    // A 2xx status that still failed is a transfer cut short (or out of
    // time) after the status line; a transfer with no status never got one.
    const bool broke = !response->isSucceed() && (status == 0 || (status >= 200 && status < 300));
    bool ok = false;
    if (broke) {
        cocos2d::CCLog("GET %s failed: %s", shown(url).c_str(), response->getErrorBuffer());
    } else if (status != 200) {
        cocos2d::CCLog("GET %s answered status %d", shown(url).c_str(), status);
    } else {
        const std::vector<char>* data = response->getResponseData();
        out.assign(data->begin(), data->end());
        ok = true;
    }
    response->release();
    return ok;
}

}  // namespace BlockingGet
