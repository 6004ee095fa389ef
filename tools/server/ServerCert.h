#pragma once
// The local server's TLS identity. On first start a certificate authority
// is made under the data folder ("tls/ca.pem" with its key "tls/ca.key")
// and kept; every start then issues a fresh server certificate for
// 127.0.0.1 and "localhost", signed by that authority. Clients trust the
// server by naming "tls/ca.pem" as their CA file, with verification on.
// Any thread; not reentrant for one folder.

#include <string>

namespace localserver {

struct CertPaths {
    std::string caCert;      // PEM, what clients trust
    std::string serverCert;  // PEM chain: server certificate, then the CA's
    std::string serverKey;   // PEM private key (mode 0600)
};

// Makes the authority when missing and issues the server certificate.
// False with a reason naming the file or step that failed.
bool ensureCertificates(const std::string& dataDir, CertPaths& out, std::string& error);

}  // namespace localserver
