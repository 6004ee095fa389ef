// The application delegate: the start-up from launch to the logo scene,
// the application's listeners, the channel tag, and what the game adds to
// the application's life cycle.
//
// Start-up, in this order (applicationDidFinishLaunching): an unfinished
// deployment is completed or undone; the client's services are installed
// in the order of their table (app/ClientServices.h: the script bindings,
// the seams, the effect shaders and graphics hooks, the next-scene factory)
// and the channel bridge initialised; the writable folder is
// made; the login day is marked (from a server clock still at 0); the view
// goes to the director with the design size for its frame; statistics
// off, 1/46 s a frame; the Lua engine is registered with its script key
// and the sign "XXTEA", the reader bindings, "cjson", "mdata" and "mcore"
// opened; "version" of the writable folder goes in front of the search
// paths; "ceremony/launchers/startup" is required; the logos run, then the
// master scene with the root layer.
//
// Life cycle (onLifeCycleEvent, after the controller's own steps):
//
// | event                | what the game adds                                 |
// |----------------------|----------------------------------------------------|
// | will resign active   | the application badge lowered by 1                 |
// | did enter background | (drawing stopped, music paused) the notification    |
// |                      | script "ceremony/launchers/runnotification.lua"     |
// | will enter foreground| (drawing restarted, music resumed)                 |
// | did become active    | every scheduled local notification cancelled       |
// | will terminate       | the notification script                            |
//
// Every end of the process goes through AppExit; the start-up registers
// there the end of audio, the removals of the service table marked for the
// exit (in reverse order), the listeners and the script state.
//
// Ownership: the one application object (static in main); listeners are
// not owned. Main thread only.
#pragma once

#include <set>
#include <string>

#include "AppLifeCycle.h"
#include "CCApplication.h"
#include "CCGeometry.h"

class AppDelegate : public cocos2d::CCApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Stops drawing and pauses the background music.
    void applicationDidEnterBackground() override;
    // Restarts drawing (the frame caller's count starts over) and resumes
    // the background music.
    void applicationWillEnterForeground() override;

    void registerAppNotify(cocos2d::AppChangeEventDelegate* listener) override;
    void unregisterAppNotify(cocos2d::AppChangeEventDelegate* listener) override;
    // Every listener's onKeyboardWillHide, in set order.
    void keyboardWillHide() override;
    // 'q' or 'Q': back to the login screen (nothing sends keys here).
    void dispatchOneKey(int key) override;
    // The deployment's channel tag (DeployConfig::channelTag).
    std::string getSDKPlatform() override;

    const std::set<cocos2d::AppChangeEventDelegate*>& listeners() const { return m_listeners; }

    // The design size for a frame: the frame's own size unless it is wider
    // than 1136 and taller than 768; then by its aspect ratio 960x640
    // (3:2), 1024x768 (4:3), 1136x640 (1.775) or else 1136x768.
    static cocos2d::CCSize designSizeFor(const cocos2d::CCSize& frame);
    // Puts "<writable path>/version" in front of the search paths unless it
    // is there already.
    static void setupSearchPath();
    // The Lua engine registered, keyed and given the program's modules.
    static void setupScriptEngine();
    // What the game adds to a life-cycle step (the table above).
    static void onLifeCycleEvent(LifeCycleEvent event);

    static constexpr double kAnimationInterval = 1.0 / 46;
    static const char* const kScriptSign;
    static const char* const kStartupChunk;
    static const char* const kNotificationScript;

private:
    std::set<cocos2d::AppChangeEventDelegate*> m_listeners;
};
