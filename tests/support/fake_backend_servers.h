#pragma once

#include <filesystem>
#include <string>

#include "support/fake_maker_services.h"
#include "support/fake_playfab_backend.h"
#include "support/temp_folder.h"
#include "support/test_certificate_authority.h"

namespace testing_support {

// Where the servers are and whom to trust: plain values, so that a process of its own can run
// the servers while another reaches them.
struct FakeBackendAddress {
  std::filesystem::path caBundle;
  std::string backendUrl;
  std::string makerServicesUrl;

  // Points the current runtime at these servers: the shared HTTP client trusts only the test
  // authority, the title's base address and the maker's origin are the fakes, and the internet
  // is reachable. A runtime's reset forgets this, so each new runtime calls it again.
  void Connect() const;
};

// The fake backend and the maker's fake services behind a fresh test authority. They outlive
// any one runtime, so several starts of the game, or two devices in turn, can share them.
class FakeBackendServers {
 public:
  FakeBackendServers();

  FakeBackendAddress Address() const;
  void Connect() const { Address().Connect(); }

  FakePlayFabBackend& backend() { return backend_; }
  FakeMakerServices& makerServices() { return makerServices_; }
  const TestCertificateAuthority& authority() const { return authority_; }
  const std::filesystem::path& caBundle() const { return caBundle_; }

 private:
  TempFolder folder_;
  TestCertificateAuthority authority_;
  std::filesystem::path caBundle_;
  FakePlayFabBackend backend_;
  FakeMakerServices makerServices_;
};

}  // namespace testing_support
