#include <gtest/gtest.h>

#include <string>

#include "engine/core/sha256.h"

namespace {

TEST(Sha256Test, KnownDigestsInBothCases) {
  EXPECT_EQ(engine::Sha256LowerHex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::Sha256UpperHex("abc"),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

}  // namespace
