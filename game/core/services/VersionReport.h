// Seam: the version data the server list brings, handed to the resource
// updater (SetVersionData(text)). The default logs; the login road
// installs the updater's at start-up.
//
// Ownership: SetVersionReport does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

#include <string>

class VersionReport {
public:
    virtual ~VersionReport() = default;
    virtual void setVersionData(const std::string& versionJson);
};

// The version report in use; never null.
VersionReport* GetVersionReport();
// Installs a version report (not owned); null restores the logging default.
void SetVersionReport(VersionReport* report);
