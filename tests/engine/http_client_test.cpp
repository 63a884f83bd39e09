#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/http_client.h"
#include "support/file_reading.h"
#include "support/https_test_server.h"
#include "support/temp_folder.h"
#include "support/test_certificate_authority.h"
#include "support/test_runtime.h"

namespace {

using testing_support::TestHttpReply;
using testing_support::TestHttpRequest;

// A client that trusts one test authority, and a server that the same authority vouches for.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    testing_support::WriteFile(bundle_, authority_.CertificatePem());
    client_ = std::make_unique<engine::HttpClient>(engine::HttpClient::Settings{bundle_.string()});
  }
  ~HttpClientTest() override {
    client_.reset();
    release_.set_value();
  }

  std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }

  // Polls the client by hand until the transfer is done or five real seconds passed.
  void Drive(const engine::HttpTransfer& transfer) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!transfer.IsDone() && std::chrono::steady_clock::now() < end) {
      client_->WaitForActivity(5);
      client_->Poll();
    }
  }

  TestHttpReply Answer(const TestHttpRequest& request) {
    last_ = request;
    ++served_;
    TestHttpReply reply;
    if (request.path == "/held") released_.wait();
    if (request.path == "/moved") {
      reply.status = 302;
      reply.headers.push_back({"Location", "/elsewhere"});
    }
    if (request.path == "/big") reply.body = std::string(std::stoul(request.query), 'x');
    if (request.path == "/echo") reply.body = request.body;
    return reply;
  }

  testing_support::TempFolder folder_;
  std::filesystem::path bundle_ = folder_.path() / "ca.pem";
  testing_support::TestCertificateAuthority authority_{"Engine test authority"};
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::atomic<int> served_{0};
  TestHttpRequest last_;
  testing_support::HttpsTestServer server_{
      authority_, [this](const TestHttpRequest& request) { return Answer(request); }};
  testing_support::TestRuntime test_;
  std::unique_ptr<engine::HttpClient> client_;
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAsGivenAndReadsTheReply) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = Url("/echo");
  request.headers = {{"Accept", "application/json"}};
  request.body = "{\"a\":1}";
  auto transfer = client_->Send(request);
  Drive(*transfer);
  ASSERT_TRUE(transfer->IsDone());
  EXPECT_FALSE(transfer->Response().connectionError);
  EXPECT_EQ(transfer->Response().status, 200);
  EXPECT_EQ(transfer->Response().body, "{\"a\":1}");
  EXPECT_EQ(last_.method, "POST");
  EXPECT_EQ(last_.Header("Accept"), "application/json");
  EXPECT_EQ(client_->InFlight(), 0u);
}

// A plain listener on 127.0.0.1 that keeps the head of the one request it gets: the TLS test
// server drops empty headers while parsing, so it cannot show that one was sent.
class RawListener {
 public:
  RawListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 1);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawListener() {
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
  }
  int port() const { return port_; }
  std::string TakeHead() {
    thread_.join();
    return head_;
  }

 private:
  void Serve() {
    int connection = ::accept(socket_, nullptr, nullptr);
    char buffer[4096];
    while (head_.find("\r\n\r\n") == std::string::npos) {
      auto got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head_.append(buffer, static_cast<std::size_t>(got));
    }
    const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    ::send(connection, reply, sizeof reply - 1, 0);
    ::close(connection);
  }

  int socket_;
  int port_ = 0;
  std::string head_;
  std::thread thread_;
};

TEST_F(HttpClientTest, AHeaderWithAnEmptyValueIsStillSent) {
  RawListener listener;
  engine::HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/";
  request.headers = {{"X-Authorization", ""}, {"Authorization", "Bearer "}};
  auto transfer = client_->Send(request);
  Drive(*transfer);
  EXPECT_EQ(transfer->Response().status, 204);
  std::string head = listener.TakeHead();
  EXPECT_NE(head.find("\r\nX-Authorization:\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nAuthorization: Bearer \r\n"), std::string::npos) << head;
}

TEST_F(HttpClientTest, TheMainLoopPollsTheClientOnceAFrameWhileRequestsAreInFlight) {
  engine::HttpRequest request;
  request.url = Url("/echo");
  auto transfer = client_->Send(request);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!transfer->IsDone() && std::chrono::steady_clock::now() < end) {
    client_->WaitForActivity(5);
    test_.Step(1, 0.0f);
  }
  EXPECT_TRUE(transfer->IsDone());
  EXPECT_EQ(transfer->Response().status, 200);
}

TEST_F(HttpClientTest, AReplyPastTheSizeCapEndsTheTransferThere) {
  for (std::size_t size : {1000u, 1001u, 300000u}) {
    engine::HttpRequest request;
    request.url = Url("/big?" + std::to_string(size));
    request.maxResponseBytes = 1000;
    auto transfer = client_->Send(request);
    Drive(*transfer);
    ASSERT_TRUE(transfer->IsDone()) << size;
    EXPECT_EQ(transfer->Response().overLimit, size > 1000) << size;
    EXPECT_FALSE(transfer->Response().connectionError) << size;
    EXPECT_LE(transfer->Response().body.size(), 1000u) << size;
  }
}

TEST_F(HttpClientTest, ARedirectIsReportedAndNeverFollowed) {
  engine::HttpRequest request;
  request.url = Url("/moved");
  auto transfer = client_->Send(request);
  Drive(*transfer);
  EXPECT_EQ(transfer->Response().status, 302);
  EXPECT_EQ(served_, 1);
  EXPECT_EQ(last_.path, "/moved");
}

TEST_F(HttpClientTest, ARequestRunsOutOfTimeOnTheEngineClock) {
  engine::HttpRequest request;
  request.url = Url("/held");
  request.timeoutSeconds = 2;
  auto transfer = client_->Send(request);
  while (served_ == 0) {
    client_->WaitForActivity(5);
    client_->Poll();
  }
  test_.clock().Advance(1.9);
  client_->Poll();
  EXPECT_FALSE(transfer->IsDone());
  test_.clock().Advance(0.1);
  client_->Poll();
  ASSERT_TRUE(transfer->IsDone());
  EXPECT_TRUE(transfer->Response().connectionError);
  EXPECT_EQ(client_->InFlight(), 0u);
}

TEST_F(HttpClientTest, AnAbortEndsARequestAtOnce) {
  engine::HttpRequest request;
  request.url = Url("/held");
  auto transfer = client_->Send(request);
  client_->Poll();
  transfer->Abort();
  EXPECT_TRUE(transfer->IsDone());
  EXPECT_TRUE(transfer->Response().connectionError);
  EXPECT_EQ(client_->InFlight(), 0u);
}

TEST_F(HttpClientTest, AServerVouchedForByAnotherAuthorityIsRefused) {
  testing_support::TestCertificateAuthority stranger("Stranger authority");
  std::atomic<int> strangerServed{0};
  testing_support::HttpsTestServer impostor(stranger, [&](const TestHttpRequest&) {
    ++strangerServed;
    return TestHttpReply{};
  });
  engine::HttpRequest request;
  request.url = impostor.BaseUrl() + "/echo";
  auto transfer = client_->Send(request);
  Drive(*transfer);
  ASSERT_TRUE(transfer->IsDone());
  EXPECT_TRUE(transfer->Response().connectionError);
  EXPECT_EQ(transfer->Response().status, 0);
  EXPECT_EQ(strangerServed, 0);
}

}  // namespace
