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

FakeBackendAddress FakeBackendServers::Address() const {
  return {caBundle_, backend_.BaseUrl(), makerServices_.BaseUrl()};
}

void FakeBackendAddress::Connect() const {
  engine::HttpClient::ConfigureShared({caBundle.string()});
  PlayFabTitle::SetBaseUrlForTesting(backendUrl);
  MembershipServiceUrls::SetOriginForTesting(makerServicesUrl);
  engine::AppInfo::SetInternetReachable(true);
}

}  // namespace testing_support
