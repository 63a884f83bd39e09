#include "support/fake_playfab_replies.h"

#include <map>

namespace testing_support::PlayFabReplies {
namespace {

// The backend's numbers for the names it sends here.
int ErrorNumber(const std::string& name) {
  static const std::map<std::string, int> numbers{
      {"InvalidParams", 1000},
      {"AccountNotFound", 1001},
      {"AccountBanned", 1002},
      {"InvalidUsernameOrPassword", 1003},
      {"InvalidEmailAddress", 1005},
      {"EmailAddressNotAvailable", 1006},
      {"InvalidUsername", 1007},
      {"InvalidPassword", 1008},
      {"AccountAlreadyLinked", 1011},
      {"InvalidTicket", 1034},
      {"NotAuthenticated", 1074},
      {"NotAuthorized", 1089},
      {"InvalidSessionTicket", 1100},
      {"ConcurrentEditError", 1133},
      {"InvalidEmailOrPassword", 1142},
      {"OverLimit", 1214},
      {"AccountDeleted", 1322},
      {"EntityTokenExpired", 1336},
      {"EntityProfileVersionMismatch", 1352},
  };
  auto it = numbers.find(name);
  return it == numbers.end() ? 0 : it->second;
}

std::string StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 404:
      return "NotFound";
    default:
      return "Error";
  }
}

}  // namespace

TestHttpReply Ok(nlohmann::json data) {
  nlohmann::json body{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
  TestHttpReply reply;
  reply.body = body.dump();
  return reply;
}

TestHttpReply Refused(const std::string& errorName) {
  bool authorisation = errorName == "NotAuthenticated" || errorName == "InvalidSessionTicket" ||
                       errorName == "InvalidEntityToken" || errorName == "EntityTokenExpired";
  return Refused(authorisation ? 401 : 400, errorName);
}

TestHttpReply Refused(int status, const std::string& errorName) {
  nlohmann::json body{{"code", status},
                      {"status", StatusText(status)},
                      {"error", errorName},
                      {"errorCode", ErrorNumber(errorName)},
                      {"errorMessage", errorName}};
  TestHttpReply reply;
  reply.status = status;
  reply.body = body.dump();
  return reply;
}

}  // namespace testing_support::PlayFabReplies
