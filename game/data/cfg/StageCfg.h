#pragma once
// Stage and gold-mine tables: campaign stages ("battles.dat"), activity
// stages ("activitybattle.dat"), tower floors ("tower.dat"), gold mines
// ("mine.dat") and gold-mine slots ("goldminePos.dat").
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CCGeometry.h"
#include "data/cfg/CfgRow.h"

struct SbattlesCfg {
    int id = 0;
    std::string name;
    int cell2 = 0;
    int cell3 = 0;
    std::string background;
    int cells5to16[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int starRounds1 = 0;
    int starRounds2 = 0;
    std::string cell19;
    cocos2d::CCPoint mapPos;
    std::string cell22;
    int cell23 = 0;
    int cell24 = 0;
};

struct SactivityBattlesCfg {
    int id = 0;
    std::string name;
    int cell2 = 0;
    int cell3 = 0;
    std::string background;
    int cells5to16[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int starRounds1 = 0;
    int starRounds2 = 0;
};

struct StowerCfg {
    int id = 0;
    int cell1 = 0;
    std::string background;
    int cells3to17[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

struct SmineCfg {
    int id = 0;
    int baseOutput = 0;
    // Hundredths.
    int costRate = 0;
    std::string cell3;
    int truceSeconds = 0;
};

struct SGoldminePos {
    int id = 0;
    int x = 0;
    int y = 0;
};

// Map-only containers: a later row with the same id replaces the earlier.
class SnewBattlesCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<int, SbattlesCfg*> m_map;

private:
    std::deque<SbattlesCfg> m_store;
};

class SActivityBattlesCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<int, SactivityBattlesCfg*> m_map;

private:
    std::deque<SactivityBattlesCfg> m_store;
};

class STowerCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<int, StowerCfg*> m_map;

private:
    std::deque<StowerCfg> m_store;
};

class SGoldminePosDataContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::map<int, SGoldminePos*> m_map;

private:
    std::deque<SGoldminePos> m_store;
};

// m_list: every accepted row in file order; m_map: the row of each id.
class SmineCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SmineCfg*> m_list;
    std::map<int, SmineCfg*> m_map;

private:
    std::deque<SmineCfg> m_store;
};
