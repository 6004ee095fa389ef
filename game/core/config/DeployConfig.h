#pragma once
// Values a deployment sets for talking to its servers. Each has a built-in
// value, a line in an optional configuration file and an environment
// variable; the environment wins over the file, the file over the
// built-in value. So tests, scripts/run and the local game server agree
// with the client without a rebuild.
//
//   environment            file key        meaning
//   CLIENT_REQUEST_SECRET  request_secret  the request signing secret (must equal the game server's)
//   CLIENT_CA_FILE         ca_file         PEM file of trusted TLS roots; unset = the system store
//   CLIENT_SERVER_URL      server_url      "scheme://host:port" put in place of the scheme, host
//                                          and port of the server addresses of the platform table
//                                          (verify, server list, content); unset = the table's own
//   CLIENT_CHANNEL_TAG     channel_tag     the distribution channel's tag sent with the logins
//   CLIENT_ACCOUNT         account         the account the channel account service logs in
//   CLIENT_SCRIPT_KEY      script_key      the key the shipped scripts are encrypted with
//
// The file is named by CLIENT_CONFIG: one "key = value" per line; blank
// lines and lines starting with "#" are skipped, as is a line without "="
// or with an unknown key (each logged once per read). A file that cannot
// be read gives no values (logged once per read).
//
// Threads: any thread; the file's values are read once per path and kept
// behind a mutex (reload() reads again).

#include <string>

namespace DeployConfig {

std::string requestSecret();
std::string caFile();
std::string serverUrl();
std::string channelTag();
std::string account();
std::string scriptKey();

// url with its "scheme://host[:port]" replaced by serverUrl() when that is
// set; url unchanged otherwise, and also when it has no "://".
std::string rebase(const std::string& url);

// Forgets the file's values; the next read takes them afresh (tests).
void reload();

}  // namespace DeployConfig
