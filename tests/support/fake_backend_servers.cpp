#include "support/fake_backend_servers.h"

#include "engine/net/http_client.h"
#include "engine/platform/app_info.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/playfab_title.h"
#include "support/file_reading.h"

namespace testing_support {

FakeBackendServers::FakeBackendServers()
    : authority_("Horlune test authority"),
      caBundle_(folder_.path() / "test-ca.pem"),
      backend_(authority_, PlayFabTitle::Id()),
      makerServices_(authority_) {
  WriteFile(caBundle_, authority_.CertificatePem());
}

void FakeBackendServers::Connect() const {
  engine::HttpClient::ConfigureShared({caBundle_.string()});
  PlayFabTitle::SetBaseUrlForTesting(backend_.BaseUrl());
  MembershipServiceUrls::SetOriginForTesting(makerServices_.BaseUrl());
  engine::AppInfo::SetInternetReachable(true);
}

}  // namespace testing_support
