#pragma once
// The game servers known to the client and the values that come with the
// server list (bulletin, open id and key, white flag, roll, gift-code and
// feedback addresses, updater version data), from the verify reply or the
// account-name server-list GET; and the gift-code exchange. CUserdata
// holds one. Main thread only.
#include <map>
#include <string>

namespace cs {
class CSJsonDictionary;
}

struct serverMapStruct {
    std::string name;
    // The server's address; the login flow's login-server address once chosen.
    std::string host;
    int id = 0;
    // The login screen lets the player enter when above 0 (or white flag 1).
    int status = 0;
};

typedef std::map<int, serverMapStruct> ServerMap;

class CServerList {
public:
    // Applies a server-list or verify reply (keys at the top level). The
    // map only grows: an id already known keeps its first entry. Null does
    // nothing.
    void parseServerListByJson(cs::CSJsonDictionary* reply);
    // Parses a reply body and applies it. A body that is not JSON changes
    // nothing and answers false.
    bool parseServerListData(const std::string& body);
    // Forgets every server (tests: the map otherwise only grows).
    void clear() { m_map.clear(); }
    // Inserts under key unless the key is present.
    void InitServerMap(int key, const std::string& name, const std::string& host, int id, int status);
    const ServerMap& GetServerMap() const { return m_map; }
    // "cdkey" of the last server-list reply.
    const std::string& giftCodeAddress() const { return m_strGiftCodeUrl; }

    // The blocking server-list GET of listAddress(baseUrl, accountName). A
    // failed transfer, a status other than 200 or a body that is not JSON
    // answers false and changes nothing.
    bool fetch(const std::string& baseUrl, const std::string& accountName);
    // The same GET of a whole address.
    bool fetchAddress(const std::string& url);
    // baseUrl + "?name=" + the account name (percent-encoded).
    static std::string listAddress(const std::string& baseUrl, const std::string& accountName);
    // The blocking gift-code GET: gift-code address + "?cdkey=" + the code
    // (percent-encoded) + "&uid=" + uid. The reply body as the server sent
    // it (the scripts read it), or "" when the transfer fails or the status
    // is not 200.
    std::string exchangeGiftCode(const std::string& code, int uid) const;

private:
    ServerMap m_map;
    std::string m_strGiftCodeUrl;
};

// The server-list address of platform 2 for the stored account name
// ("userID", empty when absent): the account-name panel's server list.
std::string formatGetServerListUrl();
// The verify address of the token check: the server-list address of
// platform 2.
std::string getVerifyServerUrl();
