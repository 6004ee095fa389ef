// The root layer: made once, at the end of the logos, and kept until the
// process ends. Its first creation loads the tables, makes the item stacks,
// opens the login screen and the channel sign-in; it holds the UI host
// layer the panel manager draws on, and the request chain that turns the
// channel account into a game-server login.
//
// Request chain, after enter (CLoginMgr::EnterGame):
//
// | step                  | request                                   | on success              | on failure                  |
// |-----------------------|-------------------------------------------|-------------------------|-----------------------------|
// | StartEnteringGame     | -                                         | login query             | empty name: message, bar    |
// |                       |                                           |                         | hidden                      |
// | RequestGlobalData     | GET login server ?openkey&act=login...    | OnResponse              | bar hidden (the request     |
// |                       |                                           |                         | layer showed the message)   |
// | OnResponse            | signed POST act "login", mod "user"       | OnLoginResponse         | bar hidden                  |
// | OnLoginResponse       | -                                         | objects rebuilt, ticks  | bar hidden; "E_PASS_WORD_   |
// |                       |                                           | start                   | ERR" for a server refusal   |
//
// Ownership: GetInstance's layer is retained by the singleton for the
// process. Main thread only.
#pragma once

#include <string>

#include "CCLayer.h"

namespace cs {
class CSJsonDictionary;
}

// The engine layer with the game's key hooks.
class GameLayer : public cocos2d::CCLayer {
public:
    void keyBackClicked() override;
    void keyMenuClicked() override;
};

class CMainLayer : public GameLayer {
public:
    // The layer, made and initialised on the first call. A call made while
    // the first is still initialising gets the same layer.
    static CMainLayer* GetInstance();
    // Forgets the layer (tests); the next GetInstance makes a new one.
    static void purgeInstance();

    bool init() override;
    // The panel manager's host, the item stacks, the enter callback, the
    // login screen, the channel sign-in.
    void InitGame();
    // A material, gem and hero-card stack of count 0 for every table row,
    // and the word list.
    static void InitObject();
    // Posts "gravitysensor" with x, y, z and the time stamp as "%lf" texts.
    void didAccelerate(cocos2d::CCAcceleration* acceleration) override;

    // The enter-game callback of the login manager.
    void StartEnteringGame();
    void RequestGlobalData();
    void OnResponse(cs::CSJsonDictionary* reply);
    void OnLoginResponse(cs::CSJsonDictionary* reply);

    // The login query's address for the current login values.
    static std::string formatLoginQueryUrl();
    // The game login's arguments as compact JSON (members in name order).
    static std::string formatLoginArgs();

    cocos2d::CCLayer* getHostLayer() const { return m_pHostLayer; }

private:
    CMainLayer() = default;
    ~CMainLayer() override;

    cocos2d::CCLayer* m_pHostLayer = nullptr;   // retained, also a child
};
