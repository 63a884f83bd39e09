#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/platform/guid.h"

namespace {

TEST(GuidTest, HasTheVersion4FormInBothSpellings) {
  const std::regex hyphenated(
      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (int i = 0; i < 200; ++i) {
    engine::Guid guid = engine::NewGuid();
    std::string text = guid.ToHyphenated();
    ASSERT_TRUE(std::regex_match(text, hyphenated)) << text;
    std::string plain = text;
    std::erase(plain, '-');
    ASSERT_EQ(guid.ToHex32(), plain);
  }
}

TEST(GuidTest, WritesBytesInOrder) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 17);
  engine::Guid guid(bytes);
  EXPECT_EQ(guid.ToHyphenated(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(guid.ToHex32(), "00112233445566778899aabbccddeeff");
}

TEST(GuidTest, DoesNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 5000; ++i) seen.insert(engine::NewGuid().ToHex32());
  EXPECT_EQ(seen.size(), 5000u);
}

TEST(GuidTest, ParsesTheStandardFormsAndNothingElse) {
  const std::string hex = "00112233445566778899aabbccddeeff";
  const std::string forms[] = {
      hex,
      "00112233-4455-6677-8899-AABBCCDDEEFF",
      "\t{00112233-4455-6677-8899-aabbccddeeff} ",
      "(00112233-4455-6677-8899-aabbccddeeff)",
      "{0x00112233,0x4455,0x6677,{0x88,0x99,0xAA,0xbb,0xcc,0xdd,0xee,0xff}}",
  };
  for (const auto& form : forms) {
    auto guid = engine::Guid::Parse(form);
    ASSERT_TRUE(guid) << form;
    EXPECT_EQ(guid->ToHex32(), hex) << form;
  }
  const std::string wrong[] = {
      "",
      "00112233445566778899aabbccddeef",
      "00112233445566778899aabbccddeefg",
      "0011223-34455-6677-8899-aabbccddeeff",
      "{00112233-4455-6677-8899-aabbccddeeff)",
      "{00112233445566778899aabbccddeeff}",
      "{0x00112233,0x4455,0x6677,{0x88,0x99,0xaa,0xbb,0xcc,0xdd,0xee}}",
      "00112233-4455-6677-8899-aabbccddeeff\n-",
  };
  for (const auto& text : wrong) EXPECT_FALSE(engine::Guid::Parse(text)) << text;
}

}  // namespace
