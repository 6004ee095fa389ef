#pragma once
// A stack of one material. Bound to its material.dat row by InitWithIdCount;
// without a row the getters answer empty texts, 0, false and white, and
// count changes reach no script. Main thread only.
#include <string>

#include "ccTypes.h"
#include "data/object/GKStackObject.h"

struct SmaterialCfg;

class CGKMaterialObject : public CGKStackObject {
public:
    CGKMaterialObject() : CGKStackObject("Material") {}
    ~CGKMaterialObject() override = default;

    int GetType() override { return OBJECT_TYPE_MATERIAL; }
    // The bound row's id, -1 without a row.
    int GetID() override;

    // Binds the row of id (ids below 1 are ignored) and sets the count;
    // announces the stack to the bag when the row is shown in the bag and
    // the count is above 0.
    void InitWithIdCount(int id, int count);
    // Count changes (Add, Dec, SetCount) are told to the bag only for rows
    // whose show-in-bag flag is 1.
    using CGKStackObject::SetCount;

    std::string GetMaterialName();
    cocos2d::ccColor3B GetMaterialNameColor();
    // "uires/ui_3rd/icon/" + the row's image.
    std::string GetResource();
    std::string GetDesc();
    // The row's category text (its third cell); "" without a row.
    std::string GetCategory();
    int GetSellPrice();
    bool showInBag();
    bool showUse();
    bool showSell();
    // The row's kind is "pill" or "merge".
    bool IsCombine();
    int GetUseEffect();
    int GetMergeNum();
    SmaterialCfg* GetTableDefine() { return m_pRow; }

private:
    bool tellsBag() override;

    SmaterialCfg* m_pRow = nullptr;
};
