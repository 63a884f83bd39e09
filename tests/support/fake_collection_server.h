#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "membership/collection/membership_app_collection.h"
#include "support/https_test_server.h"
#include "support/temp_folder.h"
#include "support/test_certificate_authority.h"

namespace testing_support {

// The maker's collection service on 127.0.0.1 over TLS: the document at /v1/collection.json
// (and .android.json) and icons at /v1/icons/<digest>.png. Any path can be told to answer
// badly instead.
class FakeCollectionServer {
 public:
  enum class Answer {
    Normal,
    Oversize,  // the right bytes with one more after them
    Slow,      // nothing until Release() or the server's end
    Moved,     // 301 to the document's own address
    Failing,   // 500
    Tampered,  // an icon whose bytes no longer match its digest
  };

  FakeCollectionServer();
  ~FakeCollectionServer();

  // Points the game's collection at this server over its test authority and says the network
  // is there.
  void Connect() const;

  void Publish(const MembershipAppCollection& collection);
  void PublishText(std::string text);
  // Serves the PNG under its digest and returns the digest.
  std::string AddIcon(std::string png);
  void SetAnswer(const std::string& path, Answer answer);
  void Release();

  static std::string DocumentPath() { return "/v1/collection.json"; }
  static std::string IconPath(const std::string& digest) { return "/v1/icons/" + digest + ".png"; }
  // The paths asked for so far, in order.
  std::vector<std::string> Requests() const;
  int RequestsFor(const std::string& path) const;

 private:
  TestHttpReply Serve(const TestHttpRequest& request);

  TempFolder folder_;
  TestCertificateAuthority authority_;
  std::filesystem::path caBundle_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
  // Last, so that it stops before what its handlers use goes.
  std::unique_ptr<HttpsTestServer> server_;
};

}  // namespace testing_support
