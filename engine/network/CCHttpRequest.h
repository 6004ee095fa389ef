// One HTTP request for CCHttpClient: URL, method, body, headers and the
// object and selector that receive the response on the main thread.
//
// Threads: built and configured on the main thread. CCHttpClient::send
// copies everything the transfer needs, so the worker thread never reads
// or retains the request; it stays alive (the client holds a reference)
// until its response has been dispatched on the main thread.
#pragma once

#include <string>
#include <vector>

#include "CCObject.h"

NS_CC_EXT_BEGIN

class CCHttpClient;
class CCHttpResponse;

typedef void (CCObject::*SEL_HttpResponse)(CCHttpClient* client, CCHttpResponse* response);
#define httpresponse_selector(_SELECTOR) (cocos2d::extension::SEL_HttpResponse)(&_SELECTOR)

class CCHttpRequest : public cocos2d::CCObject {
public:
    typedef enum { kHttpGet, kHttpPost, kHttpPut, kHttpDelete, kHttpUnkown } HttpRequestType;

    CCHttpRequest() = default;
    ~CCHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_eRequestType = type; }
    HttpRequestType getRequestType() const { return m_eRequestType; }

    void setUrl(const char* url) { m_sUrl = url ? url : ""; }
    const char* getUrl() const { return m_sUrl.c_str(); }

    // The body, copied: len bytes of buffer (binary safe).
    void setRequestData(const char* buffer, unsigned int len);
    char* getRequestData() { return m_requestData.empty() ? nullptr : m_requestData.data(); }
    int getRequestDataSize() const { return static_cast<int>(m_requestData.size()); }

    // A name for logs and for telling requests apart in a shared callback.
    void setTag(const char* tag) { m_sTag = tag ? tag : ""; }
    const char* getTag() const { return m_sTag.c_str(); }

    // Not owned; the caller keeps it valid until the response arrives.
    void setUserData(void* data) { m_pUserData = data; }
    void* getUserData() const { return m_pUserData; }

    // The target is retained until the request dies, so it outlives the
    // transfer even when its other owners let go.
    void setResponseCallback(cocos2d::CCObject* target, SEL_HttpResponse selector);
    cocos2d::CCObject* getTarget() const { return m_pTarget; }
    SEL_HttpResponse getSelector() const { return m_pSelector; }

    // Raw header lines such as "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // Bodies longer than this many bytes are refused while they arrive: the
    // transfer ends there and the response fails as for a dropped
    // connection (not succeeded, the status that came, an error text that
    // names the limit), holding at most the limit. Default 2 MB.
    static const size_t kDefaultResponseSizeLimit = 2097152;
    void setResponseSizeLimit(size_t bytes) { m_responseSizeLimit = bytes; }
    size_t getResponseSizeLimit() const { return m_responseSizeLimit; }

    // Script handler id called with the response body after the target
    // (0 = none). Not released here: whoever registered it releases it.
    void setScriptHandler(int handler) { m_nScriptHandler = handler; }
    int getScriptHandler() const { return m_nScriptHandler; }

private:
    HttpRequestType m_eRequestType = kHttpUnkown;
    std::string m_sUrl;
    std::vector<char> m_requestData;
    std::string m_sTag;
    cocos2d::CCObject* m_pTarget = nullptr;   // retained
    SEL_HttpResponse m_pSelector = nullptr;
    void* m_pUserData = nullptr;
    std::vector<std::string> m_headers;
    int m_nScriptHandler = 0;
    size_t m_responseSizeLimit = kDefaultResponseSizeLimit;
};

NS_CC_EXT_END
