// The client over one test. Made, the scope puts every process-wide piece of
// the client back to its first state -- every removal and reset of the
// client's service table (app/ClientServices.h), in reverse table order --
// and then installs the services asked for, in table order. Gone, it
// removes and resets everything again. What the client holds between two
// tests is that one table: fixtures name the services they want, never a
// singleton to reset.
//
// The deployment's environment (every CLIENT_ variable the deployment
// configuration reads: a test points the client at a server of its own with
// them) is unset on both sides, before the configuration is read again.
//
// Timing: make the scope where the set-up begins and end it where the
// tear-down ends. A fixture whose members must outlive the resets (the
// script stubs, recorders it installed in seams, a scene on stage) holds
// the scope in a std::optional, emplaces it first in SetUp and resets it in
// TearDown before those members go.
//
// Programs that draw into one offscreen window for the whole program keep
// their director (Director::Kept): a new director would close the window.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class ClientScope {
public:
    enum class Director { Fresh, Kept };
    typedef std::vector<std::string> Services;

    // The names of every row of the table that installs something.
    static Services everything();

    // Unknown names fail the test.
    explicit ClientScope(const Services& services = everything(), Director director = Director::Fresh);
    ~ClientScope();
    ClientScope(const ClientScope&) = delete;
    ClientScope& operator=(const ClientScope&) = delete;

private:
    void resetAll() const;

    Director m_director;
};

}  // namespace testsupport
