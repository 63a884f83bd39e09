#include "membership/transport/membership_exception.h"

MembershipException::MembershipException(std::string_view code, std::int64_t httpStatus)
    : std::runtime_error(std::string(code)), code_(code), httpStatus_(httpStatus) {}

MembershipException::MembershipException(std::string_view code, std::int64_t httpStatus,
                                         std::string_view detail)
    : std::runtime_error(std::string(code) + ": " + std::string(detail)),
      code_(code),
      httpStatus_(httpStatus) {}
