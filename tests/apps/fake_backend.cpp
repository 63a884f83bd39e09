// The tests' fake backend as a program of its own, for trying parent accounts in the real game:
// the account backend and the maker's services on one HTTPS address on 127.0.0.1, behind a
// certificate authority made for this run, with accounts and cloud objects kept in a folder.

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "membership/transport/playfab_title.h"
#include "support/fake_maker_services.h"
#include "support/fake_playfab_backend.h"
#include "support/file_reading.h"
#include "support/test_certificate_authority.h"

namespace {

constexpr char kMakerServicesPrefix[] = "/parent";

// Ctrl-C and a plain kill are taken here rather than ending the program in the middle of
// writing the accounts.
sigset_t BlockStops() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  return stops;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fake_backend FOLDER\n");
    return 1;
  }
  // Before the servers start: their threads inherit the mask, so only this one takes a stop.
  const sigset_t stops = BlockStops();

  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(folder);
  const std::filesystem::path caBundle = folder / "ca.pem";
  testing_support::TestCertificateAuthority authority("Horlune fake backend");
  testing_support::WriteFile(caBundle, authority.CertificatePem());

  testing_support::FakePlayFabBackend backend(authority, PlayFabTitle::Id());
  testing_support::FakeMakerServices makerServices(authority);
  const std::string url = backend.BaseUrl();
  backend.KeepStateIn(folder / "accounts.json");
  backend.OnVerificationMail([url, caBundle](const std::string& address, const std::string& path) {
    std::printf("Verification mail to %s. Open this link to verify the address:\n"
                "  curl --cacert %s %s%s\n",
                address.c_str(), caBundle.c_str(), url.c_str(), path.c_str());
    std::fflush(stdout);
  });
  backend.AlsoServe(kMakerServicesPrefix, [&](const testing_support::TestHttpRequest& request) {
    auto bearer = request.Header("Authorization");
    if (request.path == testing_support::FakeMakerServices::kResendPath && bearer &&
        bearer->starts_with("Bearer "))
      backend.SendVerificationForTicket(bearer->substr(7));
    return makerServices.Serve(request);
  });

  std::printf("Fake backend on %s, accounts kept in %s\n"
              "Start the game with:\n"
              "  HORLUNE_BACKEND_URL=%s HORLUNE_CA_BUNDLE=%s scripts/run\n"
              "Ctrl-C stops it.\n",
              url.c_str(), folder.c_str(), url.c_str(), caBundle.c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stops, &signal);
  std::printf("Stopped.\n");
  return 0;
}
