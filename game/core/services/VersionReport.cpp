/*
 * Keeps the updater's version-data receiver in its seam slot; the base logs only that data came.
 */
#include "core/services/VersionReport.h"

#include "core/services/SeamSlot.h"

VersionReport* GetVersionReport() { return seamSlot<VersionReport>().get(); }

void SetVersionReport(VersionReport* report) { seamSlot<VersionReport>().set(report); }

// The version text itself is left out of the log.
void VersionReport::setVersionData(const std::string&) { LogSeamStandIn("version report", "updater version data"); }
