#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/json/compact_writer.h"
#include "engine/json/find_key.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"

namespace {

using engine::json::FloatStyle;
using engine::json::JsonError;
using engine::json::ParseStrict;
using engine::json::WriteCompact;
using Json = nlohmann::ordered_json;

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ParseStrictTest, KeepsMemberOrder) {
  Json value = ParseStrict(R"({"b":1,"a":{"z":true,"y":null}})");
  EXPECT_EQ(value.begin().key(), "b");
  EXPECT_EQ(value["a"].begin().key(), "z");
}

TEST(ParseStrictTest, RefusesBadText) {
  const char* cases[] = {
      "",
      "{",
      R"({"a":1,})",
      R"({"a":1} x)",
      "[1 2]",
      "\"\xff\"",
      R"({"a":1,"a":2})",
      R"({"o":{"k":1,"k":1}})",
      R"([{"k":1},{"x":{"k":1,"k":2}}])",
  };
  for (const char* text : cases) {
    EXPECT_THROW(ParseStrict(text), JsonError) << text;
  }
}

TEST(ParseStrictTest, ANulByteAnywhereIsRefused) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "1\0"s, "123\0"s, "{\"a\":1}\0{\"b\":2}"s, "[1]\0 "s, "\0[1]"s, "[1,\0 2]"s, "\"a\0b\""s,
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(ParseStrict(text), JsonError) << testing::PrintToString(text);
  }
  EXPECT_NO_THROW(ParseStrict(" [1] \n\t\r "));
}

TEST(ParseStrictTest, AnObjectOfManyKeysKeepsEveryMemberInOrder) {
  std::string text = "{";
  for (int i = 0; i < 20000; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(19999 - i) + "\":[" + std::to_string(i) + "]";
  }
  text += "}";
  Json value = ParseStrict(text);
  ASSERT_EQ(value.size(), 20000u);
  int i = 0;
  for (const auto& [key, member] : value.items()) {
    ASSERT_EQ(key, "k" + std::to_string(19999 - i));
    ASSERT_EQ(member, Json::array({i}));
    ++i;
  }
  EXPECT_EQ(value["k0"], Json::array({19999}));
}

TEST(ParseStrictTest, SameKeyInDifferentObjectsIsFine) {
  EXPECT_NO_THROW(ParseStrict(R"({"k":{"k":1},"j":[{"k":1},{"k":2}]})"));
}

TEST(ParseStrictTest, DuplicateKeyMessageNamesTheKey) {
  try {
    ParseStrict(R"({"coinEarn":1,"coinEarn":2})");
    FAIL();
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("coinEarn"), std::string::npos) << error.what();
  }
}

TEST(ParseStrictTest, DepthLimitCountsArraysAndObjects) {
  EXPECT_NO_THROW(ParseStrict(Nested(64)));
  EXPECT_THROW(ParseStrict(Nested(65)), JsonError);
  EXPECT_NO_THROW(ParseStrict(R"({"a":{"b":[1]}})", 3));
  EXPECT_THROW(ParseStrict(R"({"a":{"b":[1]}})", 2), JsonError);
  EXPECT_NO_THROW(ParseStrict("7", 0));
}

TEST(ParseStrictTest, AnIntegerBeyondSixtyFourBitsIsNoNumberAnyReaderTakes) {
  struct Case {
    const char* text;
    double read;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{"18446744073709551616", infinity}, Case{"-9223372036854775809", -infinity},
                        Case{"100000000000000000000", infinity}, Case{"1e20", 1e20},
                        Case{"100000000000000000000.0", 1e20}}) {
    SCOPED_TRACE(c.text);
    Json value = ParseStrict(std::string("[") + c.text + "]")[0];
    ASSERT_TRUE(value.is_number_float());
    EXPECT_EQ(value.get<double>(), c.read);
    if (std::isinf(c.read)) {
      EXPECT_THROW(WriteCompact(value, FloatStyle::Float64), JsonError);
    }
  }
  EXPECT_EQ(ParseStrict("[18446744073709551615]")[0].get<std::uint64_t>(), UINT64_MAX);
  EXPECT_EQ(ParseStrict("[-9223372036854775808]")[0].get<std::int64_t>(), INT64_MIN);
}

TEST(WriteCompactTest, WritesFloat32Shortest) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {static_cast<float>(0.1), "0.1"},
      {1.1, "1.1"},
      {-312.75, "-312.75"},
      {16777216.0, "16777216.0"},
      {static_cast<float>(1e20), "1.0e+20"},
      {static_cast<float>(1.5e-7), "1.5e-07"},
      {static_cast<float>(3.14159265358979), "3.1415927"},
      {3.4028235e38, "3.4028235e+38"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteCompact(Json(c.value), FloatStyle::Float32), c.text) << c.value;
  }
}

TEST(WriteCompactTest, WritesFloat64Shortest) {
  EXPECT_EQ(WriteCompact(Json(0.1), FloatStyle::Float64), "0.1");
  EXPECT_EQ(WriteCompact(Json(3.0), FloatStyle::Float64), "3.0");
  EXPECT_EQ(WriteCompact(Json(1.1), FloatStyle::Float64), "1.1");
  EXPECT_EQ(WriteCompact(Json(static_cast<double>(static_cast<float>(1.1))), FloatStyle::Float64),
            "1.100000023841858");
  EXPECT_EQ(WriteCompact(Json(1e300), FloatStyle::Float64), "1.0e+300");
}

TEST(WriteCompactTest, Float32TextReadsBackToTheSameFloat) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t pattern = bits(random);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    std::string text = WriteCompact(Json(value), FloatStyle::Float32);
    Json back = ParseStrict(text);
    ASSERT_TRUE(back.is_number_float()) << text;
    ASSERT_EQ(static_cast<float>(back.get<double>()), value) << text;
  }
}

TEST(WriteCompactTest, WritesIntegersAndStructureWithoutWhitespace) {
  Json value = Json::object();
  value["z"] = 1;
  value["a"] = Json::array({-9223372036854775807LL - 1, 18446744073709551615ULL, true, nullptr});
  value["m"] = Json::object();
  value["e"] = Json::array();
  EXPECT_EQ(WriteCompact(value, FloatStyle::Float32),
            R"({"z":1,"a":[-9223372036854775808,18446744073709551615,true,null],"m":{},"e":[]})");
}

TEST(WriteCompactTest, EscapesStringsAndPassesUtf8Through) {
  Json value = Json::object();
  value["k\"ey"] = "a\"b\\c\n\t\x01/Zoë 日本";
  EXPECT_EQ(WriteCompact(value, FloatStyle::Float32),
            "{\"k\\\"ey\":\"a\\\"b\\\\c\\n\\t\\u0001/Zoë 日本\"}");
}

TEST(WriteCompactTest, RefusesWhatJsonCannotHold) {
  EXPECT_THROW(WriteCompact(Json(std::nan("")), FloatStyle::Float64), JsonError);
  EXPECT_THROW(WriteCompact(Json(1e300), FloatStyle::Float32), JsonError);
  EXPECT_THROW(WriteCompact(Json("\xff"), FloatStyle::Float32), JsonError);
}

TEST(FindKeyTest, PrefersExactThenFirstCaseInsensitiveMatch) {
  Json object = ParseStrict(R"({"CoinEarn":1,"coinearn":2,"coinEarn":3,"other":4})");
  EXPECT_EQ(*engine::json::FindKey(object, "coinEarn"), 3);
  EXPECT_EQ(*engine::json::FindKey(object, "COINEARN"), 1);
  EXPECT_EQ(engine::json::FindKey(object, "coin"), nullptr);
  EXPECT_EQ(engine::json::FindKey(Json::array({1}), "coin"), nullptr);
}

}  // namespace
