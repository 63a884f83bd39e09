#include "support/https_test_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace testing_support {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

TestHttpRequest Seen(const httplib::Request& request) {
  TestHttpRequest seen;
  seen.method = request.method;
  seen.path = request.path;
  auto query = request.target.find('?');
  if (query != std::string::npos) seen.query = request.target.substr(query + 1);
  for (const auto& [name, value] : request.headers) seen.headers.push_back({name, value});
  seen.body = request.body;
  return seen;
}

}  // namespace

std::optional<std::string> TestHttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return std::nullopt;
}

HttpsTestServer::HttpsTestServer(const TestCertificateAuthority& authority, Handler handler)
    : credentials_(authority.IssueServerCertificate()), handler_(std::move(handler)) {
  server_ =
      std::make_unique<httplib::SSLServer>(credentials_.certificate.get(), credentials_.key.get());
  if (!server_->is_valid()) throw std::runtime_error("the test server has no TLS context");
  // Idle connections end soon, so that stopping the server never waits long for them.
  server_->set_keep_alive_timeout(1);
  // Without it a reply's head and body wait for the client's delayed ACK in between.
  server_->set_tcp_nodelay(true);
  auto serve = [this](const httplib::Request& request, httplib::Response& response) {
    TestHttpReply reply = handler_(Seen(request));
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  };
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  server_->set_logger(
      [this](const httplib::Request&, const httplib::Response&) { ++repliesSent_; });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server found no port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the accept loop runs would be missed, so wait for it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsTestServer::~HttpsTestServer() {
  server_->stop();
  thread_.join();
}

std::string HttpsTestServer::BaseUrl() const {
  return "https://127.0.0.1:" + std::to_string(port_);
}

}  // namespace testing_support
