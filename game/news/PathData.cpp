/*
 * Returns the one CPathData, built on first call as a function-local static.
 */
#include "news/PathData.h"

CPathData* CPathData::GetInst() {
    static CPathData s_paths;
    return &s_paths;
}
