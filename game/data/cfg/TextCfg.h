#pragma once
// Local text tables: display texts ("local/localtext.dat" and
// "multilanguage.dat"), resource paths ("local/resource.dat") and the
// server addresses of each platform ("local/serverlistplatform.dat").
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/cfg/CfgRow.h"

struct SlocaltextData {
    std::string key;
    // Trailing "\n" and "\r" removed.
    std::string text;
};

struct SmultiLanguageCfg {
    std::string key;
    std::string text;
};

struct SresourceCfg {
    std::string name;
    // Trailing "\n" and "\r" removed.
    std::string path;
    // Cut at its first "\r".
    std::string cell2;
};

struct SserverListPlatformCfg {
    int id = 0;
    std::string serverListUrl;
    std::string resourceUri;
    std::string cell3;
};

// Map-only containers keyed by text: a later row replaces the earlier.
class SlocaltextDataContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<std::string, SlocaltextData*> m_map;

private:
    std::deque<SlocaltextData> m_store;
};

class SmultiLanguageCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<std::string, SmultiLanguageCfg*> m_map;

private:
    std::deque<SmultiLanguageCfg> m_store;
};

class SresourceCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<std::string, SresourceCfg*> m_map;

private:
    std::deque<SresourceCfg> m_store;
};

// Rows with fewer than four cells are skipped.
class SserverListPaltformContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SserverListPlatformCfg*> m_list;
    std::map<int, SserverListPlatformCfg*> m_map;

private:
    std::deque<SserverListPlatformCfg> m_store;
};
