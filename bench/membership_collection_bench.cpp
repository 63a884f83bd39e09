// What it costs to check a downloaded collection document of the largest allowed size, from its
// text (as a download or the cache delivers it) and as a parsed record.
#include <benchmark/benchmark.h>

#include "membership/collection/membership_collection_policy.h"
#include "support/collection_samples.h"

namespace {

MembershipAppCollection LargestDocument() {
  MembershipAppCollection collection = testing_support::CollectionSamples::Published();
  testing_support::CollectionSamples::PadTo(collection, 24);
  // Names and taglines outside ASCII take the slower path of the letter test.
  collection.apps[2].name = "Tilly’s Shapes 3!";
  collection.apps[3].tagline = "かたち と もよう: 3 levels";
  return collection;
}

void BM_ValidateParsedManifest(benchmark::State& state) {
  const MembershipAppCollection collection = LargestDocument();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MembershipCollectionPolicy::Valid(collection));
  }
}
BENCHMARK(BM_ValidateParsedManifest)->Unit(benchmark::kMicrosecond);

void BM_ParseAndValidateManifest(benchmark::State& state) {
  const std::string text = testing_support::CollectionSamples::Json(LargestDocument());
  for (auto _ : state) {
    const auto parsed = MembershipCollectionPolicy::Parse(text);
    benchmark::DoNotOptimize(parsed && MembershipCollectionPolicy::Valid(*parsed));
  }
}
BENCHMARK(BM_ParseAndValidateManifest)->Unit(benchmark::kMicrosecond);

}  // namespace
