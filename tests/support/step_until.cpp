#include "support/step_until.h"

#include <thread>

#include "engine/net/http_client.h"

namespace testing_support {

bool StepUntil(TestRuntime& test, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    auto& client = engine::HttpClient::Shared();
    if (client.InFlight() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
      client.WaitForActivity(5);
    test.Step(1, 0.0f);
  }
  return true;
}

}  // namespace testing_support
