#pragma once
// The session's login values: server addresses, channel and login keys,
// the chosen server, the bulletin and the feedback address. Written by the
// server-list reader and the login flow, read by the request layer and the
// login screens. Main thread only.
#include <string>

class CGlobalData {
public:
    // Created on first use, destroyed at exit.
    static CGlobalData* GetInst();
    // Forgets the session: every value back to its first state (a new
    // process, a test).
    void clear() { *this = CGlobalData(); }

    const std::string& getGameServerUrl() const { return m_strGameServer; }
    void SetName(const std::string& name) { m_strName = name; }
    void SetUserId(const std::string& userId) { m_strUserId = userId; }
    void setFeedbackUrl(const std::string& url) { m_strFeedbackUrl = url; }
    std::string getFeedbackUrl() const { return m_strFeedbackUrl; }

    // Read and written directly by the login flow and the server-list reader.
    std::string m_strLoginServer;  // the chosen server's host: base of the login query
    std::string m_strFriends;      // "&friends=" of the login query
    std::string m_strOpenId;       // server list "openid"
    std::string m_strOpenKeyQQ;    // the channel's open key ("&openkey_qq=")
    std::string m_strOpenKey = "tawpox";  // server list "openkey"
    std::string m_strAuthKey;      // login reply "auth_key"
    std::string m_strGameServer;   // login reply "game_server"
    std::string m_strName;         // the account name
    std::string m_strUserId;
    std::string m_strHeadPic;      // "headpic" of the game login
    std::string m_strBulletin;     // server list "bulletin"
    int m_nRoll = 0;               // server list "roll"
    int m_nWhite = 0;              // server list "white": 1 lets every server be entered
    unsigned long long m_uAuthTime = 0;  // login reply "auth_time"
    int m_nUid = 0;                // login reply "uid"; signs every request
    int m_nServerId = 0;           // the chosen game server's id

private:
    CGlobalData() = default;
    std::string m_strFeedbackUrl;
};
