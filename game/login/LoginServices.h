// The start-up's wiring of the login road into the seams that reach it
// from below, and of the channel account service: the server list's
// version data go to the update front end, role data to the channel
// bridge, the login and account-name panels to their opener seam, the
// three login panels to the login manager, the channel sign-in and the
// download's end to the login manager (InstallLoginHandlers); the
// channel account service signs in the deployment's account
// (DeployConfig::account) with tokens the verify endpoint accepts.
// Installed once, for the process. Main thread only.
#pragma once

#include <string>

void InstallLoginServices();
// Only the channel bridge's and the updater's handlers into the login
// manager (part of InstallLoginServices; tests of the login road).
void InstallLoginHandlers();
void UninstallLoginHandlers();
// Puts the logging defaults back and forgets the login screens (tests).
void UninstallLoginServices();

// The channel token the verify endpoint expects for a user id: the MD5 hex
// of "<deployment secret>|token|<user id>".
std::string channelTokenFor(const std::string& userId);
