// A recording stand-in for the request layer's services.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "net/RequestServices.h"

// Answers every getter from a public field the test may change. Each output call goes into a
// vector or counter, so a test can check afterwards what was shown, set or called, and in what
// order.
class FakeRequestServices : public RequestServices {
public:
    // One opened message box, kept with its callback so the test can press OK after the call under
    // test has returned.
    struct Box {
        int mode;
        std::string text;
        cocos2d::CCObject* target;
        SEL_MessageBoxOk onOk;
        void* arg;
        // Presses OK, as the player would.
        void ok() const {
            // A box opened without a target or a callback is pressed as a no-op.
            if (target && onOk) (target->*onOk)(arg);
        }
    };
    struct ScriptCall {
        int handler;
        std::string text;
    };

    int uidValue = 1001;
    std::string openIdValue = "open id+1";
    std::string authKeyValue = "k&y";
    unsigned long long authTimeValue = 1700000000123ull;
    std::string feedbackUrlValue;
    int serverIdValue = 12;
    int network = 2;
    long long now = 1700000000;
    bool outOfDate = false;
    bool serverLoginDay = false;

    std::vector<std::string> toasts;
    int loadingStarts = 0, loadingStops = 0;
    std::vector<Box> boxes;
    // One row per badge update: gift, hook, seven days, daily task.
    std::vector<std::array<bool, 4>> badges;
    std::vector<long long> serverTimes;
    int marks = 0;
    std::vector<std::pair<int, std::string>> serverErrors;
    std::vector<ScriptCall> scriptCalls;
    std::vector<int> released;
    // Runs inside callScriptHandler, after the call is recorded.
    std::function<void(int handler)> onScriptCall;

    int uid() override { return uidValue; }
    std::string openId() override { return openIdValue; }
    std::string authKey() override { return authKeyValue; }
    unsigned long long authTime() override { return authTimeValue; }
    std::string feedbackUrl() override { return feedbackUrlValue; }
    int serverId() override { return serverIdValue; }
    int networkType() override { return network; }
    long long deviceTime() override { return now; }
    // Recorded as text|r,g,b, for example "E_STR_NET_ABNORMAL|230,45,40".
    void showToast(const char* text, const cocos2d::ccColor3B& colour) override {
        toasts.push_back(std::string(text) + "|" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                         std::to_string(colour.b));
    }
    void startLoading() override { ++loadingStarts; }
    void stopLoading() override { ++loadingStops; }
    void openMessageBox(int mode, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk,
                        void* arg) override {
        boxes.push_back({mode, text ? text : "", target, onOk, arg});
    }
    // Starts the row that the other three setters fill in, so each update must set the gift badge
    // first.
    void setGiftBadge(bool on) override { badges.push_back({on, false, false, false}); }
    void setHookBadge(bool on) override { badges.back()[1] = on; }
    void setSevenDaysBadge(bool on) override { badges.back()[2] = on; }
    void setDailyTaskBadge(bool on) override { badges.back()[3] = on; }
    void setServerTime(long long seconds) override { serverTimes.push_back(seconds); }
    bool isLoginOutOfDate() override { return outOfDate; }
    void markLoginDateDigital() override { ++marks; }
    bool hasServerLoginDay() override { return serverLoginDay; }
    void showServerError(int code, const char* desc) override {
        // A null description is kept as "(null)", so rows stay comparable as strings.
        serverErrors.push_back({code, desc ? desc : "(null)"});
    }
    void callScriptHandler(int handler, const std::string& text) override {
        scriptCalls.push_back({handler, text});
        // The hook runs after recording, so a reaction such as a new request sees this call
        // already counted.
        if (onScriptCall) onScriptCall(handler);
    }
    void releaseScriptHandler(int handler) override {
        // Handler id 0 is never counted as released.
        if (handler) released.push_back(handler);
    }
};
