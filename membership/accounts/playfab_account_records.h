#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/record_mapping.h"

// The wire records of the backend's account calls; JSON keys are the backend's own names.
namespace playfab_account_records {

using engine::json::Field;

struct EmailLoginRequest {
  std::string TitleId, Email, Password;
  static constexpr auto Fields() {
    return std::tuple{Field("TitleId", &EmailLoginRequest::TitleId),
                      Field("Email", &EmailLoginRequest::Email),
                      Field("Password", &EmailLoginRequest::Password)};
  }
};

struct EmailRegistrationRequest {
  std::string TitleId, Email, Password;
  bool RequireBothUsernameAndEmail = false;
  static constexpr auto Fields() {
    return std::tuple{Field("TitleId", &EmailRegistrationRequest::TitleId),
                      Field("Email", &EmailRegistrationRequest::Email),
                      Field("Password", &EmailRegistrationRequest::Password),
                      Field("RequireBothUsernameAndEmail",
                            &EmailRegistrationRequest::RequireBothUsernameAndEmail)};
  }
};

struct LoginData {
  std::optional<std::string> PlayFabId, SessionTicket;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayFabId", &LoginData::PlayFabId),
                      Field("SessionTicket", &LoginData::SessionTicket)};
  }
};

// Also the reply of the calls that only need "code".
struct LoginResponse {
  std::int32_t code = 0;
  std::optional<LoginData> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &LoginResponse::code), Field("data", &LoginResponse::data)};
  }
};

struct AccountRequest {
  static constexpr auto Fields() { return std::tuple{}; }
};

struct PrivateInfo {
  std::optional<std::string> Email;
  static constexpr auto Fields() { return std::tuple{Field("Email", &PrivateInfo::Email)}; }
};

struct AppleInfo {
  std::optional<std::string> AppleSubjectId;
  static constexpr auto Fields() {
    return std::tuple{Field("AppleSubjectId", &AppleInfo::AppleSubjectId)};
  }
};

struct AccountInfo {
  std::optional<std::string> PlayFabId;
  std::optional<playfab_account_records::PrivateInfo> PrivateInfo;
  std::optional<AppleInfo> AppleAccountInfo;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayFabId", &AccountInfo::PlayFabId),
                      Field("PrivateInfo", &AccountInfo::PrivateInfo),
                      Field("AppleAccountInfo", &AccountInfo::AppleAccountInfo)};
  }
};

struct AccountData {
  std::optional<playfab_account_records::AccountInfo> AccountInfo;
  static constexpr auto Fields() {
    return std::tuple{Field("AccountInfo", &AccountData::AccountInfo)};
  }
};

struct AccountResponse {
  std::int32_t code = 0;
  std::optional<AccountData> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &AccountResponse::code), Field("data", &AccountResponse::data)};
  }
};

struct ProfileConstraints {
  bool ShowContactEmailAddresses = true;
  static constexpr auto Fields() {
    return std::tuple{
        Field("ShowContactEmailAddresses", &ProfileConstraints::ShowContactEmailAddresses)};
  }
};

struct ProfileRequest {
  std::string PlayFabId;
  playfab_account_records::ProfileConstraints ProfileConstraints;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayFabId", &ProfileRequest::PlayFabId),
                      Field("ProfileConstraints", &ProfileRequest::ProfileConstraints)};
  }
};

struct ContactEmail {
  std::optional<std::string> EmailAddress, VerificationStatus;
  static constexpr auto Fields() {
    return std::tuple{Field("EmailAddress", &ContactEmail::EmailAddress),
                      Field("VerificationStatus", &ContactEmail::VerificationStatus)};
  }
};

// The backend's player profile: nothing to do with the game's child record.
struct BackendPlayerProfile {
  std::optional<std::string> PlayerId, TitleId;
  std::optional<std::vector<std::optional<ContactEmail>>> ContactEmailAddresses;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayerId", &BackendPlayerProfile::PlayerId),
                      Field("TitleId", &BackendPlayerProfile::TitleId),
                      Field("ContactEmailAddresses", &BackendPlayerProfile::ContactEmailAddresses)};
  }
};

struct ProfileData {
  std::optional<BackendPlayerProfile> PlayerProfile;
  static constexpr auto Fields() {
    return std::tuple{Field("PlayerProfile", &ProfileData::PlayerProfile)};
  }
};

struct ProfileResponse {
  std::int32_t code = 0;
  std::optional<ProfileData> data;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &ProfileResponse::code), Field("data", &ProfileResponse::data)};
  }
};

struct ContactEmailRequest {
  std::string EmailAddress;
  static constexpr auto Fields() {
    return std::tuple{Field("EmailAddress", &ContactEmailRequest::EmailAddress)};
  }
};

struct AddEmailRequest {
  std::string Email, Password, Username;
  static constexpr auto Fields() {
    return std::tuple{Field("Email", &AddEmailRequest::Email),
                      Field("Password", &AddEmailRequest::Password),
                      Field("Username", &AddEmailRequest::Username)};
  }
};

struct RecoveryRequest {
  std::string TitleId, Email, EmailTemplateId;
  static constexpr auto Fields() {
    return std::tuple{Field("TitleId", &RecoveryRequest::TitleId),
                      Field("Email", &RecoveryRequest::Email),
                      Field("EmailTemplateId", &RecoveryRequest::EmailTemplateId)};
  }
};

}  // namespace playfab_account_records
