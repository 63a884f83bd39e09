#include <gtest/gtest.h>

#include <string>

#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"

namespace {

TEST(MembershipExceptionTest, TheMessageIsTheCodeOrTheCodeAndItsDetail) {
  MembershipException plain("parent_sign_in_failed", 0);
  EXPECT_STREQ(plain.what(), "parent_sign_in_failed");
  EXPECT_EQ(plain.Code(), "parent_sign_in_failed");
  EXPECT_EQ(plain.HttpStatus(), 0);

  MembershipException detailed("cloud_save_too_large", 413, "30001 bytes for 'horlune'");
  EXPECT_STREQ(detailed.what(), "cloud_save_too_large: 30001 bytes for 'horlune'");
  EXPECT_EQ(detailed.Code(), "cloud_save_too_large");
  EXPECT_EQ(detailed.HttpStatus(), 413);
}

TEST(MembershipExceptionTest, AServiceNameIsACodeOnlyWhenItIsLowerCaseLettersAndUnderscores) {
  struct Case {
    std::string name;
    bool code;
  };
  const Case cases[] = {{"account_deleted", true},
                        {"a", true},
                        {std::string(80, 'z'), true},
                        {std::string(81, 'z'), false},
                        {"", false},
                        {"Account_deleted", false},
                        {"account2", false},
                        {"account-deleted", false},
                        {"account deleted", false},
                        {"caf\xc3\xa9", false}};
  for (const auto& c : cases) EXPECT_EQ(MembershipCodes::IsServiceCode(c.name), c.code) << c.name;
}

}  // namespace
