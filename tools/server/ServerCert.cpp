/*
 * Keeps a local certificate authority on disk and issues a server certificate from it with
 * OpenSSL. ensureCertificates makes the tls folder, then loadOrMakeAuthority reuses the stored CA
 * key and certificate when they match and stay valid for more than 30 days, and otherwise makes
 * and writes a new P-256 key and a ten-year self-signed CA. Each call then makes a new P-256 key
 * and a one-year certificate signed by the CA, and writes that certificate followed by the CA's.
 * Key and Cert free their OpenSSL objects on every early return.
 */
#include "ServerCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "DataDir.h"

namespace localserver {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
typedef std::unique_ptr<EVP_PKEY, KeyFree> Key;
typedef std::unique_ptr<X509, CertFree> Cert;

// Seconds per day, used for the validity offsets and the 30-day renewal margin.
const long kDay = 24 * 3600;

bool writeKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    ::chmod(path.c_str(), 0600);
    int ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    // fclose runs in every case; success needs both the PEM write and the flush on close.
    return std::fclose(f) == 0 && ok == 1;
}

bool writeCerts(const std::string& path, X509* first, X509* second) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    int ok = PEM_write_X509(f, first);
    // The second certificate follows the first, giving a chain of server certificate then CA.
    if (second) ok = ok && PEM_write_X509(f, second);
    return std::fclose(f) == 0 && ok == 1;
}

Key readKey(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return nullptr;
    // No password callback is given, so an encrypted or malformed key reads as null and counts as
    // missing.
    Key key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return key;
}

Cert readCert(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return nullptr;
    Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return cert;
}

bool addExtension(X509* cert, X509* issuer, const char* name, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Setting issuer and subject lets "subjectKeyIdentifier hash" hash the certificate's public
    // key and "authorityKeyIdentifier keyid" copy the issuer's key id, so the public key must be
    // set before the extensions are added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &ctx, name, value);
    bool ok = ext && X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so the local extension is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key with the given subject name, signed by issuerKey
// (self-signed when issuer is null).
Cert makeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long days, bool ca) {
    Cert cert(X509_new());
    if (!cert) return nullptr;
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit of the 64 random bits keeps the serial a positive integer.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Version value 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert.get(), 2);
    // Starting a day back means a clock up to a day behind still accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kDay);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Local game server"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    // With no issuer, the certificate names itself as issuer and is signed with its own key.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    bool ok = ca ? addExtension(cert.get(), signer, "basicConstraints", "critical,CA:TRUE") &&
                       addExtension(cert.get(), signer, "keyUsage", "critical,keyCertSign,cRLSign") &&
                       addExtension(cert.get(), signer, "subjectKeyIdentifier", "hash")
                 : addExtension(cert.get(), signer, "basicConstraints", "critical,CA:FALSE") &&
                       addExtension(cert.get(), signer, "keyUsage", "critical,digitalSignature") &&
                       addExtension(cert.get(), signer, "extendedKeyUsage", "serverAuth") &&
                       addExtension(cert.get(), signer, "subjectAltName", "IP:127.0.0.1,DNS:localhost") &&
                       addExtension(cert.get(), signer, "authorityKeyIdentifier", "keyid");
    ok = ok && X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    // Any failed step answers null, and the caller reports it.
    return ok ? std::move(cert) : nullptr;
}

// The kept authority, or a new one when either file is missing or unreadable
// or the certificate expires within a month.
bool loadOrMakeAuthority(const CertPaths& paths, const std::string& keyPath, Key& key, Cert& cert,
                         std::string& error) {
    key = readKey(keyPath);
    cert = readCert(paths.caCert);
    // The stored key must belong to the stored certificate, or both are replaced.
    if (key && cert && X509_check_private_key(cert.get(), key.get()) == 1) {
        time_t soon = time(nullptr) + 30 * kDay;
        // X509_cmp_time answers 1 only when notAfter is later than now plus 30 days; a CA with 20
        // days left, or a comparison error, leads to a new authority.
        if (X509_cmp_time(X509_get0_notAfter(cert.get()), &soon) > 0) return true;
    }
    // A new authority means clients must trust the new ca.pem.
    key.reset(EVP_EC_gen("P-256"));
    cert = key ? makeCert(key.get(), "Local game server CA", nullptr, nullptr, 3650, true) : nullptr;
    if (!cert) {
        error = "could not make the certificate authority";
        return false;
    }
    // The key is written first; if the certificate write then fails, the mismatch makes the next
    // start make the authority again.
    if (!writeKey(keyPath, key.get()) || !writeCerts(paths.caCert, cert.get(), nullptr)) {
        error = "could not write the certificate authority to " + paths.caCert;
        return false;
    }
    return true;
}

}  // namespace

bool ensureCertificates(const std::string& dataDir, CertPaths& out, std::string& error) {
    const std::string folder = dataDir + "/tls";
    if (!makeFolders(folder)) {
        error = "cannot create the folder " + folder;
        return false;
    }
    CertPaths paths{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    Key caKey;
    Cert caCert;
    if (!loadOrMakeAuthority(paths, folder + "/ca.key", caKey, caCert, error)) return false;
    // The server key and certificate are replaced on every call, even when the stored ones would
    // still do.
    Key key(EVP_EC_gen("P-256"));
    Cert cert = key ? makeCert(key.get(), "127.0.0.1", caCert.get(), caKey.get(), 365, false) : nullptr;
    if (!cert) {
        error = "could not issue the server certificate";
        return false;
    }
    if (!writeKey(paths.serverKey, key.get()) || !writeCerts(paths.serverCert, cert.get(), caCert.get())) {
        error = "could not write the server certificate to " + paths.serverCert;
        return false;
    }
    // out is set only after both files have been written.
    out = paths;
    return true;
}

}  // namespace localserver
