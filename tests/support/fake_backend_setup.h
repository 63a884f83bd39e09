#pragma once

#include <filesystem>

#include "support/fake_backend_servers.h"
#include "support/fake_maker_services.h"
#include "support/fake_playfab_backend.h"
#include "support/test_certificate_authority.h"
#include "support/test_runtime.h"

namespace testing_support {

// A test runtime whose shared HTTP client trusts only a fresh test authority, with the fake
// backend as the title's base address, the maker's fake services as their origin and the
// internet reachable.
class FakeBackendSetup {
 public:
  FakeBackendSetup();

  TestRuntime& test() { return test_; }
  FakePlayFabBackend& backend() { return servers_.backend(); }
  FakeMakerServices& makerServices() { return servers_.makerServices(); }
  const TestCertificateAuthority& authority() const { return servers_.authority(); }
  const std::filesystem::path& caBundle() const { return servers_.caBundle(); }

 private:
  // The runtime goes first, and with it the client's connections, before the servers stop.
  FakeBackendServers servers_;
  TestRuntime test_;
};

}  // namespace testing_support
