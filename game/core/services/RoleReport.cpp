/*
 * Keeps the role report in its seam slot; the base logs the event name in quotes, and a null name
 * as empty quotes.
 */
#include "core/services/RoleReport.h"

#include "core/services/SeamSlot.h"

RoleReport* GetRoleReport() { return seamSlot<RoleReport>().get(); }

void SetRoleReport(RoleReport* report) { seamSlot<RoleReport>().set(report); }

void RoleReport::sendUserDataToSdkServer(const char* event) {
    LogSeamStandIn("role report", "\"" + std::string(event ? event : "") + "\"");
}
