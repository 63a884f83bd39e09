#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud_fixture.h"
#include "engine/async/cancellation_source.h"
#include "membership/transport/membership_exception.h"
#include "support/fake_playfab_replies.h"

namespace {

using membership_tests::Outcome;
using testing_support::PlayFabReplies::Ok;

std::string ObjectOfBytes(std::size_t bytes) {
  // "é" is two UTF-8 bytes, so the limit is met in bytes, not characters.
  std::string text = "{\"t\":\"";
  while (text.size() + 4 <= bytes) text += "\xC3\xA9";
  while (text.size() + 2 < bytes) text += 'a';
  return text + "\"}";
}

class PlayFabAppCloudSaveTest : public membership_tests::CloudFixture {
 protected:
  // The entity the backend gave the parent, as a read sent it.
  nlohmann::json Entity() {
    Read(Open());
    return nlohmann::json::parse(backend().Received().back().body)["Entity"];
  }
};

TEST_F(PlayFabAppCloudSaveTest, NothingStoredReadsAbsentAndTheWriteCreatesIt) {
  auto store = Open();
  AppCloudSnapshot empty = Read(store);
  EXPECT_FALSE(empty.Json());
  EXPECT_EQ(empty.Version(), 0);

  EXPECT_EQ(Run(store.WriteAsync(empty, "{\"a\":1}", {})).code, "ok");
  EXPECT_EQ(backend().Object(player_, "profiles"), "{\"a\":1}");
  auto sent = nlohmann::json::parse(backend().Received().back().body);
  EXPECT_EQ(sent["ExpectedProfileVersion"], 0);
  EXPECT_EQ(sent["Objects"], nlohmann::json::parse(
                                 R"([{"ObjectName":"profiles","EscapedDataObject":"{\"a\":1}"}])"));

  AppCloudSnapshot stored = Read(Open());
  EXPECT_EQ(stored.Json(), "{\"a\":1}");
  EXPECT_EQ(stored.Version(), 1);
  EXPECT_FALSE(Read(Open("horlune")).Json());
}

TEST_F(PlayFabAppCloudSaveTest, ValidateJsonJudgesShapeThenUtf8Size) {
  struct Case {
    std::optional<std::string> json;
    std::string code;
  };
  const Case cases[] = {
      {ObjectOfBytes(30000), "ok"},
      {ObjectOfBytes(30001), "cloud_save_too_large"},
      {" \n{}\t", "ok"},
      {"[{}]", "cloud_save_invalid"},
      {"[..]", "cloud_save_invalid"},
      {"{}x", "cloud_save_invalid"},
      {"x{}", "cloud_save_invalid"},
      {" \u3000 ", "cloud_save_invalid"},
      {"", "cloud_save_invalid"},
      {std::nullopt, "cloud_save_invalid"},
  };
  for (const auto& c : cases) {
    std::string code = "ok";
    try {
      PlayFabAppCloudSave::ValidateJson(c.json);
    } catch (const MembershipException& failure) {
      code = failure.Code();
      EXPECT_EQ(failure.HttpStatus(), 0);
    }
    EXPECT_EQ(code, c.code) << (c.json ? c.json->substr(0, 20) : "absent");
  }
  EXPECT_EQ(ObjectOfBytes(30001).size(), 30001u);
}

TEST_F(PlayFabAppCloudSaveTest, AStoredTextIsJudgedLikeAWrittenOne) {
  nlohmann::json entity = Entity();
  struct Case {
    nlohmann::json record;
    std::string code;
  };
  const Case cases[] = {
      {{{"ObjectName", "profiles"}, {"EscapedDataObject", ObjectOfBytes(30001)}},
       "cloud_save_too_large"},
      {{{"ObjectName", "profiles"}, {"EscapedDataObject", "[1]"}}, "cloud_save_invalid"},
      {{{"ObjectName", "profiles"}}, "cloud_save_invalid"},
      {{{"ObjectName", "horlune"}, {"EscapedDataObject", "{}"}}, "cloud_read_failed"},
      {{{"ObjectName", ""}}, "ok"},
  };
  for (const auto& c : cases) {
    backend().ReplyNext(
        "/Object/GetObjects",
        Ok({{"Entity", entity}, {"ProfileVersion", 3}, {"Objects", {{"profiles", c.record}}}}));
    auto task = Open().ReadAsync({});
    EXPECT_EQ(Run(task).code, c.code) << c.record.dump().substr(0, 60);
    if (c.code == "ok") {
      EXPECT_FALSE(task.Result().Json());
    }
  }
}

TEST_F(PlayFabAppCloudSaveTest, AReadReplyForAnotherEntityOrVersionIsRefused) {
  nlohmann::json entity = Entity();
  nlohmann::json other = entity;
  other["Id"] = "ABC123";
  const nlohmann::json replies[] = {
      {{"Entity", other}, {"ProfileVersion", 1}},
      {{"Entity", entity}, {"ProfileVersion", -1}},
      {{"ProfileVersion", 1}},
  };
  for (const auto& reply : replies) {
    backend().ReplyNext("/Object/GetObjects", Ok(reply));
    EXPECT_EQ(Run(Open().ReadAsync({})).code, "cloud_read_failed") << reply.dump();
  }
}

TEST_F(PlayFabAppCloudSaveTest, AStaleBaselineIsAConflictAndNothingIsOverwritten) {
  auto first = Open();
  auto second = Open();
  AppCloudSnapshot firstRead = Read(first);
  AppCloudSnapshot secondRead = Read(second);
  ASSERT_EQ(Run(second.WriteAsync(secondRead, "{\"by\":\"second\"}", {})).code, "ok");

  Outcome stale = Run(first.WriteAsync(firstRead, "{\"by\":\"first\"}", {}));
  EXPECT_EQ(stale.code, "cloud_conflict");
  EXPECT_EQ(backend().Object(player_, "profiles"), "{\"by\":\"second\"}");
}

TEST_F(PlayFabAppCloudSaveTest, ABaselineOfAnotherStoreSendsNothing) {
  AppCloudSnapshot foreign = Read(Open());
  auto store = Open();
  std::size_t before = backend().Received().size();
  EXPECT_EQ(Run(store.WriteAsync(foreign, "{}", {})).code, "cloud_read_required");
  EXPECT_EQ(Run(store.WriteAsync(std::nullopt, "{}", {})).code, "cloud_read_required");
  EXPECT_EQ(backend().Received().size(), before);
}

TEST_F(PlayFabAppCloudSaveTest, ARefusalAsTooLargeKeepsItsStatusAndNamesTheSize) {
  backend().SetObjectLimit(10);
  auto store = Open();
  AppCloudSnapshot baseline = Read(store);
  const std::string json = "{\"name\":\"\xC3\xA9l\xC3\xA9onore\"}";
  auto task = store.WriteAsync(baseline, json, {});
  Outcome outcome = Run(task);
  EXPECT_EQ(outcome.code, "cloud_save_too_large");
  EXPECT_EQ(outcome.status, 400);
  try {
    task.Result();
  } catch (const MembershipException& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "cloud_save_too_large: cloud save rejected as too large: " +
                  std::to_string(json.size()) + " bytes for 'profiles'");
  }
  EXPECT_FALSE(backend().Object(player_, "profiles"));
}

TEST_F(PlayFabAppCloudSaveTest, OnlyOneConfirmedResultForThisObjectIsASuccess) {
  struct Case {
    nlohmann::json data;
    std::string code;
  };
  const Case cases[] = {
      {{{"ProfileVersion", 0},
        {"SetResults", {{{"ObjectName", "profiles"}, {"SetResult", "None"}}}}},
       "ok"},
      {{{"ProfileVersion", 1},
        {"SetResults", {{{"ObjectName", "profiles"}, {"SetResult", "Deleted"}}}}},
       "cloud_write_unconfirmed"},
      {{{"ProfileVersion", 1},
        {"SetResults", {{{"ObjectName", "horlune"}, {"SetResult", "Updated"}}}}},
       "cloud_write_unconfirmed"},
      {{{"ProfileVersion", 1},
        {"SetResults",
         {{{"ObjectName", "profiles"}, {"SetResult", "Updated"}},
          {{"ObjectName", "profiles"}, {"SetResult", "Updated"}}}}},
       "cloud_write_unconfirmed"},
      {{{"ProfileVersion", 1}, {"SetResults", nlohmann::json::array()}}, "cloud_write_unconfirmed"},
      {{{"ProfileVersion", 1}}, "cloud_write_unconfirmed"},
  };
  for (const auto& c : cases) {
    auto store = Open();
    AppCloudSnapshot baseline = Read(store);
    backend().ReplyNext("/Object/SetObjects", Ok(c.data));
    EXPECT_EQ(Run(store.WriteAsync(baseline, "{}", {})).code, c.code) << c.data.dump();
  }
}

TEST_F(PlayFabAppCloudSaveTest, AnEntityTokenReplyIsCheckedStrictly) {
  nlohmann::json entity = Entity();
  nlohmann::json wrongType = entity;
  wrongType["Type"] = "master_player_account";
  const nlohmann::json replies[] = {
      {{"Entity", wrongType}, {"EntityToken", "tok"}},
      {{"Entity", entity}, {"EntityToken", "two words"}},
      {{"Entity", entity}, {"EntityToken", " "}},
      {{"EntityToken", "tok"}},
  };
  for (const auto& reply : replies) {
    backend().ReplyNext("/Authentication/GetEntityToken", Ok(reply));
    EXPECT_EQ(Run(Open().ReadAsync({})).code, "cloud_authentication_failed") << reply.dump();
  }
}

TEST_F(PlayFabAppCloudSaveTest, ASignOutDuringTheReadIsAnAccountChangeAndFreesTheLock) {
  auto store = Open();
  backend().HoldNext("/Object/GetObjects");
  auto reading = store.ReadAsync({});
  auto waiting = store.ReadAsync({});
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return backend().HeldCount() == 1; }));
  current_ = false;
  backend().ReleaseHeld();
  EXPECT_EQ(Run(reading).code, "account_changed");
  EXPECT_EQ(Run(waiting).code, "account_changed");
  EXPECT_EQ(Calls("/Object/GetObjects"), 1);

  current_ = true;
  EXPECT_EQ(Run(store.ReadAsync({})).code, "ok");
}

TEST_F(PlayFabAppCloudSaveTest, ACancelledWaitForTheLockLeavesTheFirstCallAlone) {
  auto store = Open();
  backend().HoldNext("/Object/GetObjects");
  auto reading = store.ReadAsync({});
  engine::CancellationSource cancel;
  auto waiting = store.ReadAsync(cancel.Token());
  cancel.Cancel();
  EXPECT_EQ(Run(waiting).code, "cancelled");
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return backend().HeldCount() == 1; }));
  backend().ReleaseHeld();
  EXPECT_EQ(Run(reading).code, "ok");
}

TEST_F(PlayFabAppCloudSaveTest, TheConstructorChecksTheObjectAndTheParent) {
  auto transport =
      std::make_shared<WebMembershipTransport>(PlayFabTitle::BaseUrl(), 15, false, true);
  auto always = [] { return true; };
  auto codeOf = [&](const std::string& app, std::optional<MembershipParentSession> parent) {
    try {
      PlayFabAppCloudSave store(app, transport, parent, always);
      return std::string("ok");
    } catch (const MembershipException& failure) {
      return failure.Code();
    }
  };
  const std::string account = session_->AccountId();
  EXPECT_EQ(codeOf("horlune", session_), "ok");
  EXPECT_EQ(codeOf("lunewords", session_), "ok");
  EXPECT_EQ(codeOf("Profiles", session_), "cloud_app_not_enabled");
  EXPECT_EQ(codeOf("profiles", std::nullopt), "invalid_parent_session");
  EXPECT_EQ(codeOf("profiles", MembershipParentSession("someone", "T")), "invalid_parent_session");
  EXPECT_EQ(codeOf("profiles", MembershipParentSession(account, "a b")), "invalid_parent_session");
  EXPECT_EQ(codeOf("profiles", MembershipParentSession(account, std::string(16385, 'T'))),
            "invalid_parent_session");
  EXPECT_THROW(PlayFabAppCloudSave("profiles", nullptr, session_, always), std::invalid_argument);
  EXPECT_THROW(PlayFabAppCloudSave("profiles", transport, session_, nullptr),
               std::invalid_argument);
}

}  // namespace
