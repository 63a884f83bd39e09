#include "support/fake_backend_setup.h"

namespace testing_support {

FakeBackendSetup::FakeBackendSetup() {
  servers_.Connect();
}

}  // namespace testing_support
