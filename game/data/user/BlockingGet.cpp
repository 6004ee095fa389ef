#include "data/user/BlockingGet.h"

#include <curl/curl.h>

#include "CCLog.h"
#include "core/config/DeployConfig.h"

namespace {

const long kDefaultLimitMs = 10000;
long s_limitMs = kDefaultLimitMs;

size_t appendChunk(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The address without its query, which may carry an account name or a gift code.
std::string shown(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

namespace BlockingGet {

void setTimeLimitMs(long ms) { s_limitMs = ms > 0 ? ms : kDefaultLimitMs; }

long timeLimitMs() { return s_limitMs; }

bool fetch(const std::string& url, std::string& out) {
    out.clear();
    CURL* curl = curl_easy_init();
    if (!curl) {
        cocos2d::CCLog("GET %s: no transfer handle", shown(url).c_str());
        return false;
    }
    std::string body;
    const std::string caFile = DeployConfig::caFile();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, s_limitMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        cocos2d::CCLog("GET %s failed: %s", shown(url).c_str(), curl_easy_strerror(rc));
        return false;
    }
    if (status != 200) {
        cocos2d::CCLog("GET %s answered status %ld", shown(url).c_str(), status);
        return false;
    }
    out.swap(body);
    return true;
}

}  // namespace BlockingGet
