#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/https_test_server.h"
#include "support/test_certificate_authority.h"

namespace testing_support {

// The maker's own services on one HTTPS origin on 127.0.0.1: the e-mail verification resend and
// the account deletion. They ask only for a bearer ticket; by default a resend is "requested"
// and a deletion accepted. Tests script single replies, hold one back and read what arrived.
class FakeMakerServices {
 public:
  static constexpr char kResendPath[] = "/parentEmailVerificationV1/v1/email/verification/resend";
  static constexpr char kDeletePath[] = "/parentAccountDeletionV1/v1/account/delete";

  explicit FakeMakerServices(const TestCertificateAuthority& authority);
  ~FakeMakerServices();

  std::string BaseUrl() const { return server_->BaseUrl(); }
  void ReplyNext(const std::string& path, int status, std::string body);
  void HoldNext(const std::string& path);
  int HeldCount() const;
  void ReleaseHeld();
  std::vector<TestHttpRequest> Received() const;
  int Count(const std::string& path) const;
  // Answers a request as the server would; the fake-backend program routes to it.
  TestHttpReply Serve(const TestHttpRequest& request);

 private:

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::vector<TestHttpRequest> received_;
  std::map<std::string, std::deque<TestHttpReply>> scripted_;
  std::map<std::string, int> holds_;
  int held_ = 0;
  int releases_ = 0;
  bool stopping_ = false;
  std::unique_ptr<HttpsTestServer> server_;
};

}  // namespace testing_support
