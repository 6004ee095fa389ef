#pragma once
// Every HTTPS transfer of the client (the game-server requests, the token
// check and server list, the updater's checks and downloads) verifies its
// peer against the deployment's CA file (CLIENT_CA_FILE, or ca_file in the
// configuration file; the system store when neither is set). This makes
// the deployment configuration the engine's one source of trusted roots;
// it is read afresh for each transfer. The start-up calls it once, before
// the first transfer; tests that talk to a server of their own call it too.

void InstallTransferTrust();
// Back to the system store (tests, and the end of the process).
void UninstallTransferTrust();
