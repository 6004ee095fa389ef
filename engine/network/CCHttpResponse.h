// The outcome of one CCHttpRequest, handed to the request's target on the
// main thread. Created and released on the main thread only.
#pragma once

#include <string>
#include <vector>

#include "CCHttpRequest.h"

NS_CC_EXT_BEGIN

class CCHttpResponse : public cocos2d::CCObject {
public:
    // Retains the request for the response's lifetime.
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }

    // True only when the transfer completed and the status was 2xx.
    bool isSucceed() const { return m_bSucceed; }
    void setSucceed(bool value) { m_bSucceed = value; }

    // The body as received (also for a failed status, when one came).
    std::vector<char>* getResponseData() { return &m_responseData; }
    void setResponseData(const std::vector<char>& data) { m_responseData = data; }
    std::vector<char>* getResponseHeader() { return &m_responseHeader; }
    void setResponseHeader(const std::vector<char>& data) { m_responseHeader = data; }

    // HTTP status; 0 when no status line arrived (refused, timed out).
    int getResponseCode() const { return m_nResponseCode; }
    void setResponseCode(int code) { m_nResponseCode = code; }

    // Why the transfer failed; empty on success.
    const char* getErrorBuffer() const { return m_sErrorBuffer.c_str(); }
    void setErrorBuffer(const char* text) { m_sErrorBuffer = text ? text : ""; }

private:
    CCHttpRequest* m_pHttpRequest;   // retained
    bool m_bSucceed = false;
    std::vector<char> m_responseData;
    std::vector<char> m_responseHeader;
    int m_nResponseCode = 0;
    std::string m_sErrorBuffer;
};

NS_CC_EXT_END
