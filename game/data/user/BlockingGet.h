#pragma once
// The blocking HTTP GETs of the data model (server list by account name,
// gift-code exchange): one transfer on the calling thread through the
// engine's HTTP client (CCHttpClient::sendBlocking), limited in total time,
// TLS peer and host verification on (CA file from DeployConfig). Blocks
// drawing and input while it runs. Main thread only.
#include <string>

namespace BlockingGet {

// The body of a 200 answer. False, with out emptied and one log line, when
// the transfer cannot start or fails, runs out of time, the body passes
// the engine's reply limit (2 MB, ended while it arrives), or the status
// is not 200.
bool fetch(const std::string& url, std::string& out);

// Total time limit of one transfer in milliseconds (10000 unless changed;
// tests shorten it). Values below 1 restore the default.
void setTimeLimitMs(long ms);

}  // namespace BlockingGet
