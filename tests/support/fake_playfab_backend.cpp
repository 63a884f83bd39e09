#include "support/fake_playfab_backend.h"

#include <fstream>

#include "support/fake_playfab_replies.h"

namespace testing_support {

FakePlayFabBackend::FakePlayFabBackend(const TestCertificateAuthority& authority,
                                       std::string titleId)
    : accounts_(std::move(titleId)) {
  server_ = std::make_unique<HttpsTestServer>(
      authority, [this](const TestHttpRequest& request) { return Serve(request); });
}

FakePlayFabBackend::~FakePlayFabBackend() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    released_.notify_all();
  }
  server_.reset();
}

std::string FakePlayFabBackend::AddAccount(const std::string& email, const std::string& password) {
  std::lock_guard lock(mutex_);
  return accounts_.Add(email, password);
}

std::string FakePlayFabBackend::AddAppleOnlyAccount(const std::string& appleSubject) {
  std::lock_guard lock(mutex_);
  return accounts_.AddAppleOnly(appleSubject);
}

std::string FakePlayFabBackend::IssueTicket(const std::string& playFabId) {
  std::lock_guard lock(mutex_);
  return accounts_.IssueTicket(playFabId);
}

void FakePlayFabBackend::SetContact(const std::string& playFabId,
                                    FakePlayFabAccounts::Contact contact) {
  std::lock_guard lock(mutex_);
  accounts_.SetContact(playFabId, std::move(contact));
}

void FakePlayFabBackend::ExpireSessions(const std::string& playFabId) {
  std::lock_guard lock(mutex_);
  accounts_.ExpireSessions(playFabId);
}

std::optional<std::string> FakePlayFabBackend::Object(const std::string& playFabId,
                                                      const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto* account = accounts_.Find(playFabId);
  return account ? objects_.Object(account->entityId, name) : std::nullopt;
}

int FakePlayFabBackend::ProfileVersion(const std::string& playFabId) const {
  std::lock_guard lock(mutex_);
  const auto* account = accounts_.Find(playFabId);
  return account ? objects_.Version(account->entityId) : 0;
}

void FakePlayFabBackend::SetObjectLimit(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  objects_.SetObjectLimit(bytes);
}

std::vector<FakePlayFabAccounts::RecoveryMail> FakePlayFabBackend::RecoveryMails() const {
  std::lock_guard lock(mutex_);
  return accounts_.recoveryMails();
}

void FakePlayFabBackend::ReplyNext(const std::string& path, TestHttpReply reply) {
  std::lock_guard lock(mutex_);
  scripted_[path].push_back(std::move(reply));
}

void FakePlayFabBackend::RefuseNext(const std::string& path, int status,
                                    const std::string& errorName) {
  ReplyNext(path, PlayFabReplies::Refused(status, errorName));
}

void FakePlayFabBackend::HoldNext(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++holds_[path];
}

int FakePlayFabBackend::HeldCount() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void FakePlayFabBackend::ReleaseHeld() {
  std::lock_guard lock(mutex_);
  ++releases_;
  released_.notify_all();
}

std::vector<TestHttpRequest> FakePlayFabBackend::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void FakePlayFabBackend::WaitIfHeld(std::unique_lock<std::mutex>& lock, const std::string& path) {
  auto hold = holds_.find(path);
  if (hold == holds_.end() || hold->second == 0) return;
  --hold->second;
  int release = releases_;
  ++held_;
  released_.wait(lock, [&] { return releases_ != release || stopping_; });
  --held_;
}

void FakePlayFabBackend::AlsoServe(std::string pathPrefix,
                                   std::function<TestHttpReply(const TestHttpRequest&)> handler) {
  std::lock_guard lock(mutex_);
  alsoPrefix_ = std::move(pathPrefix);
  alsoServe_ = std::move(handler);
}

void FakePlayFabBackend::KeepStateIn(std::filesystem::path file) {
  std::lock_guard lock(mutex_);
  if (std::ifstream in(file); in) {
    nlohmann::json state = nlohmann::json::parse(in);
    accounts_.FromJson(state.at("accounts"));
    objects_.FromJson(state.at("objects"));
  }
  stateFile_ = std::move(file);
}

void FakePlayFabBackend::OnVerificationMail(
    std::function<void(const std::string&, const std::string&)> told) {
  std::lock_guard lock(mutex_);
  verificationTold_ = std::move(told);
}

void FakePlayFabBackend::SendVerificationForTicket(const std::string& ticket) {
  std::lock_guard lock(mutex_);
  if (auto player = accounts_.PlayerOfTicket(ticket)) MailVerification(*player);
  SaveState();
}

void FakePlayFabBackend::MailVerification(const std::string& playFabId) {
  std::optional<std::string> token = accounts_.SendVerification(playFabId);
  if (token && verificationTold_)
    verificationTold_(accounts_.Find(playFabId)->contact->address, kVerifyPath + *token);
}

// Written whole and renamed over the old file, so a stop in the middle loses nothing.
void FakePlayFabBackend::SaveState() const {
  if (!stateFile_) return;
  const std::filesystem::path next = stateFile_->string() + ".next";
  {
    std::ofstream out(next, std::ios::trunc);
    out << nlohmann::json{{"accounts", accounts_.ToJson()}, {"objects", objects_.ToJson()}}.dump(1);
  }
  std::filesystem::rename(next, *stateFile_);
}

TestHttpReply FakePlayFabBackend::Serve(const TestHttpRequest& request) {
  std::function<TestHttpReply(const TestHttpRequest&)> also;
  {
    std::lock_guard lock(mutex_);
    if (alsoServe_ && request.path.starts_with(alsoPrefix_)) also = alsoServe_;
  }
  if (also) return also(request);
  std::unique_lock lock(mutex_);
  received_.push_back(request);
  if (request.method == "GET" && request.path.starts_with(kVerifyPath)) {
    const bool confirmed = accounts_.ConfirmVerification(request.path.substr(sizeof kVerifyPath - 1));
    SaveState();
    return {confirmed ? 200 : 404, confirmed ? "Email verified.\n" : "Unknown or used link.\n",
            "text/plain", {}};
  }
  WaitIfHeld(lock, request.path);
  auto scripted = scripted_.find(request.path);
  if (scripted != scripted_.end() && !scripted->second.empty()) {
    TestHttpReply reply = std::move(scripted->second.front());
    scripted->second.pop_front();
    return reply;
  }
  TestHttpReply reply = Answer(request);
  if (request.path == "/Client/AddOrUpdateContactEmail" && reply.status == 200) {
    if (auto player = accounts_.PlayerOfTicket(request.Header("X-Authorization").value_or("")))
      MailVerification(*player);
  }
  SaveState();
  return reply;
}

TestHttpReply FakePlayFabBackend::Answer(const TestHttpRequest& request) {
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (request.method != "POST" || !body.is_object())
    return PlayFabReplies::Refused("InvalidParams");
  const std::string& path = request.path;
  if (path == "/Client/LoginWithEmailAddress") return accounts_.Login(body);
  if (path == "/Client/RegisterPlayFabUser") return accounts_.Register(body);
  if (path == "/Client/SendAccountRecoveryEmail") return accounts_.SendAccountRecoveryEmail(body);
  if (path.starts_with("/Client/") || path == "/Authentication/GetEntityToken")
    return accounts_.ForTicket(path, request.Header("X-Authorization"), body);
  if (path == "/Object/GetObjects" || path == "/Object/SetObjects") {
    auto token = request.Header("X-EntityToken");
    if (!token) return PlayFabReplies::Refused("NotAuthenticated");
    auto entity = accounts_.EntityOfToken(token);
    if (!entity) return PlayFabReplies::Refused("EntityTokenExpired");
    return path == "/Object/GetObjects" ? objects_.Get(*entity, body) : objects_.Set(*entity, body);
  }
  return PlayFabReplies::Refused(404, "NotFound");
}

}  // namespace testing_support
