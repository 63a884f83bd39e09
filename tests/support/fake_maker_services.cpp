#include "support/fake_maker_services.h"

namespace testing_support {
namespace {

TestHttpReply Json(int status, std::string body) {
  TestHttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

}  // namespace

FakeMakerServices::FakeMakerServices(const TestCertificateAuthority& authority) {
  server_ = std::make_unique<HttpsTestServer>(
      authority, [this](const TestHttpRequest& request) { return Serve(request); });
}

FakeMakerServices::~FakeMakerServices() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    released_.notify_all();
  }
  server_.reset();
}

void FakeMakerServices::ReplyNext(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  scripted_[path].push_back(Json(status, std::move(body)));
}

void FakeMakerServices::HoldNext(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++holds_[path];
}

int FakeMakerServices::HeldCount() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void FakeMakerServices::ReleaseHeld() {
  std::lock_guard lock(mutex_);
  ++releases_;
  released_.notify_all();
}

std::vector<TestHttpRequest> FakeMakerServices::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int FakeMakerServices::Count(const std::string& path) const {
  int count = 0;
  for (const auto& request : Received()) count += request.path == path;
  return count;
}

TestHttpReply FakeMakerServices::Serve(const TestHttpRequest& request) {
  std::unique_lock lock(mutex_);
  received_.push_back(request);
  if (auto hold = holds_.find(request.path); hold != holds_.end() && hold->second > 0) {
    --hold->second;
    int release = releases_;
    ++held_;
    released_.wait(lock, [&] { return releases_ != release || stopping_; });
    --held_;
  }
  auto bearer = request.Header("Authorization");
  if (!bearer || bearer->size() <= 7 || !bearer->starts_with("Bearer "))
    return Json(401, R"({"error":"sign_in_required"})");
  if (auto scripted = scripted_.find(request.path);
      scripted != scripted_.end() && !scripted->second.empty()) {
    TestHttpReply reply = std::move(scripted->second.front());
    scripted->second.pop_front();
    return reply;
  }
  if (request.method != "POST") return Json(405, R"({"error":"method_not_allowed"})");
  if (request.path == kResendPath)
    return Json(200, R"({"state":"requested","retryAfterSeconds":60})");
  if (request.path == kDeletePath) return Json(200, R"({"accepted":true})");
  return Json(404, R"({"error":"not_found"})");
}

}  // namespace testing_support
