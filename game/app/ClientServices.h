// The client's services in one ordered table: every process-wide piece the
// start-up installs and every one that must be put back to its first state
// between two runs of the client in one process, each with its install and
// its removal or reset.
//
// The start-up (AppDelegate) runs the installs in table order, in three
// steps (the rows that need the view installed once the director has it,
// the next-scene factory just before the first scene); the end of the
// process runs, in reverse order, the removals of the rows marked atExit. The tests' client scope (tests/support/client_scope.h) runs the
// same table: the installs it is asked for, in table order, and every
// removal or reset in reverse order, before and after a test.
//
// A row without an install is made on first use (managers, panels held by
// handles, tables) or set by whoever needs it (clocks, search paths, the
// final exit). A row without a removal stays for the process (hooks that
// register code, not state). The order is the order of dependence: a row's
// reset may use what rows above it hold (the panels held by handles close
// through the panel manager, so they come below it), and nothing below it.
//
// The script binding surface lives above game/: its row is a slot the
// client's main fills (setScriptBindings) before the start-up; while the
// slot is empty the row does nothing.
//
// Ownership: the table is static; rows point to free functions. Main thread
// only.
#pragma once

#include <string>
#include <vector>

// When the start-up installs a row.
enum class StartupStep {
    BeforeView,        // before the first text, transfer and script
    WithView,          // once the director has the view, before the shader cache is first asked
    BeforeFirstScene,  // just before the first scene runs
};

struct ClientService {
    const char* name;
    void (*install)();     // null: nothing to install
    void (*uninstall)();   // the removal or the reset; null: stays for the process
    // The process's end runs the removal; false for state that only a
    // second run in the same process (a test) needs put back.
    bool atExit;
    StartupStep step = StartupStep::BeforeView;
};

namespace ClientServices {

// Every row, in install order.
const std::vector<ClientService>& table();
// The row of that name; null when there is none.
const ClientService* find(const std::string& name);

// Fills the script bindings' row (null: nothing to do on that side).
void setScriptBindings(void (*install)(), void (*uninstall)());

// One step of the start-up: the installs of its rows, in table order.
void install(StartupStep step);
// Every install, in table order (the three steps one after the other).
void installAll();
// The process's end: the removals marked atExit, in reverse table order.
void removeAtExit();

}  // namespace ClientServices
