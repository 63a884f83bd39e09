#pragma once

#include <cstdio>
#include <string>

#include "membership/cloudsave/zov_cloud_document.h"

namespace testing_support {

// A profile id (or writer id) in GUID form made from n; ids sort as their numbers do.
inline std::string CloudId(long long n, char lead = '0') {
  char text[40];
  std::snprintf(text, sizeof text, "%c0000000-0000-4000-8000-%012lld", lead, n);
  return text;
}

// A child as the game writes it, with `coins` coins.
inline ZovCloudDocument::Value CloudPlayer(const std::string& id, int coins = 7) {
  using Value = ZovCloudDocument::Value;
  return Value{{"playerName", "Mia"},
               {"playerAge", "4"},
               {"playerIcon", "Avatar_03"},
               {"profileID", id},
               {"giftProgress", 2},
               {"coinEarn", coins},
               {"houseList", Value{{"House_01", Value::array({1.5, 2.0, 0.0})}}},
               {"decoList", Value::object()},
               {"characterList", Value::array({"Fox", "Owl"})},
               {"vehicleList", Value::array()},
               {"clockMode", 2},
               {"clockLevel", 1},
               {"clockUI", 1},
               {"lastUpdated", 1766700000000}};
}

}  // namespace testing_support
