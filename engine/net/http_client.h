#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/http_request.h"
#include "engine/net/http_transfer.h"

namespace engine {

// The engine's HTTP client: libcurl's multi interface, polled once a frame on the main thread,
// never blocking it. TLS peers and host names are always verified.
class HttpClient {
 public:
  struct Settings {
    // A PEM bundle of the authorities to trust; empty means the system's.
    std::string caBundlePath;
  };

  explicit HttpClient(Settings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request; the async loop polls the client each frame until nothing is in flight.
  std::shared_ptr<HttpTransfer> Send(HttpRequest request);
  // Moves every transfer on without waiting, finishes those that are done or out of time.
  void Poll();
  std::size_t InFlight() const;
  // Blocks until a socket of a transfer is ready or the time is up. Only for tests and
  // benchmarks: the game never waits.
  void WaitForActivity(int maxMilliseconds);

  // The client of the running game; made with default settings on first use and dropped by a
  // process-state reset.
  static HttpClient& Shared();
  static void ConfigureShared(Settings settings);

 private:
  std::shared_ptr<HttpClientCore> core_;
};

}  // namespace engine
