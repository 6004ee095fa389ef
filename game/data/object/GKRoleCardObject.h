#pragma once
// A stack of hero cards of one hero. Bound to the hero's role.dat row by
// Initial; every count change is told to the bag, row or not.
// Main thread only.
#include <string>

#include "ccTypes.h"
#include "data/object/GKStackObject.h"

struct SroleCfg;

class CGKRoleCardObject : public CGKStackObject {
public:
    CGKRoleCardObject() : CGKStackObject("Card") {}
    ~CGKRoleCardObject() override = default;

    int GetType() override { return OBJECT_TYPE_ROLE_CARD; }
    // The bound row's id, -1 without a row.
    int GetID() override;

    // Binds the row of id (negative ids are ignored) and sets the count;
    // announces the stack to the bag when the row exists and the count is
    // above 0.
    void Initial(int id, int count);

    std::string GetRoleName();
    cocos2d::ccColor3B GetRoleNameColor();
    // BIG and NORMAL: "uires/ui_3rd/icon/" + image; ICON: the same with the
    // first "_big" replaced by "_icon"; other kinds "".
    std::string GetRoleIcon(E_RESOURCE_TYPE kind);
    int GetRoleQuality();
    // The frame of the quality (green, green, blue, purple, red for 0-4;
    // green otherwise).
    std::string GetIconFrame();
    std::string GetRoleIcoBgImg();
    SroleCfg* GetTableDefine() { return m_pRow; }

private:
    SroleCfg* m_pRow = nullptr;
};
