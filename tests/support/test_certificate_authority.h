#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace testing_support {

struct X509Deleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using CertificatePtr = std::unique_ptr<X509, X509Deleter>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;

// A certificate and its key for a test server on 127.0.0.1.
struct ServerCredentials {
  CertificatePtr certificate;
  KeyPtr key;
};

// A throwaway certificate authority made when a test starts (P-256 keys, valid for a day), so
// that tests run TLS with verification on against servers it vouches for.
class TestCertificateAuthority {
 public:
  explicit TestCertificateAuthority(const std::string& name);

  ServerCredentials IssueServerCertificate() const;
  // The authority's certificate in PEM, as a CA bundle for the client.
  std::string CertificatePem() const;

 private:
  KeyPtr key_;
  CertificatePtr certificate_;
};

}  // namespace testing_support
