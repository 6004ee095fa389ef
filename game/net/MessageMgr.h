#pragma once
// The game-server request layer. Every exchange with the game server goes
// through a CMessageMgr: it builds the signed form body, hands it to the
// engine's HTTP client and, on the main thread, decodes the reply, applies
// what concerns the whole login (day change, session codes, city badges,
// server clock) and only then calls the requester.
//
// Foreground requests (RequestPost, RequestPost2, RequestGet and the
// feedback GET): one at a time per manager. With user feedback on, the
// network is checked first and the loading spinner with its touch lock is
// held until the reply. Background requests (RequestPostBackground*) may
// overlap, show nothing and are matched to their callback by the reply's
// own "act" and "mod".
//
// What a foreground requester gets, later, on the main thread: its
// callback (or script handler) is called exactly once, either with the
// server's reply or, when the request was dropped (manager busy, no
// network) or its transfer failed, with a local failure reply
// {"code": -1, "net_error": 1}. For a local failure the layer has already
// shown the player the one message there is (a toast for no network, a
// message box for a failed transfer, nothing for a busy manager): the
// requester only restores its own state (flags, hidden controls) and shows
// nothing more; IsNetError tells the two apart. Session code 2 and 4
// replies and a changed login day never reach the requester (a script
// handler waiting for such a reply is released at once).
//
// The reply dictionary passed to a callback is deleted right after the
// callback returns: copy what you keep. Script handlers get the reply's
// styled JSON text and are released after the call.
//
// The toast, the spinner with its touch lock, the message box and the city
// badges are reached through their seams (core/services); the login values
// come from CGlobalData, the network check from NetworkDetector, the
// request time from the device clock.
//
// Main thread only. The HTTP client's worker thread never touches a
// manager: replies come back through the client's main-thread dispatch.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CCHttpClient.h"
#include "CCObject.h"

namespace cs {
class CSJsonDictionary;
}

// Reply callback of a native requester.
typedef void (cocos2d::CCObject::*SEL_MsgCallback)(cs::CSJsonDictionary*);
#define msgcallback_selector(_SELECTOR) (SEL_MsgCallback)(&_SELECTOR)

class CMessageMgr : public cocos2d::CCObject {
public:
    // Size of the buffer that compressed replies are inflated into, and the
    // most any reply may carry: a longer one is ended while it arrives and
    // fails as a dropped connection does.
    static const unsigned long kReplyBufferSize = 2097152;
    // The text of the fixed restart message (session code 2).
    static const char* const kServerRestartedText;
    // The member that marks a local failure reply.
    static const char* const kNetErrorKey;

    // The shared manager, created on first use with user feedback on.
    static CMessageMgr* GetInst();
    // Releases the shared manager; the next GetInst makes a new one.
    static void purgeInstance();
    // A further, independent manager, owned by the caller (release it).
    static CMessageMgr* GetNewInst(bool withFeedback);

    // Foreground signed POST; the reply dictionary goes to target's callback.
    void RequestPost(const char* url, const std::string& act, const std::string& mod, const std::string& args,
                     cocos2d::CCObject* target, SEL_MsgCallback callback);
    // Foreground signed POST for scripts; the reply text goes to the handler.
    void RequestPost2(const char* url, const std::string& act, const std::string& mod, const std::string& args,
                      int handler);
    // Foreground GET of the URL as given (no body, no signature).
    void RequestGet(const char* url, cocos2d::CCObject* target, SEL_MsgCallback callback);
    // Background signed POSTs.
    void RequestPostBackground(const char* url, const std::string& act, const std::string& mod,
                               const std::string& args, cocos2d::CCObject* target, SEL_MsgCallback callback);
    void RequestPostBackground2(const char* url, const std::string& act, const std::string& mod,
                                const std::string& args, int handler);
    // Player feedback GET; the handler is told when it returns.
    void RequestGetFeedBackScriptHandler(const char* content, int handler);

    // Ends the process through the program's one exit path; the OK action of
    // the relogin and day-change messages.
    void onAccountOffLine(void* arg);

    // A new dictionary (the caller deletes it) from a reply body: plain
    // JSON, or JSON whose "resp" member holds the Base64 text of zlib data,
    // which is inflated into this manager's buffer. A "resp" that is not
    // valid Base64, cannot be inflated, inflates to nothing or to more than
    // the buffer gives {"code": 1}; a body that is not JSON gives a
    // dictionary whose getters answer their defaults.
    cs::CSJsonDictionary* decodeResponse(const std::string& text);

    // The first 10 hex digits of MD5("<secret>|||<uid>---<stime>").
    std::string generateSignature(int stime);

    // The form body of a signed POST, values percent-encoded.
    std::string buildPostBody(int seq, const std::string& act, const std::string& mod, const std::string& args,
                              int stime);

    // True for the local failure reply described above.
    static bool IsNetError(cs::CSJsonDictionary* reply);

    // HTTP client callbacks (main thread).
    void OnResponseCb(cocos2d::extension::CCHttpClient* client, cocos2d::extension::CCHttpResponse* response);
    void OnBackgroundResponseCb(cocos2d::extension::CCHttpClient* client,
                                cocos2d::extension::CCHttpResponse* response);
    void OnFeedBackResponseCb(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);

    // Delivers the local failure replies of dropped requests; scheduled for
    // the next frame when a request is dropped.
    void flushDroppedRequests(float dt = 0);

    bool isIdle() const { return m_bIdle; }
    int getSequence() const { return m_nSequence; }

    ~CMessageMgr() override;

private:
    // One background requester, waiting for a reply with its act and mod.
    struct BackgroundEntry {
        int id;
        cocos2d::CCObject* target;   // not retained, like the foreground target
        SEL_MsgCallback callback;
        int handler;
    };
    // A dropped foreground request whose requester still has to be told.
    struct DroppedRequest {
        cocos2d::CCObject* target;   // retained until told
        SEL_MsgCallback callback;
        int handler;                 // released after the call
    };

    explicit CMessageMgr(bool withFeedback);

    bool admitForeground(cocos2d::CCObject* target, SEL_MsgCallback callback, int handler);
    void dropForeground(cocos2d::CCObject* target, SEL_MsgCallback callback, int handler);
    void releaseForegroundHandler();
    // entryId 0: a foreground request; otherwise its background entry.
    void sendPost(const char* url, const std::string& act, const std::string& mod, const std::string& args,
                  int seq, cocos2d::extension::SEL_HttpResponse selector, const std::string& tag, int entryId);
    void sendGet(const std::string& url, cocos2d::extension::SEL_HttpResponse selector);
    void deliverForeground(cs::CSJsonDictionary* reply);
    void applySessionReactions(cs::CSJsonDictionary* reply);
    bool takeBackgroundEntry(const std::string& key, int preferredId, BackgroundEntry& out);
    void forgetBackgroundEntry(const std::string& key, int id);

    int m_nSequence = 0;
    cocos2d::CCObject* m_pTarget = nullptr;   // not retained
    SEL_MsgCallback m_pCallback = nullptr;
    bool m_bIdle = true;
    bool m_bUserFeedback;
    char* m_pReplyBuffer;
    unsigned long m_uReplyBufferSize = kReplyBufferSize;
    int m_nScriptHandler = 0;
    int m_nFeedbackHandler = 0;
    // Background requesters by act followed by mod, oldest first, so two
    // requests with the same act and mod each reach their own callback.
    std::map<std::string, std::deque<BackgroundEntry>> m_background;
    int m_nNextBackgroundId = 1;
    // What the open foreground request and each background entry asked
    // ("act/mod", or the address of a GET): the reply's log line names it.
    std::string m_strForegroundCall;
    std::map<int, std::string> m_backgroundCalls;
    std::vector<DroppedRequest> m_dropped;
};
