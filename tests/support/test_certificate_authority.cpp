#include "support/test_certificate_authority.h"

#include <atomic>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace testing_support {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "no key");
  return key;
}

CertificatePtr NewCertificate(EVP_PKEY* key, const std::string& commonName) {
  static std::atomic<long> serial{1};
  CertificatePtr certificate(X509_new());
  Check(certificate != nullptr, "no certificate");
  X509* x = certificate.get();
  Check(X509_set_version(x, 2) == 1, "version");
  Check(ASN1_INTEGER_set(X509_get_serialNumber(x), serial++) == 1, "serial");
  // Validity is read against the real clock by TLS, so it spans well around now.
  Check(X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr, "not before");
  Check(X509_gmtime_adj(X509_getm_notAfter(x), 86400) != nullptr, "not after");
  Check(X509_set_pubkey(x, key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(x);
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                   -1, 0) == 1,
        "name");
  return certificate;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr, "extension");
  Check(X509_add_ext(certificate, extension, -1) == 1, "add extension");
  X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority(const std::string& name) : key_(NewKey()) {
  certificate_ = NewCertificate(key_.get(), name);
  X509* x = certificate_.get();
  Check(X509_set_issuer_name(x, X509_get_subject_name(x)) == 1, "issuer");
  AddExtension(x, x, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(x, x, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(x, x, NID_subject_key_identifier, "hash");
  Check(X509_sign(x, key_.get(), EVP_sha256()) > 0, "sign");
}

ServerCredentials TestCertificateAuthority::IssueServerCertificate() const {
  ServerCredentials server{nullptr, NewKey()};
  server.certificate = NewCertificate(server.key.get(), "127.0.0.1");
  X509* x = server.certificate.get();
  Check(X509_set_issuer_name(x, X509_get_subject_name(certificate_.get())) == 1, "issuer");
  AddExtension(x, certificate_.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(x, certificate_.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(x, certificate_.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(x, certificate_.get(), NID_subject_alt_name, "IP:127.0.0.1");
  AddExtension(x, certificate_.get(), NID_authority_key_identifier, "keyid:always");
  Check(X509_sign(x, key_.get(), EVP_sha256()) > 0, "sign");
  return server;
}

std::string TestCertificateAuthority::CertificatePem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
  Check(out && PEM_write_bio_X509(out.get(), certificate_.get()) == 1, "PEM");
  char* data = nullptr;
  long size = BIO_get_mem_data(out.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace testing_support
