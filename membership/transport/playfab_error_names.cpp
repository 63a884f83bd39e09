#include "membership/transport/playfab_error_names.h"

#include <array>
#include <utility>

#include "membership/transport/membership_codes.h"

namespace PlayFabErrorNames {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

constexpr std::array kAccountTable{
    Row{"EmailAddressNotAvailable", MembershipCodes::kParentEmailInUse},
    Row{"AccountNotFound", MembershipCodes::kParentAccountNotFound},
    Row{"InvalidEmailOrPassword", MembershipCodes::kParentSignInFailed},
    Row{"InvalidUsernameOrPassword", MembershipCodes::kParentSignInFailed},
    Row{"InvalidEmailAddress", MembershipCodes::kParentEmailDetailsInvalid},
    Row{"InvalidPassword", MembershipCodes::kParentEmailDetailsInvalid},
    Row{"InvalidParams", MembershipCodes::kParentEmailDetailsInvalid},
    Row{"InvalidUsername", MembershipCodes::kParentEmailDetailsInvalid},
    Row{"AccountDeleted", MembershipCodes::kParentAccountUnavailable},
    Row{"AccountBanned", MembershipCodes::kParentAccountUnavailable},
    Row{"AccountAlreadyLinked", MembershipCodes::kParentEmailAlreadySet},
    Row{"InvalidSessionTicket", MembershipCodes::kSignInRequired},
    Row{"SessionTicketExpired", MembershipCodes::kSignInRequired},
    Row{"NotAuthenticated", MembershipCodes::kSignInRequired},
    Row{"InvalidTicket", MembershipCodes::kSignInRequired},
};

constexpr std::array kObjectStoreTable{
    Row{"EntityProfileVersionMismatch", MembershipCodes::kCloudConflict},
    Row{"ConcurrentEditError", MembershipCodes::kCloudConflict},
    Row{"InvalidSessionTicket", MembershipCodes::kSignInRequired},
    Row{"SessionTicketExpired", MembershipCodes::kSignInRequired},
    Row{"NotAuthenticated", MembershipCodes::kSignInRequired},
    Row{"InvalidTicket", MembershipCodes::kSignInRequired},
    Row{"EntityTokenExpired", MembershipCodes::kCloudUnavailable},
    Row{"InvalidEntityToken", MembershipCodes::kCloudUnavailable},
    Row{"EntityObjectTooLarge", MembershipCodes::kCloudSaveTooLarge},
    Row{"EntityObjectTooLargeError", MembershipCodes::kCloudSaveTooLarge},
    Row{"OverLimit", MembershipCodes::kCloudSaveTooLarge},
};

template <std::size_t N>
std::optional<std::string_view> Look(const std::array<Row, N>& table, std::string_view name) {
  for (const auto& [backendName, code] : table)
    if (backendName == name) return code;
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> AccountCode(std::string_view errorName) {
  return Look(kAccountTable, errorName);
}

std::optional<std::string_view> ObjectStoreCode(std::string_view errorName) {
  return Look(kObjectStoreTable, errorName);
}

}  // namespace PlayFabErrorNames
