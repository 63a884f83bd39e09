#include "membership/transport/membership_refusal.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/json/record_mapping.h"
#include "engine/json/strict_reader.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_service_error.h"
#include "membership/transport/playfab_error_names.h"

namespace {

bool IsLettersOrUnderscores(std::string_view text, std::size_t maxLength, bool underscores) {
  return !text.empty() && text.size() <= maxLength &&
         std::all_of(text.begin(), text.end(), [underscores](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (underscores && c == '_');
         });
}

// A reply cannot write log lines of its own: only a plain name reaches the log.
std::string LoggableName(const std::string& name) {
  return IsLettersOrUnderscores(name, 80, true) ? name : "unrecognised error";
}

std::optional<MembershipServiceError> ReadServiceError(const std::string& body) {
  try {
    return engine::json::ReadRecord<MembershipServiceError>(engine::json::ParseStrict(body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

MembershipException MembershipRefusal::FromReply(std::int64_t status,
                                                 const std::string& body) const {
  std::string code(MembershipCodes::kServiceUnavailable);
  std::optional<MembershipServiceError> refusal = ReadServiceError(body);
  const std::optional<std::string> name = refusal ? refusal->error : std::nullopt;
  if (name && MembershipCodes::IsServiceCode(*name)) code = *name;
  if (accountCall && name) {
    if (auto mapped = PlayFabErrorNames::AccountCode(*name)) code = *mapped;
    engine::Log::Info("[Membership] PlayFab refused " + std::string(logPath) + ": " +
                      LoggableName(*name) + " -> " + code);
  }
  if (cloudObjects && name) {
    if (auto mapped = PlayFabErrorNames::ObjectStoreCode(*name)) code = *mapped;
  }
  if (code == MembershipCodes::kServiceUnavailable) {
    std::string line =
        "[Membership] request failed: " + std::to_string(status) + " " + std::string(logPath);
    if (name && IsLettersOrUnderscores(*name, 60, false)) line += " " + *name;
    engine::Log::Info(line);
  }
  return MembershipException(code, status);
}
