/*
 * Out-of-line members of CCHttpRequest and CCHttpResponse: a binary-safe body copy, and the
 * retains that keep a request's target, and a response's request, alive.
 */
#include "CCHttpRequest.h"

#include "CCHttpResponse.h"

NS_CC_EXT_BEGIN

CCHttpRequest::~CCHttpRequest() { CC_SAFE_RELEASE(m_pTarget); }

void CCHttpRequest::setRequestData(const char* buffer, unsigned int len) {
    if (!buffer) len = 0;
    m_requestData.assign(buffer, buffer + len);
}

void CCHttpRequest::setResponseCallback(cocos2d::CCObject* target, SEL_HttpResponse selector) {
    // Retained first, so setting the same target again cannot free it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pSelector = selector;
}

CCHttpResponse::CCHttpResponse(CCHttpRequest* request) : m_pHttpRequest(request) { CC_SAFE_RETAIN(m_pHttpRequest); }

CCHttpResponse::~CCHttpResponse() { CC_SAFE_RELEASE(m_pHttpRequest); }

NS_CC_EXT_END
