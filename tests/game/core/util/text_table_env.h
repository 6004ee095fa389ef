#pragma once
// The display texts these tests format, as a small "data/" text table that
// the table registry loads on its first use, installed as the text lookup
// as the start-up does. The resource root points at a temporary folder for
// the whole test program.

#include <string>

namespace utiltest {

// Root folder of the fixture tree (holds "data/").
const std::string& resourceRoot();

}  // namespace utiltest
