/*
 * Returns one Third, built on the first call and reused after.
 */
#include "login/Third.h"

Third* Third::Inst() {
    static Third* third = new Third();
    return third;
}
