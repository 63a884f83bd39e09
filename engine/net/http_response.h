#pragma once

#include <string>

namespace engine {

// What came back for one request. The body is always there, empty when nothing arrived.
struct HttpResponse {
  // 0 when no reply status arrived.
  long status = 0;
  // No connection, a lost one, a time-out, a refused certificate or an abort.
  bool connectionError = false;
  // The reply body passed the request's limit, so the transfer was cut there.
  bool overLimit = false;
  std::string body;
};

}  // namespace engine
