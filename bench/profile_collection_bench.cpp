#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "membership/profiles/parent_profile_collection.h"

namespace {

// The largest list a parent can have: twenty children with long names and twenty app markers.
ParentProfileCollection FullCollection() {
  ParentProfileCollection list;
  for (int i = 0; i < 20; ++i) {
    char hex[33];
    std::snprintf(hex, sizeof hex, "%032x", 0x1000 + i);
    list.profiles.push_back({"profile_" + std::string(hex),
                             "Child n\xC3\xBAmero " + std::to_string(i) + std::string(60, 'a'),
                             i % 19, i % 5, i % 19 > 0});
    list.importedApps.push_back("app_" + std::to_string(i));
  }
  return list;
}

// What every profile write pays before it is sent: the whole list validated and written.
void BM_ValidateAndWriteFullCollection(benchmark::State& state) {
  const ParentProfileCollection list = FullCollection();
  for (auto _ : state) {
    std::string json = list.ToJson();
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_ValidateAndWriteFullCollection)->Unit(benchmark::kMicrosecond);

}  // namespace
