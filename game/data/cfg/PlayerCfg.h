#pragma once
// Player and settings tables: player levels ("level.dat"), named settings
// ("global.dat"), cash prices ("buy.dat"), sounds ("sound.dat") and the two
// loaded-but-unread tables "open.dat" and "activities.dat".
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/cfg/CfgRow.h"

struct SlevelCfg {
    int level = 0;
    // Cumulative experience that completes this level.
    int exp = 0;
    int maxFighters = 0;
    int foodCap = 0;
    int foodPerHour = 0;
    int cell5 = 0;
    int cell6 = 0;
    float goldFactor = 0.0f;
    int roleSeats = 0;
};

struct SglobalCfg {
    std::string id;
    // Spaces at both ends removed.
    std::string name;
    // As written.
    std::string value;
};

// Keeps cells 0, 3, 7, 8, 9 and 6 in this order.
struct SbuyCfg {
    int id = 0;
    // 0: the purchase is not offered.
    int cashPrice = 0;
    int cell7 = 0;
    int cell8 = 0;
    int cell9 = 0;
    int cell6 = 0;
};

struct SsoundCfg {
    int id = 0;
    std::string file;
};

struct SopenCfg {
    int id = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    int cell4 = 0;
};

struct SActivityCfg {
    std::string key;
    int cell1 = 0;
    std::string cell2;
    std::string cell3;
    std::string cell4;
    int cells5to10[6] = {0, 0, 0, 0, 0, 0};
    std::string cell11;
    int cell12 = 0;
};

// m_list: every accepted row in file order; m_map: the row of each key
// (a later row replaces an earlier one).
class SlevelCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SlevelCfg*> m_list;
    std::map<int, SlevelCfg*> m_map;

private:
    std::deque<SlevelCfg> m_store;
};

// List only: the free setting lookups take the last row of a name,
// CGameConfig the first.
class SglobalCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    const SglobalCfg* findFirst(const std::string& name) const;
    const SglobalCfg* findLast(const std::string& name) const;
    std::vector<SglobalCfg*> m_list;

private:
    std::deque<SglobalCfg> m_store;
};

class SbuyCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SbuyCfg*> m_list;
    std::map<int, SbuyCfg*> m_map;

private:
    std::deque<SbuyCfg> m_store;
};

class SsoundCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SsoundCfg*> m_list;
    std::map<int, SsoundCfg*> m_map;

private:
    std::deque<SsoundCfg> m_store;
};

class SopenCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SopenCfg*> m_list;
    std::map<int, SopenCfg*> m_map;

private:
    std::deque<SopenCfg> m_store;
};

class SActivityCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SActivityCfg*> m_list;
    std::map<std::string, SActivityCfg*> m_map;

private:
    std::deque<SActivityCfg> m_store;
};

// Removes spaces (code 32 only) from both ends; a text of spaces only is
// left as it is.
std::string stripSettingName(std::string_view s);
