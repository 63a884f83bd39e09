#include "engine/net/http_client_core.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/async/async_loop.h"

namespace engine {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("libcurl could not start");
  });
}

void SetMethodAndBody(CURL* easy, const HttpRequest& request) {
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
  } else if (request.method == "GET" && !request.body) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body || request.method == "POST") {
    const std::string& body = request.body ? *request.body : std::string();
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  }
}

}  // namespace

HttpClientCore::HttpClientCore(std::string caBundlePath) : caBundlePath_(std::move(caBundlePath)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl could not make a multi handle");
}

HttpClientCore::~HttpClientCore() {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, active] : active_) ids.push_back(id);
  for (auto id : ids) End(id, true);
  curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpTransfer> HttpClientCore::Start(HttpRequest request) {
  std::uint64_t id = nextId_++;
  Active& active = active_[id];
  active.state = std::make_shared<HttpTransferState>();
  active.limit = request.maxResponseBytes;
  active.deadline = AsyncLoop::Now() + request.timeoutSeconds;
  active.easy = curl_easy_init();
  if (!active.easy) {
    active_.erase(id);
    throw std::runtime_error("libcurl could not make a request");
  }
  Configure(active, request);
  curl_easy_setopt(active.easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
  curl_multi_add_handle(multi_, active.easy);
  auto transfer = std::make_shared<HttpTransfer>(weak_from_this(), id, active.state);
  WatchFromLoop();
  return transfer;
}

void HttpClientCore::Configure(Active& active, const HttpRequest& request) {
  CURL* easy = active.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Never switched off: a peer that cannot prove who it is gets no request.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caBundlePath_.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, caBundlePath_.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
  SetMethodAndBody(easy, request);
  // "Name;" is how curl sends a header with an empty value; "Name:" would drop it.
  for (const auto& [name, value] : request.headers) {
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    active.headers = curl_slist_append(active.headers, line.c_str());
  }
  // curl would otherwise hold larger bodies back for a "100 Continue" that may never come.
  active.headers = curl_slist_append(active.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active.headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientCore::Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
}

std::size_t HttpClientCore::Receive(char* data, std::size_t size, std::size_t count, void* target) {
  auto& active = *static_cast<Active*>(target);
  std::size_t bytes = size * count;
  std::string& body = active.state->response.body;
  if (bytes > active.limit - body.size()) {
    active.state->response.overLimit = true;
    return 0;  // curl ends the transfer with a write error
  }
  body.append(data, bytes);
  return bytes;
}

void HttpClientCore::Poll() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  CollectFinished();
  ExpireOverdue();
}

void HttpClientCore::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* id = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &id);
    Finish(reinterpret_cast<std::uint64_t>(id), message->data.result);
  }
}

void HttpClientCore::ExpireOverdue() {
  double now = AsyncLoop::Now();
  std::vector<std::uint64_t> overdue;
  for (const auto& [id, active] : active_)
    if (now >= active.deadline) overdue.push_back(id);
  for (auto id : overdue) End(id, true);
}

void HttpClientCore::Finish(std::uint64_t id, CURLcode result) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  long status = 0;
  curl_easy_getinfo(it->second.easy, CURLINFO_RESPONSE_CODE, &status);
  it->second.state->response.status = status;
  bool overLimit = it->second.state->response.overLimit;
  End(id, result != CURLE_OK && !overLimit);
}

void HttpClientCore::Abort(std::uint64_t id) {
  if (active_.count(id)) End(id, true);
}

void HttpClientCore::End(std::uint64_t id, bool connectionError) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  // The handle goes before its record, since curl writes into the record until then.
  curl_multi_remove_handle(multi_, it->second.easy);
  curl_easy_cleanup(it->second.easy);
  curl_slist_free_all(it->second.headers);
  auto state = std::move(it->second.state);
  active_.erase(it);
  state->response.connectionError = connectionError;
  state->done = true;
}

void HttpClientCore::WaitForActivity(int maxMilliseconds) {
  if (active_.empty()) return;
  curl_multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
}

void HttpClientCore::WatchFromLoop() {
  // A reset of the loop drops its polls, so a poll from before one no longer counts.
  if (watched_ && watchedGeneration_ == AsyncLoop::Generation()) return;
  watched_ = true;
  watchedGeneration_ = AsyncLoop::Generation();
  std::weak_ptr<HttpClientCore> client = weak_from_this();
  AsyncLoop::PollEachFrame([client] {
    auto core = client.lock();
    if (!core) return false;
    core->Poll();
    core->watched_ = !core->active_.empty();
    return core->watched_;
  });
}

}  // namespace engine
