#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "engine/net/http_request.h"
#include "engine/net/http_transfer.h"

namespace engine {

// The curl side of one HttpClient: the multi handle with its connection cache and the easy
// handles in flight. Only the client and its transfers see it.
class HttpClientCore : public std::enable_shared_from_this<HttpClientCore> {
 public:
  explicit HttpClientCore(std::string caBundlePath);
  ~HttpClientCore();
  HttpClientCore(const HttpClientCore&) = delete;
  HttpClientCore& operator=(const HttpClientCore&) = delete;

  std::shared_ptr<HttpTransfer> Start(HttpRequest request);
  void Poll();
  void Abort(std::uint64_t id);
  std::size_t InFlight() const { return active_.size(); }
  void WaitForActivity(int maxMilliseconds);

 private:
  struct Active {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpTransferState> state;
    std::size_t limit = 0;
    double deadline = 0.0;
  };

  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* active);
  void Configure(Active& active, const HttpRequest& request);
  void CollectFinished();
  void ExpireOverdue();
  void Finish(std::uint64_t id, CURLcode result);
  void End(std::uint64_t id, bool connectionError);
  void WatchFromLoop();

  std::string caBundlePath_;
  CURLM* multi_ = nullptr;
  std::map<std::uint64_t, Active> active_;
  std::uint64_t nextId_ = 1;
  bool watched_ = false;
  std::uint64_t watchedGeneration_ = 0;
};

}  // namespace engine
