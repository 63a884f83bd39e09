#include "engine/net/http_transfer.h"

#include "engine/net/http_client_core.h"

namespace engine {

void HttpTransfer::Abort() {
  if (auto client = client_.lock()) client->Abort(id_);
}

}  // namespace engine
