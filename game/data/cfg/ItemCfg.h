#pragma once
// Item tables: equipment ("equips.dat"), equipment extra stats
// ("equipextrastat.dat"), gems ("gem.dat"), gem level caps ("gemopen.dat")
// and materials ("material.dat").
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/cfg/CfgRow.h"

struct SequipsCfg {
    int id = 0;
    std::string name;
    // soldierTypes[k - 1] is 1 when soldier kind k (1-5) may wear the item.
    int soldierTypes[5] = {0, 0, 0, 0, 0};
    int reqLevel = 0;
    int level = 0;
    std::string slot;
    int cell6 = 0;
    std::map<std::string, int> stats;
    float extraFactor = 0.0f;
    int cell9 = 0;
    int cell10 = 0;
    int cells11to13[3] = {0, 0, 0};
    int gemSlots = 0;
    int cell15 = 0;
    int cell16 = 0;
    std::string cell17;
    std::string image;
    std::string cell19;
    int sortKey = 0;
};

struct SequipextrastatCfg {
    int id = 0;
    int cell1 = 0;
    int extra1 = 0;
    int extra2 = 0;
    int extra3 = 0;
    int cell5 = 0;
};

struct SgemCfg {
    int id = 0;
    std::string name;
    std::string qualityWord;
    int qualityLevel = 0;
    std::string attr;
    int attrValue = 0;
    int cell6 = 0;
    std::string image;
    std::string desc;
    int sellPrice = 0;
    int cell10 = 0;
};

struct SgemOpenCfg {
    int id = 0;
    int maxGemLevel = 0;
    int openDay = 0;
};

struct SmaterialCfg {
    int id = 0;
    std::string name;
    std::string cell2;
    std::string qualityWord;
    int sellPrice = 0;
    int cell5 = 0;
    std::string image;
    std::string desc;
    int canUse = 0;
    int canSell = 0;
    int showInBag = 0;
    std::string kind;
    float useEffect = 0.0f;
    int mergeNum = 0;
    int cell14 = 0;
    int cell15 = 0;
};

// m_list: every accepted row in file order; m_map: the row of each id
// (a later row replaces an earlier one).
class SequipsCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SequipsCfg*> m_list;
    std::map<int, SequipsCfg*> m_map;

private:
    std::deque<SequipsCfg> m_store;
};

class SequipextrastatCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SequipextrastatCfg*> m_list;
    std::map<int, SequipextrastatCfg*> m_map;

private:
    std::deque<SequipextrastatCfg> m_store;
};

class SgemCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SgemCfg*> m_list;
    std::map<int, SgemCfg*> m_map;

private:
    std::deque<SgemCfg> m_store;
};

class SgemOpenCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SgemOpenCfg*> m_list;
    std::map<int, SgemOpenCfg*> m_map;

private:
    std::deque<SgemOpenCfg> m_store;
};

class SmaterialCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SmaterialCfg*> m_list;
    std::map<int, SmaterialCfg*> m_map;

private:
    std::deque<SmaterialCfg> m_store;
};

// Equipment soldier-kind list "1,3": sets the flags of the kinds named;
// kinds outside 1-5 are ignored.
void parseEquipSoldierTypes(std::string_view cell, int flags[5]);
// Equipment stat list "attack:10;defence:5": a repeated name keeps its
// last value; a piece without a colon is ignored.
std::map<std::string, int> parseEquipStatCell(std::string_view cell);
