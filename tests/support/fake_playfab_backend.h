#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_playfab_accounts.h"
#include "support/fake_playfab_objects.h"
#include "support/https_test_server.h"
#include "support/test_certificate_authority.h"

namespace testing_support {

// A stand-in for the PlayFab backend service over HTTPS on 127.0.0.1, answering in the
// service's shapes: accounts with e-mail logins, session tickets, entity tokens, contact
// addresses and versioned objects. Tests script single calls (a refusal, a raw reply, a reply
// held back) and read every request that arrived. Safe to use from the test while the server's
// threads answer.
class FakePlayFabBackend {
 public:
  FakePlayFabBackend(const TestCertificateAuthority& authority, std::string titleId);
  ~FakePlayFabBackend();

  std::string BaseUrl() const { return server_->BaseUrl(); }

  // Returns the player id of a new account with this e-mail login.
  std::string AddAccount(const std::string& email, const std::string& password);
  std::string AddAppleOnlyAccount(const std::string& appleSubject);
  // A ticket for the account, as a sign-in elsewhere would have given.
  std::string IssueTicket(const std::string& playFabId);
  void SetContact(const std::string& playFabId, FakePlayFabAccounts::Contact contact);
  void ExpireSessions(const std::string& playFabId);
  std::optional<std::string> Object(const std::string& playFabId, const std::string& name) const;
  int ProfileVersion(const std::string& playFabId) const;
  void SetObjectLimit(std::size_t bytes);
  std::vector<FakePlayFabAccounts::RecoveryMail> RecoveryMails() const;

  // The next call of path, by its path without the query, gets this instead of its answer.
  void ReplyNext(const std::string& path, TestHttpReply reply);
  void RefuseNext(const std::string& path, int status, const std::string& errorName);
  // The next call of path waits, before it is answered, until ReleaseHeld.
  void HoldNext(const std::string& path);
  int HeldCount() const;
  void ReleaseHeld();

  std::vector<TestHttpRequest> Received() const;

  // For the fake-backend program: requests under `pathPrefix` go to `handler` (outside the
  // backend's lock), so one address serves the maker's services too.
  void AlsoServe(std::string pathPrefix, std::function<TestHttpReply(const TestHttpRequest&)> handler);
  // Loads the accounts and objects from `file` when it exists and writes them back after every
  // request.
  void KeepStateIn(std::filesystem::path file);
  // Told of every verification mail: the address and the path of its link ("GET" it on this
  // server to mark the address verified).
  void OnVerificationMail(std::function<void(const std::string& address, const std::string& path)> told);
  // A new verification mail for the player of this session ticket, as a resend asks for.
  void SendVerificationForTicket(const std::string& ticket);
  static constexpr char kVerifyPath[] = "/verify-email/";
  int ReplyCountSent() const { return server_->RepliesSent(); }

 private:
  TestHttpReply Serve(const TestHttpRequest& request);
  TestHttpReply Answer(const TestHttpRequest& request);
  void WaitIfHeld(std::unique_lock<std::mutex>& lock, const std::string& path);
  void MailVerification(const std::string& playFabId);
  void SaveState() const;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  FakePlayFabAccounts accounts_;
  FakePlayFabObjects objects_;
  std::vector<TestHttpRequest> received_;
  std::map<std::string, std::deque<TestHttpReply>> scripted_;
  std::map<std::string, int> holds_;
  int held_ = 0;
  int releases_ = 0;
  bool stopping_ = false;
  std::string alsoPrefix_;
  std::function<TestHttpReply(const TestHttpRequest&)> alsoServe_;
  std::optional<std::filesystem::path> stateFile_;
  std::function<void(const std::string&, const std::string&)> verificationTold_;
  // Last, so that the server stops before the state its threads use goes.
  std::unique_ptr<HttpsTestServer> server_;
};

}  // namespace testing_support
