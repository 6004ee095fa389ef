// What the request layer shows and tells, recorded: the seams it reaches
// (toast, spinner, message box, city badges) and the script handlers it
// calls and releases. Installs itself while alive; needs the registered
// Lua engine (a ScriptStubScope) for the handlers.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/services/CityBadges.h"
#include "core/services/LoadingSpinner.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"

class RecordingSeams : public Toast, public LoadingSpinner, public MessageBox, public CityBadges {
public:
    struct Box {
        int mode;
        std::string text;
        cocos2d::CCObject* target;
        SEL_MessageBoxOk onOk;
        void* arg;
        // Presses OK, as the player would.
        void ok() const {
            if (target && onOk) (target->*onOk)(arg);
        }
    };
    struct ScriptCall {
        int handler;   // the label given to handler()
        std::string text;
    };

    RecordingSeams();
    ~RecordingSeams() override;

    std::vector<std::string> toasts;
    int loadingStarts = 0, loadingStops = 0;
    std::vector<Box> boxes;
    std::vector<std::array<bool, 4>> badges;
    std::vector<ScriptCall> scriptCalls;
    // Runs inside a handler's call, after the call is recorded.
    std::function<void(int label)> onScriptCall;

    // A script handler id whose calls are recorded under label.
    int handler(int label);
    // The labels whose handler ids have been released, in label order.
    std::vector<int> released() const;

    void show(const char* text, const cocos2d::ccColor3B& colour) override;
    void start() override { ++loadingStarts; }
    void stop() override { ++loadingStops; }
    void open(int mode, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg) override {
        boxes.push_back({mode, text ? text : "", target, onOk, arg});
    }
    void setGiftBadge(bool on) override { badges.push_back({on, false, false, false}); }
    void setHookBadge(bool on) override { badges.back()[1] = on; }
    void setSevenDaysBadge(bool on) override { badges.back()[2] = on; }
    void setDailyTaskBadge(bool on) override { badges.back()[3] = on; }

private:
    static int recordCall(struct lua_State* L);
    void install(RecordingSeams* seams);

    std::map<int, int> m_labelOfId;
};
