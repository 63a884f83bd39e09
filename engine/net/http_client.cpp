#include "engine/net/http_client.h"

#include "engine/core/process_state.h"
#include "engine/net/http_client_core.h"

namespace engine {
namespace {

// Never destroyed at exit, where TLS may already be shut down; a reset ends it in time.
std::unique_ptr<HttpClient>& SharedClient() {
  static auto* client = new std::unique_ptr<HttpClient>;
  return *client;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { SharedClient().reset(); }), true);

}  // namespace

HttpClient::HttpClient(Settings settings)
    : core_(std::make_shared<HttpClientCore>(std::move(settings.caBundlePath))) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request) {
  return core_->Start(std::move(request));
}

void HttpClient::Poll() {
  core_->Poll();
}

std::size_t HttpClient::InFlight() const {
  return core_->InFlight();
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
  core_->WaitForActivity(maxMilliseconds);
}

HttpClient& HttpClient::Shared() {
  static_cast<void>(kResetRegistered);
  auto& client = SharedClient();
  if (!client) client = std::make_unique<HttpClient>();
  return *client;
}

void HttpClient::ConfigureShared(Settings settings) {
  static_cast<void>(kResetRegistered);
  SharedClient() = std::make_unique<HttpClient>(std::move(settings));
}

}  // namespace engine
