// A self-signed TLS certificate for loopback servers in tests.
#pragma once

#include <string>

namespace testsupport {

// Writes a fresh RSA key and a certificate for 127.0.0.1 (CN and IP
// subjectAltName) that is its own authority, valid from an hour ago to an
// hour ahead, as PEM files. False when a step or a write fails.
bool writeSelfSignedPair(const std::string& certPath, const std::string& keyPath);

}  // namespace testsupport
