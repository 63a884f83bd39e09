#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_certificate_authority.h"

namespace httplib {
class SSLServer;
}

namespace testing_support {

// One request as a test server saw it.
struct TestHttpRequest {
  std::string method;
  std::string path;  // without the query
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // By name, ignoring letter case.
  std::optional<std::string> Header(std::string_view name) const;
};

struct TestHttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTPS server on 127.0.0.1 and a free port, with a certificate from the given authority.
// Handlers run on the server's own threads.
class HttpsTestServer {
 public:
  using Handler = std::function<TestHttpReply(const TestHttpRequest&)>;

  HttpsTestServer(const TestCertificateAuthority& authority, Handler handler);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  std::string BaseUrl() const;
  // Replies written to their connection so far.
  int RepliesSent() const { return repliesSent_; }

 private:
  ServerCredentials credentials_;
  std::unique_ptr<httplib::SSLServer> server_;
  Handler handler_;
  int port_ = 0;
  std::atomic<int> repliesSent_{0};
  std::thread thread_;
};

}  // namespace testing_support
