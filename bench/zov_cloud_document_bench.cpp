#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "membership/cloudsave/zov_cloud_document.h"
#include "support/cloud_document_samples.h"

namespace {

using testing_support::CloudId;
using testing_support::CloudPlayer;
using Value = ZovCloudDocument::Value;

constexpr std::size_t kCloudLimitBytes = 30000;  // what the cloud object store takes
const std::string kDevice = CloudId(900);
const std::string kTablet = CloudId(901, 'f');

// 32 children whose towns grow, house by house, until the document is just under the limit.
Value FullPlayers() {
  Value players = Value::array();
  for (int i = 0; i < 32; ++i) {
    Value player = CloudPlayer(CloudId(i), 100 + i);
    player["playerName"] = "Child n\xC3\xBAmero " + std::to_string(i);
    player["characterList"] = {"Fox", "Owl", "Bear", "Rabbit"};
    player["vehicleList"] = {"Bus", "Train"};
    player["decoList"] = {{"Tree_01", {-3.75, 1.0, 0.0}}, {"Fountain", {8.125, -2.5, 0.0}}};
    players.push_back(std::move(player));
  }
  for (int house = 0;; ++house) {
    Value grown = players;
    grown[house % 32]["houseList"]["House_" + std::to_string(house)] = {0.5 * house,
                                                                        -1.25 * (house % 7), 0.0};
    if (ZovCloudDocument::Create(grown, kDevice).Json().size() > kCloudLimitBytes - 200) {
      return players;
    }
    players = std::move(grown);
  }
}

// The device's and the cloud's documents after both played on from one common document: some
// children changed on one side, some on both, the rest the same.
struct TwoSides {
  ZovCloudDocument device;
  ZovCloudDocument cloud;
};

TwoSides DivergedDocuments() {
  const Value players = FullPlayers();
  const ZovCloudDocument common = ZovCloudDocument::Create(players, kDevice);
  Value onDevice = players;
  Value onTablet = players;
  for (int i = 0; i < 32; i += 2) onDevice[i]["coinEarn"] = 500 + i;
  for (int i = 0; i < 32; i += 3) {
    onTablet[i]["coinEarn"] = 700 + i;
    onTablet[i]["characterList"].push_back("Deer");
  }
  return {common.Update(onDevice, kDevice), common.Update(onTablet, kTablet)};
}

// What every sync pass pays for the cloud's text: read, validated and written back canonically.
void BM_ParseValidateCanonicalFullDocument(benchmark::State& state) {
  const std::string text = ZovCloudDocument::Create(FullPlayers(), kDevice).Json();
  for (auto _ : state) {
    std::string json = ZovCloudDocument::Parse(text).Json();
    benchmark::DoNotOptimize(json);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseValidateCanonicalFullDocument)->Unit(benchmark::kMicrosecond);

void BM_MergeFullDocuments(benchmark::State& state) {
  const TwoSides sides = DivergedDocuments();
  for (auto _ : state) {
    ZovCloudDocument merged = ZovCloudDocument::Merge(sides.device, &sides.cloud);
    benchmark::DoNotOptimize(merged);
  }
  state.counters["bytes"] = static_cast<double>(sides.cloud.Json().size());
}
BENCHMARK(BM_MergeFullDocuments)->Unit(benchmark::kMicrosecond);

// The yardstick: nlohmann-json's own parse of the same text, nothing checked.
void BM_NlohmannParseFullDocument(benchmark::State& state) {
  const std::string text = ZovCloudDocument::Create(FullPlayers(), kDevice).Json();
  for (auto _ : state) {
    nlohmann::json tree = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_NlohmannParseFullDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
