#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "support/file_reading.h"

namespace {

using engine::json::JsonError;
using engine::json::ParseStrict;

// The suite's "y_" cases must parse and its "n_" cases must be refused.
std::vector<std::filesystem::path> Cases(std::string_view prefix) {
  const std::filesystem::path folder = std::filesystem::path(HORLUNE_TESTS_SOURCE_DIR) /
                                       "engine/fixtures/JSONTestSuite/test_parsing";
  std::vector<std::filesystem::path> cases;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) cases.push_back(entry.path());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

// RFC 8259 lets a reader choose what a repeated key means; ours refuses it, so a file that says
// two things about one field is never half believed.
const std::set<std::string> kRepeatedKeys = {"y_object_duplicated_key.json",
                                             "y_object_duplicated_key_and_value.json"};

TEST(JsonTestSuiteTest, EveryMustAcceptCaseParses) {
  const auto cases = Cases("y_");
  ASSERT_EQ(cases.size(), 95u);
  for (const auto& file : cases) {
    const std::string name = file.filename().string();
    if (kRepeatedKeys.contains(name)) {
      EXPECT_THROW(ParseStrict(testing_support::ReadFile(file)), JsonError) << name;
      continue;
    }
    EXPECT_NO_THROW(ParseStrict(testing_support::ReadFile(file))) << name;
  }
}

TEST(JsonTestSuiteTest, EveryMustRejectCaseIsRefused) {
  const auto cases = Cases("n_");
  ASSERT_EQ(cases.size(), 188u);
  for (const auto& file : cases) {
    EXPECT_THROW(ParseStrict(testing_support::ReadFile(file)), JsonError) << file.filename();
  }
}

}  // namespace
