#pragma once
// Base of the bag stacks (materials, gems, hero cards): one id and a count
// clamped to 0 .. INT_MAX whose changes reach the bag's item pool as
// create/update/delete<kind>ItemAPI calls. Main thread only.
#include "data/object/GKObject.h"

class CGKStackObject : public CGKObject {
public:
    ~CGKStackObject() override = default;

    // Count changes; both always return true.
    bool Add(int count = 1);
    bool Dec(int count = 1);
    int GetCount() { return m_nCount; }

protected:
    // kind: the middle of the bag's function names ("Gem" in createGemItemAPI).
    explicit CGKStackObject(const char* kind) : m_kind(kind) {}

    // Takes id and the (clamped) count; when announce is set and the count is
    // above 0, tells the bag the stack came into being.
    void bindCount(int id, int count, bool announce);
    // Derived classes make it public where the kind offers it.
    void SetCount(int count);
    // Whether count changes reach the bag; every one unless overridden.
    virtual bool tellsBag() { return true; }

private:
    void changeCount(long long value);

    const char* m_kind;
    int m_nId = 0;
    int m_nCount = 0;
};
