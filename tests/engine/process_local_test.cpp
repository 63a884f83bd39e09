#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/process_local.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"

using engine::ProcessLocal;
using engine::ProcessState;

namespace {

int& Counter() {
  static ProcessLocal<int> counter([] { return 7; });
  return *counter;
}

struct Settings {
  std::string name = "default";
  std::vector<int> values;
};

Settings& TheSettings() {
  static ProcessLocal<Settings> settings;
  return *settings;
}

// Neither copyable nor movable, and counts how many are alive.
struct Pinned {
  static inline int alive = 0;
  Pinned() { ++alive; }
  ~Pinned() { --alive; }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  int value = 0;
};

TEST(ProcessLocalTest, StartsAtItsInitialValueAndGoesBackToItOnEveryReset) {
  EXPECT_EQ(Counter(), 7);
  Counter() = 9;
  TheSettings().name = "changed";
  TheSettings().values.push_back(3);
  ProcessState::ResetAll();
  EXPECT_EQ(Counter(), 7);
  EXPECT_EQ(TheSettings().name, "default");
  EXPECT_TRUE(TheSettings().values.empty());
}

TEST(ProcessLocalTest, ANewRuntimeResetsIt) {
  Counter() = 11;
  engine::Runtime runtime;
  EXPECT_EQ(Counter(), 7);
}

TEST(ProcessLocalTest, AResetKeepsTheValueWhereItIsAndRebuildsItInPlace) {
  static ProcessLocal<Pinned> pinned;
  Pinned* before = &*pinned;
  pinned->value = 5;
  int alive = Pinned::alive;
  ProcessState::ResetAll();
  EXPECT_EQ(&pinned.get(), before);
  EXPECT_EQ(pinned->value, 0);
  EXPECT_EQ(Pinned::alive, alive);
}

TEST(ProcessLocalTest, AGoneValueIsNoLongerReset) {
  auto local = std::make_unique<ProcessLocal<std::vector<int>>>();
  (*local)->push_back(1);
  ProcessState::ResetAll();
  EXPECT_TRUE((*local)->empty());
  local.reset();
  ProcessState::ResetAll();  // the sanitizer build sees a use of the freed value here
}

// A reset may be the first use of another process-wide value, which registers meanwhile.
TEST(ProcessLocalTest, AResetMayMakeAnotherProcessLocal) {
  static bool fromSecond = false;
  static ProcessLocal<int> first([] {
    if (!fromSecond) return 1;
    static ProcessLocal<int> second([] { return 2; });
    return *second;
  });
  fromSecond = false;
  ProcessState::ResetAll();
  EXPECT_EQ(*first, 1);
  fromSecond = true;
  ProcessState::ResetAll();
  EXPECT_EQ(*first, 2);
}

}  // namespace
