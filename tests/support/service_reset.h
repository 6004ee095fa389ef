// One row of the client's service table (app/ClientServices.h) put back to
// its first state in the middle of a test: its removal or reset, the one
// the client scope runs for every row on both sides of a test. For a test
// that changes what a row holds part-way -- a table file written again and
// read anew ("tables"), a second player on the same client ("gold-mine
// controller") -- or that needs a fresh one for each case of a table.
//
// A row's reset may use what the rows above it hold, so it runs while the
// client scope is alive. Header-only: it needs the game library, which only
// the programs of the game's areas link.
//
// Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/ClientServices.h"

namespace testsupport {

// Unknown names, and rows with nothing to reset, fail the test.
inline void resetService(const std::string& name) {
    const ClientService* row = ClientServices::find(name);
    if (!row) {
        ADD_FAILURE() << "the client's service table has no row \"" << name << "\"";
        return;
    }
    if (!row->uninstall) {
        ADD_FAILURE() << "the row \"" << name << "\" has nothing to reset";
        return;
    }
    row->uninstall();
}

}  // namespace testsupport
