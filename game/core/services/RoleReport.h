// Seam: the role data reported to the channel account service
// (SdkApi::sendUserDataToSdkServer(event), e.g. "levelUp"). The default
// logs; the login road installs the channel bridge at start-up.
//
// Ownership: SetRoleReport does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class RoleReport {
public:
    virtual ~RoleReport() = default;
    // The event name; null taken as "".
    virtual void sendUserDataToSdkServer(const char* event);
};

// The role report in use; never null.
RoleReport* GetRoleReport();
// Installs a role report (not owned); null restores the logging default.
void SetRoleReport(RoleReport* report);
