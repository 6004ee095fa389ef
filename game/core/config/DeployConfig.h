#pragma once
// Values a deployment sets for talking to its servers. Each has a built-in
// value and an environment override, so tests and the local game server
// agree with the client without a rebuild.
//
//   CLIENT_REQUEST_SECRET  the request signing secret (must equal the game server's)
//   CLIENT_CA_FILE         PEM file of trusted TLS roots; unset = the system store

#include <string>

namespace DeployConfig {

std::string requestSecret();
std::string caFile();

}  // namespace DeployConfig
