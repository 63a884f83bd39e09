#include "support/fake_collection_server.h"

#include <chrono>

#include "engine/core/sha256.h"
#include "engine/net/http_client.h"
#include "engine/platform/app_info.h"
#include "membership/collection/membership_collection_policy.h"
#include "support/collection_samples.h"
#include "support/file_reading.h"

namespace testing_support {

FakeCollectionServer::FakeCollectionServer()
    : authority_("Horlune collection test authority"), caBundle_(folder_.path() / "test-ca.pem") {
  WriteFile(caBundle_, authority_.CertificatePem());
  server_ = std::make_unique<HttpsTestServer>(
      authority_, [this](const TestHttpRequest& request) { return Serve(request); });
}

FakeCollectionServer::~FakeCollectionServer() {
  Release();
  server_.reset();
}

void FakeCollectionServer::Connect() const {
  engine::HttpClient::ConfigureShared({caBundle_.string()});
  MembershipCollectionPolicy::SetServiceBaseForTesting(server_->BaseUrl());
  engine::AppInfo::SetInternetReachable(true);
}

void FakeCollectionServer::Publish(const MembershipAppCollection& collection) {
  PublishText(CollectionSamples::Json(collection));
}

void FakeCollectionServer::PublishText(std::string text) {
  std::lock_guard lock(mutex_);
  bodies_["/v1/collection.android.json"] = text;
  bodies_[DocumentPath()] = std::move(text);
}

std::string FakeCollectionServer::AddIcon(std::string png) {
  const std::string digest = engine::Sha256LowerHex(png);
  std::lock_guard lock(mutex_);
  bodies_[IconPath(digest)] = std::move(png);
  return digest;
}

void FakeCollectionServer::SetAnswer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = answer;
}

void FakeCollectionServer::Release() {
  std::lock_guard lock(mutex_);
  releasedFlag_ = true;
  released_.notify_all();
}

std::vector<std::string> FakeCollectionServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int FakeCollectionServer::RequestsFor(const std::string& path) const {
  int count = 0;
  for (const std::string& seen : Requests()) count += seen == path ? 1 : 0;
  return count;
}

TestHttpReply FakeCollectionServer::Serve(const TestHttpRequest& request) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request.path);
  const auto found = bodies_.find(request.path);
  if (found == bodies_.end())
    return {.status = 404, .body = "", .contentType = "text/plain", .headers = {}};
  std::string body = found->second;
  const std::string type = request.path.ends_with(".png") ? "image/png" : "application/json";
  const auto answer = answers_.find(request.path);
  switch (answer == answers_.end() ? Answer::Normal : answer->second) {
    case Answer::Normal:
      break;
    case Answer::Oversize:
      body += ' ';
      break;
    case Answer::Slow:
      released_.wait_for(lock, std::chrono::seconds(30), [this] { return releasedFlag_; });
      break;
    case Answer::Moved:
      return {.status = 301,
              .body = body,
              .contentType = type,
              // Relative, so the server thread never reads server_, which a closing fixture
              // has already let go of while the last connection ends.
              .headers = {{"Location", DocumentPath()}}};
    case Answer::Failing:
      return {.status = 500, .body = body, .contentType = type, .headers = {}};
    case Answer::Tampered:
      body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5A);
      break;
  }
  return {.status = 200, .body = std::move(body), .contentType = type, .headers = {}};
}

}  // namespace testing_support
