/*
 * A function-local static, built on the first GetInst call and returned by address on every call.
 */
#include "data/global/GlobalData.h"

CGlobalData* CGlobalData::GetInst() {
    static CGlobalData s_inst;
    return &s_inst;
}
