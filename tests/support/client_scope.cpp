/*
 * Drives the client's service table both ways. The constructor reports bad names, resets
 * everything, then installs the requested rows in table order. The destructor resets again. A
 * reset clears the deployment environment, then uninstalls rows from last to first. With
 * Director::Kept it skips the director row.
 */
#include "client_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ClientServices.h"

namespace testsupport {

namespace {

// The row name resetAll passes over when the scope keeps the director.
const char* const kDirectorRow = "director";
// Every value the deployment configuration reads from the environment.
const char* const kDeploymentEnvironment[] = {"CLIENT_REQUEST_SECRET", "CLIENT_CA_FILE",   "CLIENT_SERVER_URL",
                                              "CLIENT_CHANNEL_TAG",    "CLIENT_ACCOUNT",   "CLIENT_SCRIPT_KEY",
                                              "CLIENT_CONFIG"};

}  // namespace

ClientScope::Services ClientScope::everything() {
    Services names;
    for (const ClientService& row : ClientServices::table())
        if (row.install) names.push_back(row.name);
    return names;
}

ClientScope::ClientScope(const Services& services, Director director) : m_director(director) {
    for (const std::string& name : services) {
        const ClientService* row = ClientServices::find(name);
        // A bad name only records a failure. Construction goes on, and the install loop never
        // matches that name.
        if (!row) ADD_FAILURE() << "the client's service table has no row \"" << name << "\"";
        else if (!row->install) ADD_FAILURE() << "the row \"" << name << "\" installs nothing";
    }
    resetAll();
    // Install order follows the table, not the order of services. A name listed twice installs its
    // row twice.
    for (const ClientService& row : ClientServices::table()) {
        if (!row.install) continue;
        for (const std::string& name : services)
            if (name == row.name) row.install();
    }
}

ClientScope::~ClientScope() { resetAll(); }

void ClientScope::resetAll() const {
    // Runs at both construction and destruction, since both call resetAll.
    for (const char* name : kDeploymentEnvironment) unsetenv(name);
    const std::vector<ClientService>& rows = ClientServices::table();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!row->uninstall) continue;
        if (m_director == Director::Kept && std::string(row->name) == kDirectorRow) continue;
        row->uninstall();
    }
}

}  // namespace testsupport
