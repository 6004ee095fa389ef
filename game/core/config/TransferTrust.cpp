/*
 * Points the HTTP client's CA-file source at the deployment configuration, or clears it again.
 */
#include "core/config/TransferTrust.h"

#include "CCHttpClient.h"
#include "core/config/DeployConfig.h"

void InstallTransferTrust() { cocos2d::extension::CCHttpClient::setCaFileSource(&DeployConfig::caFile); }

void UninstallTransferTrust() { cocos2d::extension::CCHttpClient::setCaFileSource(nullptr); }
