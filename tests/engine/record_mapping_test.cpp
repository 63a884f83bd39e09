#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/record_mapping.h"

namespace {

using engine::json::Field;
using nlohmann::ordered_json;

struct Contact {
  std::optional<std::string> EmailAddress;
  static constexpr auto Fields() {
    return std::tuple{Field("EmailAddress", &Contact::EmailAddress)};
  }
};

struct Profile {
  std::optional<std::string> PlayerId;
  std::int32_t code = 0;
  bool verified = false;
  std::optional<Contact> primary;
  std::vector<Contact> contacts;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayerId", &Profile::PlayerId), Field("code", &Profile::code),
                      Field("verified", &Profile::verified), Field("primary", &Profile::primary),
                      Field("contacts", &Profile::contacts)};
  }
};

TEST(RecordMappingTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  Profile empty = engine::json::ReadRecord<Profile>(ordered_json::parse(R"({"extra":[1,2]})"));
  EXPECT_FALSE(empty.PlayerId);
  EXPECT_EQ(empty.code, 0);
  EXPECT_FALSE(empty.primary);
  EXPECT_TRUE(empty.contacts.empty());

  Profile full = engine::json::ReadRecord<Profile>(ordered_json::parse(
      R"({"PlayerId":"A1","code":200,"verified":true,"primary":{"EmailAddress":"a@b"},
          "contacts":[{"EmailAddress":"c@d"},{}],"playerid":"ignored"})"));
  EXPECT_EQ(full.PlayerId, "A1");
  EXPECT_EQ(full.code, 200);
  EXPECT_TRUE(full.verified);
  EXPECT_EQ(full.primary->EmailAddress, "a@b");
  ASSERT_EQ(full.contacts.size(), 2u);
  EXPECT_FALSE(full.contacts[1].EmailAddress);
}

TEST(RecordMappingTest, AMemberOfTheWrongTypeFailsTheWholeRecord) {
  for (const char* text : {R"({"PlayerId":5})", R"({"code":"200"})", R"({"code":1.5})",
                           R"({"code":2147483648})", R"({"verified":1})", R"({"primary":[]})",
                           R"({"contacts":{}})", R"({"contacts":[{"EmailAddress":false}]})"}) {
    EXPECT_THROW(engine::json::ReadRecord<Profile>(ordered_json::parse(text)),
                 engine::json::JsonError)
        << text;
  }
  EXPECT_THROW(engine::json::ReadRecord<Profile>(ordered_json::parse("[]")),
               engine::json::JsonError);
  Profile nulls =
      engine::json::ReadRecord<Profile>(ordered_json::parse(R"({"PlayerId":null,"primary":null})"));
  EXPECT_FALSE(nulls.PlayerId);
}

TEST(RecordMappingTest, WritesEveryFieldInOrderWithAbsentTextsEmpty) {
  Profile profile;
  profile.code = 7;
  profile.contacts.push_back({"x@y"});
  EXPECT_EQ(engine::json::WriteRecord(profile).dump(),
            R"({"PlayerId":"","code":7,"verified":false,"primary":{"EmailAddress":""},)"
            R"("contacts":[{"EmailAddress":"x@y"}]})");
}

}  // namespace
