#pragma once
// A holder the login reply touches (GetInst, Init) and nothing fills or
// reads: an empty list and an empty map. Main thread only.

#include <map>
#include <string>
#include <vector>

class CPathData {
public:
    static CPathData* GetInst();
    void Init() {}

private:
    CPathData() = default;
    std::vector<std::string> m_paths;
    std::map<std::string, std::string> m_index;
};
