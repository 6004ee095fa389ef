/*
 * Builds a self-signed RSA certificate with OpenSSL and writes the certificate and the key as
 * separate PEM files. writePem writes whichever of the two it is given.
 */
#include "tls_cert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace testsupport {

namespace {

bool writePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // With a certificate it writes that; otherwise it writes the key unencrypted, with no cipher
    // and no passphrase.
    int ok = cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    // fclose is checked too, since buffered output can fail to flush there.
    return std::fclose(f) == 0 && ok == 1;
}

}  // namespace

bool writeSelfSignedPair(const std::string& certPath, const std::string& keyPath, const CertShape& shape) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // Version value 2 means X.509 v3, which the extensions below need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), shape.validFromSeconds);
        X509_gmtime_adj(X509_getm_notAfter(cert), shape.validToSeconds);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(shape.host.c_str()),
                                   -1, -1, 0);
        // Issuer equals subject, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        const bool isAddress = shape.host.find_first_not_of("0123456789.") == std::string::npos;
        const std::string altName = (isAddress ? "IP:" : "DNS:") + shape.host;
        const char* exts[][2] = {{"basicConstraints", "critical,CA:TRUE"}, {"subjectAltName", altName.c_str()}};
        for (auto& e : exts) {
            X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &ctx, e[0], e[1]);
            ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
            // The certificate keeps its own copy of each extension, so each one is freed here.
            X509_EXTENSION_free(ext);
        }
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
        ok = ok && writePem(certPath, cert, nullptr) && writePem(keyPath, nullptr, key);
    }
    // These frees run on every path, including failure, and both accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace testsupport
