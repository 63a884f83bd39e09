#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/record_mapping.h"

// One of the maker's apps as the public collection lists it.
struct MembershipCollectionApp {
  std::string id;
  std::string name;
  std::string storeId;
  std::string iconSha256;
  std::string tagline;
  // Only on the display-only entry added for the running app; never in a document.
  bool CurrentAppStandIn = false;

  // The app's store page for the platform the game runs on, or none.
  std::optional<std::string> StoreUrl() const;
  bool HasTagline() const { return !tagline.empty(); }

  static constexpr auto Fields() {
    using engine::json::Field;
    using A = MembershipCollectionApp;
    return std::tuple{
        Field("id", &A::id),           Field("name", &A::name),
        Field("storeId", &A::storeId), Field("iconSha256", &A::iconSha256),
        Field("tagline", &A::tagline), Field("CurrentAppStandIn", &A::CurrentAppStandIn)};
  }
};

// The collection document the maker publishes: the apps in display order.
struct MembershipAppCollection {
  std::int32_t schemaVersion = 0;
  std::int32_t revision = 0;
  std::vector<MembershipCollectionApp> apps;

  static constexpr auto Fields() {
    using engine::json::Field;
    using C = MembershipAppCollection;
    return std::tuple{Field("schemaVersion", &C::schemaVersion), Field("revision", &C::revision),
                      Field("apps", &C::apps)};
  }
};
