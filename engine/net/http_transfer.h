#pragma once

#include <cstdint>
#include <memory>

#include "engine/net/http_response.h"

namespace engine {

class HttpClientCore;

// The progress of one request. Dropping it aborts a request still in flight.
struct HttpTransferState {
  bool done = false;
  HttpResponse response;
};

class HttpTransfer {
 public:
  HttpTransfer(std::weak_ptr<HttpClientCore> client, std::uint64_t id,
               std::shared_ptr<HttpTransferState> state)
      : client_(std::move(client)), id_(id), state_(std::move(state)) {}
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer() { Abort(); }

  // Done once the reply is complete, the connection failed, the time ran out or it was aborted.
  bool IsDone() const { return state_->done; }
  const HttpResponse& Response() const { return state_->response; }
  // Ends the request now and closes its connection; a done request stays as it is.
  void Abort();

 private:
  std::weak_ptr<HttpClientCore> client_;
  std::uint64_t id_;
  std::shared_ptr<HttpTransferState> state_;
};

}  // namespace engine
