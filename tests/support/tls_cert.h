// A self-signed TLS certificate for loopback servers in tests.
#pragma once

#include <string>

namespace testsupport {

// What a test certificate says of itself.
struct CertShape {
    std::string host = "127.0.0.1";   // CN, and the subjectAltName (an IP or a DNS name)
    long validFromSeconds = -3600;    // relative to now
    long validToSeconds = 3600;
};

// Writes a fresh RSA key and a certificate of that shape that is its own
// authority, as PEM files. The default shape: for 127.0.0.1, valid from an
// hour ago to an hour ahead. False when a step or a write fails.
bool writeSelfSignedPair(const std::string& certPath, const std::string& keyPath, const CertShape& shape = {});

}  // namespace testsupport
