#pragma once

#include <string_view>

// The codes of the membership layer. Screens turn them into words; nobody shows them.
namespace MembershipCodes {

// The transport.
inline constexpr std::string_view kInvalidServiceUrl = "invalid_service_url";
inline constexpr std::string_view kInvalidTimeout = "invalid_timeout";
inline constexpr std::string_view kInvalidMethod = "invalid_method";
inline constexpr std::string_view kInvalidServicePath = "invalid_service_path";
inline constexpr std::string_view kInvalidParentSession = "invalid_parent_session";
inline constexpr std::string_view kCloudOperationBlocked = "cloud_operation_blocked";
inline constexpr std::string_view kRequestTooLarge = "request_too_large";
inline constexpr std::string_view kServiceUnavailable = "service_unavailable";
inline constexpr std::string_view kInvalidServiceResponse = "invalid_service_response";

// The backend's error names, as the transport's name tables give them.
inline constexpr std::string_view kParentEmailInUse = "parent_email_in_use";
inline constexpr std::string_view kParentAccountNotFound = "parent_account_not_found";
inline constexpr std::string_view kParentSignInFailed = "parent_sign_in_failed";
inline constexpr std::string_view kParentEmailDetailsInvalid = "parent_email_details_invalid";
inline constexpr std::string_view kParentAccountUnavailable = "parent_account_unavailable";
inline constexpr std::string_view kParentEmailAlreadySet = "parent_email_already_set";
inline constexpr std::string_view kSignInRequired = "sign_in_required";
inline constexpr std::string_view kCloudConflict = "cloud_conflict";
inline constexpr std::string_view kCloudUnavailable = "cloud_unavailable";
inline constexpr std::string_view kCloudSaveTooLarge = "cloud_save_too_large";

// Account and session operations.
inline constexpr std::string_view kParentRegistrationFailed = "parent_registration_failed";
inline constexpr std::string_view kAccountChanged = "account_changed";
inline constexpr std::string_view kParentEmailSetupFailed = "parent_email_setup_failed";
inline constexpr std::string_view kParentAccountMismatch = "parent_account_mismatch";
inline constexpr std::string_view kParentEmailRequired = "parent_email_required";
inline constexpr std::string_view kParentEmailContactPending = "parent_email_contact_pending";
inline constexpr std::string_view kParentAccountCheckFailed = "parent_account_check_failed";
inline constexpr std::string_view kParentEmailCheckFailed = "parent_email_check_failed";
inline constexpr std::string_view kPasswordResetUnavailable = "password_reset_unavailable";
inline constexpr std::string_view kEmailResendUnavailable = "email_resend_unavailable";
inline constexpr std::string_view kNativeStoreTimeout = "native_store_timeout";
inline constexpr std::string_view kStoreUnavailable = "store_unavailable";
inline constexpr std::string_view kNativeSessionInvalid = "native_session_invalid";
inline constexpr std::string_view kInvalidApp = "invalid_app";
inline constexpr std::string_view kTransportRequired = "transport_required";
inline constexpr std::string_view kMembershipAppNotEnabled = "membership_app_not_enabled";
inline constexpr std::string_view kWrongAppBundle = "wrong_app_bundle";
inline constexpr std::string_view kMembershipSandboxNotEnabled = "membership_sandbox_not_enabled";
inline constexpr std::string_view kCloudAppNotEnabled = "cloud_app_not_enabled";
inline constexpr std::string_view kEmailRegistrationRequired = "email_registration_required";
inline constexpr std::string_view kEmailSignInRequired = "email_sign_in_required";
inline constexpr std::string_view kAccountDeletionUnavailable = "account_deletion_unavailable";

// Cloud saves and child profiles.
inline constexpr std::string_view kCloudSaveInvalid = "cloud_save_invalid";
inline constexpr std::string_view kCloudAuthenticationFailed = "cloud_authentication_failed";
inline constexpr std::string_view kCloudReadFailed = "cloud_read_failed";
inline constexpr std::string_view kCloudReadRequired = "cloud_read_required";
inline constexpr std::string_view kCloudWriteUnconfirmed = "cloud_write_unconfirmed";
inline constexpr std::string_view kProfilesInvalid = "profiles_invalid";
inline constexpr std::string_view kProfilesLimitReached = "profiles_limit_reached";
inline constexpr std::string_view kProfileNotFound = "profile_not_found";
inline constexpr std::string_view kProfileRequired = "profile_required";
inline constexpr std::string_view kProfilesLoadRequired = "profiles_load_required";

// Sent by the maker's services and recognised here.
inline constexpr std::string_view kAccountUnavailable = "account_unavailable";
inline constexpr std::string_view kParentAccountRequired = "parent_account_required";
inline constexpr std::string_view kAccountDeleted = "account_deleted";
inline constexpr std::string_view kEmailResendBusy = "email_resend_busy";
inline constexpr std::string_view kEmailResendCooldown = "email_resend_cooldown";
inline constexpr std::string_view kEmailResendDailyLimit = "email_resend_daily_limit";

// Whether a name from a service reply may enter the layer as a code: 1 to 80 lower-case letters
// and underscores.
bool IsServiceCode(std::string_view name);

}  // namespace MembershipCodes
